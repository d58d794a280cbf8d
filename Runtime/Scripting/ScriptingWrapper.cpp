#include "Runtime/Scripting/ScriptingWrapper.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
Mutex s_WrapperMutex;

uintptr_t WrapperHandleNew(void* wrapper)
{
    return ScriptingGCHandleNew(static_cast<ScriptingObjectPtr>(wrapper));
}

void WrapperHandleFree(uintptr_t handle)
{
    ScriptingGCHandleFree(static_cast<ScriptingGCHandle>(handle));
}

void WrapperSetCachedPtr(void* wrapper, Object* native)
{
    SetCachedPtrInScriptingObject(static_cast<ScriptingObjectPtr>(wrapper), native);
}

const ScriptingWrapperCallbacks s_Callbacks = {&WrapperHandleNew, &WrapperHandleFree, &WrapperSetCachedPtr};
}

ScriptingObjectPtr GetOrCreateScriptingWrapperLocked(Object& native, ScriptingObjectPtr wrapper)
{
    Mutex::AutoLock lock(s_WrapperMutex);
    if (ScriptingObjectPtr existing = static_cast<ScriptingObjectPtr>(native.GetCachedScriptingObject()))
        return existing;
    SetCachedPtrInScriptingObject(wrapper, &native);
    native.SetCachedScriptingObject(wrapper);
    return wrapper;
}

void InstallScriptingWrapperCallbacks()
{
    SetScriptingWrapperCallbacks(&s_Callbacks);
}

void UninstallScriptingWrapperCallbacks()
{
    SetScriptingWrapperCallbacks(nullptr);
}
