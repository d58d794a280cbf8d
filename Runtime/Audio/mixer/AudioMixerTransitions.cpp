#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include "Runtime/Audio/AudioMath.h"

#include <algorithm>

namespace
{
// From wherever the values are now: progress restarts, over `seconds` (at once when not positive).
void RestartFromCurrentValues(AudioMixerMemory& memory, float seconds)
{
    std::copy(memory.currentValues, memory.currentValues + memory.valueCount, memory.startValues);
    memory.transitionProgress = 0.0f;
    memory.transitionDuration = std::max(seconds, 0.0f);
}
} // namespace

bool StartAudioMixerTransition(const AudioMixerConstant& constant, AudioMixerMemory& memory, int32_t snapshot,
    float seconds)
{
    if (snapshot < 0 || uint32_t(snapshot) >= constant.snapshotCount)
        return false;
    RestartFromCurrentValues(memory, seconds);
    memory.snapshotIndex = snapshot;
    memory.blending = false;
    return true;
}

bool BlendAudioMixerTo(AudioMixerMemory& memory, const float* values, uint32_t count, float seconds)
{
    if (!values || count != memory.valueCount)
        return false;
    RestartFromCurrentValues(memory, seconds);
    std::copy(values, values + count, memory.blendTargets);
    memory.blending = true;
    return true;
}

float AudioMixerSuspendThreshold(bool suspensionEnabled, float thresholdDecibels)
{
    // 10^(dB/10) as 2^(log2(10) × dB/10), through the fast power of two (which floors at 2^-127).
    return suspensionEnabled ? AudioFastPow2(3.322996f * 0.1f * thresholdDecibels) : 0.0f;
}
