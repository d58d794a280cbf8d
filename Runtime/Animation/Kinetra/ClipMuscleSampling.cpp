/*
 * Builds transforms and whole human poses from a clip's channels: each channel's entry in
 * m_IndexArray names a curve, and a callable reads that curve. The callable alone decides the
 * source, which is the clip sampled at a time, the start or stop column of the delta table, or a
 * plain array of values, so the assembly code is shared. Sampling passes curve indices on without
 * a bound, so it relies on what IsMuscleClipSound checks, while the other two sources test the
 * index themselves. ComputeClipTime stands apart and turns normalized time into the kind of clip
 * time that the sampling getters take.
 */
#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// read(curve) gives a channel's value; missing is what a channel without a curve gives.
template<class Read>
float ChannelValue(const ClipMuscleConstant& constant, int32_t channel, float missing, Read&& read)
{
    // A negative index marks a channel without a curve. read is handed missing as well, so that a
    // source with too few values can fall back to the same default.
    const int32_t curve = constant.m_IndexArray[channel];
    return curve >= 0 ? read(uint32_t(curve), missing) : missing;
}

// Seven consecutive channels are read: translation x, y, z, then rotation x, y, z, w. Only t and q
// are written, so x.s keeps the caller's value. Without rotation curves the quaternion is (0, 0,
// 0, 1), the identity.
template<class Read>
void AssembleX(const ClipMuscleConstant& constant, int32_t first, xform& x, Read&& read)
{
    x.t = float3(ChannelValue(constant, first, 0.0f, read), ChannelValue(constant, first + 1, 0.0f, read), ChannelValue(constant, first + 2, 0.0f, read));
    // The four components come from separate curves, so together they need not have unit length
    // until normalized.
    x.q = QuatNormalize(float4(ChannelValue(constant, first + 3, 0.0f, read), ChannelValue(constant, first + 4, 0.0f, read),
                               ChannelValue(constant, first + 5, 0.0f, read), ChannelValue(constant, first + 6, 1.0f, read)));
}

template<class Read>
xform AssembleX(const ClipMuscleConstant& constant, int32_t first, Read&& read)
{
    xform x;
    AssembleX(constant, first, x, read);
    return x;
}

// The reader keeps a raw clip pointer and a reference to memory, so both must outlive it. The clip
// is dereferenced only when a channel has a curve, which lets a null clip work if every index is
// negative. Reading several channels at one time seeks the stream once, as later seeks to that
// time return at once.
auto SampledAt(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    const Clip* clip = constant.m_Clip.Get();
    return [clip, &memory, clipTime](uint32_t curve, float) { return EvaluateClipAtIndex(*clip, clipTime, memory, curve); };
}

// Curves past the delta table count as missing.
auto DeltaValue(const ClipMuscleConstant& constant, bool stop)
{
    // The table is touched only for curves below count, so a null table is fine with a count of 0.
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    const uint32_t count = constant.m_ValueArrayDeltaCount;
    return [deltas, count, stop](uint32_t curve, float missing) {
        return curve < count ? (stop ? deltas[curve].m_Stop : deltas[curve].m_Start) : missing;
    };
}

bool HasAnyCurve(const ClipMuscleConstant& constant, int32_t first)
{
    for (int32_t channel = first; channel < first + kClipChannelsPerTransform; ++channel)
        if (constant.m_IndexArray[channel] >= 0)
            return true;
    return false;
}

template<class Read>
void FillHumanPose(const ClipMuscleConstant& constant, HumanPose& pose, Read&& read)
{
    AssembleX(constant, kClipChannelRoot, pose.m_RootX, read);
    // AssembleX leaves the scale alone, so the root's is set here; the goals keep theirs.
    pose.m_RootX.s = float3(1.0f, 1.0f, 1.0f);
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
        AssembleX(constant, kClipChannelFirstGoal + kClipChannelsPerTransform * goal, pose.m_GoalArray[goal].m_X, read);
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        pose.m_DoFArray[muscle] = ChannelValue(constant, kClipChannelFirstMuscle + muscle, 0.0f, read);
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = ChannelValue(constant, kClipChannelFirstLeftFinger + i, 0.0f, read);
        pose.m_RightHandPose.m_DoFArray[i] = ChannelValue(constant, kClipChannelFirstRightFinger + i, 0.0f, read);
    }
    for (int32_t dof = 0; dof < kTranslationDoFCount; ++dof)
    {
        // Each translation takes three channels, so dof 2 starts 6 past the first.
        const int32_t first = kClipChannelFirstTranslationDoF + 3 * dof;
        pose.m_TDoFArray[dof] = float3(ChannelValue(constant, first, 0.0f, read), ChannelValue(constant, first + 1, 0.0f, read),
                                       ChannelValue(constant, first + 2, 0.0f, read));
    }
}
}

float ComputeClipTime(bool loop, float& unit, float& whole, bool wrap, float normalizedTime, float startTime, float stopTime, float cycleOffset,
                      float speed)
{
    const float cycled = normalizedTime + cycleOffset;
    // trunc rounds toward zero, so a negative time leaves a negative fraction, which wrap lifts by
    // 1. Looping at 2.75 gives whole 2 and u 0.75; at −0.25 with wrap, u is also 0.75. Without
    // loop, cycleOffset affects whole but not the position.
    whole = std::trunc(cycled);
    const float fraction = cycled - whole;
    float u = loop ? fraction + (wrap ? 1.0f : 0.0f) : std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    // signbit also catches −0, which a comparison with 0 would miss. A u of 0.25 becomes 0.75, so
    // playback runs from stopTime towards startTime.
    if (std::signbit(speed))
        u = 1.0f - u;
    unit = u;
    return startTime + (stopTime - startTime) * u;
}

bool IsMuscleClipSound(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip != nullptr && !IsClipSound(*clip))
        return false;
    // A null clip counts as having no curves, so it passes only if no channel refers to one.
    const uint32_t total = clip != nullptr ? GetClipCurveCount(*clip) : 0;
    for (int32_t index : constant.m_IndexArray)
        if (index >= 0 && uint32_t(index) >= total)
            return false;
    return true;
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    return HasAnyCurve(constant, kClipChannelMotion);
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    return HasAnyCurve(constant, kClipChannelRoot);
}

xform GetMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    return AssembleX(constant, kClipChannelMotion, SampledAt(constant, memory, clipTime));
}

xform GetRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    return AssembleX(constant, kClipChannelRoot, SampledAt(constant, memory, clipTime));
}

xform GetGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int32_t goal, float clipTime)
{
    // goal becomes a channel index directly, so it must lie from 0 to kHumanGoalCount − 1.
    return AssembleX(constant, kClipChannelFirstGoal + kClipChannelsPerTransform * goal, SampledAt(constant, memory, clipTime));
}

xform GetMotionStartX(const ClipMuscleConstant& constant)
{
    // Start and stop values come from the delta table, so no ClipMemory is needed and playback's
    // stream position stays untouched.
    return AssembleX(constant, kClipChannelMotion, DeltaValue(constant, false));
}

xform GetMotionStopX(const ClipMuscleConstant& constant)
{
    return AssembleX(constant, kClipChannelMotion, DeltaValue(constant, true));
}

xform GetRootStartX(const ClipMuscleConstant& constant)
{
    return AssembleX(constant, kClipChannelRoot, DeltaValue(constant, false));
}

xform GetRootStopX(const ClipMuscleConstant& constant)
{
    return AssembleX(constant, kClipChannelRoot, DeltaValue(constant, true));
}

void HumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, uint32_t count, HumanPose& pose)
{
    FillHumanPose(constant, pose, [values, count](uint32_t curve, float missing) { return curve < count ? values[curve] : missing; });
}

void HumanPoseFromStartValues(const ClipMuscleConstant& constant, HumanPose& pose)
{
    FillHumanPose(constant, pose, DeltaValue(constant, false));
}

void HumanPoseFromStopValues(const ClipMuscleConstant& constant, HumanPose& pose)
{
    FillHumanPose(constant, pose, DeltaValue(constant, true));
}
}
