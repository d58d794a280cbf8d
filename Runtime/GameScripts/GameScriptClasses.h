// What the behaviour-script host reads beyond the common scripting classes: the collision
// message classes, two field offsets of yield instructions, and the core library's classes
// and enumerator protocol. Looked up by name once per script manager; a missing entry stays
// null and its users skip what needs it.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct GameScriptClasses
{
    // Engine assembly: the message parameter classes of the physics modules.
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr collision2D = nullptr;
    // Offsets of WaitForSeconds' first float field and AsyncOperation's "ptr"; -1 when absent.
    int32_t waitForSecondsOffset = -1;
    int32_t asyncOperationPtrOffset = -1;

    // Core library.
    ScriptingClassPtr coreObject = nullptr;
    ScriptingClassPtr coreString = nullptr;
    ScriptingClassPtr coreInt32 = nullptr;
    ScriptingClassPtr coreBoolean = nullptr;
    ScriptingClassPtr coreSingle = nullptr;
    ScriptingClassPtr enumerator = nullptr;
    ScriptingMethodPtr enumeratorMoveNext = nullptr;
    ScriptingMethodPtr enumeratorGetCurrent = nullptr;
};

// Resolved on first use and again whenever the script manager in the context changes.
const GameScriptClasses& GetGameScriptClasses();
// Forgets the resolved table (a new domain or new assemblies).
void ResetGameScriptClasses();
// A class of the engine assembly by name, through the script manager; null without one.
ScriptingClassPtr FindEngineScriptingClass(const char* name);
