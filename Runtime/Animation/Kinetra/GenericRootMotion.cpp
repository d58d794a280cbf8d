/*
 * Turns two sampled times of a clip into the rigid step between them. ComputeGenericRootMotion
 * resolves both times, gathers four transforms (start, stop, previous, current), has RootToMotion
 * flatten them to the ground when they come from root channels, and hands them to MotionStepDelta,
 * which bridges loop wraps through LoopDelta and XformPower. SetMotionStep then stores the step's
 * duration and velocities. The array order is a contract between these functions, and the
 * flattening edits the array in place, so it has to come before the difference is taken.
 */
#include "Runtime/Animation/Kinetra/GenericRootMotion.h"

#include <cmath>
#include <utility>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// Floor for |w| before the division that forms the half-angle tangents; a half turn has w near 0.
constexpr float kSmallDeltaW = 1e-6f;

// The rotation's turn about the vertical axis alone: the shortest arc that brings its up
// vector back to +y, applied after it, leaves only the yaw. An upside-down rotation has no
// such arc and counts as no turn.
float4 GroundRotation(const float4& q)
{
    const float3 y(0.0f, 1.0f, 0.0f);
    const float3 up = QuatRotate(q, y);
    const float3 axis = Cross(up, y);
    // The cross product carries the sine and the dot plus length carries 1 + cosine, which is the
    // half-angle quaternion up to scale. With up at −y both parts are 0, and that ends in the
    // identity below.
    const float4 arc = QuatNormalize(float4(axis.x, axis.y, axis.z, Dot(up, y) + Length(up)));
    const float4 r = QuatMul(arc, q);
    const float4 yaw = QuatNormalize(float4(0.0f, r.y, 0.0f, r.w));
    return QuatDot(yaw, yaw) != 0.0f ? yaw : float4(0.0f, 0.0f, 0.0f, 1.0f);
}

// The yaw offset as a rotation: degrees wrapped into [−π, π], then half of it through the
// polynomial tangent.
float4 OffsetRotation(float degrees)
{
    const float theta = degrees * kDegreesToRadians;
    // Adding π before whole turns are removed centres the result on 0. For 270°, |θ| is 4.712 and
    // a is 7.854; one turn comes off, folded is −1.571, and the rotation is −90°.
    const float a = std::fabs(theta) + kPi;
    const float folded = a - std::trunc(a / kTwoPi) * kTwoPi - kPi;
    const float wrapped = theta < 0.0f ? -folded : folded;
    const float h = std::fmin(std::fmax(0.5f * wrapped, -kLargestHalfAngle), kLargestHalfAngle);
    return QuatNormalize(float4(0.0f, FastTan(h), 0.0f, 1.0f));
}
}

void RootToMotion(const ClipMuscleConstant& constant, xform (&x)[4])
{
    // The rotations are reduced first because the orientation offset below is built from the
    // start's reduced one.
    for (xform& each : x)
        each.q = GroundRotation(each.q);
    // A reference, so it changes when x[0] is moved: shift and offset must be complete before the
    // loop that applies them, while the loop-blend copies further down need the moved values.
    const xform& start = x[0];
    float4 offset = OffsetRotation(constant.m_OrientationOffsetY);
    float3 shift(0.0f, constant.m_Level, 0.0f);
    // Puts the start exactly at the level: start height 0.3 and level 0.1 give a shift of −0.2.
    // Without the setting the level is simply added.
    if (constant.m_KeepOriginalPositionY)
        shift.y = constant.m_Level - start.t.y;
    if (constant.m_KeepOriginalPositionXZ)
    {
        shift.x = -start.t.x;
        shift.z = -start.t.z;
    }
    // Cancels the start's yaw, so the product below leaves the start with the offset alone.
    if (constant.m_KeepOriginalOrientation)
        offset = QuatNormalize(QuatMul(offset, QuatConj(start.q)));
    for (xform& each : x)
    {
        each.t = each.t + shift;
        each.q = QuatNormalize(QuatMul(offset, each.q));
    }
    // A component copied from the start is equal in all four transforms, so it adds nothing to the
    // step or to a whole pass.
    for (int i = 1; i < 4; ++i)
    {
        if (constant.m_LoopBlendOrientation)
            x[i].q = start.q;
        if (constant.m_LoopBlendPositionY)
            x[i].t.y = start.t.y;
        if (constant.m_LoopBlendPositionXZ)
        {
            x[i].t.x = start.t.x;
            x[i].t.z = start.t.z;
        }
    }
}

namespace
{
// Whole passes between two integer parts, kept inside the int range (not a number: none).
int32_t WrapCount(float passes)
{
    // The sign is dropped here. The limit is the largest float below 2^31, since converting a
    // larger one to int32_t is undefined; a not-a-number fails both comparisons.
    const float count = std::trunc(std::fabs(passes));
    return count < 2147483520.0f ? int32_t(count) : (count >= 2147483520.0f ? INT32_MAX : 0);
}
}

xform XformPower(const xform& x, int32_t n)
{
    // By squaring, so that a huge step costs a few products.
    xform result;
    xform power = x;
    // For n = 5 (binary 101) the result takes x, then x⁴. The factors are powers of the same x, so
    // their order does not matter.
    for (uint32_t remaining = n > 0 ? uint32_t(n) : 0u; remaining != 0; remaining >>= 1)
    {
        if ((remaining & 1u) != 0)
            result = XFormMul(result, power);
        if (remaining > 1)
            power = XFormMul(power, power);
    }
    return result;
}

xform LoopDelta(const xform& current, const xform& previous, const xform& start, const xform& stop, int32_t wraps)
{
    if (wraps <= 0)
        return XFormInvMul(previous, current);
    // Along one axis with start 0, stop 10, previous 9 and current 2, one wrap gives (10 − 9) + (2
    // − 0) = 3; three wraps add two whole passes of 10 and give 23.
    const xform toCurrent = XFormInvMul(start, current);
    const xform passes = wraps >= 2 ? XFormMul(XformPower(XFormInvMul(start, stop), wraps - 1), toCurrent) : toCurrent;
    return XFormInvMul(previous, XFormMul(stop, passes));
}

void ComputeGenericRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, MotionOutput& output, ClipMemory& memory)
{
    const bool hasMotion = HasMotionCurves(constant);
    const bool hasRoot = HasRootCurves(constant);
    // Cleared before the early return, so no motion of an earlier evaluation survives in the
    // output.
    output.velocity = float4();
    output.angularVelocity = float4();
    output.motionX = xform();
    if (!hasMotion && !hasRoot)
        return;

    const float cycle = constant.m_CycleOffset + input.cycleOffset;
    const bool wrap = input.normalizedTime < 0.0f;
    float unit = 0.0f, wholePrevious = 0.0f, wholeCurrent = 0.0f;
    const float previousTime = ComputeClipTime(constant.m_LoopTime, unit, wholePrevious, wrap, input.previousNormalizedTime, constant.m_StartTime,
                                               constant.m_StopTime, cycle, input.speed);
    const float currentTime = ComputeClipTime(constant.m_LoopTime, unit, wholeCurrent, wrap, input.normalizedTime, constant.m_StartTime,
                                              constant.m_StopTime, cycle, input.speed);

    // Start, stop, previous, current.
    xform x[4];
    // Motion curves win when both kinds exist, and they skip RootToMotion.
    if (hasMotion)
    {
        x[0] = GetMotionStartX(constant);
        x[1] = GetMotionStopX(constant);
        x[2] = GetMotionX(constant, memory, previousTime);
        x[3] = GetMotionX(constant, memory, currentTime);
    }
    else
    {
        x[0] = GetRootStartX(constant);
        x[1] = GetRootStopX(constant);
        x[2] = GetRootX(constant, memory, previousTime);
        x[3] = GetRootX(constant, memory, currentTime);
        RootToMotion(constant, x);
    }
    output.motionX = x[3];
    output.motionStartX = x[0];
    output.motionStopX = x[1];
    SetMotionStep(constant, input, output, MotionStepDelta(constant, input, x, wholePrevious, wholeCurrent, hasRoot));
}

xform MotionStepDelta(const ClipMuscleConstant& constant, const ClipInput& input, const xform (&x)[4], float wholePrevious, float wholeCurrent,
                      bool fromRoot)
{
    xform start = x[0], stop = x[1];
    const xform& previous = x[2];
    const xform& current = x[3];
    xform delta;
    if (constant.m_LoopTime)
    {
        const float passes = wholeCurrent - wholePrevious;
        // Passing the ends backwards swaps their roles: at positive speed with start 0, stop 10,
        // previous 1, current 8 and −1 passes, the swapped ends give (0 − 1) + (8 − 10) = −3.
        // Without a wrap LoopDelta ignores both ends.
        if ((passes < 0.0f) != (input.speed < 0.0f))
            std::swap(start, stop);
        delta = LoopDelta(current, previous, start, stop, WrapCount(passes));
    }
    else if (input.previousNormalizedTime != input.normalizedTime)
        delta = XFormInvMul(previous, current);

    // The rotation as the tangent of half its angle times its axis, then rebuilt with w > 0.
    const float w = std::fabs(delta.q.w) < kSmallDeltaW ? kSmallDeltaW : delta.q.w;
    // Dividing by w makes q and −q give the same tangents. A 90° yaw (0, 0.707, 0, 0.707) becomes
    // (0, 1, 0).
    float3 g(delta.q.x / w, delta.q.y / w, delta.q.z / w);
    if (fromRoot)
    {
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
            delta.t.x = delta.t.z = 0.0f;
        g = constant.m_LoopBlendOrientation ? float3() : float3(0.0f, g.y, 0.0f);
    }
    delta.q = QuatNormalize(float4(g.x, g.y, g.z, 1.0f));
    return delta;
}

void SetMotionStep(const ClipMuscleConstant& constant, const ClipInput& input, MotionOutput& output, const xform& delta)
{
    const float speed = std::fabs(input.speed);
    // Times 0.2 to 0.3 of a 2 s clip at speed 2 last 0.1 × 2 / 2 = 0.1 s; a step back in time is
    // negative. It must be stored first, because the velocities are derived from output and the
    // delta.
    output.deltaTime = speed != 0.0f ? (input.normalizedTime - input.previousNormalizedTime) * (constant.m_StopTime - constant.m_StartTime) / speed : 0.0f;
    SetVelocitiesFromDeltaX(output, delta);
}
}
