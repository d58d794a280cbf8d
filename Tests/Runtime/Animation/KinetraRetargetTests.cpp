/*
 * Retargets a human pose of muscles, goals and a root onto a skeleton and checks the local pose,
 * the global pose and the resulting human pose. Retarget bundles the arguments of one conversion,
 * so a test adjusts the rig or the pose, calls Run, and reads the results. Expected values come
 * from the rig's rest rotations, from a separately computed global pose, or from small numbers
 * worked out by hand. Bone centres, goal hints and rotations under mirrored scales are tested by
 * calling their functions directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

using namespace Kinetra;

namespace
{
// Holds a reference to the rig and takes both poses from the rig's allocator, so the rig has to
// outlive it. Changes made to the rig or to poseA after construction count, because nothing is
// converted before Run.
struct Retarget
{
    explicit Retarget(HumanoidRigForTests& rig) : rig(rig)
    {
        local = NewPose(*rig.skeleton, rig.allocator);
        global = NewPose(*rig.skeleton, rig.allocator);
        InitHumanPose(poseA);
        InitHumanPose(out);
    }
    void Run(const HumanPose* poseB = nullptr) { HumanPoseToSkeletonPose(*rig.human, poseA, poseB, avatarX, out, *local, *global); }
    const xform& Local(int32_t bone) const { return local->m_X.Get()[rig.BoneNode(bone)]; }
    // The rotation that three zero muscles give. The node must have axes, since its m_AxesId goes
    // straight into the array.
    float4 Rest(int32_t node) const
    {
        const Axes& axes = rig.skeleton->m_AxesArray.Get()[rig.skeleton->m_Node.Get()[node].m_AxesId];
        return QuatMul(axes.m_PreQ, QuatConj(axes.m_PostQ));
    }

    HumanoidRigForTests& rig;
    SkeletonPose* local;
    SkeletonPose* global;
    HumanPose poseA;
    HumanPose out;
    xform avatarX;
};
}

TEST(KinetraRetarget, ZeroMusclesGiveTheRestRotationsAndTheHipsUnderTheBodyRoot)
{
    HumanoidRigForTests rig;
    Retarget r(rig);
    r.poseA.m_RootX.t = float3(0.5f, 1.0f, 0.0f);
    r.avatarX.t = float3(10.0f, 0.0f, 0.0f);
    r.avatarX.q = QuatNormalize(float4(0.0f, 0.3f, 0.0f, 1.0f));
    r.Run();
    // Starts at 2 because node 0 is the root and node 1 the hips; these two are placed from the
    // body root and checked on their own below.
    for (uint32_t node = 2; node < rig.skeleton->m_Count; ++node)
        ExpectSameRotation(r.local->m_X.Get()[node].q, r.Rest(int32_t(node)), 1e-5f, "rest rotation");
    EXPECT_EQ(r.local->m_X.Get()[5].t, float3(0.0f, 0.1f, 0.0f)) << "translations stay the default pose's";

    // Measured independently: the default pose with rest rotations, made global.
    SkeletonPose* expected = NewPose(*rig.skeleton, rig.allocator);
    CopyPose(*rig.pose, *expected);
    for (uint32_t node = 2; node < rig.skeleton->m_Count; ++node)
        expected->m_X.Get()[node].q = r.Rest(int32_t(node));
    SkeletonPose* expectedGlobal = NewPose(*rig.skeleton, rig.allocator);
    LocalToGlobalPose(*rig.skeleton, *expected, *expectedGlobal);
    const xform body = ComputeBodyRoot(*rig.human, *expectedGlobal);
    const xform& hips = expectedGlobal->m_X.Get()[rig.BoneNode(kHumanBoneHips)];
    // This is the inverse of the body root applied to the hips. The root node stands where the
    // body root should be, at avatarX times the pose's root, so the hips keep just their placement
    // relative to the body.
    ExpectNear(r.Local(kHumanBoneHips).t, QuatRotate(QuatConj(body.q), hips.t - body.t), 1e-5f, "hips placed under the body root");
    ExpectSameRotation(r.Local(kHumanBoneHips).q, QuatMul(QuatConj(body.q), hips.q), 1e-5f, "hips rotation");
    ExpectNear(r.local->m_X.Get()[0], XFormMul(r.avatarX, r.poseA.m_RootX), 1e-5f, "root node");
    ExpectNear(r.out.m_RootX, r.local->m_X.Get()[0], 0.0f, "out root");
    // The global pose is the one measured before the hips moved.
    ExpectNear(r.global->m_X.Get()[12], expectedGlobal->m_X.Get()[12], 1e-5f, "global pose");
}

TEST(KinetraRetarget, MissingBonesFoldTheirMusclesAndChangeTheCentres)
{
    // The removed bone's muscle moves to the receiver, times a factor. The spine and the head take
    // it whole; an arm takes 0.15 of the shoulder's down-up, 0.8 * 0.15 = 0.12, and 0.28125 of its
    // front-back, 0.8 * 0.28125 = 0.225.
    struct Case
    {
        const char* what;
        int32_t removedBone;
        int32_t muscle;
        float value;
        int32_t receiver;
        float received;
    };
    const Case cases[] = {
        {"no Chest: front-back onto the spine", kHumanBoneChest, 3, 0.4f, 0, 0.4f},
        {"no Chest: twist onto the spine", kHumanBoneChest, 5, -0.2f, 2, -0.2f},
        {"no Neck: turn onto the head", kHumanBoneNeck, 8, 0.3f, 11, 0.3f},
        {"no LeftShoulder: down-up onto the arm", kHumanBoneLeftShoulder, 34, 0.8f, 36, 0.12f},
        {"no LeftShoulder: front-back onto the arm", kHumanBoneLeftShoulder, 35, 0.8f, 37, 0.225f},
        {"no RightShoulder: front-back onto the arm", kHumanBoneRightShoulder, 44, -0.4f, 46, -0.1125f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        HumanoidRigForTests rig;
        // Looked up before the bone is unmapped, because the node stays in the skeleton and is
        // checked at the end.
        const int32_t removedNode = rig.BoneNode(test.removedBone);
        rig.human->m_HumanBoneIndex[test.removedBone] = -1;
        Retarget r(rig);
        r.poseA.m_DoFArray[test.muscle] = test.value;
        r.poseA.m_DoFArray[test.receiver] = 0.0f;
        r.Run();
        // The source muscle is emptied, so the movement isn't counted both there and on the
        // receiver.
        EXPECT_EQ(r.out.m_DoFArray[test.muscle], 0.0f);
        EXPECT_NEAR(r.out.m_DoFArray[test.receiver], test.received, 1e-6f);
        ExpectSameRotation(r.local->m_X.Get()[removedNode].q, float4(0, 0, 0, 1), 0.0f, "an unmapped node keeps the default pose");
    }

    // The centre table: positions 1, 2, 4, ... along x per bone node, so every row is checkable.
    HumanoidRigForTests rig;
    SkeletonPose* global = NewPose(*rig.skeleton, rig.allocator);
    // Powers of two are exact in a float and no two sets of bones share a sum, so a wrong bone in
    // an average shows.
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        global->m_X.Get()[rig.BoneNode(bone)].t = float3(float(1 << bone), 0.0f, 0.0f);
    const auto at = [](int32_t bone) { return float(1 << bone); };
    const auto centre = [&](int32_t bone) { return BoneCenterPosition(*rig.human, *global, bone).x; };
    EXPECT_FLOAT_EQ(centre(kHumanBoneLeftLowerArm), (at(kHumanBoneLeftUpperArm) + at(kHumanBoneLeftHand)) * 0.5f);
    EXPECT_FLOAT_EQ(centre(kHumanBoneRightLowerArm), (at(kHumanBoneRightLowerArm) + at(kHumanBoneRightHand)) * 0.5f);
    EXPECT_FLOAT_EQ(centre(kHumanBoneHips), (at(1) + at(2) + at(kHumanBoneSpine)) * 0.33333334f);
    EXPECT_FLOAT_EQ(centre(kHumanBoneRightLowerLeg), (at(kHumanBoneRightLowerLeg) + at(kHumanBoneRightFoot)) * 0.5f);
    EXPECT_FLOAT_EQ(centre(kHumanBoneChest), (at(8) + at(9) + at(11) + at(12)) * 0.25f);
    EXPECT_FLOAT_EQ(centre(kHumanBoneJaw), at(kHumanBoneJaw));
    EXPECT_FLOAT_EQ(centre(kHumanBoneSpine), (at(7) + at(8)) * 0.5f);
    rig.human->m_HumanBoneIndex[kHumanBoneNeck] = -1;
    // Without the neck the chest's centre uses bones 8, 13 and 14, and the divisor drops from 4 to
    // 3 with the set.
    EXPECT_FLOAT_EQ(centre(kHumanBoneChest), (at(8) + at(13) + at(14)) * 0.33333334f);
    rig.human->m_HumanBoneIndex[kHumanBoneChest] = -1;
    // The neck is still unmapped here. The weights 0.1 + 0.45 + 0.45 make 1, so this remains an
    // average, pulled strongly toward bones 13 and 14.
    EXPECT_FLOAT_EQ(centre(kHumanBoneSpine), at(7) * 0.1f + (at(13) + at(14)) * 0.45f);
}

TEST(KinetraRetarget, GoalsScaleHandsAndTranslations)
{
    // setUp edits the rig and poseA before the first Run; check reads the results and may run
    // again, as the last case does.
    struct Case
    {
        const char* what;
        std::function<void(HumanoidRigForTests&, Retarget&)> setUp;
        std::function<void(HumanoidRigForTests&, Retarget&)> check;
    };
    const float footLength = 0.1f;
    const Case cases[] = {
        {"a foot goal at the origin reaches a foot's length back", [](HumanoidRigForTests&, Retarget&) {},
         [&](HumanoidRigForTests&, Retarget& r) {
             ExpectNear(r.out.m_GoalArray[kGoalLeftFoot].m_X.t, float3(-footLength, 0, 0), 1e-6f, "left foot");
             ExpectNear(r.out.m_GoalArray[kGoalLeftHand].m_X.t, float3(), 0.0f, "hands are not moved");
         }},
        {"scale 2 doubles root, goals and translations but not the foot length",
         [](HumanoidRigForTests& rig, Retarget& r) {
             rig.human->m_Scale = 2.0f;
             rig.human->m_HasTDoF = true;
             r.poseA.m_RootX.t = float3(0, 1, 0);
             r.poseA.m_GoalArray[kGoalRightFoot].m_X.t = float3(1, 0, 0);
             r.poseA.m_GoalArray[kGoalRightHand].m_X.t = float3(0, 0, 3);
             // Scaled by 2 this becomes (0.02, 0.04, 0). Added to the upper leg's default
             // translation (0, 0.1, 0), it gives the (0.02, 0.14, 0) expected below.
             r.poseA.m_TDoFArray[3] = float3(0.01f, 0.02f, 0.0f);
         },
         [&](HumanoidRigForTests&, Retarget& r) {
             ExpectNear(r.out.m_RootX.t, float3(0, 2, 0), 1e-6f, "root");
             // The goal is scaled before the foot length is taken off: 1 * 2 - 0.1 = 1.9.
             ExpectNear(r.out.m_GoalArray[kGoalRightFoot].m_X.t, float3(2.0f - footLength, 0, 0), 1e-6f, "right foot");
             ExpectNear(r.out.m_GoalArray[kGoalRightHand].m_X.t, float3(0, 0, 6), 1e-6f, "right hand");
             // The hips carry no joint frame: the translation lands in the hips' axes as given.
             ExpectNear(r.Local(kHumanBoneLeftUpperLeg).t, float3(0.02f, 0.14f, 0.0f), 1e-6f, "left upper leg moved");
             ExpectNear(r.Local(kHumanBoneRightUpperLeg).t, float3(0, 0.1f, 0), 1e-6f, "right upper leg");
         }},
        {"goals are composed with the avatar transform",
         [](HumanoidRigForTests&, Retarget& r) {
             r.avatarX.t = float3(0, 0, 5);
             r.avatarX.s = float3(2, 2, 2);
             r.poseA.m_GoalArray[kGoalLeftHand].m_X.t = float3(1, 0, 0);
         },
         [&](HumanoidRigForTests&, Retarget& r) {
             ExpectNear(r.out.m_GoalArray[kGoalLeftHand].m_X.t, float3(2, 0, 5), 1e-6f, "left hand");
             // The avatar transform acts on the finished goal, so its scale does double the foot
             // length, -0.1 * 2 = -0.2, unlike the human's own scale in the case before.
             ExpectNear(r.out.m_GoalArray[kGoalLeftFoot].m_X.t, float3(-2.0f * footLength, 0, 5), 1e-6f, "left foot in scaled space");
         }},
        {"without a left hand the left fingers keep the default pose",
         [](HumanoidRigForTests& rig, Retarget& r) {
             // The left finger muscles are filled in all the same, so an ignored flag would show
             // as fingers away from the default pose.
             rig.human->m_HasLeftHand = false;
             for (float& value : r.poseA.m_LeftHandPose.m_DoFArray)
                 value = 0.5f;
         },
         [&](HumanoidRigForTests& rig, Retarget& r) {
             for (int32_t finger = 0; finger < kHandBoneCount; ++finger)
             {
                 ExpectSameRotation(r.local->m_X.Get()[rig.FingerNode(true, finger)].q, float4(0, 0, 0, 1), 0.0f, "left finger");
                 ExpectSameRotation(r.local->m_X.Get()[rig.FingerNode(false, finger)].q, r.Rest(rig.FingerNode(false, finger)), 1e-5f,
                                    "right finger");
             }
         }},
        {"a second pose brings the final muscles and goals",
         [](HumanoidRigForTests&, Retarget& r) { r.poseA.m_DoFArray[38] = 0.9f; }, [&](HumanoidRigForTests& rig, Retarget& r) {
             HumanPose poseB;
             InitHumanPose(poseB);
             poseB.m_DoFArray[38] = -0.4f;
             poseB.m_GoalArray[kGoalLeftHand].m_X.t = float3(0, 7, 0);
             // A root that must not reach the output, because the body is placed from the first
             // pose alone.
             poseB.m_RootX.t = float3(9, 9, 9);
             // Copied before the second Run, which overwrites the local pose.
             const xform hipsWithA = r.Local(kHumanBoneHips);
             r.Run(&poseB);
             EXPECT_EQ(r.out.m_DoFArray[38], -0.4f);
             ExpectNear(r.out.m_GoalArray[kGoalLeftHand].m_X.t, float3(0, 7, 0), 0.0f, "goal from the second pose");
             ExpectNear(r.out.m_RootX.t, float3(), 0.0f, "root from the first pose");
             const int32_t arm = rig.BoneNode(kHumanBoneLeftUpperArm);
             // Muscle 38 is the x value of the left upper arm; -0.4 from the second pose replaces
             // the 0.9 set in the first.
             ExpectSameRotation(r.local->m_X.Get()[arm].q, MusclesToRotation(*rig.skeleton, float3(-0.4f, 0, 0), arm), 1e-5f, "arm twist");
             ExpectNear(r.Local(kHumanBoneHips), hipsWithA, 1e-5f, "hips placed from the first pose");
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // A fresh rig for each case, because the set-ups change the human's scale and flags.
        HumanoidRigForTests rig;
        Retarget r(rig);
        test.setUp(rig, r);
        r.Run();
        test.check(rig, r);
    }
}

TEST(KinetraRetarget, HintsAndRotationsUnderNegativeScales)
{
    HumanoidRigForTests rig;
    SkeletonPose* global = NewPose(*rig.skeleton, rig.allocator);
    LocalToGlobalPose(*rig.skeleton, *rig.pose, *global);
    const float3 knee = global->m_X.Get()[rig.BoneNode(kHumanBoneLeftLowerLeg)].t;
    const int32_t foot = rig.BoneNode(kHumanBoneLeftFoot);
    const float4 postQ = rig.skeleton->m_AxesArray.Get()[rig.skeleton->m_Node.Get()[foot].m_AxesId].m_PostQ;
    rig.human->m_Scale = 2.0f;
    // The knee hint lies half a unit from the knee, against the y axis of the foot's post frame,
    // while the elbow hint is the joint's own position.
    ExpectNear(ComputeGoalHintPosition(*rig.human, *global, kGoalLeftFoot), knee - QuatRotate(postQ, float3(0, 1, 0)) * 0.5f, 1e-6f, "knee hint");
    ExpectNear(ComputeGoalHintPosition(*rig.human, *global, kGoalRightHand), global->m_X.Get()[rig.BoneNode(kHumanBoneRightLowerArm)].t, 0.0f,
               "elbow hint");

    // Node 3 under node 1 under the root: a mirrored hips flips y and z of what lies below it.
    SkeletonPose* local = NewPose(*rig.skeleton, rig.allocator);
    const float4 below(0.1f, 0.2f, 0.3f, 0.9f);
    local->m_X.Get()[3].q = below;
    local->m_X.Get()[1].s = float3(-1, 1, 1);
    const float4 result = GlobalRotationWithScaleSigns(*rig.skeleton, *local, 3);
    // A mirror across x keeps a rotation's x and w and negates y and z. The input isn't of unit
    // length, its squares sum to 0.95, and the comparison is exact, so the function must not
    // renormalise.
    EXPECT_EQ(result, float4(0.1f, -0.2f, -0.3f, 0.9f));
    local->m_X.Get()[1].s = float3(1, 1, 1);
    local->m_X.Get()[0].q = QuatNormalize(float4(0, 1, 0, 1));
    // With the scales positive again no sign flips, and what remains is the root's rotation times
    // the node's, parent first.
    ExpectNear(GlobalRotationWithScaleSigns(*rig.skeleton, *local, 3), QuatMul(local->m_X.Get()[0].q, below), 1e-6f, "plain composition");
}
