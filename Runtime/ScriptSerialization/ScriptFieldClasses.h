// The managed classes script-field serialization compares field types with: the common
// scripting classes, and the core library's delegate base. Absent classes are null: fields of
// them are then not recognised.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct CommonScriptingClasses;

struct ScriptFieldClasses
{
    const CommonScriptingClasses& common;
    ScriptingClassPtr multicastDelegate;
};

// Taken afresh for every build, so a refilled common record is seen.
ScriptFieldClasses FindScriptFieldClasses();

// Single-dimension arrays and the core library's generic list.
bool IsArrayOrList(ScriptingClassPtr klass);
// Marked serializable, concrete, not an interface, and from a script assembly rather than
// the core library.
bool IsSerializableNestedClass(ScriptingClassPtr klass);
