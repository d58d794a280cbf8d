// The managed classes and methods the engine calls often, found once when the script
// assemblies are loaded. Absent entries stay null; their users then skip the call.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct CommonScriptingClasses
{
    ScriptingClassPtr vornaEngineObject = nullptr;
    ScriptingClassPtr stackTraceUtility = nullptr;
    ScriptingMethodPtr stackTraceUtilitySetProjectFolder = nullptr;
    ScriptingMethodPtr stackTraceUtilityPostprocessStacktrace = nullptr;
    ScriptingMethodPtr stackTraceUtilityExtractStringFromExceptionInternal = nullptr;
};

// Fills the table from the engine assembly (and the core library).
void RegisterScriptingBuiltinClasses(CommonScriptingClasses& classes);
// The script manager's table; an empty one when there is no script manager.
const CommonScriptingClasses& GetCommonScriptingClasses();
