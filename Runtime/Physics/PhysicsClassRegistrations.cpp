#include "Runtime/Physics/PhysicsClassRegistrations.h"

#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

void InvokePhysicsClassRegistrations()
{
    PhysicsManager::StaticRegisterClassID();
    PhysicMaterial::StaticRegisterClassID();
    Rigidbody::StaticRegisterClassID();
}
