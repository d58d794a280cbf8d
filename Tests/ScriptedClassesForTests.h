// The class registrations every test program that runs scripts starts with: the core, transform,
// scripting, game-script and player classes. Each program registers what else it needs after
// these and starts its classes itself.
#pragma once

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

inline void RegisterScriptedClassesForTests()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeScriptingClassRegistrations();
    InvokeGameScriptsClassRegistrations();
    InvokeMiscClassRegistrations();
}
