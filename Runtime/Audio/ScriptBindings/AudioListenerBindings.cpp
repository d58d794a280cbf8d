/*
 * Forwards the script listener volume to the audio manager; a value set while no manager exists is
 * dropped, not kept for later.
 */
#include "Runtime/Audio/ScriptBindings/AudioBindings.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace AudioListenerBindings
{
void set_volume(float volume)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerVolume(volume);
}
}

void RegisterAudioListenerBindings()
{
    RegisterInternalCall("VornaEngine.AudioListener::set_volume", reinterpret_cast<const void*>(&AudioListenerBindings::set_volume));
}
