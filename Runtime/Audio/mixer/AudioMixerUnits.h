// The mixer's own units: faders (gain ramp, metering, the suspension level), Send, Receive and
// Duck Volume. Their process functions run on the mixer thread.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioPluginEffect.h"
#include "Runtime/Audio/mixer/AudioMixerState.h"

enum class AudioMixerUnit
{
    kEmbeddedFader,
    kVUFader,
    kSend,
    kReceive,
    kDuckVolume
};

// A definition of the mixer's own with only a process function.
AudioPluginEffectDefinition MakeAudioMixerUnitDefinition(const char* name, AudioPluginProcessCallback process);
// A new effect of a unit kind; the units made from it keep it alive.
AudioPluginEffectRef MakeAudioMixerUnitEffect(AudioMixerUnit unit);

// The smoothing, decay and hold values of a metering fader at `sampleRate`.
void ComputeMeteringCoefficients(FaderState& state, int32_t sampleRate);

// Interleaved blocks of `frames` frames × `channels`.
void ProcessFader(FaderState& state, const float* in, float* out, uint32_t frames, int32_t channels);
// Ducks `in` by the level of `sideChain` (which it then clears; null is a silent side chain).
void ProcessDuckVolume(DuckVolumeState& state, const float* in, float* sideChain, float* out, uint32_t frames,
    int32_t channels, uint32_t sampleRate);
// The detector level (dB of power) and the current gain (dB).
void ReadDuckVolumeLevels(const DuckVolumeState& state, float levels[2]);
AudioPluginEffectDefinition MakeDuckVolumeDefinition();
