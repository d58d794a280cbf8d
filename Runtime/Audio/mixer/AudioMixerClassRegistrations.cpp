/*
 * Registers the mixer, group and snapshot classes together, so a caller cannot set up one without
 * the others.
 */
#include "Runtime/Audio/mixer/AudioMixerClassRegistrations.h"

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"

void RegisterAudioMixerClasses()
{
    AudioMixer::StaticRegisterClassID();
    AudioMixerGroup::StaticRegisterClassID();
    AudioMixerSnapshot::StaticRegisterClassID();
}
