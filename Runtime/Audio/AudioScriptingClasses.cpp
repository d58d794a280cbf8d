#include "Runtime/Audio/AudioScriptingClasses.h"

#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingDomainTable.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
void FillAudioScriptingClasses(AudioScriptingClasses& classes)
{
    const char* kAssembly = "VornaEngine.dll";
    const char* kEngine = "VornaEngine";
    classes.invokePCMReaderCallback = FindScriptingMethodOrLog(kAssembly, kEngine, "AudioClip", "InvokePCMReaderCallback_Internal");
    classes.invokePCMSetPositionCallback =
        FindScriptingMethodOrLog(kAssembly, kEngine, "AudioClip", "InvokePCMSetPositionCallback_Internal");
    classes.invokeOnAudioConfigurationChanged =
        FindScriptingMethodOrLog(kAssembly, kEngine, "AudioSettings", "InvokeOnAudioConfigurationChanged");
    classes.webCamDevice = FindScriptingClass(kAssembly, kEngine, "WebCamDevice");
}

using AudioScriptingTable = ScriptingDomainTable<AudioScriptingClasses, &FillAudioScriptingClasses, kMemScriptManager>;
} // namespace

const AudioScriptingClasses& AudioScriptingClasses::Get()
{
    return AudioScriptingTable::Get();
}

bool AudioScriptingClasses::Exists()
{
    return AudioScriptingTable::Exists();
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
