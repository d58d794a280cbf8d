/*
 * Moves twist between neighbouring limb bones while the lower bone keeps its orientation. Both
 * operations go through LimbChain: Begin records the top bone's rotation and the end's
 * orientation, the caller picks a new rotation for the top, and Finish realigns it and solves the
 * end again. local holds the pose being changed; work is scratch for global rotations and is
 * overwritten along the chain, including the parent of the top bone.
 */
#include "Runtime/Animation/Kinetra/LimbTwist.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
constexpr float kDegreesPerRadian = 57.29578f;

const float4 kIdentityRotation(0.0f, 0.0f, 0.0f, 1.0f);

int32_t ParentOf(const Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node.Get()[node].m_ParentId;
}

float4& RotationOf(SkeletonPose& pose, int32_t node)
{
    return pose.m_X.Get()[node].q;
}

// The joint frame's x axis, seen from the bone's parent, after the bone has taken rotation.
float3 JointXAxis(const float4& rotation, const float4& postQ)
{
    return QuatRotate(QuatNormalize(QuatMul(rotation, postQ)), float3(1.0f, 0.0f, 0.0f));
}

// The twist of a local rotation about the joint frame's x axis, in degrees.
float TwistDegrees(const Skeleton& skeleton, const float4& rotation, int32_t node)
{
    // A node without joint axes is measured with default ones.
    const Axes* found = NodeAxes(skeleton, node);
    const Axes axes = found != nullptr ? *found : Axes();
    const float4 u = QuatNormalize(QuatMul(QuatMul(QuatConj(axes.m_PreQ), rotation), axes.m_PostQ));
    // The sign is dropped, so twists either way compare alike with a threshold. A tangent of 1
    // gives 90 degrees.
    return std::fabs(2.0f * FastAtan2(RotationTangents(u).x, 1.0f)) * kDegreesPerRadian;
}

// A bone and a bone below it whose orientation, in the frame of the bone's parent, is kept
// while the bone's rotation changes.
struct LimbChain
{
    // False when either bone is absent (stored humans may also name nodes the skeleton lacks).
    bool Begin(const Human& human, const SkeletonPose& local, SkeletonPose& work, int32_t topBone, int32_t endBone)
    {
        skeleton = human.m_Skeleton.Get();
        top = human.m_HumanBoneIndex[topBone];
        end = human.m_HumanBoneIndex[endBone];
        if (skeleton == nullptr || top < 0 || end < 0 || uint32_t(top) >= skeleton->m_Count || uint32_t(end) >= skeleton->m_Count)
            return false;
        const int32_t parent = ParentOf(*skeleton, top);
        // With the parent at identity, the rotations computed below it come out in the parent's
        // frame, so nothing above the limb has to be evaluated.
        if (parent >= 0)
            RotationOf(work, parent) = kIdentityRotation;
        ComputeGlobalRotationChain(*skeleton, local, work, end, top);
        // Both are saved now because callers may overwrite the local rotations before Finish.
        reference = local.m_X.Get()[top].q;
        endGlobal = RotationOf(work, end);
        return true;
    }
    // The bone takes rotation with its axis kept as it was; the end is re-solved.
    void Finish(SkeletonPose& local, SkeletonPose& work, float4 rotation) const
    {
        KeepBoneAxisDirection(*skeleton, reference, rotation, top);
        RotationOf(local, top) = rotation;
        // The chain also writes the end's entry, so the saved orientation has to go in afterwards.
        // Only then does solving the end's local rotation absorb the change made at the top; bones
        // between them keep their local rotations.
        ComputeGlobalRotationChain(*skeleton, local, work, end, top);
        RotationOf(work, end) = endGlobal;
        ComputeLocalRotationChain(*skeleton, work, local, end, end);
    }

    const Skeleton* skeleton = nullptr;
    int32_t top = -1;
    int32_t end = -1;
    float4 reference;
    float4 endGlobal;
};

// The member pointer names the twist setting, which left and right limbs share.
struct TwistPair
{
    int32_t bone;
    int32_t child;
    float Human::*setting;
};

// In each limb the lower segment comes before the upper one. Its factor then scales its own twist
// alone, and the twist the upper segment gives up is solved into it afterwards without being
// scaled again.
const TwistPair kLimbTwistPairs[] = {
    {kHumanBoneLeftLowerArm, kHumanBoneLeftHand, &Human::m_ForeArmTwist},
    {kHumanBoneLeftUpperArm, kHumanBoneLeftLowerArm, &Human::m_ArmTwist},
    {kHumanBoneRightLowerArm, kHumanBoneRightHand, &Human::m_ForeArmTwist},
    {kHumanBoneRightUpperArm, kHumanBoneRightLowerArm, &Human::m_ArmTwist},
    {kHumanBoneLeftLowerLeg, kHumanBoneLeftFoot, &Human::m_LegTwist},
    {kHumanBoneLeftUpperLeg, kHumanBoneLeftLowerLeg, &Human::m_UpperLegTwist},
    {kHumanBoneRightLowerLeg, kHumanBoneRightFoot, &Human::m_LegTwist},
    {kHumanBoneRightUpperLeg, kHumanBoneRightLowerLeg, &Human::m_UpperLegTwist},
};
}

// Fills work from stop down to node, both included. The parent of stop must already hold a valid
// rotation in work, unless stop is a root.
void ComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& work, int32_t node, int32_t stop)
{
    const int32_t parent = ParentOf(skeleton, node);
    if (parent < 0)
    {
        work.m_X.Get()[node].q = local.m_X.Get()[node].q;
        return;
    }
    // The parent has to be finished first, as the product below reads it.
    if (node != stop)
        ComputeGlobalRotationChain(skeleton, local, work, parent, stop);
    work.m_X.Get()[node].q = QuatNormalize(QuatMul(work.m_X.Get()[parent].q, local.m_X.Get()[node].q));
}

// The reverse of ComputeGlobalRotationChain: climbs from node to stop, or to the root if that
// comes first. It reads only work, so the locals already written do not affect later ones.
void ComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& work, SkeletonPose& local, int32_t node, int32_t stop)
{
    for (;;)
    {
        const int32_t parent = ParentOf(skeleton, node);
        if (parent < 0)
        {
            local.m_X.Get()[node].q = work.m_X.Get()[node].q;
            return;
        }
        local.m_X.Get()[node].q = QuatNormalize(QuatMul(QuatConj(work.m_X.Get()[parent].q), work.m_X.Get()[node].q));
        if (node == stop)
            return;
        node = parent;
    }
}

// Swings rotation so that the bone points where it did under reference, leaving the twist as the
// difference. Without joint axes the rotation is left alone.
void KeepBoneAxisDirection(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const float4& postQ = axes->m_PostQ;
    const float3 a = JointXAxis(reference, postQ);
    const float3 b = JointXAxis(rotation, postQ);
    const float3 axis = Cross(b, a);
    // Adding the product of the lengths to the dot product halves the angle without trigonometry:
    // for perpendicular unit axes the vector part has length 1 and w is 1, which normalises to a
    // 90 degree turn.
    const float4 turn = QuatNormalize(float4(axis.x, axis.y, axis.z, Dot(b, a) + Length(a) * Length(b)));
    rotation = QuatNormalize(QuatMul(turn, rotation));
}

void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t bone, int32_t child, float factor)
{
    LimbChain chain;
    if (!chain.Begin(human, local, work, bone, child))
        return;
    // x is the twist and is the one value scaled: a factor of 1 keeps it, 0 removes it, and 0.5
    // turns 0.4 into 0.2. What the bone loses reappears in the child when Finish solves it.
    float4 muscles = LocalRotationToMuscles(*chain.skeleton, local, chain.top);
    muscles.x *= factor;
    chain.Finish(local, work, MusclesToRotation(*chain.skeleton, float3(muscles.x, muscles.y, muscles.z), chain.top));
}

void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& work)
{
    for (const TwistPair& pair : kLimbTwistPairs)
        DistributeTwist(human, local, work, pair.bone, pair.child, human.*pair.setting);
}

void TransferEndTwistToMiddle(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t middleBone, int32_t endBone,
                              float thresholdDegrees)
{
    LimbChain chain;
    if (!chain.Begin(human, local, work, middleBone, endBone))
        return;
    const Skeleton& skeleton = *chain.skeleton;
    // Below the threshold local stays untouched, although work has already been written.
    if (TwistDegrees(skeleton, RotationOf(local, chain.end), chain.end) < thresholdDegrees)
        return;
    // From the rest rotations the middle bone alone is turned to give the end's orientation.
    RotationOf(local, chain.top) = MusclesToRotation(skeleton, float3(), chain.top);
    RotationOf(local, chain.end) = MusclesToRotation(skeleton, float3(), chain.end);
    ComputeGlobalRotationChain(skeleton, local, work, chain.end, chain.top);
    // The rotation from the end's rest orientation to its recorded one, applied on the left of the
    // middle's rest rotation, reproduces the recorded orientation with the end at rest. Finish
    // then restores the bone's direction, and the end keeps only what that swing leaves over.
    chain.Finish(local, work, QuatNormalize(QuatMul(QuatMul(chain.endGlobal, QuatConj(RotationOf(work, chain.end))), RotationOf(local, chain.top))));
}
}
