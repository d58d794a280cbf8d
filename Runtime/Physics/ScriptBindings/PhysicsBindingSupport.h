// What the physics bindings share: unwrapping self (a null or destroyed object raises
// NullReferenceException with an empty message before anything happens), object arguments as
// instance IDs (0 for null or destroyed) and object results as managed wrappers.
#pragma once

#include <cstdint>

#include "Runtime/Core/Object.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

template<class T>
T& PhysicsBindingSelf(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<T>(self);
}

inline int32_t PhysicsBindingInstanceID(ScriptingObjectPtr object)
{
    return object != nullptr ? GetInstanceIDFromScriptingObject(object) : 0;
}

inline ScriptingObjectPtr PhysicsBindingWrapper(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

#define PHYSICS_REGISTER_CALL(Class, Function) RegisterInternalCall("VornaEngine." #Class "::" #Function, reinterpret_cast<const void*>(&Function))
