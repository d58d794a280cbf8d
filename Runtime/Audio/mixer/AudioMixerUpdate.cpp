/*
 * Advances a mixer by one frame and sends the sound layer only what changed. The current values
 * are computed from the start values and either the snapshot's or the blend's targets, then
 * exposed overrides replace some of them. A comparison with the values applied last fills the
 * changed flags, which the group, wet-level and parameter passes read to decide which calls to
 * make. The suspension check runs at the end of each update, whether or not a value changed.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/mixer/AudioMixerCalls.h"
#include "Runtime/Math/Float4.h"

namespace
{
// The transitions that move a value by a factor of its distance to the target: the factor, or a
// negative value for the others.
float TransitionFactor(int32_t type, float p)
{
    // Only the smooth curve uses the clamped progress. At p = 0.25 the factors are 0.25, 0.15625,
    // 0.0625 and 0.5 for types 0 to 3.
    const float q = std::clamp(p, 0.0f, 1.0f);
    switch (type)
    {
    case 0: return p;
    case 1: return 3.0f * q * q - 2.0f * q * q * q;
    case 2: return p * p;
    case 3: return std::sqrt(p);
    default: return -1.0f;
    }
}

// current = start + factor × (target − start), or the target itself where start is there already:
// four values a step (each value the one-at-a-time value of the transition).
void MoveByFactor(float* current, const float* start, const float* targets, float factor, uint32_t count)
{
    const Float4 f = Float4::Splat(factor);
    uint32_t v = 0;
    for (; v + 4 <= count; v += 4)
    {
        const Float4 s = Float4::Load(start + v);
        const Float4 t = Float4::Load(targets + v);
        // Equal values take the target without arithmetic, because two equal infinities would
        // subtract to NaN.
        SelectEqual(s, t, t, s + f * (t - s)).Store(current + v);
    }
    for (; v < count; ++v)
        current[v] = start[v] == targets[v] ? targets[v] : start[v] + factor * (targets[v] - start[v]);
}

void UpdateCurrentValues(const AudioMixerConstant& constant, AudioMixerMemory& memory, float p)
{
    const uint32_t count = memory.valueCount;
    // A blend is always linear and ignores the snapshot's transition type and its per-value
    // overrides.
    if (memory.blending)
    {
        MoveByFactor(memory.currentValues, memory.startValues, memory.blendTargets, TransitionFactor(0, p), count);
        return;
    }
    const AudioMixerSnapshotConstant& snapshot = constant.snapshots.Get()[memory.snapshotIndex];
    const float* targets = snapshot.values.Get();
    const uint32_t snapshotValues = std::min(count, snapshot.valueCount);
    const float factor = TransitionFactor(snapshot.transitionType, p);
    // Types without a factor, such as the two that jump, are evaluated one value at a time.
    if (factor >= 0.0f)
        MoveByFactor(memory.currentValues, memory.startValues, targets, factor, snapshotValues);
    else
        for (uint32_t v = 0; v < snapshotValues; ++v)
            memory.currentValues[v] =
                EvaluateAudioMixerTransition(snapshot.transitionType, memory.startValues[v], targets[v], p);
    // An override recomputes its value from the start value, not from the result above, so it
    // replaces the snapshot's own curve instead of adding to it.
    for (uint32_t o = 0; o < snapshot.overrideCount; ++o)
    {
        const uint32_t v = snapshot.overrideIndices.Get()[o];
        if (v < snapshotValues)
            memory.currentValues[v] =
                EvaluateAudioMixerTransition(snapshot.overrideTypes.Get()[o], memory.startValues[v], targets[v], p);
    }
}

// Marks each value that differs from the one last applied, four at a time; whether any does.
bool MarkChanged(uint8_t* changed, const float* current, const float* applied, uint32_t count)
{
    // The four flag bytes of each four-bit mask, in memory order.
    static const uint8_t kFlags[16][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0},
        {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1},
        {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
    int any = 0;
    uint32_t v = 0;
    for (; v + 4 <= count; v += 4)
    {
        // Each bit stands for one of the four values: mask 5 marks the first and third, giving the
        // bytes 1, 0, 1, 0.
        const int bits = NotEqualBits(Float4::Load(current + v), Float4::Load(applied + v));
        std::memcpy(changed + v, kFlags[bits], 4);
        any |= bits;
    }
    for (; v < count; ++v)
    {
        changed[v] = current[v] != applied[v];
        any |= changed[v];
    }
    return any != 0;
}

bool Changed(const AudioMixerMemory& memory, uint32_t index)
{
    // The range check makes an index beyond the values read as unchanged, so such a slot is
    // skipped before anything reads its value.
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
            // The gain goes to whichever of the group's two faders has the apply-gain flag, and
            // the channel group's volume follows only if at least one took it.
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
        // An effect without a unit, or whose wet level stayed the same, keeps its present mix.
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
            // Parameters are numbered by their position in the effect's index list, not by their
            // value slot. A rejected float is not reported; any other result goes through the
            // usual check.
            const FMOD::Result result = dsp->setParameter(int(p), memory.currentValues[v]);
            if (result != FMOD::kErrInvalidFloat)
                MIXER_CALL(result);
        }
    }
}

// Group 0 is the master. Anything playing under it wakes the mixer at once, while suspending needs
// the monitor flag, a level below the threshold and a countdown that has reached exactly zero.
void UpdateSuspension(AudioMixerMemory& memory, float threshold)
{
    FMOD::ChannelGroup* master = memory.groupChannelGroups[0];
    if (!master)
        return;
    if (master->IsAnythingPlaying())
    {
        SetAudioMixerSuspended(memory, false);
        return;
    }
    FaderState& vu = memory.vuStates[0];
    if ((vu.flags.load(std::memory_order_relaxed) & FaderState::kFlagSuspensionMonitor) &&
        threshold > vu.outputLevel.load(std::memory_order_relaxed) &&
        vu.suspensionCountdown.load(std::memory_order_relaxed) == 0)
    {
        // Moving the countdown off zero keeps the next silent frames from suspending again.
        vu.suspensionCountdown.store(-1, std::memory_order_relaxed);
        SetAudioMixerSuspended(memory, true);
    }
}
} // namespace

// From -20 to 0 at p = 0.5, types 0 and 1 give -10, type 2 gives -15, type 4 is already at 0 and
// type 5 still holds -20 until p reaches 1.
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

void UpdateAudioMixerRuntime(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::System* system,
    float elapsedSeconds, float suspendThreshold)
{
    // Progress is a fraction of the duration: 0.5 plus a 0.02 s frame of a 2 s transition gives
    // 0.51. A zero duration skips the division and lands on the target in this update.
    float p = memory.transitionDuration > 0.0f ? memory.transitionProgress + elapsedSeconds / memory.transitionDuration
                                               : 1.0f;
    p = std::min(p, 1.0f);
    memory.transitionProgress = p;
    UpdateCurrentValues(constant, memory, p);
    // Overrides come after the transition because that step rewrites the current values each
    // frame. Negative infinity marks an unset override, and once one is unset the value returns to
    // the transition's result. A transition started meanwhile begins from the overridden value,
    // since it copies the current values.
    for (uint32_t x = 0; x < constant.exposedParameterCount; ++x)
    {
        const uint32_t v = constant.exposedParameterIndices.Get()[x];
        if (v < memory.valueCount && memory.exposedOverrides[x] != -INFINITY)
            memory.currentValues[v] = memory.exposedOverrides[x];
    }
    // Only a changed value is sent on, so a frame where none changed sends nothing.
    if (MarkChanged(memory.changed, memory.currentValues, memory.lastAppliedValues, memory.valueCount))
    {
        // The changed values go out in one hold of the layer's lock (each call re-enters it).
        const auto burst = system ? system->LockForCalls() : std::unique_lock<FMOD::SystemLock>();
        ApplyGroupValues(constant, memory);
        ApplyWetLevels(constant, memory);
        ApplyParameters(constant, memory);
    }
    // Values count as applied whatever the calls returned, so a failed one is not sent again until
    // its value changes.
    std::copy(memory.currentValues, memory.currentValues + memory.valueCount, memory.lastAppliedValues);
    UpdateSuspension(memory, suspendThreshold);
}
