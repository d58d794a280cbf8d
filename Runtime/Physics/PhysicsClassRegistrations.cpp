#include "Runtime/Physics/PhysicsClassRegistrations.h"

#include "Runtime/Physics/PhysicsManager.h"

void InvokePhysicsClassRegistrations()
{
    PhysicsManager::StaticRegisterClassID();
}
