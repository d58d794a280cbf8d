// The class registrations of a test program that runs scripts with sound: the file system, the
// scripted programs' classes (Tests/ScriptedClassesForTests.h), then the audio classes. Each
// program registers what else it needs after this and starts its classes itself.
#pragma once

#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Files/FileSystem.h"
#include "Tests/ScriptedClassesForTests.h"

inline void RegisterScriptedAudioClassesForTests()
{
    CreateFileSystem();
    RegisterScriptedClassesForTests();
    InvokeAudioClassRegistrations();
}
