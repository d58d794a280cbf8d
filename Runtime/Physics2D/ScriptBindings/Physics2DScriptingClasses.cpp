/*
 * Keeps one heap record of managed class handles and field offsets, reached through a static
 * pointer. The first request hooks the build and free functions to the scripting domain's life
 * cycle and builds the record if there is none. A rebuild deletes the old record and allocates
 * another, so callers should fetch the reference anew instead of keeping it across a domain
 * change.
 */
#include "Runtime/Physics2D/ScriptBindings/Physics2DScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
Physics2DScriptingClasses* s_Physics2DScriptingClasses = nullptr;

void FreePhysics2DScriptingClasses()
{
    if (s_Physics2DScriptingClasses != nullptr)
        VORNA_DELETE(s_Physics2DScriptingClasses, kMemPhysics);
    s_Physics2DScriptingClasses = nullptr;
}

void BuildPhysics2DScriptingClasses()
{
    // Dropping any earlier record first lets this run repeatedly without leaking, both from the
    // domain callback and from the getter.
    FreePhysics2DScriptingClasses();
    Physics2DScriptingClasses* classes = VORNA_NEW(Physics2DScriptingClasses, kMemPhysics)();
    classes->collision2D = FindScriptingClassOrLog("VornaEngine.dll", "VornaEngine", "Collision2D");
    classes->contactPoint2D = FindScriptingClass("VornaEngine.dll", "VornaEngine", "ContactPoint2D");
    classes->raycastHit2D = FindScriptingClass("VornaEngine.dll", "VornaEngine", "RaycastHit2D");
    // Without the class the offsets keep their default of -1, which MakeCollision2D tests before
    // it writes.
    if (classes->collision2D != nullptr)
    {
        const auto offset = [classes](const char* name) {
            ScriptingFieldPtr field = ScriptingClassGetFieldByName(classes->collision2D, name);
            return field != nullptr ? ScriptingFieldGetOffset(field) : -1;
        };
        classes->collisionRigidbody = offset("m_Rigidbody");
        classes->collisionCollider = offset("m_Collider");
        classes->collisionContacts = offset("m_Contacts");
        classes->collisionRelativeVelocity = offset("m_RelativeVelocity");
        classes->collisionEnabled = offset("m_Enabled");
    }
    s_Physics2DScriptingClasses = classes;
}
}

const Physics2DScriptingClasses& GetPhysics2DScriptingClasses()
{
    // This flag is never cleared, so the callbacks are registered once even though the record
    // itself comes and goes.
    static bool s_CallbacksRegistered = false;
    if (!s_CallbacksRegistered)
    {
        RegisterScriptingDomainCallbacks(&BuildPhysics2DScriptingClasses, &FreePhysics2DScriptingClasses);
        s_CallbacksRegistered = true;
    }
    // Registration alone may not produce a record, since a domain can already exist by then, so
    // the first caller builds it directly.
    if (s_Physics2DScriptingClasses == nullptr)
        BuildPhysics2DScriptingClasses();
    return *s_Physics2DScriptingClasses;
}

bool Physics2DScriptingClassesBuilt()
{
    return s_Physics2DScriptingClasses != nullptr;
}
