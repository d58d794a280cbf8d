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
};

const PhysicsScriptingClasses& GetPhysicsScriptingClasses();
// Whether the record exists now (for tests of its life cycle).
bool PhysicsScriptingClassesBuilt();
