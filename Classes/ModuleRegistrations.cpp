#include "Classes/ModuleRegistrations.h"

#include "Runtime/Physics/PhysicsModule.h"

void InvokeModuleRegistrations()
{
    RegisterPhysicsModule();
}
