/*
 * Keeps one heap record of managed classes and Collision field offsets behind a file-level
 * pointer. The getter hooks the build and free functions to the scripting domain on its first
 * call, and builds the record whenever the pointer is null. A rebuild replaces the record, so a
 * reference kept from an earlier call can dangle.
 */
#include "Runtime/Physics/ScriptBindings/PhysicsScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
PhysicsScriptingClasses* s_PhysicsScriptingClasses = nullptr;

// Clearing the pointer makes a repeated call harmless and lets the next getter call build afresh.
void FreePhysicsScriptingClasses()
{
    if (s_PhysicsScriptingClasses != nullptr)
        VORNA_DELETE(s_PhysicsScriptingClasses, kMemPhysics);
    s_PhysicsScriptingClasses = nullptr;
}

void BuildPhysicsScriptingClasses()
{
    // Drops the earlier record first, so building twice neither leaks it nor keeps its class
    // pointers.
    FreePhysicsScriptingClasses();
    PhysicsScriptingClasses* classes = VORNA_NEW(PhysicsScriptingClasses, kMemPhysics)();
    classes->clothSphereColliderPair = FindScriptingClass("VornaEngine.dll", "VornaEngine", "ClothSphereColliderPair");
    classes->collision = FindScriptingClassOrLog("VornaEngine.dll", "VornaEngine", "Collision");
    classes->contactPoint = FindScriptingClass("VornaEngine.dll", "VornaEngine", "ContactPoint");
    classes->controllerColliderHit = FindScriptingClassOrLog("VornaEngine.dll", "VornaEngine", "ControllerColliderHit");
    classes->raycastHit = FindScriptingClass("VornaEngine.dll", "VornaEngine", "RaycastHit");
    // Field lookups need the class; without it the offsets keep their -1 defaults.
    if (classes->collision != nullptr)
    {
        const auto offset = [classes](const char* name) {
            ScriptingFieldPtr field = ScriptingClassGetFieldByName(classes->collision, name);
            return field != nullptr ? ScriptingFieldGetOffset(field) : -1;
        };
        classes->collisionImpulse = offset("m_Impulse");
        classes->collisionRelativeVelocity = offset("m_RelativeVelocity");
        classes->collisionRigidbody = offset("m_Rigidbody");
        classes->collisionCollider = offset("m_Collider");
        classes->collisionContacts = offset("m_Contacts");
    }
    // Published last, once the record is filled.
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
