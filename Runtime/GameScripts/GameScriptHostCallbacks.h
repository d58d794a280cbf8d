// The script host's side of the component rules (adding, destroying, cloning and unloading
// script components), over GameBehaviour, the script assets and the script manager.
// Installed with the script component's class.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct ScriptHostCallbacks;
class GameScript;

const ScriptHostCallbacks& GetGameScriptHostCallbacks();

// The script asset of the class: the script manager's stored scripts first, then the
// scripts made or found at run time; null when there is none.
GameScript* FindScriptObjectByClass(ScriptingClassPtr klass);
// The same search by the script's class name.
GameScript* FindScriptObjectByClassName(const char* className);
