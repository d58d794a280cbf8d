/*
 * Registers the audio module's object classes in one call, with base classes ahead of the classes
 * built on them: AudioBehaviour before the listener and source, SampleClip before AudioClip.
 */
#include "Runtime/Audio/AudioClassRegistrations.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

void InvokeAudioClassRegistrations()
{
    AudioManager::StaticRegisterClassID();
    AudioBehaviour::StaticRegisterClassID();
    SampleClip::StaticRegisterClassID();
    AudioClip::StaticRegisterClassID();
    AudioListener::StaticRegisterClassID();
    AudioSource::StaticRegisterClassID();
}
