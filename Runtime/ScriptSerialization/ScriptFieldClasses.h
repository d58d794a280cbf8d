// The managed classes script-field serialization compares field types with: the entries of
// the common scripting classes it uses, and the core library's delegate base. Absent classes
// stay null: fields of them are then not recognised.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct ScriptFieldClasses
{
    ScriptingClassPtr gameBehaviour = nullptr;
    ScriptingClassPtr scriptableObject = nullptr;
    ScriptingClassPtr vornaEngineObject = nullptr;
    ScriptingClassPtr serializationCallbackReceiver = nullptr;
    ScriptingMethodPtr onBeforeSerialize = nullptr;
    ScriptingMethodPtr onAfterDeserialize = nullptr;
    ScriptingClassPtr serializeField = nullptr;
    ScriptingClassPtr serializePrivateVariables = nullptr;
    ScriptingClassPtr vector3 = nullptr;
    ScriptingClassPtr vector2 = nullptr;
    ScriptingClassPtr vector4 = nullptr;
    ScriptingClassPtr rect = nullptr;
    ScriptingClassPtr quaternion = nullptr;
    ScriptingClassPtr matrix4x4 = nullptr;
    ScriptingClassPtr bounds = nullptr;
    ScriptingClassPtr color = nullptr;
    ScriptingClassPtr color32 = nullptr;
    ScriptingClassPtr layerMask = nullptr;
    ScriptingClassPtr animationCurve = nullptr;
    ScriptingClassPtr gradient = nullptr;
    ScriptingClassPtr rectOffset = nullptr;
    ScriptingClassPtr multicastDelegate = nullptr;
};

// Taken afresh for every build, so a refilled common record is seen.
void FindScriptFieldClasses(ScriptFieldClasses& classes);

// Single-dimension arrays and the core library's generic list.
bool IsArrayOrList(ScriptingClassPtr klass);
// Marked serializable, concrete, not an interface, and from a script assembly rather than
// the core library.
bool IsSerializableNestedClass(ScriptingClassPtr klass);
