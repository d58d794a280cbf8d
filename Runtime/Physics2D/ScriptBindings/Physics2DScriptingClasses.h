// The managed value classes the 2D bindings build: looked up in "VornaEngine.dll" on first use
// ("Collision2D" logging when missing), built again after each managed domain is created and
// freed before it is torn down.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

struct Physics2DScriptingClasses
{
    ScriptingClassPtr collision2D = nullptr;
    ScriptingClassPtr contactPoint2D = nullptr;
    ScriptingClassPtr raycastHit2D = nullptr;
    // Where Collision2D's fields lie in its objects; -1 when the class or field is missing.
    int32_t collisionRigidbody = -1;
    int32_t collisionCollider = -1;
    int32_t collisionContacts = -1;
    int32_t collisionRelativeVelocity = -1;
    int32_t collisionEnabled = -1;
};

const Physics2DScriptingClasses& GetPhysics2DScriptingClasses();
// Whether the record exists now (for tests of its life cycle).
bool Physics2DScriptingClassesBuilt();
