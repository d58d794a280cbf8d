#include "ScriptingAPI/Audio/AudioListener.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
void AudioListener::SetVolume(float volume)
{
    static Managed::InternalCall<void(float)> s_Call("VornaEngine.AudioListener::set_volume(System.Single)");
    s_Call(volume);
}
}

VORNA_CLASS_BEGIN(VornaEngine::AudioListener, "VornaEngine", "AudioListener", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("set_volume", SetVolume);
VORNA_CLASS_END
