/*
 * Clears, copies, sums and interpolates root-motion records, and converts between velocities per
 * second and the movement of one step. Each mixing operation first builds a Selection from its two
 * flags and the mask, and writes only the parts that picks. A weighted mix runs in a fixed order:
 * ClearMotionAccumulator, AccumulateMotionOutput once per source, then FinishMotionAccumulation
 * with the sum of the weights used. Until that last step the accumulator's rotations are
 * unnormalized sums and must not be used as rotations. The delta functions read or divide by
 * deltaTime, so it has to be set before them.
 */
#include "Runtime/Animation/Kinetra/MotionOutput.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// The parts the selectors pick.
struct Selection
{
    bool velocity;
    bool motionTransforms;
    bool human;
    bool root;
    bool leftFoot;
    bool rightFoot;

    // The mask matters only for humanoid evaluation. With motion off, humanoid on and the root bit
    // set, velocities and the root transforms are picked but the three motion transforms are not.
    Selection(bool motion, bool humanoid, const HumanPoseMask& mask)
        : velocity(motion || (humanoid && mask.Test(kMaskRootBit))), motionTransforms(motion), human(humanoid),
          root(humanoid && mask.Test(kMaskRootBit)), leftFoot(humanoid && MaskHasLeftFootGoal(mask)), rightFoot(humanoid && MaskHasRightFootGoal(mask))
    {
    }

    // f(member pointer) for every selected transform.
    template<class F>
    void ForEachTransform(F&& f) const
    {
        if (motionTransforms)
        {
            f(&MotionOutput::motionX);
            f(&MotionOutput::motionStartX);
            f(&MotionOutput::motionStopX);
        }
        if (root)
        {
            f(&MotionOutput::previousRootX);
            f(&MotionOutput::targetX);
        }
        if (leftFoot)
            f(&MotionOutput::leftFootX);
        if (rightFoot)
            f(&MotionOutput::rightFootX);
    }
};

// previousMotionX is left out on purpose of both clearing functions, so its value survives them.
constexpr xform MotionOutput::* kClearedTransforms[] = {&MotionOutput::motionX,       &MotionOutput::motionStartX, &MotionOutput::motionStopX,
                                                        &MotionOutput::previousRootX, &MotionOutput::leftFootX,    &MotionOutput::rightFootX,
                                                        &MotionOutput::targetX};

// The result is not normalized; a caller that blends rotations has to do that itself.
float4 Lerp4(const float4& a, const float4& b, float t)
{
    return float4(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
}

float3 Lerp3(const float3& a, const float3& b, float t)
{
    return a + (b - a) * t;
}

float Lerp1(float a, float b, float t)
{
    return a + t * (b - a);
}

// No weight enters here, so a source counts with its full foot speeds however small its share in
// the mix is.
void MaxFootSpeeds(MotionOutput& destination, const MotionOutput& source)
{
    destination.leftFootSpeedT = std::max(destination.leftFootSpeedT, source.leftFootSpeedT);
    destination.leftFootSpeedQ = std::max(destination.leftFootSpeedQ, source.leftFootSpeedQ);
    destination.rightFootSpeedT = std::max(destination.rightFootSpeedT, source.rightFootSpeedT);
    destination.rightFootSpeedQ = std::max(destination.rightFootSpeedQ, source.rightFootSpeedQ);
}

// v / deltaTime with fourth component 0, or 0 for a step of 0.
float4 PerSecond(const float3& v, float deltaTime)
{
    return deltaTime != 0.0f ? float4(v.x / deltaTime, v.y / deltaTime, v.z / deltaTime, 0.0f) : float4();
}
}

void ClearMotionOutput(MotionOutput& output)
{
    output.deltaTime = 0.0f;
    output.velocity = float4();
    output.angularVelocity = float4();
    output.gravityWeight = 0.0f;
    output.pivotWeight = 0.0f;
    for (xform MotionOutput::*member : kClearedTransforms)
        output.*member = xform();
}

// Rotations start at zero rather than identity, because an identity would count as an extra source
// in the sum. Scale starts at 1 because accumulation never adds to it.
void ClearMotionAccumulator(MotionOutput& output)
{
    output.velocity = float4();
    output.angularVelocity = float4();
    output.gravityWeight = 0.0f;
    output.pivotWeight = 0.0f;
    output.leftFootSpeedT = output.leftFootSpeedQ = output.rightFootSpeedT = output.rightFootSpeedQ = 0.0f;
    for (xform MotionOutput::*member : kClearedTransforms)
    {
        (output.*member).t = float3();
        (output.*member).q = float4();
        (output.*member).s = float3(1.0f, 1.0f, 1.0f);
    }
}

// Foot speeds are replaced here, not maximized: a destination speed of 2 and a source speed of 1
// give 1.
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool motion, bool human, const HumanPoseMask& mask)
{
    const Selection selection(motion, human, mask);
    if (selection.velocity)
    {
        destination.velocity = source.velocity;
        destination.angularVelocity = source.angularVelocity;
        destination.gravityWeight = source.gravityWeight;
    }
    selection.ForEachTransform([&](xform MotionOutput::*member) { destination.*member = source.*member; });
    if (selection.human)
    {
        destination.pivotWeight = source.pivotWeight;
        destination.leftFootSpeedT = source.leftFootSpeedT;
        destination.leftFootSpeedQ = source.leftFootSpeedQ;
        destination.rightFootSpeedT = source.rightFootSpeedT;
        destination.rightFootSpeedQ = source.rightFootSpeedQ;
    }
}

void AccumulateMotionOutput(MotionOutput& accumulator, const MotionOutput& source, bool motion, bool human, const HumanPoseMask& mask, float weight)
{
    const Selection selection(motion, human, mask);
    if (selection.velocity)
    {
        accumulator.velocity = Float4Add(accumulator.velocity, Float4Scale(source.velocity, weight));
        accumulator.angularVelocity = Float4Add(accumulator.angularVelocity, Float4Scale(source.angularVelocity, weight));
        accumulator.gravityWeight += weight * source.gravityWeight;
    }
    selection.ForEachTransform([&](xform MotionOutput::*member) {
        // q and −q are the same rotation, yet added with weights of 0.5 each they would cancel to
        // zero. Each source is therefore turned to the side of the sum so far.
        xform& sum = accumulator.*member;
        const xform& x = source.*member;
        // A sign bit test, so that a dot product of −0 (an all-negative rotation against a
        // cleared sum) flips the rotation too.
        const float dot = (x.q.x * sum.q.x + x.q.y * sum.q.y) + (x.q.z * sum.q.z + x.q.w * sum.q.w);
        sum.q = Float4Add(sum.q, Float4Scale(x.q, std::signbit(dot) ? -weight : weight));
        sum.t = sum.t + x.t * weight;
    });
    if (selection.human)
    {
        accumulator.pivotWeight += weight * source.pivotWeight;
        MaxFootSpeeds(accumulator, source);
    }
}

// Only the gravity and pivot weights become averages. One source of weight 0.5 with gravityWeight
// 1 accumulates 0.5 and ends at 1 again, while its velocity and translations stay at half their
// size.
void FinishMotionAccumulation(MotionOutput& accumulator, bool motion, bool human, const HumanPoseMask& mask, float& weightSum)
{
    const Selection selection(motion, human, mask);
    if (selection.velocity && weightSum > 0.0f)
        accumulator.gravityWeight /= weightSum;
    // A weight sum of 0.25 adds 0.75 of the identity to each rotation. A sum of 0 leaves exactly
    // the identity, so the normalization has something to work on; a sum above 1 adds nothing.
    const float missing = std::clamp(1.0f - weightSum, 0.0f, 1.0f);
    selection.ForEachTransform([&](xform MotionOutput::*member) {
        xform& sum = accumulator.*member;
        sum.q = QuatNormalize(Float4Add(sum.q, float4(0.0f, 0.0f, 0.0f, missing)));
    });
    // The test keeps a mix without any weight from dividing 0 by 0.
    if (selection.human && weightSum > 0.0f)
        accumulator.pivotWeight /= weightSum;
}

void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, bool motion, bool human, const HumanPoseMask& mask, float t)
{
    // Full weight takes the source's values exactly, without rounding from the interpolation, and
    // also replaces the foot speeds that the path below would maximize.
    if (t >= 1.0f)
    {
        CopyMotionOutput(destination, source, motion, human, mask);
        return;
    }
    const Selection selection(motion, human, mask);
    if (selection.velocity)
    {
        destination.velocity = Lerp4(destination.velocity, source.velocity, t);
        destination.angularVelocity = Lerp4(destination.angularVelocity, source.angularVelocity, t);
        destination.gravityWeight = Lerp1(destination.gravityWeight, source.gravityWeight, t);
    }
    selection.ForEachTransform([&](xform MotionOutput::*member) {
        xform& a = destination.*member;
        const xform& b = source.*member;
        // The source rotation is negated when it lies on the opposite side, so that the blend
        // takes the shorter way round.
        const float4 aligned = QuatDot(a.q, b.q) < 0.0f ? Float4Scale(b.q, -1.0f) : b.q;
        a.t = Lerp3(a.t, b.t, t);
        a.s = Lerp3(a.s, b.s, t);
        a.q = QuatNormalize(Lerp4(a.q, aligned, t));
    });
    if (selection.human)
    {
        destination.pivotWeight = Lerp1(destination.pivotWeight, source.pivotWeight, t);
        // This does not depend on t: even at 0 a larger source speed is taken over.
        MaxFootSpeeds(destination, source);
    }
}

float3 MotionDeltaPosition(const MotionOutput& output)
{
    return float3(output.velocity.x, output.velocity.y, output.velocity.z) * output.deltaTime;
}

// An angular velocity of (0, π, 0) over 0.5 s gives an angle of π/2 and the quaternion (0, 0.707,
// 0, 0.707).
float4 MotionDeltaRotation(const MotionOutput& output)
{
    const float3 r = float3(output.angularVelocity.x, output.angularVelocity.y, output.angularVelocity.z) * output.deltaTime;
    const float angle = Length(r);
    // Without a turn there is no axis, and the division by angle below would be 0 / 0.
    if (angle == 0.0f)
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    // Dividing by angle makes r a unit axis; the sine of the half angle then scales it to the
    // quaternion's vector part.
    const float3 axis = r * (FastSin(0.5f * angle) / angle);
    return float4(axis.x, axis.y, axis.z, FastCos(0.5f * angle));
}

xform MotionDeltaX(const MotionOutput& output)
{
    xform x;
    x.t = MotionDeltaPosition(output);
    x.q = MotionDeltaRotation(output);
    return x;
}

// deltaTime must already hold the step: right after ClearMotionOutput it is 0 and the velocity
// would come out as 0.
void SetVelocityFromDeltaPosition(MotionOutput& output, const float3& delta)
{
    output.velocity = PerSecond(delta, output.deltaTime);
}

// The inverse of MotionDeltaRotation. The vector part's length is the sine of the half angle: (0,
// 0.707, 0, 0.707) over 0.5 s gives an angle of π/2 and about 3.14 radians per second about y.
void SetAngularVelocityFromDeltaRotation(MotionOutput& output, const float4& delta)
{
    const float4 n = QuatNormalize(delta);
    const float3 axis(n.x, n.y, n.z);
    const float s = Length(axis);
    const float angle = 2.0f * FastAsin(s);
    // A zero vector part has no direction, so it yields no rotation instead of 0 / 0.
    const float3 rotation = s != 0.0f ? axis * (angle / s) : float3();
    output.angularVelocity = PerSecond(rotation, output.deltaTime);
}

void SetVelocitiesFromDeltaX(MotionOutput& output, const xform& delta)
{
    SetVelocityFromDeltaPosition(output, delta.t);
    SetAngularVelocityFromDeltaRotation(output, delta.q);
}
}
