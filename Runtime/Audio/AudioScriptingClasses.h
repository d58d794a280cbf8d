// The managed methods the audio system calls back into, looked up once in the engine assembly and
// looked up again after the managed code reloads.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct AudioScriptingClasses
{
    ScriptingMethodPtr invokePCMReaderCallback = nullptr;
    ScriptingMethodPtr invokePCMSetPositionCallback = nullptr;
    ScriptingMethodPtr invokeOnAudioConfigurationChanged = nullptr;
    ScriptingClassPtr webCamDevice = nullptr;

    // Fills the cache on first use; a method that is missing is logged by the lookup.
    static const AudioScriptingClasses& Get();
    static bool Exists();
};

// AudioSettings.InvokeOnAudioConfigurationChanged(deviceWasChanged), when scripts run.
void InvokeAudioConfigurationChangedScript(bool deviceWasChanged);
