/*
 * Carries a humanoid through one frame, from the controller's motion output and human poses to a
 * pose of the avatar skeleton. HumanRootMotion works out where the body goes, AdvanceAvatarX moves
 * the avatar, RetargetStep turns the human poses into a pose of the human skeleton with foot
 * goals, IKStep solves for the goals, and WriteHumanToAvatarPose carries the result over. The
 * steps pass data through the frame memory and the scratch poses. HumanRootMotion has to precede
 * AdvanceAvatarX, because it starts from the transform before the move and may correct the motion
 * that is then applied.
 */
#include "Runtime/Animation/Kinetra/AvatarSteps.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/LimbTwist.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// The T limits are distances and the Q limits angles in radians, both per unit of delta time;
// 0.17453292 is 10 degrees and 1.7453293 is 100 degrees.
constexpr float kLockedFootSpeedT = 0.1f;
constexpr float kFastFootSpeedT = 1.0f;
constexpr float kLockedFootSpeedQ = 0.17453292f;
constexpr float kFastFootSpeedQ = 1.7453293f;

// Humanoid with the poses the steps work in.
bool CanStep(const AvatarConstant& constant, const HumanRetargetScratch& scratch, const AvatarEvalBuffers& buffers)
{
    // The local pose stands for the avatar skeleton too, since NewHumanRetargetScratch makes it
    // only when there is one.
    return IsHumanoid(constant) && scratch.m_LocalPose != nullptr && buffers.m_HumanPoseA != nullptr && buffers.m_HumanPoseB != nullptr;
}

float3 Transformed(const xform& x, const float3& p)
{
    return x.t + QuatRotate(x.q, x.s * p);
}

// p in the space of F.
float3 LocalPoint(const xform& f, const float3& p)
{
    xform point;
    point.t = p;
    return XFormInvMul(f, point).t;
}

float3 AngleVector(const float4& q)
{
    const float3 t = RotationTangents(q);
    // The tangents are of half angles, hence the doubling: a tangent of 1 gives 2 · 45 = 90
    // degrees on that axis.
    return float3(2.0f * FastAtan2(t.x, 1.0f), 2.0f * FastAtan2(t.y, 1.0f), 2.0f * FastAtan2(t.z, 1.0f));
}

float4 RotationOfAngles(const float3& a)
{
    const auto halfTangent = [](float angle) {
        float h = 0.5f * angle;
        // Wraps the half angle into −π to π. fmod keeps the sign of its input, so a negative
        // remainder gets a full turn added: −4 becomes −0.858, then 5.425, and ends as 2.283,
        // which is −4 + 2π.
        h = std::fmod(h + kPi, kTwoPi);
        h = (h < 0.0f ? h + kTwoPi : h) - kPi;
        // The tangent grows without bound towards π/2, so the half angle is capped on both sides
        // before it is taken.
        h = h < -kLargestHalfAngle ? -kLargestHalfAngle : (h > kLargestHalfAngle ? kLargestHalfAngle : h);
        return FastTan(h);
    };
    return QuatNormalize(float4(halfTangent(a.x), halfTangent(a.y), halfTangent(a.z), 1.0f));
}

// What the foot may move in a step: the body's speed plus the clip foot's own, none below the
// locked speed and twice above the fast one.
float AllowedSpeed(float body, float foot, float locked, float fast)
{
    float allowed = body + foot;
    // With the limits 0.1 and 1, a sum of 0.07 allows 0, 0.5 allows 0.5 and 1.2 allows 2.4.
    // Written as a negation, the test also turns a NaN into 0.
    if (!(allowed > locked))
        return 0.0f;
    return allowed > fast ? 2.0f * allowed : allowed;
}

// Scales a move of the given length in a step of dt down to the allowed speed.
float LimitFactor(float length, float dt, float allowed)
{
    // Length and dt must be above zero, as the speed is a divisor. A move of 0.2 in 0.1 has speed
    // 2; with 0.5 allowed the factor is 0.25, and with 2 or more allowed it is 1.
    const float speed = length / dt;
    return (allowed < speed ? allowed : speed) / speed;
}

void ClearWeights(HumanPose& pose)
{
    // Only the weights go; the goal transforms stay readable, and NeedsIK then answers false.
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
        goal.m_HintWeightT = 0.0f;
    }
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
}

bool NeedsIK(const HumanPose& pose)
{
    const float4& look = pose.m_LookAtWeight;
    if (look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f)
        return true;
    for (const HumanGoal& goal : pose.m_GoalArray)
        if (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f)
            return true;
    return false;
}
}

void HumanRootMotion(const AvatarConstant& constant, const AvatarFrameInput& input, AvatarFrameMemory& memory, HumanRetargetScratch& scratch,
                     AvatarEvalBuffers& buffers)
{
    if (!CanStep(constant, scratch, buffers) || buffers.m_MotionOutput == nullptr)
        return;
    MotionOutput& motion = *buffers.m_MotionOutput;
    xform delta = MotionDeltaX(motion);
    const xform& leftClip = motion.leftFootX;
    const xform& rightClip = motion.rightFootX;
    // Played backwards the step is negative; the speeds are magnitudes.
    const float dt = std::fabs(motion.deltaTime);
    // Goal 0 is the left foot and goal 1 the right, as in LimitFootGoal and IKStep.
    const float3 leftGoal = buffers.m_HumanPoseB->m_GoalArray[0].m_X.t;
    const float3 rightGoal = buffers.m_HumanPoseB->m_GoalArray[1].m_X.t;

    float leftSpeed = 0.0f, rightSpeed = 0.0f;
    // A step of no length leaves both speeds at 0, which puts the pivot midway between the feet
    // below.
    if (dt != 0.0f)
    {
        leftSpeed = Length(LocalPoint(leftClip, Transformed(delta, leftGoal))) / dt;
        rightSpeed = Length(LocalPoint(rightClip, Transformed(delta, rightGoal))) / dt;
    }
    if (!memory.m_FirstEval)
    {
        // The clip's pivot is blended with the weight of the previous step, the one the remembered
        // pivot was made with, so both describe the same point between the feet. This has to
        // happen before the weight is replaced below.
        const float3 clipPivot = leftClip.t + (rightClip.t - leftClip.t) * memory.m_PivotWeight;
        const float3 d = memory.m_Pivot - clipPivot;
        const float f = input.m_FeetPivotFactor * motion.pivotWeight;
        // Moves the body by the pivot's drift, on the ground plane only: with factor 1, no
        // rotation and unit scale, a drift of (0.03, 0.2, 0) shifts it by 0.03 along x and leaves
        // its height alone.
        delta.t = delta.t + QuatRotate(delta.q, float3(f * d.x, 0.0f, f * d.z) * delta.s);
        // Stored back into the motion output, so that AdvanceAvatarX moves by the corrected step.
        SetVelocitiesFromDeltaX(motion, delta);
    }
    float weight = 0.5f;
    if (leftSpeed + rightSpeed > 0.0f)
    {
        float share = leftSpeed / (leftSpeed + rightSpeed);
        share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
        // The pivot leans away from the faster foot, 0 being the left and 1 the right: speeds of 3
        // left and 1 right give 0.75 at a pivot weight of 1, and 0.5 at a pivot weight of 0.
        weight = 0.5f + (share - 0.5f) * motion.pivotWeight;
    }
    memory.m_PivotWeight = weight;
    memory.m_Pivot = leftGoal + (rightGoal - leftGoal) * weight;

    xform scaled = delta;
    // Only the translation takes the human's scale. AdvanceAvatarX scales in the same way, so the
    // body's target and the avatar's move agree.
    scaled.t = delta.t * constant.m_Human->m_Scale;
    scratch.m_BodyX = XFormMul(memory.m_AvatarX, scaled);
}

void AdvanceAvatarX(const AvatarConstant& constant, const AvatarFrameInput&, const AvatarEvalBuffers& buffers, AvatarFrameMemory& memory,
                    HumanRetargetScratch&)
{
    // No CanStep here: a generic avatar is moved as well, by the unscaled delta.
    if (buffers.m_MotionOutput == nullptr)
        return;
    xform delta = MotionDeltaX(*buffers.m_MotionOutput);
    if (IsHumanoid(constant))
        delta.t = delta.t * constant.m_Human->m_Scale;
    memory.m_AvatarX = XFormMul(memory.m_AvatarX, delta);
}

void RetargetStep(const AvatarConstant& constant, const AvatarFrameInput& input, AvatarEvalBuffers& buffers, AvatarFrameMemory& memory,
                  HumanRetargetScratch& scratch, bool singlePose)
{
    if (!CanStep(constant, scratch, buffers))
        return;
    const Human& human = *constant.m_Human;
    HumanPose& poseA = *buffers.m_HumanPoseA;
    HumanPose& poseB = *buffers.m_HumanPoseB;
    if (singlePose)
    {
        CopyHumanPose(poseA, poseB);
        HumanPoseToSkeletonPose(human, poseA, nullptr, memory.m_AvatarX, poseB, *scratch.m_LocalPose, *scratch.m_GlobalPose);
    }
    else
    {
        // Pose B is also handed to the same call below, so its content is first copied aside to
        // serve as the final pose.
        HumanPose final;
        InitHumanPose(final);
        CopyHumanPose(final, poseB);
        HumanPoseToSkeletonPose(human, poseA, &final, memory.m_AvatarX, poseB, *scratch.m_LocalPose, *scratch.m_GlobalPose);
    }
    // Must come before the foot goals, whose weights LimitFootGoal raises to 1; clearing
    // afterwards would switch them off.
    ClearWeights(poseB);
    if (input.m_FeetGoalsProduced)
    {
        LimitFootGoal(true, constant, input, memory, scratch, buffers);
        LimitFootGoal(false, constant, input, memory, scratch, buffers);
    }
}

void LimitFootGoal(bool left, const AvatarConstant& constant, const AvatarFrameInput& input, const AvatarFrameMemory& memory,
                   const HumanRetargetScratch& scratch, AvatarEvalBuffers& buffers)
{
    if (!CanStep(constant, scratch, buffers))
        return;
    const Human& human = *constant.m_Human;
    HumanGoal& goal = buffers.m_HumanPoseB->m_GoalArray[left ? 0 : 1];
    const xform& avatarX = memory.m_AvatarX;
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;

    const float dt = input.m_DeltaTime;
    // Limiting needs a foot transform from an earlier frame and a positive step to divide by;
    // otherwise the goal is taken as it is.
    if (input.m_StabilizeFeet && !memory.m_FirstEval && dt > 0.0f)
    {
        const MotionOutput* motion = buffers.m_MotionOutput;
        const float clipSpeedT = motion == nullptr ? 0.0f : (left ? motion->leftFootSpeedT : motion->rightFootSpeedT);
        const float clipSpeedQ = motion == nullptr ? 0.0f : (left ? motion->leftFootSpeedQ : motion->rightFootSpeedQ);
        const xform& body = scratch.m_BodyX;
        xform foot = left ? memory.m_LeftFootX : memory.m_RightFootX;
        const float4 inverse = QuatConj(foot.q);

        // The move wanted since the last frame, turned into the space of the foot as IKStep left
        // it.
        float3 d = QuatRotate(inverse, goal.m_X.t - foot.t);
        const float distance = Length(d);
        // A foot already on its goal is left out, as LimitFactor would divide by zero.
        if (distance > 0.0f)
        {
            const float allowed = AllowedSpeed(Length(body.t - avatarX.t) / dt, clipSpeedT, kLockedFootSpeedT, kFastFootSpeedT);
            // A goal 0.05 away in a step of 0.02 asks for speed 2.5; with 0.5 allowed the foot
            // covers a fifth of the way, 0.01.
            d = d * LimitFactor(distance, dt, allowed);
        }
        float4 r = QuatMul(inverse, goal.m_X.q);
        float3 a = AngleVector(r);
        const float angle = Length(a);
        if (angle > 0.0f)
        {
            const float bodyTurn = Length(AngleVector(QuatMul(QuatConj(avatarX.q), body.q)));
            const float allowed = AllowedSpeed(bodyTurn / dt, clipSpeedQ, kLockedFootSpeedQ, kFastFootSpeedQ);
            a = a * LimitFactor(angle, dt, allowed);
            r = RotationOfAngles(a);
        }
        // The translation uses the foot's old rotation, so it has to precede the rotation's
        // update.
        foot.t = foot.t + QuatRotate(foot.q, d * foot.s);
        foot.q = QuatMul(foot.q, r);
        goal.m_X = foot;
    }

    const float side = (left ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing;
    float3 spacing = QuatRotate(goal.m_X.q, float3(0.0f, 0.0f, side));
    // The spacing must not lift or lower a tilted foot, so its vertical part is dropped.
    spacing.y = 0.0f;
    goal.m_X.t = goal.m_X.t + avatarX.s * spacing;
}

void IKStep(const AvatarConstant& constant, const AvatarFrameInput&, AvatarEvalBuffers& buffers, AvatarFrameMemory& memory,
            HumanRetargetScratch& scratch, bool deriveHints)
{
    if (!CanStep(constant, scratch, buffers))
        return;
    const Human& human = *constant.m_Human;
    HumanPose& pose = *buffers.m_HumanPoseB;
    const bool needed = NeedsIK(pose);
    // The root has to be in place before the global pose is computed from the local one.
    scratch.m_LocalPose->m_X.Get()[0] = pose.m_RootX;
    if (needed || deriveHints)
    {
        LocalToGlobalPose(*human.m_Skeleton, *scratch.m_LocalPose, *scratch.m_GlobalPose);
        // The hints are written before the solver runs, so that it is given those of this pose.
        if (deriveHints)
            for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
                pose.m_GoalArray[goal].m_HintT = ComputeGoalHintPosition(human, *scratch.m_GlobalPose, goal);
        if (needed)
            SolveHumanIK(human, pose, *scratch.m_LocalPose, *scratch.m_GlobalPose, *scratch.m_ScratchPose);
    }
    // Kept as the starting point from which LimitFootGoal measures the next move of each foot.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    // Spent weights are cleared, so the same goals are not solved for again unless they are raised
    // anew.
    ClearWeights(pose);
}

void WriteHumanToAvatarPose(const AvatarConstant& constant, const AvatarFrameInput&, AvatarEvalBuffers& buffers, const AvatarFrameMemory& memory,
                            HumanRetargetScratch& scratch)
{
    if (!CanStep(constant, scratch, buffers) || buffers.m_SkeletonPose == nullptr || constant.m_AvatarSkeletonPose.IsNull() ||
        constant.m_HumanSkeletonIndexCount == 0)
        return;
    const Human& human = *constant.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& avatar = *constant.m_AvatarSkeleton;
    const int32_t* map = constant.m_HumanSkeletonIndexArray.Get();
    const int32_t c = map[0];
    // Without an avatar node for human node 0 there is nowhere to attach the body, and the chains
    // below need a human node 1.
    if (c < 0 || humanSkeleton.m_Count < 2)
        return;
    // The global pose serves as work space, so the local pose survives; what was in the global
    // pose is lost.
    SkeletonPose& work = *scratch.m_GlobalPose;
    SkeletonPose& pose = *buffers.m_SkeletonPose;
    CopyPose(*scratch.m_LocalPose, work);
    DistributeLimbTwists(human, work, *scratch.m_ScratchPose);
    // Avatar nodes that no human node maps to keep this reference pose.
    CopyPose(*constant.m_AvatarSkeletonPose, pose);
    pose.m_X.Get()[0] = memory.m_AvatarX;
    // Human node 1 in the space of human node 0, which the avatar's node c plays.
    LocalToGlobalChain(humanSkeleton, work, work, 1, 1);
    LocalToGlobalChain(avatar, pose, pose, c, 0);
    // With the avatar node's global transform as its root, the human chain can be made local again
    // relative to that node.
    work.m_X.Get()[0] = pose.m_X.Get()[c];
    GlobalToLocalChain(avatar, pose, pose, c, 0);
    GlobalToLocalChain(humanSkeleton, work, work, 1, 1);
    // The avatar node is local again by now. Handing its transform to human node 0 makes the
    // scatter write back the value it already has; the global one would displace the whole body.
    work.m_X.Get()[0] = pose.m_X.Get()[c];
    ScatterPose(work, pose, constant.m_HumanSkeletonIndexCount, map);
}
}
