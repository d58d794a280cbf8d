/*
 * Turns one evaluated step of a humanoid clip into a motion step and a pose relative to that
 * motion. SamplePreviousHumanX must run first, because ComputeHumanRootMotion reads the previous
 * transforms it left in the output and then overwrites the feet. The work centres on four
 * transforms, at start, stop, previous and current time, taken from the motion curves or from the
 * body root reduced by RootToMotion. The target, the previous feet and the pose are expressed
 * against them in the clip's unmirrored space, and mirroring follows near the end. Foot speeds
 * come last, since they compare the finished pose with the finished previous feet.
 */
#include "Runtime/Animation/Kinetra/HumanoidRootMotion.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/GenericRootMotion.h"
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// A place in the clip: time is what the curves are sampled at, unit weights the loop corrections,
// and whole counts loop passes, of which the differences between two places matter here.
struct ClipTime
{
    float time = 0.0f;
    float unit = 0.0f;
    float whole = 0.0f;
};

// The cycle offsets of the clip and of the input add up. The caller chooses wrap, so that previous
// and current time can share one choice.
ClipTime TimeOf(const ClipMuscleConstant& constant, const ClipInput& input, float normalizedTime, bool wrap)
{
    ClipTime t;
    t.time = ComputeClipTime(constant.m_LoopTime, t.unit, t.whole, wrap, normalizedTime, constant.m_StartTime, constant.m_StopTime,
                             constant.m_CycleOffset + input.cycleOffset, input.speed);
    return t;
}

xform Inverse(const xform& x)
{
    return XFormInvMul(x, xform());
}

// inverse(a) ∘ b.
xform Relative(const xform& a, const xform& b)
{
    return XFormInvMul(a, b);
}

// The part u of a transform: translation scaled, the rotation's vector part scaled.
xform Weight(const xform& x, float u)
{
    xform w;
    w.t = x.t * u;
    // Scaling x, y, z while keeping w scales the tangent of the half angle, not the angle: a 90
    // degree turn at u = 0.5 becomes 2 atan(0.5), about 53 degrees. u = 1 gives back the same
    // rotation.
    w.q = QuatNormalize(float4(u * x.q.x, u * x.q.y, u * x.q.z, x.q.w));
    return w;
}

// The transform of the other side: across the x = 0 plane.
xform Mirrored(const xform& x)
{
    xform m = x;
    m.t.x = -x.t.x;
    // Under this reflection a turn about x keeps its sense, while turns about y and z reverse.
    m.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
    return m;
}

// The turn is applied on the right, in the transform's own frame, so the position stays.
xform Turned(const xform& x, const float4& q)
{
    xform turned = x;
    turned.q = QuatMul(x.q, q);
    return turned;
}

void RestOnFeet(xform& root, const xform& left, const xform& right)
{
    root.t.y = std::fmin(root.t.y, std::fmin(left.t.y, right.t.y));
}

// whole passes of the clip's loop: (stop ∘ inverse(start))^n, the other way for n < 0.
xform Cycles(const xform& start, const xform& stop, float passes)
{
    // The conversion drops any fraction, so passes is expected to be a whole number. For -2 the
    // inverse step, start ∘ inverse(stop), is applied twice.
    const int32_t n = int32_t(passes);
    return n >= 0 ? XformPower(XFormMul(stop, Inverse(start)), n) : XformPower(XFormMul(start, Inverse(stop)), -n);
}

// current is relative to the current motion and previous to the previous one, so delta first
// brings current into the previous space. Without that, a planted foot would seem to move with the
// body. speedQ is in radians per unit of dt, and dt must not be zero.
void FootSpeeds(const xform& delta, const xform& current, const xform& previous, float dt, float& speedT, float& speedQ)
{
    const xform now = XFormMul(delta, current);
    speedT = Length(now.t - previous.t) / dt;
    const float3 a = RotationTangents(QuatMul(QuatConj(previous.q), now.q));
    speedQ = Length(float3(2.0f * FastAtan2(a.x, 1.0f), 2.0f * FastAtan2(a.y, 1.0f), 2.0f * FastAtan2(a.z, 1.0f))) / dt;
}
}

void SamplePreviousHumanX(const ClipMuscleConstant& constant, const ClipInput& input, MotionOutput& output, ClipMemory& memory)
{
    // The sign of the current time, not of the previous one, decides wrapping.
    // ComputeHumanRootMotion does the same, so both arrive at the same previous time.
    const float time = TimeOf(constant, input, input.previousNormalizedTime, input.normalizedTime < 0.0f).time;
    output.previousMotionX = GetMotionX(constant, memory, time);
    output.previousRootX = GetRootX(constant, memory, time);
    output.leftFootX = GetGoalX(constant, memory, 0, time);
    output.rightFootX = GetGoalX(constant, memory, 1, time);
}

void ComputeHumanRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, const ClipOutput& values, MotionOutput& output, HumanPose& pose,
                            ClipMemory& memory)
{
    const bool wrap = input.normalizedTime < 0.0f;
    const ClipTime previous = TimeOf(constant, input, input.previousNormalizedTime, wrap);
    const ClipTime current = TimeOf(constant, input, input.normalizedTime, wrap);
    const bool hasMotion = HasMotionCurves(constant);
    // A clip mirrored by its own setting and again by the input plays unmirrored.
    const bool mirror = constant.m_Mirror != input.mirror;
    const bool loopPose = constant.m_LoopTime && constant.m_LoopBlend;
    const uint32_t count = constant.m_Clip.IsNull() ? 0 : GetClipCurveCount(*constant.m_Clip);
    HumanPoseFromValues(constant, values.m_Values, values.m_Values != nullptr ? count : 0, pose);
    const HumanPose& delta = constant.m_DeltaPose;
    // The delta root is what carries the stop onto the start (stop ∘ delta = start), so the stop
    // root follows from the start without sampling.
    const xform stopRoot = XFormMul(constant.m_StartX, Inverse(delta.m_RootX));

    // Start, stop, previous, current.
    xform x[4];
    // Filled and read only when the clip has no motion curves.
    xform beforeGround[4];
    if (hasMotion)
    {
        x[0] = GetMotionStartX(constant);
        x[1] = GetMotionStopX(constant);
        x[2] = output.previousMotionX;
        x[3] = GetMotionX(constant, memory, current.time);
    }
    else
    {
        x[0] = constant.m_StartX;
        x[1] = stopRoot;
        x[2] = output.previousRootX;
        x[3] = pose.m_RootX;
        if (constant.m_HeightFromFeet)
        {
            // Goals are stored relative to the body root, hence the products. All eight feet are
            // placed before a root is lowered, so lowering cannot drag its own feet down.
            const xform left[4] = {XFormMul(x[0], constant.m_LeftFootStartX),
                                   XFormMul(XFormMul(stopRoot, constant.m_LeftFootStartX), Inverse(delta.m_GoalArray[0].m_X)),
                                   XFormMul(x[2], output.leftFootX), XFormMul(x[3], pose.m_GoalArray[0].m_X)};
            const xform right[4] = {XFormMul(x[0], constant.m_RightFootStartX),
                                    XFormMul(XFormMul(stopRoot, constant.m_RightFootStartX), Inverse(delta.m_GoalArray[1].m_X)),
                                    XFormMul(x[2], output.rightFootX), XFormMul(x[3], pose.m_GoalArray[1].m_X)};
            for (int32_t i = 0; i < 4; ++i)
                RestOnFeet(x[i], left[i], right[i]);
        }
        // RootToMotion overwrites x, and the match target needs the unreduced roots again to
        // reduce its own.
        for (int32_t i = 0; i < 4; ++i)
            beforeGround[i] = x[i];
        RootToMotion(constant, x);
        output.pivotWeight = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }
    const xform& S = x[0];
    const xform& E = x[1];
    const xform& P = x[2];
    const xform& C = x[3];

    // The correction that carries the body's placement at the stop back to that at the start.
    const xform correction = Relative(Relative(E, stopRoot), Relative(S, constant.m_StartX));

    // The match target.
    const float T = input.targetNormalizedTime;
    // Index 0 is the motion, 1 the body root, and 2 to 5 are goals 0 to 3. When mirrored, the
    // lowest bit is flipped to sample the opposite side, so index 3 reads goal 0; the mirroring
    // below brings it back across.
    int32_t goal = input.targetIndex - 2;
    if (mirror && goal >= 0)
        goal ^= 1;
    {
        xform root, motion, goalX;
        ClipTime target;
        // Exactly 1 means the stop and takes the stop transforms directly. target then keeps unit
        // and whole at zero, so the loop correction and the cycle carry must not use them.
        if (T != 1.0f)
        {
            target = TimeOf(constant, input, T, T < 0.0f);
            root = GetRootX(constant, memory, target.time);
            if (goal >= 0 && goal < 4)
                goalX = GetGoalX(constant, memory, goal, target.time);
            if (hasMotion)
                motion = GetMotionX(constant, memory, target.time);
        }
        else
        {
            root = stopRoot;
            if (goal >= 0 && goal < 4)
                goalX = GetGoalX(constant, memory, goal, constant.m_StopTime);
            motion = GetMotionStopX(constant);
        }
        const bool corrected = loopPose && T != 1.0f;
        if (corrected)
            root = XFormMul(root, Weight(correction, target.unit));
        xform world;
        if (input.targetIndex == 0)
        {
            if (hasMotion)
            {
                world = motion;
            }
            else
            {
                // The target's root takes the current one's place beside the same start, stop and
                // previous roots, so it is reduced under the same conditions as the motion.
                xform processed[4] = {beforeGround[0], beforeGround[1], beforeGround[2], T != 1.0f ? GetRootX(constant, memory, target.time) : stopRoot};
                RootToMotion(constant, processed);
                world = processed[3];
            }
        }
        else
        {
            world = input.targetIndex == 1 ? root : XFormMul(root, goalX);
        }
        // A target in pass 3 seen from pass 2 is moved on by one stop ∘ inverse(start); one in an
        // earlier pass is moved back.
        if (corrected && target.whole != current.whole)
            world = XFormMul(Cycles(S, E, target.whole - current.whole), world);
        output.targetX = Relative(C, world);
    }

    // The previous feet in the previous motion's space.
    const xform previousLeftGoal = output.leftFootX, previousRightGoal = output.rightFootX;
    xform previousLeft = XFormMul(output.previousRootX, previousLeftGoal);
    xform previousRight = XFormMul(output.previousRootX, previousRightGoal);
    xform body = pose.m_RootX;
    if (loopPose)
    {
        // The delta pose grows with the place in the loop, so the end of a pass meets its
        // beginning. body was copied before this addition, so the root takes the correction
        // instead of the pose's own root delta.
        HumanPose weighted;
        WeightHumanPose(weighted, delta, current.unit);
        AddHumanPoses(pose, pose, weighted);
        body = XFormMul(body, Weight(correction, current.unit));
        // The previous feet belong to the previous time and take its weight, not the current one.
        const xform previousCorrection = XFormMul(output.previousRootX, Weight(correction, previous.unit));
        previousLeft = XFormMul(XFormMul(previousCorrection, previousLeftGoal), Weight(delta.m_GoalArray[0].m_X, previous.unit));
        previousRight = XFormMul(XFormMul(previousCorrection, previousRightGoal), Weight(delta.m_GoalArray[1].m_X, previous.unit));
    }
    output.leftFootX = Relative(P, previousLeft);
    output.rightFootX = Relative(P, previousRight);

    // The pose relative to the motion.
    const xform relative = Relative(C, body);
    // Root and goals both end up in the motion's space; the goals no longer hang off the root.
    pose.m_RootX = relative;
    for (HumanGoal& g : pose.m_GoalArray)
        g.m_X = XFormMul(relative, g.m_X);

    // Taken before mirroring, as x is still in clip space.
    xform step = MotionStepDelta(constant, input, x, previous.whole, current.whole, !hasMotion);
    if (mirror)
    {
        MirrorHumanPose(pose);
        step = Mirrored(step);
        // A half turn about y, applied to the feet after reflection. The left foot is saved first
        // because the swap overwrites it.
        const float4 halfTurnY(0.0f, 1.0f, 0.0f, 0.0f);
        const xform left = output.leftFootX;
        output.leftFootX = Turned(Mirrored(output.rightFootX), halfTurnY);
        output.rightFootX = Turned(Mirrored(left), halfTurnY);
        output.targetX = Mirrored(output.targetX);
        // Targets 2 and 3 are feet and turn like them; 4 and 5 take a half turn about z. Motion
        // and root targets are only reflected.
        if (input.targetIndex >= 2 && input.targetIndex <= 5)
            output.targetX = Turned(output.targetX, input.targetIndex <= 3 ? halfTurnY : float4(0.0f, 0.0f, 1.0f, 0.0f));
    }
    // Stays unmirrored even when the step is mirrored.
    output.motionX = C;
    SetMotionStep(constant, input, output, step);

    output.leftFootSpeedT = output.leftFootSpeedQ = output.rightFootSpeedT = output.rightFootSpeedQ = 0.0f;
    // A zero step leaves the speeds at zero instead of dividing by it; the absolute value keeps
    // them positive in reverse play.
    if (output.deltaTime != 0.0f)
    {
        const float dt = std::fabs(output.deltaTime);
        FootSpeeds(step, pose.m_GoalArray[0].m_X, output.leftFootX, dt, output.leftFootSpeedT, output.leftFootSpeedQ);
        FootSpeeds(step, pose.m_GoalArray[1].m_X, output.rightFootX, dt, output.rightFootSpeedT, output.rightFootSpeedQ);
    }
}
}
