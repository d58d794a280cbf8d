// The managed value classes the physics bindings build: looked up in "VornaEngine.dll" on first
// use ("Collision" and "ControllerColliderHit" logging when missing), built again after each
// managed domain is created and freed before it is torn down.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct PhysicsScriptingClasses
{
    ScriptingClassPtr clothSphereColliderPair = nullptr;
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr contactPoint = nullptr;
    ScriptingClassPtr controllerColliderHit = nullptr;
    ScriptingClassPtr raycastHit = nullptr;
    // Where Collision's fields lie in its objects; -1 when the class or field is missing.
    int32_t collisionImpulse = -1;
    int32_t collisionRelativeVelocity = -1;
    int32_t collisionRigidbody = -1;
    int32_t collisionCollider = -1;
    int32_t collisionContacts = -1;
};

const PhysicsScriptingClasses& GetPhysicsScriptingClasses();
// Whether the record exists now (for tests of its life cycle).
bool PhysicsScriptingClassesBuilt();
