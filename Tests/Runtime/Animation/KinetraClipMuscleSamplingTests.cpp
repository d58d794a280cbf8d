/*
 * Exercises the steps from a normalized time to a pose: the time is turned into clip time, curves
 * are sampled, and channels are gathered into transforms and human poses. TestMuscleClip supplies
 * small clips that drive a handful of channels, so the tests can tell animated parts from parts
 * that fall back to defaults. Sampled values need the clip's memory or an evaluated output, while
 * start and stop values come from the constant alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/ClipMuscleSampling.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
using namespace Kinetra;

// The clip here runs from 0 to 2. Looping at 2.25 splits into whole 2 and fraction 0.25, which
// gives 0.25 * 2 = 0.5; at speed -1 the fraction becomes 1 - 0.25 = 0.75 and the time 1.5. Without
// looping, 1.7 is clamped to 1 and lands on the end.
TEST(KinetraClipTime, NormalizedTimeBecomesClipTime)
{
    struct Case
    {
        bool loop;
        float normalizedTime;
        float speed;
        float unit;
        float whole;
        float clipTime;
    };
    const Case cases[] = {
        {true, 2.25f, 1.0f, 0.25f, 2.0f, 0.5f},
        {true, 2.25f, -1.0f, 0.75f, 2.0f, 1.5f},
        {true, -0.25f, 1.0f, 0.75f, -0.0f, 1.5f}, // wrap set: the fraction −0.25 plus 1
        {false, 1.7f, 1.0f, 1.0f, 1.0f, 2.0f},
        {false, -0.3f, 1.0f, 0.0f, -0.0f, 0.0f},
        {false, 0.25f, -0.0f, 0.75f, 0.0f, 1.5f}, // −0 reverses like any negative speed
    };
    for (const Case& c : cases)
    {
        // Both outputs start at -1, a value no case expects, so an output left unwritten fails.
        float unit = -1.0f, whole = -1.0f;
        const float time = ComputeClipTime(c.loop, unit, whole, c.normalizedTime < 0.0f, c.normalizedTime, 0.0f, 2.0f, 0.0f, c.speed);
        EXPECT_FLOAT_EQ(unit, c.unit) << c.normalizedTime << " speed " << c.speed;
        // Negative and positive zero compare equal, so the sign of a zero whole part is not
        // checked.
        EXPECT_EQ(whole, c.whole) << c.normalizedTime;
        EXPECT_FLOAT_EQ(time, c.clipTime) << c.normalizedTime << " speed " << c.speed;
    }
    // The cycle offset moves a looping clip, not one that plays once.
    float unit, whole;
    // With the offset, 0.5 + 0.75 = 1.25 is whole 1 and fraction 0.25, so the time is 1 + 0.25 * 2
    // = 1.5. Played once, it is 1 + 0.5 * 2 = 2.
    EXPECT_FLOAT_EQ(ComputeClipTime(true, unit, whole, false, 0.5f, 1.0f, 3.0f, 0.75f, 1.0f), 1.5f);
    EXPECT_EQ(whole, 1.0f);
    EXPECT_FLOAT_EQ(ComputeClipTime(false, unit, whole, false, 0.5f, 1.0f, 3.0f, 0.75f, 1.0f), 2.0f);
}

TEST(KinetraClipChannels, TransformsAssembleFromTheChannelsThereAre)
{
    // Only MotionQ.w: the rotation is (0, 0, 0, sign of the value).
    for (float w : {-2.0f, 0.5f})
    {
        TestMuscleClip clip({{6, MakeCurve({{0.0f, w, 0.0f}})}}, 0.0f, 1.0f);
        EXPECT_TRUE(HasMotionCurves(clip.constant()));
        EXPECT_FALSE(HasRootCurves(clip.constant()));
        const xform x = GetMotionX(clip.constant(), clip.memory(), 0.5f);
        EXPECT_EQ(x.t, float3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(x.q, float4(0.0f, 0.0f, 0.0f, w < 0.0f ? -1.0f : 1.0f)) << w;
        EXPECT_EQ(x.s, float3(1.0f, 1.0f, 1.0f));
    }

    // RootT.x rises from 1 to 3, RootQ.y from 0 to 1 (no w: it is 1); the left hand goal's T.z.
    TestMuscleClip clip({{7, MakeCurve({{0.0f, 1.0f, 2.0f}, {1.0f, 3.0f, 2.0f}})},
                         {11, MakeCurve({{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}})},
                         {kClipChannelFirstGoal + 7 * kGoalLeftHand + 2, MakeCurve({{0.0f, 4.0f, 0.0f}, {1.0f, 6.0f, 0.0f}})}},
                        0.0f, 1.0f);
    EXPECT_FALSE(HasMotionCurves(clip.constant()));
    EXPECT_TRUE(HasRootCurves(clip.constant()));
    const xform root = GetRootX(clip.constant(), clip.memory(), 0.5f);
    EXPECT_NEAR(root.t.x, 2.0f, 1e-5f);
    // At 0.5 the raw rotation is y = 0.5 and w = 1, with squared length 1.25, so k is the factor
    // that normalizes it.
    const float k = 1.0f / std::sqrt(1.25f);
    EXPECT_NEAR(root.q.y, 0.5f * k, 1e-5f);
    EXPECT_NEAR(root.q.w, k, 1e-5f);
    // Each goal takes seven channels, three for T and then four for Q, which makes offset 2 the z
    // of T.
    EXPECT_NEAR(GetGoalX(clip.constant(), clip.memory(), kGoalLeftHand, 1.0f).t.z, 6.0f, 1e-5f);
    EXPECT_EQ(GetGoalX(clip.constant(), clip.memory(), kGoalRightHand, 1.0f), xform());

    // These take no memory and no time: they read the start and stop values that TestMuscleClip
    // stored from the curves at 0 and 1.
    const xform start = GetRootStartX(clip.constant());
    const xform stop = GetRootStopX(clip.constant());
    EXPECT_EQ(start.t.x, 1.0f);
    EXPECT_EQ(start.q, float4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(stop.t.x, 3.0f);
    // The stop rotation has y = 1 and the default w = 1, so both normalize to the square root of
    // one half.
    EXPECT_NEAR(stop.q.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(GetMotionStartX(clip.constant()), xform());
    EXPECT_EQ(GetMotionStopX(clip.constant()), xform());
}

TEST(KinetraClipChannels, HumanPosesFromValuesAndFromStartValues)
{
    const int32_t goalQW = kClipChannelFirstGoal + 7 * kGoalRightFoot + 6;
    const int32_t muscle = kClipChannelFirstMuscle + 3;
    const int32_t leftFinger = kClipChannelFirstLeftFinger + 5;
    const int32_t rightFinger = kClipChannelFirstRightFinger + 19;
    // Translation channels come in threes per entry: 3 * 2 + 1 is the y of entry 2.
    const int32_t tdofY = kClipChannelFirstTranslationDoF + 3 * 2 + 1;
    TestMuscleClip clip({{8, MakeCurve({{0.0f, 0.5f, 0.0f}, {1.0f, 1.5f, 0.0f}})},
                         {goalQW, MakeCurve({{0.0f, -3.0f, 0.0f}})},
                         {muscle, MakeCurve({{0.0f, 0.25f, 0.0f}, {1.0f, 0.75f, 0.0f}})},
                         {leftFinger, MakeCurve({{0.0f, -0.5f, 0.0f}})},
                         {rightFinger, MakeCurve({{0.0f, 0.125f, 0.0f}})},
                         {tdofY, MakeCurve({{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}})}},
                        0.0f, 1.0f);
    BuiltTestClip& built = clip.built();
    // The output must be filled before the second pass reads it; at time 1 it holds each curve's
    // last key.
    EvaluateClip(built.clip(), 1.0f, built.memory(), built.output());

    // The pose starts with odd values to show what is overwritten. The root scale and the undriven
    // DoF 0 are reset, while the goal's scale and weight and the look-at weight must survive both
    // passes.
    HumanPose pose;
    pose.m_RootX.s = float3(2.0f, 2.0f, 2.0f);
    pose.m_GoalArray[kGoalRightFoot].m_X.s = float3(3.0f, 3.0f, 3.0f);
    pose.m_GoalArray[kGoalRightFoot].m_WeightT = 0.5f;
    pose.m_DoFArray[0] = 9.0f;
    pose.m_LookAtWeight = float4(1.0f, 1.0f, 1.0f, 1.0f);
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool start = pass == 0;
        if (start)
            HumanPoseFromStartValues(clip.constant(), pose);
        else
            HumanPoseFromValues(clip.constant(), built.output().m_Values, GetClipCurveCount(built.clip()), pose);
        EXPECT_FLOAT_EQ(pose.m_RootX.t.y, start ? 0.5f : 1.5f);
        EXPECT_EQ(pose.m_RootX.s, float3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(pose.m_GoalArray[kGoalRightFoot].m_X.q, float4(0.0f, 0.0f, 0.0f, -1.0f));
        EXPECT_EQ(pose.m_GoalArray[kGoalRightFoot].m_X.s, float3(3.0f, 3.0f, 3.0f));
        EXPECT_EQ(pose.m_GoalArray[kGoalRightFoot].m_WeightT, 0.5f);
        EXPECT_FLOAT_EQ(pose.m_DoFArray[3], start ? 0.25f : 0.75f);
        EXPECT_EQ(pose.m_DoFArray[0], 0.0f);
        EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[5], -0.5f);
        EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], 0.125f);
        EXPECT_FLOAT_EQ(pose.m_TDoFArray[2].y, start ? 0.0f : 2.0f);
        EXPECT_EQ(pose.m_TDoFArray[2].w, 0.0f);
        EXPECT_EQ(pose.m_LookAtWeight, float4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // Values past the count given are missing channels.
    HumanPoseFromValues(clip.constant(), built.output().m_Values, 0, pose);
    EXPECT_EQ(pose.m_RootX, xform());
    EXPECT_EQ(pose.m_DoFArray[3], 0.0f);
}

TEST(KinetraClipChannels, ASoundMuscleClipHasEveryChannelInsideItsCurves)
{
    TestMuscleClip clip({{0, MakeCurve({{0.0f, 1.0f, 0.0f}})}}, 0.0f, 1.0f);
    EXPECT_TRUE(IsMuscleClipSound(clip.constant()));
    // The clip has one curve, so 0 is the only valid curve index and 1 is the first one outside.
    clip.constant().m_IndexArray[100] = 1;
    EXPECT_FALSE(IsMuscleClipSound(clip.constant()));
    // Channels 0 and 100 now name the same curve, which still counts as sound.
    clip.constant().m_IndexArray[100] = 0;
    EXPECT_TRUE(IsMuscleClipSound(clip.constant()));
}
}
