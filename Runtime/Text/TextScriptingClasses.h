// The managed members the text module calls, found once when the managed domain starts and
// dropped before it is torn down.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct TextScriptingClasses
{
    ScriptingClassPtr characterInfo = nullptr;
    ScriptingClassPtr font = nullptr;
    ScriptingClassPtr textGenerator = nullptr;
    ScriptingClassPtr uiCharInfo = nullptr;
    ScriptingClassPtr uiLineInfo = nullptr;
    ScriptingClassPtr uiVertex = nullptr;
    // Static VornaEngine.Font.InvokeTextureRebuilt_Internal(Font).
    ScriptingMethodPtr fontInvokeTextureRebuilt = nullptr;

    // Filled on first use; empty members where the managed side lacks the class or method.
    static const TextScriptingClasses& Get();
};
