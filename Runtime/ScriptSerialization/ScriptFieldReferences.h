// Object references held in script fields: managed wrappers on the managed side, instance
// IDs on the engine side.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

namespace ScriptFieldReferences
{
// The instance ID of the engine object behind a wrapper; 0 for null or a wrapper whose
// engine object is gone.
int32_t GetInstanceIDFromScriptingObject(ScriptingObjectPtr wrapper);
// Null for ID 0. Without kTransferOnLoadingThread the object is found or loaded and its
// cached wrapper returned, else a new wrapper of the engine-assembly class of the same name
// (of its nearest base class that has one); behaviour scripts without a wrapper give null.
// With the flag only the object map (under the object lock) and the objects the persistent
// manager is loading are consulted.
ScriptingObjectPtr InstanceIDToScriptingObjectChecked(int32_t instanceID, uint32_t transferFlags);
}
