// The internal calls of the managed canvas classes, one registration per class.
#pragma once

#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

class Object;

void RegisterCanvasBindings();
void RegisterCanvasGroupBindings();
void RegisterCanvasRendererBindings();
void RegisterRectTransformUtilityBindings();

namespace UIBindings
{
// An object argument as its native object: null for a null or destroyed wrapper.
template<class T>
T* NativeArgument(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? static_cast<T*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(wrapper))) : nullptr;
}

inline ScriptingObjectPtr WrapperOf(Object* native)
{
    return native != nullptr ? GetOrCreateScriptingWrapper(native) : nullptr;
}
}
