// What the mixer runtime's files share: the console line of a failed sound-layer call, name and
// array helpers, and the bypass rule.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODResult.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerState.h"

// Prints "FMOD error in %s line %d: code=%s (%d)" for a failure, the path from the source root on;
// answers the result.
FMOD::Result PrintFailedMixerCall(FMOD::Result result, const char* sourcePath, int line);
inline FMOD::Result CheckMixerCall(FMOD::Result result, const char* sourcePath, int line)
{
    return result == FMOD::kResultOK ? result : PrintFailedMixerCall(result, sourcePath, line);
}
#define MIXER_CALL(call) CheckMixerCall((call), __FILE__, __LINE__)

// Name `index` of `size` bytes of NUL-separated names, or null past the last one.
const char* FindNameInBuffer(const char* buffer, uint32_t size, uint32_t index);
// A zeroed array of `count` elements from the allocator, or null.
void* AllocateMixerArray(Kinetra::memory::Allocator& allocator, size_t count, size_t size, size_t alignment);

// Bypasses an effect's unit when its stored wet level or the bypass flags say so; the unit is told
// only when that changes.
void ApplyEffectBypassRule(const AudioMixerConstant& constant, AudioMixerMemory& memory, uint32_t effect);
