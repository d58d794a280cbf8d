#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/mixer/AudioMixerCalls.h"

namespace
{
void UpdateCurrentValues(const AudioMixerConstant& constant, AudioMixerMemory& memory, float p)
{
    const uint32_t count = memory.valueCount;
    if (memory.blending)
    {
        for (uint32_t v = 0; v < count; ++v)
            memory.currentValues[v] = EvaluateAudioMixerTransition(0, memory.startValues[v], memory.blendTargets[v], p);
        return;
    }
    const AudioMixerSnapshotConstant& snapshot = constant.snapshots.Get()[memory.snapshotIndex];
    const float* targets = snapshot.values.Get();
    const uint32_t snapshotValues = std::min(count, snapshot.valueCount);
    // A settled value (start at its target) is most of them in most frames: no call for it.
    for (uint32_t v = 0; v < snapshotValues; ++v)
        memory.currentValues[v] = memory.startValues[v] == targets[v]
            ? targets[v]
            : EvaluateAudioMixerTransition(snapshot.transitionType, memory.startValues[v], targets[v], p);
    for (uint32_t o = 0; o < snapshot.overrideCount; ++o)
    {
        const uint32_t v = snapshot.overrideIndices.Get()[o];
        if (v < snapshotValues)
            memory.currentValues[v] =
                EvaluateAudioMixerTransition(snapshot.overrideTypes.Get()[o], memory.startValues[v], targets[v], p);
    }
}

bool Changed(const AudioMixerMemory& memory, uint32_t index)
{
    return index < memory.valueCount && memory.changed[index];
}

void ApplyGroupValues(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        const AudioMixerGroupConstant& group = constant.groups.Get()[g];
        FMOD::ChannelGroup* channelGroup = memory.groupChannelGroups[g];
        if (Changed(memory, group.volumeIndex))
        {
            const float gain = AudioDecibelsToGain(memory.currentValues[group.volumeIndex]);
            bool applied = false;
            for (FaderState* fader : {&memory.vuStates[g], &memory.embeddedFaders[g]})
            {
                if (!(fader->flags.load(std::memory_order_relaxed) & FaderState::kFlagApplyGain))
                    continue;
                fader->gain.store(gain, std::memory_order_relaxed);
                applied = true;
            }
            if (applied && channelGroup)
                MIXER_CALL(channelGroup->setVolume(gain));
        }
        if (Changed(memory, group.pitchIndex) && channelGroup)
            MIXER_CALL(channelGroup->setPitch(memory.currentValues[group.pitchIndex]));
    }
}

void ApplyWetLevels(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const AudioMixerEffectConstant& effect = constant.effects.Get()[e];
        AudioMixerEffectMemory& record = memory.effects[e];
        if (!record.dsp || !Changed(memory, effect.wetLevelIndex))
            continue;
        const float wet = AudioDecibelsToGain(memory.currentValues[effect.wetLevelIndex]);
        record.wetLevel.store(wet, std::memory_order_relaxed);
        if (record.wetConnection)
            MIXER_CALL(record.wetConnection->setMix(wet));
        // A linked effect's stored level scales the dry path: the pair crossfades as one.
        float linkedGain = 1.0f;
        if (effect.linkedEffect < constant.effectCount && memory.effects[effect.linkedEffect].dryConnection)
            linkedGain = AudioDecibelsToGain(memory.effects[effect.linkedEffect].wetLevel.load(std::memory_order_relaxed));
        if (record.dryConnection)
            MIXER_CALL(record.dryConnection->setMix((1.0f - wet) * linkedGain));
        ApplyEffectBypassRule(constant, memory, e);
    }
}

void ApplyParameters(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const AudioMixerEffectConstant& effect = constant.effects.Get()[e];
        FMOD::DSP* dsp = memory.effects[e].dsp;
        if (!dsp)
            continue;
        const uint32_t* indices = effect.parameterIndices.Get();
        for (uint32_t p = 0; p < effect.parameterCount; ++p)
        {
            const uint32_t v = indices[p];
            if (!Changed(memory, v))
                continue;
            const FMOD::Result result = dsp->setParameter(int(p), memory.currentValues[v]);
            if (result != FMOD::kErrInvalidFloat)
                MIXER_CALL(result);
        }
    }
}

bool AnythingPlays(FMOD::ChannelGroup* group)
{
    int channels = 0;
    MIXER_CALL(group->getNumChannels(&channels));
    for (int c = 0; c < channels; ++c)
    {
        FMOD::Channel* channel = nullptr;
        bool playing = false;
        if (MIXER_CALL(group->getChannel(c, &channel)) == FMOD::kResultOK && channel &&
            MIXER_CALL(channel->isPlaying(&playing)) == FMOD::kResultOK && playing)
            return true;
    }
    int groups = 0;
    MIXER_CALL(group->getNumGroups(&groups));
    for (int g = 0; g < groups; ++g)
    {
        FMOD::ChannelGroup* child = nullptr;
        if (MIXER_CALL(group->getGroup(g, &child)) == FMOD::kResultOK && child && AnythingPlays(child))
            return true;
    }
    return false;
}

void UpdateSuspension(AudioMixerMemory& memory, float threshold)
{
    FMOD::ChannelGroup* master = memory.groupChannelGroups[0];
    if (!master)
        return;
    if (AnythingPlays(master))
    {
        SetAudioMixerSuspended(memory, false);
        return;
    }
    FaderState& vu = memory.vuStates[0];
    if ((vu.flags.load(std::memory_order_relaxed) & FaderState::kFlagSuspensionMonitor) &&
        threshold > vu.outputLevel.load(std::memory_order_relaxed) &&
        vu.suspensionCountdown.load(std::memory_order_relaxed) == 0)
    {
        vu.suspensionCountdown.store(-1, std::memory_order_relaxed);
        SetAudioMixerSuspended(memory, true);
    }
}
} // namespace

float EvaluateAudioMixerTransition(int32_t type, float start, float target, float p)
{
    if (start == target)
        return target;
    const float q = std::clamp(p, 0.0f, 1.0f);
    switch (type)
    {
    case 0: return start + p * (target - start);
    case 1: return start + (3.0f * q * q - 2.0f * q * q * q) * (target - start);
    case 2: return start + p * p * (target - start);
    case 3: return start + std::sqrt(p) * (target - start);
    case 4: return p <= 1e-9f ? start : target;
    case 5: return p < 1.0f ? start : target;
    default: return 0.0f;
    }
}

void UpdateAudioMixerRuntime(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::System*,
    float elapsedSeconds, float suspendThreshold)
{
    float p = memory.transitionDuration > 0.0f ? memory.transitionProgress + elapsedSeconds / memory.transitionDuration
                                               : 1.0f;
    p = std::min(p, 1.0f);
    memory.transitionProgress = p;
    UpdateCurrentValues(constant, memory, p);
    for (uint32_t x = 0; x < constant.exposedParameterCount; ++x)
    {
        const uint32_t v = constant.exposedParameterIndices.Get()[x];
        if (v < memory.valueCount && memory.exposedOverrides[x] != -INFINITY)
            memory.currentValues[v] = memory.exposedOverrides[x];
    }
    // Locals: the byte stores would otherwise make the compiler reload every pointer per value.
    const float* current = memory.currentValues;
    const float* applied = memory.lastAppliedValues;
    uint8_t* changed = memory.changed;
    for (uint32_t v = 0, count = memory.valueCount; v < count; ++v)
        changed[v] = current[v] != applied[v];
    ApplyGroupValues(constant, memory);
    ApplyWetLevels(constant, memory);
    ApplyParameters(constant, memory);
    std::copy(memory.currentValues, memory.currentValues + memory.valueCount, memory.lastAppliedValues);
    UpdateSuspension(memory, suspendThreshold);
}
