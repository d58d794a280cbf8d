#include "ScriptingAPI/Audio/AudioSettings.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

namespace VornaEngine
{
void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    ConfigurationChangeCallback* handler = s_OnAudioConfigurationChanged.Get();
    if (!handler)
        return;
    void* arguments[] = {&deviceWasChanged};
    handler->Invoke(arguments);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AudioSettings::ConfigurationChangeCallback, "VornaEngine", "ConfigurationChangeCallback",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::AudioSettings);
    c.AbstractMethod<void(bool)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::AudioSettings, "VornaEngine", "AudioSettings", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.Static("OnAudioConfigurationChanged", &Self::s_OnAudioConfigurationChanged);
    VORNA_METHOD(InvokeOnAudioConfigurationChanged);
VORNA_CLASS_END
