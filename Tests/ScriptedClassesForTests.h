// The class registrations every test program that runs scripts starts with: the core, transform,
// scripting and game-script classes the script host needs, and, for most programs, the player
// classes. Each program registers what else it needs after these and starts its classes itself.
#pragma once

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

inline void RegisterScriptHostClassesForTests()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeScriptingClassRegistrations();
    InvokeGameScriptsClassRegistrations();
}

inline void RegisterScriptedClassesForTests()
{
    RegisterScriptHostClassesForTests();
    InvokeMiscClassRegistrations();
}
