// VornaEngine.AudioSource: plays clips at a game object's position. Every member forwards to the
// engine's audio source.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
class AudioSource : public Behaviour
{
    VORNA_CLASS(AudioSource, Behaviour)
public:
    float GetVolume();
    void SetVolume(float volume);
    float GetPitch();
    // An infinite or NaN pitch is refused with a warning.
    void SetPitch(float pitch);
    void SetTime(float seconds);
    Managed::Ref<AudioClip> GetClip();
    void SetClip(AudioClip* clip);
    // `delay` in samples at 44100 Hz; a non-zero delay is deprecated and logs so.
    void Play(uint64_t delay);
    void PlayNoDelay() { Play(0); }
    void Stop();
    void Pause() { INTERNAL_CALL_Pause(this); }
    static void INTERNAL_CALL_Pause(AudioSource* self);
    bool GetIsPlaying();
    // A null or destroyed clip plays nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void SetPriority(int32_t priority);
};
}
