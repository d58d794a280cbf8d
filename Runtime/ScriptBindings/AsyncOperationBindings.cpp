// Engine side of VornaEngine.AsyncOperation's internal calls: the managed handle keeps one
// reference to a native operation in its first field.
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Runtime/ScriptBindings/AsyncOperationHandle.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"

ScriptingObjectPtr NewAsyncOperationHandle(AsyncOperation* operation)
{
    ScriptingClassPtr klass = GetCommonScriptingClasses().asyncOperation;
    ScriptingObjectPtr handle = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (handle == nullptr)
    {
        if (operation != nullptr)
            operation->Release();
        return nullptr;
    }
    SetCachedPtrInScriptingObject(handle, operation);
    return handle;
}

namespace AsyncOperationBindings
{
// The pointer is cleared with the reference, so a second release (an explicit call, then the
// finaliser) cannot drop a reference this handle no longer holds.
void InternalDestroy(ScriptingObjectPtr self)
{
    AsyncOperation* operation = GetNativeHandleOrThrow<AsyncOperation>(self);
    SetCachedPtrInScriptingObject(self, nullptr);
    operation->Release();
}

bool get_isDone(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<AsyncOperation>(self)->IsDone();
}

float get_progress(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<AsyncOperation>(self)->GetProgress();
}

int32_t get_priority(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<AsyncOperation>(self)->GetPriority();
}

// The negative value is refused (and logged) before the handle is checked.
void set_priority(ScriptingObjectPtr self, int32_t priority)
{
    const int32_t checked = CheckedScriptPriority(priority);
    GetNativeHandleOrThrow<AsyncOperation>(self)->SetPriority(checked);
}

bool get_allowSceneActivation(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<AsyncOperation>(self)->GetAllowSceneActivation();
}

void set_allowSceneActivation(ScriptingObjectPtr self, bool allow)
{
    GetNativeHandleOrThrow<AsyncOperation>(self)->SetAllowSceneActivation(allow);
}
}

void RegisterAsyncOperationBindings()
{
    using namespace AsyncOperationBindings;
#define ASYNC_OPERATION_BINDING(name) RegisterInternalCall("VornaEngine.AsyncOperation::" #name, reinterpret_cast<const void*>(&name))
    ASYNC_OPERATION_BINDING(InternalDestroy);
    ASYNC_OPERATION_BINDING(get_isDone);
    ASYNC_OPERATION_BINDING(get_progress);
    ASYNC_OPERATION_BINDING(get_priority);
    ASYNC_OPERATION_BINDING(set_priority);
    ASYNC_OPERATION_BINDING(get_allowSceneActivation);
    ASYNC_OPERATION_BINDING(set_allowSceneActivation);
#undef ASYNC_OPERATION_BINDING
}
