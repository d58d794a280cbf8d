#include "Runtime/Audio/AudioScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace
{
AudioScriptingClasses* s_AudioScriptingClasses = nullptr;
bool s_AudioScriptingCallbacksRegistered = false;

void FillAudioScriptingClasses()
{
    if (s_AudioScriptingClasses == nullptr)
        s_AudioScriptingClasses = VORNA_NEW(AudioScriptingClasses, kMemScriptManager)();
    AudioScriptingClasses& classes = *s_AudioScriptingClasses;
    const char* kAssembly = "VornaEngine.dll";
    const char* kEngine = "VornaEngine";
    classes.invokePCMReaderCallback = FindScriptingMethodOrLog(kAssembly, kEngine, "AudioClip", "InvokePCMReaderCallback_Internal");
    classes.invokePCMSetPositionCallback =
        FindScriptingMethodOrLog(kAssembly, kEngine, "AudioClip", "InvokePCMSetPositionCallback_Internal");
    classes.invokeOnAudioConfigurationChanged =
        FindScriptingMethodOrLog(kAssembly, kEngine, "AudioSettings", "InvokeOnAudioConfigurationChanged");
    classes.webCamDevice = FindScriptingClass(kAssembly, kEngine, "WebCamDevice");
}

void ClearAudioScriptingClasses()
{
    VORNA_DELETE(s_AudioScriptingClasses, kMemScriptManager);
    s_AudioScriptingClasses = nullptr;
}
} // namespace

const AudioScriptingClasses& AudioScriptingClasses::Get()
{
    if (s_AudioScriptingClasses != nullptr)
        return *s_AudioScriptingClasses;
    FillAudioScriptingClasses();
    if (!s_AudioScriptingCallbacksRegistered)
    {
        RegisterScriptingDomainCallbacks(&FillAudioScriptingClasses, &ClearAudioScriptingClasses);
        s_AudioScriptingCallbacksRegistered = true;
    }
    return *s_AudioScriptingClasses;
}

bool AudioScriptingClasses::Exists()
{
    return s_AudioScriptingClasses != nullptr;
}

void InvokeAudioConfigurationChangedScript(bool deviceWasChanged)
{
    if (GetScriptingManager() == nullptr)
        return;
    ScriptingMethodPtr method = AudioScriptingClasses::Get().invokeOnAudioConfigurationChanged;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddBoolean(deviceWasChanged);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
