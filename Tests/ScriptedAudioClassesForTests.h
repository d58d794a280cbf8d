// The class registrations of a test program that runs scripts with sound: the file system, then
// the core, transform, scripting, game-script, player and audio classes. Each program registers
// what else it needs after this and starts its classes itself.
#pragma once

#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

inline void RegisterScriptedAudioClassesForTests()
{
    CreateFileSystem();
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeScriptingClassRegistrations();
    InvokeGameScriptsClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeAudioClassRegistrations();
}
