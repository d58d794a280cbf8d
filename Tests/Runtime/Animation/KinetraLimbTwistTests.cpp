/*
 * Moves twist along the limbs of a posed test rig and checks what changes and what has to stay. A
 * test builds a TwistRig, records rotations, lets the tested function rewrite a pose in place, and
 * compares afterwards. Most checks turn on the child's rotation in the frame of the bone's parent:
 * twist may shift between bone and child, but that product has to survive. The last two tests
 * cover the bone axis helper and the chains between local and accumulated rotations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/LimbTwist.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

namespace
{
using namespace Kinetra;

// The rig's arms and legs bent and twisted through their muscles, and a work pose.
struct TwistRig : HumanoidRigForTests
{
    TwistRig()
    {
        work = NewPose(*skeleton, allocator);
        const int32_t bones[] = {kHumanBoneLeftUpperArm, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, kHumanBoneRightUpperArm,
                                 kHumanBoneRightLowerArm, kHumanBoneRightHand, kHumanBoneLeftUpperLeg, kHumanBoneLeftLowerLeg,
                                 kHumanBoneLeftFoot, kHumanBoneRightUpperLeg, kHumanBoneRightLowerLeg, kHumanBoneRightFoot};
        // The list runs limb by limb as upper, lower, end, so i % 3 is the place within the limb.
        // The x muscle, the twist, is 0.6, 0.5 and 0.4 there, so none of these bones starts
        // untwisted. The z muscle falls from 0.3 to -0.25, which makes the limbs differ.
        for (int32_t i = 0; i < 12; ++i)
            SetMuscles(bones[i], float3(0.6f - 0.1f * float(i % 3), 0.2f, 0.3f - 0.05f * float(i)));
    }
    void SetMuscles(int32_t bone, const float3& values) { MuscleToLocalRotation(*skeleton, *pose, values, BoneNode(bone)); }
    float4 Local(int32_t bone) const { return pose->m_X.Get()[BoneNode(bone)].q; }
    float4 Muscles(int32_t bone) const { return LocalRotationToMuscles(*skeleton, *pose, BoneNode(bone)); }
    // The child's rotation in the frame of the bone's parent.
    float4 ChildInBoneParent(int32_t bone, int32_t child) const { return QuatNormalize(QuatMul(Local(bone), Local(child))); }

    SkeletonPose* work;
};

TEST(KinetraLimbTwist, AFactorOfOneChangesNothing)
{
    TwistRig rig;
    const float4 bone = rig.Local(kHumanBoneLeftLowerArm);
    const float4 child = rig.Local(kHumanBoneLeftHand);
    DistributeTwist(*rig.human, *rig.pose, *rig.work, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, 1.0f);
    // Up to the polynomial round trip through muscle space.
    ExpectSameRotation(rig.Local(kHumanBoneLeftLowerArm), bone, 1e-4f, "bone");
    ExpectSameRotation(rig.Local(kHumanBoneLeftHand), child, 1e-4f, "child");
}

TEST(KinetraLimbTwist, AFactorOfZeroMovesTheTwistIntoTheChild)
{
    TwistRig rig;
    const float4 before = rig.ChildInBoneParent(kHumanBoneLeftLowerArm, kHumanBoneLeftHand);
    const float4 muscles = rig.Muscles(kHumanBoneLeftLowerArm);
    const float4 child = rig.Local(kHumanBoneLeftHand);
    DistributeTwist(*rig.human, *rig.pose, *rig.work, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, 0.0f);
    // Bone times child is compared at 1e-6, far tighter than the muscle values below, because the
    // child has to cancel exactly what was taken from the bone.
    ExpectSameRotation(rig.ChildInBoneParent(kHumanBoneLeftLowerArm, kHumanBoneLeftHand), before, 1e-6f, "child in the bone's parent");
    const float4 after = rig.Muscles(kHumanBoneLeftLowerArm);
    EXPECT_NEAR(after.x, 0.0f, 0.03f);
    EXPECT_NEAR(after.z, muscles.z, 0.05f);
    // The absolute value treats q and -q as one rotation. A dot product of 0.999 is an angle of 2
    // * acos(0.999), about 0.09 rad, and the child must have turned by more than that.
    EXPECT_LT(std::fabs(QuatDot(rig.Local(kHumanBoneLeftHand), child)), 0.999f) << "the child took the twist";
}

TEST(KinetraLimbTwist, LimbPairsUseTheirSettings)
{
    TwistRig rig;
    // Factor 0 goes to the forearms alone. The other settings are 1, which keeps a pair's
    // rotations, so a foot that moves points to a setting used on the wrong pair.
    rig.human->m_ForeArmTwist = 0.0f;
    rig.human->m_ArmTwist = 1.0f;
    rig.human->m_LegTwist = 1.0f;
    rig.human->m_UpperLegTwist = 1.0f;
    const float4 leftHand = rig.ChildInBoneParent(kHumanBoneLeftLowerArm, kHumanBoneLeftHand);
    const float4 foot = rig.Local(kHumanBoneRightFoot);
    DistributeLimbTwists(*rig.human, *rig.pose, *rig.work);
    EXPECT_NEAR(rig.Muscles(kHumanBoneLeftLowerArm).x, 0.0f, 0.03f);
    EXPECT_NEAR(rig.Muscles(kHumanBoneRightLowerArm).x, 0.0f, 0.03f);
    ExpectSameRotation(rig.ChildInBoneParent(kHumanBoneLeftLowerArm, kHumanBoneLeftHand), leftHand, 1e-3f, "left hand");
    ExpectSameRotation(rig.Local(kHumanBoneRightFoot), foot, 1e-4f, "right foot");
}

TEST(KinetraLimbTwist, AnEndTwistUnderTheThresholdLeavesBothBonesAlone)
{
    TwistRig rig;
    // The end at rest has no twist.
    rig.SetMuscles(kHumanBoneLeftHand, float3(0.0f, 0.4f, 0.2f));
    const float4 middle = rig.Local(kHumanBoneLeftLowerArm);
    const float4 end = rig.Local(kHumanBoneLeftHand);
    TransferEndTwistToMiddle(*rig.human, *rig.pose, *rig.work, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, 0.05f);
    // Exact equality: under the threshold nothing may be rewritten, since even a round trip
    // through muscle space would disturb the values slightly.
    EXPECT_EQ(rig.Local(kHumanBoneLeftLowerArm), middle);
    EXPECT_EQ(rig.Local(kHumanBoneLeftHand), end);
}

TEST(KinetraLimbTwist, AnEndTwistMovesIntoTheMiddleBoneAndTheEndKeepsItsOrientation)
{
    TwistRig rig;
    rig.SetMuscles(kHumanBoneLeftHand, float3(0.0f, 0.1f, 0.2f));
    // A pure twist of the end about its joint frame's x axis.
    const int32_t end = rig.BoneNode(kHumanBoneLeftHand);
    const Axes& axes = rig.skeleton->m_AxesArray.Get()[rig.skeleton->m_Node.Get()[end].m_AxesId];
    // A half angle of 0.3 makes a twist of 0.6 rad. It sits between the pre frame and the
    // conjugated post frame, where an identity would give the joint's rest rotation, so the end
    // has twist and no swing.
    rig.pose->m_X.Get()[end].q = QuatNormalize(QuatMul(QuatMul(axes.m_PreQ, float4(std::sin(0.3f), 0, 0, std::cos(0.3f))), QuatConj(axes.m_PostQ)));
    const float4 before = rig.ChildInBoneParent(kHumanBoneLeftLowerArm, kHumanBoneLeftHand);
    const float4 middle = rig.Local(kHumanBoneLeftLowerArm);
    TransferEndTwistToMiddle(*rig.human, *rig.pose, *rig.work, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, 0.05f);
    ExpectSameRotation(rig.ChildInBoneParent(kHumanBoneLeftLowerArm, kHumanBoneLeftHand), before, 1e-6f, "end orientation");
    EXPECT_LT(std::fabs(QuatDot(rig.Local(kHumanBoneLeftLowerArm), middle)), 0.9999f) << "the middle bone took twist";
}

TEST(KinetraLimbTwist, AbsentBonesAndNodesOutsideTheSkeletonAreLeftAlone)
{
    TwistRig rig;
    const float4 bone = rig.Local(kHumanBoneLeftLowerArm);
    // -1 marks an unmapped bone and m_Count is the first index past the last node. Factor 0 asks
    // for the whole twist to move and threshold 0 holds nothing back, so a missed range check
    // would show in the lower arm.
    for (int32_t node : {-1, int32_t(rig.skeleton->m_Count)})
    {
        rig.human->m_HumanBoneIndex[kHumanBoneLeftHand] = node;
        DistributeTwist(*rig.human, *rig.pose, *rig.work, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, 0.0f);
        TransferEndTwistToMiddle(*rig.human, *rig.pose, *rig.work, kHumanBoneLeftLowerArm, kHumanBoneLeftHand, 0.0f);
        EXPECT_EQ(rig.Local(kHumanBoneLeftLowerArm), bone) << node;
    }
}

TEST(KinetraLimbTwist, KeepingTheBoneAxis)
{
    TwistRig rig;
    const float4 reference = QuatNormalize(float4(0.2f, 0.1f, 0, 1));
    const float4 turned = QuatNormalize(float4(-0.3f, 0.4f, 0.2f, 1));
    float4 rotation = turned;
    KeepBoneAxisDirection(*rig.skeleton, reference, rotation, rig.BoneNode(kHumanBoneHips));
    EXPECT_EQ(rotation, turned) << "the hips have no axes";

    const int32_t node = rig.BoneNode(kHumanBoneLeftUpperArm);
    KeepBoneAxisDirection(*rig.skeleton, reference, rotation, node);
    const float4& postQ = rig.skeleton->m_AxesArray.Get()[rig.skeleton->m_Node.Get()[node].m_AxesId].m_PostQ;
    const float3 x(1, 0, 0);
    // The bone axis is x carried through the post frame. Reference and result have to send it the
    // same way, so a dot product of 1 is enough; the roll about that axis is left open.
    const float3 wanted = QuatRotate(QuatNormalize(QuatMul(reference, postQ)), x);
    const float3 got = QuatRotate(QuatNormalize(QuatMul(rotation, postQ)), x);
    EXPECT_NEAR(Dot(wanted, got), 1.0f, 1e-5f);
}

TEST(KinetraLimbTwist, RotationChainsGoDownAndBackUp)
{
    TwistRig rig;
    const int32_t upper = rig.BoneNode(kHumanBoneLeftUpperArm);
    const int32_t hand = rig.BoneNode(kHumanBoneLeftHand);
    const int32_t shoulder = rig.BoneNode(kHumanBoneLeftShoulder);
    // The chain starts at the upper arm and reads its parent's rotation from the work pose, so
    // this entry has to be filled before the call.
    rig.work->m_X.Get()[shoulder].q = QuatNormalize(float4(0, 0.5f, 0, 1));
    ComputeGlobalRotationChain(*rig.skeleton, *rig.pose, *rig.work, hand, upper);
    const float4 expected = QuatNormalize(QuatMul(QuatMul(QuatMul(rig.work->m_X.Get()[shoulder].q, rig.Local(kHumanBoneLeftUpperArm)),
                                                          rig.Local(kHumanBoneLeftLowerArm)),
                                                  rig.Local(kHumanBoneLeftHand)));
    ExpectSameRotation(rig.work->m_X.Get()[hand].q, expected, 1e-6f, "hand in the shoulder's frame");
    const float4 lower = rig.Local(kHumanBoneLeftLowerArm);
    rig.pose->m_X.Get()[hand].q = float4(0, 0, 0, 1);
    rig.pose->m_X.Get()[rig.BoneNode(kHumanBoneLeftLowerArm)].q = float4(0, 0, 0, 1);
    // Going back up needs the accumulated rotation of the upper arm, the parent of the last bone
    // in this chain, which the downward call left in the work pose. The locals were wiped above so
    // that the result can't be a leftover.
    ComputeLocalRotationChain(*rig.skeleton, *rig.work, *rig.pose, hand, rig.BoneNode(kHumanBoneLeftLowerArm));
    ExpectSameRotation(rig.Local(kHumanBoneLeftLowerArm), lower, 1e-6f, "lower arm back");
}
}
