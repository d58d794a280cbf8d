// Engine objects as managed code sees them: the managed wrapper of an engine object and
// back, instance IDs and wrappers, managed handle objects of native records without
// instance ID, and static managed calls that take an engine object.
#pragma once

#include <cstdint>

#include "Runtime/Core/Object.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Returns the wrapper already bound to native, else binds wrapper (writes its cached
// native pointer and stores it in the object) and returns it. Under the wrapper lock, so
// that racing threads end with one wrapper.
ScriptingObjectPtr GetOrCreateScriptingWrapperLocked(Object& native, ScriptingObjectPtr wrapper);
// A new wrapper for an object that has none: null for a script component without instance, else a
// wrapper of the managed class of the object's class (or of its nearest base), null when none maps.
ScriptingObjectPtr CreateScriptingWrapper(Object& native);
// Null for null; the cached wrapper; else CreateScriptingWrapper. Inline: every binding that hands
// an engine object to scripts comes through here, nearly always for one that has its wrapper.
inline ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* native)
{
    if (native == nullptr)
        return nullptr;
    if (void* cached = native->GetCachedScriptingObject())
        return static_cast<ScriptingObjectPtr>(cached);
    return CreateScriptingWrapper(*native);
}
// 0 for null and for a wrapper whose engine object is gone.
int32_t GetInstanceIDFromScriptingObject(ScriptingObjectPtr wrapper);
// 0 gives null; the object is loaded from storage when needed.
ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID);
// With kTransferOnLoadingThread in transferFlags the object is looked up under the object lock
// and loaded through the loading thread's path.
ScriptingObjectPtr InstanceIDToScriptingObjectChecked(int32_t instanceID, uint32_t transferFlags);
// The managed object held by a native record's handle field: the live target, else a new
// object of klass, held by a new strong handle stored in the field, whose first field (ptr)
// is set to record. A stale handle is freed.
ScriptingObjectPtr GetOrCreateHandleWrapper(ScriptingGCHandle& handleField, ScriptingClassPtr klass, void* record);
// A managed array of elementClass holding the wrappers in order; floating.
ScriptingArrayPtr NewManagedObjectArray(const ScriptingObjectPtr* wrappers, int32_t count, ScriptingClassPtr elementClass);
// Calls a static method whose one argument is the wrapper of native; exceptions are logged
// against native's instance ID.
ScriptingObjectPtr InvokeStaticWithObject(ScriptingMethodPtr method, Object* native);

// Hands the object model the facade's GC-handle and cached-pointer functions.
void InstallScriptingWrapperCallbacks();
void UninstallScriptingWrapperCallbacks();
