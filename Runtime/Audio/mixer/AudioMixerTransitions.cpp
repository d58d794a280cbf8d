#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>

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
    return suspensionEnabled ? std::pow(10.0f, thresholdDecibels / 10.0f) : 0.0f;
}
