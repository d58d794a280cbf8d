// The managed classes script-field serialization compares field types with: the common
// scripting classes, the core library's delegate base and the immediate-mode GUI's style
// class. Absent classes are null: fields of them are then not recognised.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct CommonScriptingClasses;

struct ScriptFieldClasses
{
    const CommonScriptingClasses& common;
    ScriptingClassPtr multicastDelegate;
    // Null while the immediate-mode GUI module is not installed.
    ScriptingClassPtr guiStyle;
};

// Taken afresh for every build, so a refilled common record is seen.
ScriptFieldClasses FindScriptFieldClasses();

// Single-dimension arrays and the core library's generic list.
bool IsArrayOrList(ScriptingClassPtr klass);
// Marked serializable, concrete, not an interface, and from a script assembly rather than
// the core library.
bool IsSerializableNestedClass(ScriptingClassPtr klass);
