#include "Runtime/Animation/Kinetra/LimbTwist.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/MuscleRotation.h"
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

// The chains run in the frame of the bone's parent.
void ClearParentRotation(const Skeleton& skeleton, SkeletonPose& work, int32_t node)
{
    const int32_t parent = ParentOf(skeleton, node);
    if (parent >= 0)
        RotationOf(work, parent) = kIdentityRotation;
}

float3 JointXAxis(const float4& rotation, const float4& postQ)
{
    return QuatRotate(QuatNormalize(QuatMul(rotation, postQ)), float3(1.0f, 0.0f, 0.0f));
}

// The twist of a local rotation about the joint frame's x axis, in degrees.
float TwistDegrees(const Skeleton& skeleton, const float4& rotation, int32_t node)
{
    const int32_t axesIndex = skeleton.m_Node.Get()[node].m_AxesId;
    const Axes axes = axesIndex >= 0 ? skeleton.m_AxesArray.Get()[axesIndex] : Axes();
    const float4 u = QuatNormalize(QuatMul(QuatMul(QuatConj(axes.m_PreQ), rotation), axes.m_PostQ));
    return std::fabs(2.0f * FastAtan2(RotationTangents(u).x, 1.0f)) * kDegreesPerRadian;
}

struct TwistPair
{
    int32_t bone;
    int32_t child;
    float Human::*setting;
};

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

void ComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& work, int32_t node, int32_t stop)
{
    const int32_t parent = ParentOf(skeleton, node);
    if (parent < 0)
    {
        work.m_X.Get()[node].q = local.m_X.Get()[node].q;
        return;
    }
    if (node != stop)
        ComputeGlobalRotationChain(skeleton, local, work, parent, stop);
    work.m_X.Get()[node].q = QuatNormalize(QuatMul(work.m_X.Get()[parent].q, local.m_X.Get()[node].q));
}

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

void KeepBoneAxisDirection(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const int32_t axesIndex = skeleton.m_Node.Get()[node].m_AxesId;
    if (axesIndex < 0)
        return;
    const float4& postQ = skeleton.m_AxesArray.Get()[axesIndex].m_PostQ;
    const float3 a = JointXAxis(reference, postQ);
    const float3 b = JointXAxis(rotation, postQ);
    const float3 axis = Cross(b, a);
    const float4 turn = QuatNormalize(float4(axis.x, axis.y, axis.z, Dot(b, a) + Length(a) * Length(b)));
    rotation = QuatNormalize(QuatMul(turn, rotation));
}

void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t bone, int32_t child, float factor)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t nb = human.m_HumanBoneIndex[bone];
    const int32_t nc = human.m_HumanBoneIndex[child];
    if (nb < 0 || nc < 0)
        return;
    ClearParentRotation(skeleton, work, nb);
    ComputeGlobalRotationChain(skeleton, local, work, nc, nb);
    const float4 reference = RotationOf(local, nb);
    const float4 childGlobal = RotationOf(work, nc);
    float4 muscles = LocalRotationToMuscles(skeleton, local, nb);
    muscles.x *= factor;
    float4 rotation = MusclesToRotation(skeleton, float3(muscles.x, muscles.y, muscles.z), nb);
    KeepBoneAxisDirection(skeleton, reference, rotation, nb);
    RotationOf(local, nb) = rotation;
    ComputeGlobalRotationChain(skeleton, local, work, nc, nb);
    RotationOf(work, nc) = childGlobal;
    ComputeLocalRotationChain(skeleton, work, local, nc, nc);
}

void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& work)
{
    for (const TwistPair& pair : kLimbTwistPairs)
        DistributeTwist(human, local, work, pair.bone, pair.child, human.*pair.setting);
}

void TransferEndTwistToMiddle(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t middleBone, int32_t endBone,
                              float thresholdDegrees)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t nm = human.m_HumanBoneIndex[middleBone];
    const int32_t ne = human.m_HumanBoneIndex[endBone];
    if (nm < 0 || ne < 0)
        return;
    ClearParentRotation(skeleton, work, nm);
    ComputeGlobalRotationChain(skeleton, local, work, ne, nm);
    const float4 reference = RotationOf(local, nm);
    const float4 endGlobal = RotationOf(work, ne);
    if (TwistDegrees(skeleton, RotationOf(local, ne), ne) < thresholdDegrees)
        return;
    // From the rest rotations the middle bone alone is turned to give the end's orientation.
    RotationOf(local, nm) = MusclesToRotation(skeleton, float3(), nm);
    RotationOf(local, ne) = MusclesToRotation(skeleton, float3(), ne);
    ComputeGlobalRotationChain(skeleton, local, work, ne, nm);
    float4 middle = QuatNormalize(QuatMul(QuatMul(endGlobal, QuatConj(RotationOf(work, ne))), RotationOf(local, nm)));
    KeepBoneAxisDirection(skeleton, reference, middle, nm);
    RotationOf(local, nm) = middle;
    ComputeGlobalRotationChain(skeleton, local, work, ne, nm);
    RotationOf(work, ne) = endGlobal;
    ComputeLocalRotationChain(skeleton, work, local, ne, ne);
}
}
