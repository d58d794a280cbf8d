// The volume ramps the music player and the scenes' music sources share, as coroutines stepped
// once per rendered frame by the scaled frame time.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"

namespace VornaEngine
{
class AudioSource;
}

namespace musicfades
{
// The lead source rises by 0.5 per second; the delayed one waits 5 s, then rises by 1/70 per second.
inline constexpr float kLeadRisePerSecond = 0.5f;
inline constexpr float kDelayedRisePerSecond = 1.0f / 70.0f;
inline constexpr float kDelayedWaitSeconds = 5.0f;

// Waits `delay` seconds (none when 0), plays the source from volume 0, then each frame raises
// the volume by `perSecond` × the frame time until it reaches `target`. With `primePaused` the
// source is started and paused at once before the wait.
Managed::Enumerator Rise(Managed::Ref<VornaEngine::AudioSource> source, float target, float perSecond, float delay,
                         bool primePaused);
// Scales both sources' present volumes by a factor falling 2 per second until it is no longer
// positive (about half a second); the sources keep playing, silent.
Managed::Enumerator FadeOutPair(Managed::Ref<VornaEngine::AudioSource> first, Managed::Ref<VornaEngine::AudioSource> second);
// The saved audio mode (GameNames::Audio::kSoundSettingKey, default 1).
int32_t ReadAudioMode();
// Gives the source the audio clip at a resources path, or no clip when the path holds none.
void AssignClip(VornaEngine::AudioSource& source, const char* path);
}
