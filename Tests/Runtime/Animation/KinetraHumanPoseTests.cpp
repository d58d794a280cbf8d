/*
 * Exercises the arithmetic on whole HumanPose values: resetting, copying, masking, weighting,
 * accumulating, blending and mirroring. MakePose derives its input from a seed alone, so a test
 * can call it again with the same seed to get the original values back after an operation has
 * changed them in place. ExpectSamePose then compares results, with tolerance 0 where values have
 * to come through unchanged and a small one where rotations are recomputed. Accumulation is the
 * one operation with a fixed call order: clear, accumulate each pose with its weight, then finish
 * with the weight sum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

namespace
{
using namespace Kinetra;

// A pose with every part set to something distinct, rotations normalised.
HumanPose MakePose(float seed)
{
    HumanPose pose;
    // The seed tells poses apart and k tells the transforms within one pose apart. With seed 0.3
    // and k 1, the root gets t = (1.3, 1.7, 0.5) and s = (1.1, 1, 0.9).
    const auto fill = [seed](xform& x, float k) {
        x.t = float3(seed + k, 2.0f * k - seed, 0.5f * k);
        // The fixed w of 1 keeps the length at 1 or more before normalising, so no finite seed can
        // produce a zero quaternion.
        x.q = QuatNormalize(float4(0.1f * k, -0.2f * seed, 0.3f, 1.0f));
        x.s = float3(1.0f + 0.1f * k, 1.0f, 0.9f);
    };
    fill(pose.m_RootX, 1.0f);
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
    {
        fill(pose.m_GoalArray[i].m_X, 2.0f + float(i));
        // Starts at 0.1 rather than 0, so that a weight that was kept or copied can be told from
        // the default of 0.
        pose.m_GoalArray[i].m_WeightT = 0.1f * float(i + 1);
        pose.m_GoalArray[i].m_HintT = float3(float(i), 0, 0);
    }
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = std::sin(seed + float(i));
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = std::cos(seed + float(i));
        // The right hand follows a different formula from the left, so a mix-up of the two hands
        // shows. At i = 0 it is -0.5 for every seed.
        pose.m_RightHandPose.m_DoFArray[i] = -0.5f * std::cos(seed * float(i));
    }
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        pose.m_TDoFArray[i] = float3(seed * float(i), 1.0f, -float(i));
    // These weights and the left grab differ from their defaults, which lets the tests see whether
    // an operation clears, copies or leaves them.
    pose.m_LookAtWeight = float4(1, 2, 3, 4);
    pose.m_LeftHandPose.m_Grab = 0.75f;
    return pose;
}

// Every part the arithmetic handles, compared.
void ExpectSamePose(const HumanPose& a, const HumanPose& b, float tolerance)
{
    // Goal weights, hints, look-at weights and both grabs are not compared here. A test that
    // depends on them has to check them itself.
    ExpectNear(a.m_RootX, b.m_RootX, tolerance, "root");
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
        ExpectNear(a.m_GoalArray[i].m_X, b.m_GoalArray[i].m_X, tolerance, "goal");
    for (int32_t i = 0; i < kMuscleCount; ++i)
        EXPECT_NEAR(a.m_DoFArray[i], b.m_DoFArray[i], tolerance) << "muscle " << i;
    for (int32_t i = 0; i < kHandDoFCount; ++i)
    {
        EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i], tolerance) << "left finger " << i;
        EXPECT_NEAR(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i], tolerance) << "right finger " << i;
    }
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        ExpectNear(a.m_TDoFArray[i], b.m_TDoFArray[i], tolerance, "translation");
}

TEST(KinetraHumanPose, TablesMasksAndOffsets)
{
    const HumanPoseMask full = FullHumanPoseMask();
    // Word 2 starts at bit 64, so the value 3 means bits 64 and 65: the full mask ends at bit 65
    // and leaves the higher bits of the word clear.
    EXPECT_EQ(full.m_Words[2], 3u);
    EXPECT_TRUE(full.Test(65));
    HumanPoseMask mask;
    mask.Set(54, true);
    EXPECT_TRUE(MaskHasRightFootGoal(mask));
    EXPECT_FALSE(MaskHasLeftFootGoal(mask));
    // Words hold 32 bits, so bit 54 lies in word 1 at position 54 - 32 = 22.
    EXPECT_EQ(mask.m_Words[1], 1u << 22);
    // Each table entry agrees with the axis masks, and every muscle sits on exactly one axis.
    int32_t seen[kMuscleCount] = {};
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t* muscles = BoneMuscles(bone);
        // The three entries of a bone run in the order z, y, x, and a negative entry means that
        // the bone has no muscle on that axis.
        EXPECT_EQ(muscles[0] >= 0, BoneHasZAxis(bone)) << bone;
        EXPECT_EQ(muscles[1] >= 0, BoneHasYAxis(bone)) << bone;
        EXPECT_EQ(muscles[2] >= 0, BoneHasXAxis(bone)) << bone;
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            // Negative entries must be skipped, or the count would be written in front of the
            // array. A final count of 0 reveals a muscle missing from the table, and 2 one listed
            // twice.
            if (muscles[axis] >= 0)
                ++seen[muscles[axis]];
        }
    }
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        EXPECT_EQ(seen[muscle], 1) << muscle;
    EXPECT_EQ(BoneMuscles(kHumanBoneLeftUpperArm)[2], 38);
    EXPECT_EQ(GoalLimbBones(kGoalRightHand)[2], kHumanBoneRightLowerArm);
    // The table holds the six-digit constant, not the float closest to the square root of one
    // half. Both lines compare exactly, so replacing the constant with a computed root fails here.
    EXPECT_EQ(GoalOrientationOffset(kGoalLeftHand).x, 0.707107f);
    EXPECT_NE(GoalOrientationOffset(kGoalLeftHand).x, std::sqrt(0.5f));
    EXPECT_EQ(GoalOrientationOffset(kGoalRightFoot), float4(0.5f, -0.5f, 0.5f, 0.5f));
}

TEST(KinetraHumanPose, ResetAndCopiesLeaveLookAtWeightsAndGrabAlone)
{
    const HumanPose source = MakePose(0.3f);
    HumanPose pose = source;
    // The reset neutralises transforms and muscles but keeps goal weights, look-at weights and
    // grab, which is why those three are checked against the source values below.
    ResetHumanPose(pose);
    ExpectSamePose(pose, HumanPose(), 0.0f);
    EXPECT_EQ(pose.m_LookAtWeight, float4(1, 2, 3, 4));
    EXPECT_EQ(pose.m_GoalArray[2].m_WeightT, source.m_GoalArray[2].m_WeightT);
    EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.75f);
    // InitHumanPose goes further than the reset and also returns the look-at weights to their
    // default.
    InitHumanPose(pose);
    EXPECT_EQ(pose.m_LookAtWeight, float4());

    HumanPose copy;
    CopyHumanPose(copy, source);
    ExpectSamePose(copy, source, 0.0f);
    // The destination was default-constructed and the source holds (1, 2, 3, 4), so a default
    // value here shows that the copy does not carry look-at weights over. The goal weight below
    // works the same way.
    EXPECT_EQ(copy.m_LookAtWeight, float4());
    EXPECT_EQ(copy.m_GoalArray[1].m_WeightT, 0.0f);
    HumanPose skipped;
    // With true as the third argument the root and goal transforms are left out, while the muscles
    // are still copied.
    CopyHumanPose(skipped, source, true);
    EXPECT_EQ(skipped.m_RootX, xform());
    EXPECT_EQ(skipped.m_GoalArray[3].m_X, xform());
    EXPECT_EQ(skipped.m_DoFArray[51], source.m_DoFArray[51]);
}

TEST(KinetraHumanPose, MaskedCopies)
{
    const HumanPose source = MakePose(0.7f);
    HumanPose full = MakePose(2.0f);
    CopyHumanPoseMasked(full, source, FullHumanPoseMask());
    HumanPose plain = MakePose(2.0f);
    CopyHumanPose(plain, source);
    ExpectSamePose(full, plain, 0.0f);

    HumanPose empty = MakePose(2.0f);
    CopyHumanPoseMasked(empty, source, HumanPoseMask());
    // A cleared bit does not preserve the destination. The part becomes neutral, so with an empty
    // mask nothing of the seed 2.0 pose remains.
    ExpectSamePose(empty, HumanPose(), 0.0f);

    // Some parts: muscle 5, the right hand, goal 2, translation 6.
    HumanPoseMask mask;
    // Muscles, goals and translations have one bit per element, addressed as first bit plus index,
    // whereas a single bit covers all the finger muscles of a hand.
    mask.Set(kMaskFirstMuscleBit + 5, true);
    mask.Set(kMaskRightHandBit, true);
    mask.Set(kMaskFirstGoalBit + 2, true);
    mask.Set(kMaskFirstTDoFBit + 6, true);
    HumanPose some = MakePose(2.0f);
    CopyHumanPoseMasked(some, source, mask);
    EXPECT_EQ(some.m_DoFArray[5], source.m_DoFArray[5]);
    // The cleared parts checked here are mostly direct neighbours of the selected ones, so a bit
    // offset that is wrong by one shows up.
    EXPECT_EQ(some.m_DoFArray[4], 0.0f);
    EXPECT_EQ(some.m_RightHandPose.m_DoFArray[3], source.m_RightHandPose.m_DoFArray[3]);
    EXPECT_EQ(some.m_LeftHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(some.m_GoalArray[2].m_X, source.m_GoalArray[2].m_X);
    EXPECT_EQ(some.m_GoalArray[1].m_X, xform());
    EXPECT_EQ(some.m_RootX, xform());
    EXPECT_EQ(some.m_TDoFArray[6], source.m_TDoFArray[6]);
    EXPECT_EQ(some.m_TDoFArray[5], float3());
}

TEST(KinetraHumanPose, Arithmetic)
{
    // The cases are lambdas without captures, which is what lets them convert to plain function
    // pointers. Each one builds its own poses, so their order does not matter.
    struct Case
    {
        const char* name;
        void (*run)();
    };
    const Case cases[] = {
        {"a pose minus itself is neutral, and added back gives the pose",
         [] {
             const HumanPose a = MakePose(0.4f);
             HumanPose difference;
             SubtractHumanPoses(difference, a, a);
             ExpectSamePose(difference, HumanPose(), 1e-6f);
             HumanPose back = a;
             // The destination is also the first operand, so AddHumanPoses has to work in place.
             AddHumanPoses(back, back, difference);
             ExpectSamePose(back, a, 1e-6f);
         }},
        {"weight 0 is neutral, weight 1 keeps all but scales",
         [] {
             const HumanPose a = MakePose(0.4f);
             HumanPose zero;
             WeightHumanPose(zero, a, 0.0f);
             ExpectSamePose(zero, HumanPose(), 0.0f);
             HumanPose one;
             WeightHumanPose(one, a, 1.0f);
             ExpectNear(one.m_RootX.q, a.m_RootX.q, 1e-6f, "rotation");
             ExpectNear(one.m_GoalArray[2].m_X.t, a.m_GoalArray[2].m_X.t, 0.0f, "position");
             // Scale is not weighted at all: the source root has (1.04, 1, 0.9) replaced by
             // neutral scale even at weight 1.
             EXPECT_EQ(one.m_RootX.s, float3(1, 1, 1));
             EXPECT_EQ(one.m_DoFArray[7], a.m_DoFArray[7]);
         }},
        {"q and -q accumulate to q",
         [] {
             HumanPose first = MakePose(0.4f);
             HumanPose second = first;
             // Both signs describe the same rotation, but a plain sum 0.5q + 0.5(-q) would be zero
             // and leave nothing to normalise. The accumulator has to bring the second one to the
             // side of the first.
             second.m_RootX.q = float4(-first.m_RootX.q.x, -first.m_RootX.q.y, -first.m_RootX.q.z, -first.m_RootX.q.w);
             HumanPose accumulator;
             ClearHumanPoseAccumulator(accumulator);
             AccumulateHumanPose(accumulator, first, 0.5f);
             AccumulateHumanPose(accumulator, second, 0.5f);
             FinishHumanPoseAccumulation(accumulator, 1.0f);
             ExpectNear(accumulator.m_RootX.q, first.m_RootX.q, 1e-6f, "root");
             EXPECT_NEAR(accumulator.m_DoFArray[3], first.m_DoFArray[3], 1e-6f);
         }},
        {"a weight sum of 0.25 adds 0.75 to w, sums of 1 or more nothing",
         [] {
             HumanPose pose;
             pose.m_GoalArray[1].m_X.q = QuatNormalize(float4(1, 0, 0, 1));
             pose.m_GoalArray[1].m_X.t = float3(4, 0, 0);
             for (float sum : {0.25f, 1.0f, 1.5f})
             {
                 HumanPose accumulator;
                 ClearHumanPoseAccumulator(accumulator);
                 AccumulateHumanPose(accumulator, pose, 0.25f);
                 // The sum is whatever the caller passes. The weight accumulated is 0.25 in all
                 // three rounds, and only this argument decides whether identity is filled in.
                 FinishHumanPoseAccumulation(accumulator, sum);
                 const float4 q = pose.m_GoalArray[1].m_X.q;
                 // The weight missing up to 1 is filled with identity. Here q is (0.7071, 0, 0,
                 // 0.7071), so a sum of 0.25 gives x = 0.177 and w = 0.177 + 0.75 = 0.927, a turn
                 // of about 22 degrees instead of 90. From a sum of 1 on, normalising brings back
                 // the full 90.
                 const float4 raw = sum < 1.0f ? float4(0.25f * q.x, 0, 0, 0.25f * q.w + 0.75f) : float4(0.25f * q.x, 0, 0, 0.25f * q.w);
                 ExpectNear(accumulator.m_GoalArray[1].m_X.q, QuatNormalize(raw), 1e-6f, "goal rotation");
                 // Translations are not divided by the weight sum.
                 EXPECT_EQ(accumulator.m_GoalArray[1].m_X.t, float3(1, 0, 0));
             }
         }},
        {"override does nothing at w <= 0 and copies exactly at w = 1",
         [] {
             const HumanPose pose = MakePose(0.9f);
             // NaN fails every ordered comparison, so a guard written as w <= 0 would let it
             // through. The blend has to do nothing for it as well.
             for (float w : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
             {
                 HumanPose accumulator = MakePose(0.2f);
                 BlendHumanPoseOverride(accumulator, pose, FullHumanPoseMask(), w);
                 ExpectSamePose(accumulator, MakePose(0.2f), 0.0f);
             }
             HumanPose accumulator = MakePose(0.2f);
             HumanPose unnormalised = pose;
             // A quaternion of length 2 comes through unchanged only if full weight copies it,
             // without interpolating or normalising.
             unnormalised.m_RootX.q = float4(0, 0, 0, 2);
             BlendHumanPoseOverride(accumulator, unnormalised, FullHumanPoseMask(), 1.0f);
             ExpectSamePose(accumulator, unnormalised, 0.0f);
         }},
        {"override half way and the masked-out parts",
         [] {
             HumanPose accumulator;
             HumanPose pose;
             pose.m_DoFArray[0] = 1.0f;
             pose.m_DoFArray[1] = 1.0f;
             pose.m_RootX.t = float3(2, 0, 0);
             pose.m_RootX.q = float4(0, 0, 0, -1);
             HumanPoseMask mask;
             mask.Set(kMaskRootBit, true);
             mask.Set(kMaskFirstMuscleBit, true);
             BlendHumanPoseOverride(accumulator, pose, mask, 0.5f);
             EXPECT_EQ(accumulator.m_DoFArray[0], 0.5f);
             // Muscle 1 is also 1 in the pose, but its bit is clear, so the accumulator's 0 stays.
             EXPECT_EQ(accumulator.m_DoFArray[1], 0.0f);
             EXPECT_EQ(accumulator.m_RootX.t, float3(1, 0, 0));
             // -q is flipped to q's side first: the identity stays.
             ExpectNear(accumulator.m_RootX.q, float4(0, 0, 0, 1), 1e-6f, "rotation");
         }},
        {"additive adds weighted values and weighted rotations",
         [] {
             HumanPose accumulator;
             accumulator.m_RootX.q = QuatNormalize(float4(0, 0, 1, 1));
             accumulator.m_DoFArray[2] = 0.25f;
             HumanPose pose;
             pose.m_RootX.t = float3(1, 0, 0);
             pose.m_RootX.q = QuatNormalize(float4(0, 0, 1, 1));
             pose.m_DoFArray[2] = 1.0f;
             BlendHumanPoseAdditive(accumulator, pose, FullHumanPoseMask(), 0.5f);
             EXPECT_EQ(accumulator.m_DoFArray[2], 0.75f);
             // The weighted offset (0.5, 0, 0) is turned by the 90 degrees about z that the
             // accumulator held before the blend, giving (0, 0.5, 0). Adding componentwise would
             // give (0.5, 0, 0).
             ExpectNear(accumulator.m_RootX.t, float3(0, 0.5f, 0), 1e-6f, "turned offset");
             // The weight scales only the vector part and w stays, followed by normalising. Half
             // of a 90 degree turn therefore comes out as about 53 degrees, not 45.
             const float4 half = QuatNormalize(float4(0, 0, 0.5f * pose.m_RootX.q.z, pose.m_RootX.q.w));
             ExpectNear(accumulator.m_RootX.q, QuatMul(QuatNormalize(float4(0, 0, 1, 1)), half), 1e-6f, "rotation");
             HumanPose untouched = accumulator;
             BlendHumanPoseAdditive(untouched, pose, FullHumanPoseMask(), 0.0f);
             ExpectSamePose(untouched, accumulator, 0.0f);
         }},
        {"masking neutralises the cleared parts",
         [] {
             HumanPose pose = MakePose(0.5f);
             HumanPoseMask mask;
             mask.Set(kMaskFirstMuscleBit + 51, true);
             MaskHumanPose(pose, mask);
             HumanPose expected;
             expected.m_DoFArray[51] = MakePose(0.5f).m_DoFArray[51];
             ExpectSamePose(pose, expected, 0.0f);
         }},
        {"mirroring twice restores the pose",
         [] {
             HumanPose pose = MakePose(0.6f);
             MirrorHumanPose(pose);
             MirrorHumanPose(pose);
             ExpectSamePose(pose, MakePose(0.6f), 1e-5f);
         }},
        {"mirroring moves transforms, not goal weights",
         [] {
             const HumanPose source = MakePose(0.6f);
             HumanPose pose = source;
             MirrorHumanPose(pose);
             EXPECT_EQ(pose.m_GoalArray[kGoalLeftFoot].m_WeightT, source.m_GoalArray[kGoalLeftFoot].m_WeightT);
             EXPECT_EQ(pose.m_GoalArray[kGoalLeftFoot].m_HintT, source.m_GoalArray[kGoalLeftFoot].m_HintT);
             const xform& right = source.m_GoalArray[kGoalRightFoot].m_X;
             ExpectNear(pose.m_GoalArray[kGoalLeftFoot].m_X.t, float3(-right.t.x, right.t.y, right.t.z), 0.0f, "foot position");
             // Mirroring across x negates y and z of the rotation, and a foot then gets a half
             // turn about y multiplied on the right. A second mirroring negates the earlier half
             // turn, so the two cancel, as the round trip in the previous case needs.
             const float4 mirrored(right.q.x, -right.q.y, -right.q.z, right.q.w);
             ExpectNear(pose.m_GoalArray[kGoalLeftFoot].m_X.q, QuatNormalize(QuatMul(mirrored, float4(0, 1, 0, 0))), 1e-6f, "foot frame");
             EXPECT_EQ(pose.m_DoFArray[1], -source.m_DoFArray[1]);
             EXPECT_EQ(pose.m_DoFArray[0], source.m_DoFArray[0]);
             EXPECT_EQ(pose.m_DoFArray[12], source.m_DoFArray[12]);
             // Muscles of the two sides trade places, but not by one common offset: 18 pairs with
             // 26, eight apart, and 42 with 51, nine apart.
             EXPECT_EQ(pose.m_DoFArray[18], source.m_DoFArray[26]);
             EXPECT_EQ(pose.m_DoFArray[51], source.m_DoFArray[42]);
             EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[4], source.m_RightHandPose.m_DoFArray[4]);
             EXPECT_EQ(pose.m_TDoFArray[3], float3(-source.m_TDoFArray[4].x, source.m_TDoFArray[4].y, source.m_TDoFArray[4].z));
             // The finger muscles change hands but the grab does not: the left hand keeps its own
             // 0.75.
             EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.75f);
         }},
    };
    for (const Case& c : cases)
    {
        // Adds the case name to each failure message raised inside the lambda.
        SCOPED_TRACE(c.name);
        c.run();
    }
}
}
