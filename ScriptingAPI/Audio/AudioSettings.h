// VornaEngine.AudioSettings: the handler scripts set to hear that the audio configuration changed.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
class AudioSettings : public System::Object
{
    VORNA_CLASS(AudioSettings, System::Object)
public:
    // VornaEngine.AudioSettings/ConfigurationChangeCallback (bool deviceWasChanged).
    class ConfigurationChangeCallback : public System::MulticastDelegate
    {
        VORNA_CLASS(ConfigurationChangeCallback, System::MulticastDelegate)
    };

    // Called by the engine after a restart of the audio system; nothing without a handler.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);

    static inline Managed::Ref<ConfigurationChangeCallback> s_OnAudioConfigurationChanged;
};
}
