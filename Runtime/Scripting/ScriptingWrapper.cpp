/*
 * Ties engine objects to their managed counterparts in both directions: the wrapper stores a
 * native pointer, and the engine object caches the wrapper. Lookups by object or instance ID end
 * in GetOrCreateScriptingWrapper, which returns the cached wrapper or has CreateScriptingWrapper
 * make one, and the binding itself happens under a single mutex. Native records without an
 * instance ID keep a GC handle instead. The callback table gives the object model access to
 * handles and cached pointers, and is installed after the runtime starts and removed after it
 * shuts down.
 */
#include "Runtime/Scripting/ScriptingWrapper.h"

#include "Runtime/Core/Object.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
constexpr int32_t kWrapperGameBehaviourClassID = 114;

// Guards the check and the binding in GetOrCreateScriptingWrapperLocked as one step.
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

// Static, since only its address is handed to the object model.
const ScriptingWrapperCallbacks s_Callbacks = {&WrapperHandleNew, &WrapperHandleFree, &WrapperSetCachedPtr};
}

ScriptingObjectPtr GetOrCreateScriptingWrapperLocked(Object& native, ScriptingObjectPtr wrapper)
{
    Mutex::AutoLock lock(s_WrapperMutex);
    // Asked again under the lock, as another thread may have bound a wrapper since the caller
    // looked. The wrapper passed in then stays unbound, and callers can tell by comparing it with
    // the result.
    if (ScriptingObjectPtr existing = static_cast<ScriptingObjectPtr>(native.GetCachedScriptingObject()))
        return existing;
    SetCachedPtrInScriptingObject(wrapper, &native);
    native.SetCachedScriptingObject(wrapper);
    return wrapper;
}

ScriptingObjectPtr CreateScriptingWrapper(Object& native)
{
    // A script component's managed object is its script instance, made only by the component.
    if (native.IsDerivedFromClassID(kWrapperGameBehaviourClassID))
        return nullptr;
    ScriptingManager* manager = GetScriptingManagerUntyped();
    // Without a scripting manager there is no class to map to, so the result is null, as it is for
    // an unmapped class.
    ScriptingClassPtr klass = manager != nullptr ? manager->GetScriptingClassForType(native.GetClassID()) : nullptr;
    return klass != nullptr ? ScriptingObjectNewForNative(klass, &native) : nullptr;
}

int32_t GetInstanceIDFromScriptingObject(ScriptingObjectPtr wrapper)
{
    const Object* native = static_cast<const Object*>(GetCachedPtrFromScriptingObject(wrapper));
    return native != nullptr ? native->GetInstanceID() : 0;
}

ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID)
{
    // The ID may resolve to no object; GetOrCreateScriptingWrapper then passes the null on.
    return instanceID != 0 ? GetOrCreateScriptingWrapper(PPtr<Object>(instanceID).Get()) : nullptr;
}

ScriptingObjectPtr InstanceIDToScriptingObjectChecked(int32_t instanceID, uint32_t transferFlags)
{
    if ((transferFlags & kTransferOnLoadingThread) == 0)
        return InstanceIDToScriptingObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    Object* native = Object::IDToPointerLocked(instanceID, Object::kIDToPointerThreadSafe);
    // Storage is asked only when the object is not in memory yet; if it cannot supply it either,
    // native stays null and so does the result.
    if (native == nullptr)
        if (PersistentObjectStorage* storage = GetPersistentObjectStorage())
            native = storage->LoadObjectThreaded(instanceID);
    return GetOrCreateScriptingWrapper(native);
}

// The record owns the handle: the field must start at 0, and a nonzero value must be a handle that
// is still allocated.
ScriptingObjectPtr GetOrCreateHandleWrapper(ScriptingGCHandle& handleField, ScriptingClassPtr klass, void* record)
{
    if (handleField != 0)
    {
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(handleField))
            return target;
        // The target is gone but the handle still takes up an entry, so it is freed before the
        // field is reused. Clearing the field also keeps a failed creation below from leaving a
        // freed handle behind.
        ScriptingGCHandleFree(handleField);
        handleField = 0;
    }
    ScriptingObjectPtr object = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (object == nullptr)
        return nullptr;
    SetCachedPtrInScriptingObject(object, record);
    // The strong handle keeps the object alive between calls, so later calls return this same
    // object until the handle is freed.
    handleField = ScriptingGCHandleNewWithKind(object, kScriptingGCHandleStrong);
    return object;
}

ScriptingArrayPtr NewManagedObjectArray(const ScriptingObjectPtr* wrappers, int32_t count, ScriptingClassPtr elementClass)
{
    // ScriptingArrayNew ignores the element size; the element class decides the layout.
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, sizeof(ScriptingObjectPtr), count);
    for (int32_t i = 0; i < count; ++i)
        ScriptingArraySetRef(array, i, wrappers[i]);
    return array;
}

ScriptingObjectPtr InvokeStaticWithObject(ScriptingMethodPtr method, Object* native)
{
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(GetOrCreateScriptingWrapper(native));
    // A null object is passed to the method as a null argument, with 0 as the ID for the log.
    invocation.SetObjectInstanceID(native != nullptr ? native->GetInstanceID() : 0);
    return invocation.Invoke();
}

void InstallScriptingWrapperCallbacks()
{
    SetScriptingWrapperCallbacks(&s_Callbacks);
}

void UninstallScriptingWrapperCallbacks()
{
    SetScriptingWrapperCallbacks(nullptr);
}
