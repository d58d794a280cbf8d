// A mixer constant turned into live sound-layer objects and driven once per frame: a channel group
// per mixer group, a unit per effect, the mixer's own faders, and the values of the current snapshot.
// Everything runs on the main thread; the units process on the mixer thread. Sound-layer failures
// are printed to the console and the operation goes on.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerState.h"

namespace FMOD
{
class System;
}
class AudioPluginEffectRef;

// Null (with an error logged) when the constant has no snapshot or memory runs out.
AudioMixerMemory* CreateAudioMixerRuntime(const AudioMixerConstant& constant, FMOD::System* system,
    Kinetra::memory::Allocator& allocator, int32_t startSnapshot, bool suspensionEnabled);
// `suspendThreshold` is a power ratio; 0 never suspends.
void UpdateAudioMixerRuntime(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::System* system,
    float elapsedSeconds, float suspendThreshold);
void DestroyAudioMixerRuntime(AudioMixerMemory* memory, const AudioMixerConstant& constant, FMOD::System* system,
    Kinetra::memory::Allocator& allocator);
// Makes the master group a child of `output`; until then the mixer is silent.
void RouteAudioMixerOutput(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::ChannelGroup* output);
int32_t FindGroupIndexByGUID(const AudioMixerConstant& constant, const AudioMixerGUID& guid);
// Null for an unknown GUID; the silent mute group while that group is muted.
FMOD::ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& constant, AudioMixerMemory& memory,
    const AudioMixerGUID& guid);
void SetGroupMuted(const AudioMixerConstant& constant, AudioMixerMemory& memory, uint32_t groupIndex, bool muted);
// The muted flags from the constant's mute and solo flags: with any solo, a group is muted unless it
// or an ancestor is soloed; otherwise it is muted when it or an ancestor is muted.
void ApplyAudioMixerMuteAndSolo(const AudioMixerConstant& constant, AudioMixerMemory& memory);
void UpdateEffectBypass(const AudioMixerConstant& constant, AudioMixerMemory& memory);
void SetAudioMixerSuspended(AudioMixerMemory& memory, bool suspended);
// The enumerated plug-in effect named by a type of 1000 or more, or null.
const AudioPluginEffectRef* FindPluginEffectDefinition(const AudioMixerConstant& constant, int32_t effectType);

// Moves toward `snapshot` (false for one the constant lacks) or toward `values` (false unless there
// is one per value slot) over `seconds`, starting from the current values.
bool StartAudioMixerTransition(const AudioMixerConstant& constant, AudioMixerMemory& memory, int32_t snapshot,
    float seconds);
bool BlendAudioMixerTo(AudioMixerMemory& memory, const float* values, uint32_t count, float seconds);
// The power ratio the update compares the output level with: 0 when suspension is off.
float AudioMixerSuspendThreshold(bool suspensionEnabled, float thresholdDecibels);

// A value of a snapshot transition of `type` at progress p from `start` to `target`.
float EvaluateAudioMixerTransition(int32_t type, float start, float target, float p);
