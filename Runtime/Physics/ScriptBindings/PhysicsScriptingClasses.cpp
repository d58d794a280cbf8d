#include "Runtime/Physics/ScriptBindings/PhysicsScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
PhysicsScriptingClasses* s_PhysicsScriptingClasses = nullptr;

void FreePhysicsScriptingClasses()
{
    if (s_PhysicsScriptingClasses != nullptr)
        VORNA_DELETE(s_PhysicsScriptingClasses, kMemPhysics);
    s_PhysicsScriptingClasses = nullptr;
}

void BuildPhysicsScriptingClasses()
{
    FreePhysicsScriptingClasses();
    PhysicsScriptingClasses* classes = VORNA_NEW(PhysicsScriptingClasses, kMemPhysics)();
    classes->clothSphereColliderPair = FindScriptingClass("VornaEngine.dll", "VornaEngine", "ClothSphereColliderPair");
    classes->collision = FindScriptingClassOrLog("VornaEngine.dll", "VornaEngine", "Collision");
    classes->contactPoint = FindScriptingClass("VornaEngine.dll", "VornaEngine", "ContactPoint");
    classes->controllerColliderHit = FindScriptingClassOrLog("VornaEngine.dll", "VornaEngine", "ControllerColliderHit");
    classes->raycastHit = FindScriptingClass("VornaEngine.dll", "VornaEngine", "RaycastHit");
    s_PhysicsScriptingClasses = classes;
}
}

const PhysicsScriptingClasses& GetPhysicsScriptingClasses()
{
    static bool s_CallbacksRegistered = false;
    if (!s_CallbacksRegistered)
    {
        RegisterScriptingDomainCallbacks(&BuildPhysicsScriptingClasses, &FreePhysicsScriptingClasses);
        s_CallbacksRegistered = true;
    }
    if (s_PhysicsScriptingClasses == nullptr)
        BuildPhysicsScriptingClasses();
    return *s_PhysicsScriptingClasses;
}

bool PhysicsScriptingClassesBuilt()
{
    return s_PhysicsScriptingClasses != nullptr;
}
