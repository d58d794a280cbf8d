#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanoidRootMotion.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
using namespace Kinetra;

AnimationCurve Line(float from, float to)
{
    return MakeCurve({{0.0f, from, to - from}, {1.0f, to, to - from}});
}

AnimationCurve Flat(float value)
{
    return MakeCurve({{0.0f, value, 0.0f}});
}

// Body root walking along +x at 1 unit per second at height 1, tilted a little about x; feet
// 0.3 below the root, the right one a little higher, the right one sliding forward.
std::vector<TestChannelCurve> Walk(bool withMotion)
{
    std::vector<TestChannelCurve> channels = {
        {7, Line(0.0f, 1.0f)},  {8, Flat(1.0f)},         {10, Flat(0.1f)}, {13, Flat(0.995f)},
        {15, Flat(-0.3f)},      {14 + 7, Line(0.0f, 0.5f)}, {15 + 7, Flat(-0.2f)}, {20, Flat(1.0f)}, {27, Flat(1.0f)},
        {42 + 5, Line(0.0f, 0.4f)},
    };
    if (withMotion)
    {
        channels.push_back({0, Line(0.0f, 2.0f)});
        channels.push_back({4, Line(0.0f, 0.2f)});
        channels.push_back({6, Flat(1.0f)});
    }
    return channels;
}

struct HumanStep
{
    MotionOutput output;
    HumanPose pose;
};

HumanStep Evaluate(TestMuscleClip& clip, float previous, float current, const std::function<void(ClipInput&)>& change = nullptr)
{
    ClipInput input;
    input.previousNormalizedTime = previous;
    input.normalizedTime = current;
    if (change)
        change(input);
    HumanStep step;
    InitHumanPose(step.pose);
    ClearMotionOutput(step.output);
    SamplePreviousHumanX(clip.constant(), input, step.output, clip.memory());
    float unit = 0.0f, whole = 0.0f;
    const ClipMuscleConstant& c = clip.constant();
    const float time = ComputeClipTime(c.m_LoopTime, unit, whole, current < 0.0f, current, c.m_StartTime, c.m_StopTime, c.m_CycleOffset, input.speed);
    EvaluateClip(clip.built().clip(), time, clip.memory(), clip.built().output());
    ComputeHumanRootMotion(c, input, clip.built().output(), step.output, step.pose, clip.memory());
    return step;
}

float3 Velocity(const MotionOutput& output)
{
    return float3(output.velocity.x, output.velocity.y, output.velocity.z);
}
}

TEST(KinetraHumanoidRootMotion, MotionFromMotionCurvesOrFromTheBodyRoot)
{
    // Motion curves: the pose is relative to the motion, no bake masks apply.
    TestMuscleClip moving(Walk(true), 0.0f, 1.0f);
    moving.constant().m_LoopBlendPositionY = true;
    moving.constant().m_LoopBlendOrientation = true;
    const HumanStep a = Evaluate(moving, 0.2f, 0.3f);
    const xform motionAt = a.output.motionX;
    ExpectNear(motionAt.t, float3(0.6f, 0, 0), 1e-4f, "motion at 0.3");
    EXPECT_EQ(a.output.pivotWeight, 0.0f);
    xform bodyRoot;
    bodyRoot.t = float3(0.3f, 1.0f, 0.0f);
    bodyRoot.q = QuatNormalize(float4(0.1f, 0.0f, 0.0f, 0.995f));
    ExpectNear(a.pose.m_RootX, XFormInvMul(motionAt, bodyRoot), 1e-4f, "relative body root");
    const xform delta = XFormInvMul(a.output.previousMotionX, motionAt);
    ExpectNear(Velocity(a.output), delta.t * 10.0f, 1e-3f, "velocity");
    // The motion turns about y; the orientation bake would have removed it.
    EXPECT_GT(a.output.angularVelocity.y, 0.1f);

    // The body root: motion over the ground at the root's place, the relative root at the origin.
    TestMuscleClip walking(Walk(false), 0.0f, 1.0f);
    walking.constant().m_KeepOriginalPositionY = false;
    const HumanStep b = Evaluate(walking, 0.2f, 0.3f);
    ExpectNear(b.output.motionX.t, float3(0.3f, 1.0f, 0.0f), 1e-4f, "motion position");
    ExpectSameRotation(b.output.motionX.q, float4(0, 0, 0, 1), 1e-5f, "a tilt about x has no yaw");
    ExpectNear(b.pose.m_RootX.t, float3(), 1e-5f, "relative root");
    EXPECT_EQ(b.output.pivotWeight, 1.0f);
    ExpectNear(Velocity(b.output), float3(1, 0, 0), 1e-3f, "velocity");

    walking.constant().m_LoopBlendPositionXZ = true;
    EXPECT_EQ(Evaluate(walking, 0.2f, 0.3f).output.pivotWeight, 0.0f);
    walking.constant().m_LoopBlendPositionXZ = false;

    // Resting on the lower foot: the left one, 0.3 below the root in the tilted root's frame.
    walking.constant().m_HeightFromFeet = true;
    const float leftFootHeight = 1.0f + QuatRotate(bodyRoot.q, float3(0.0f, -0.3f, 0.0f)).y;
    EXPECT_NEAR(Evaluate(walking, 0.2f, 0.3f).output.motionX.t.y, leftFootHeight, 1e-4f);
    walking.constant().m_HeightFromFeet = false;

    // The body target at the stop: the start placement carried back by the clip's delta pose.
    walking.constant().m_StartX.t = float3(0.5f, 1.0f, 0.0f);
    walking.constant().m_DeltaPose.m_RootX.t = float3(-1.0f, 0.0f, 0.0f);
    const HumanStep target = Evaluate(walking, 0.2f, 0.3f, [](ClipInput& in) {
        in.targetIndex = 1;
        in.targetNormalizedTime = 1.0f;
    });
    const xform stopRoot = XFormMul(walking.constant().m_StartX, XFormInvMul(walking.constant().m_DeltaPose.m_RootX, xform()));
    ExpectNear(target.output.targetX, XFormInvMul(target.output.motionX, stopRoot), 1e-5f, "target");

    // The root target inside the clip is the motion the body root makes there, not lowered onto
    // the feet even when the motion of the step is.
    const auto rootTarget = [](ClipInput& in) {
        in.targetIndex = 0;
        in.targetNormalizedTime = 0.5f;
    };
    const HumanStep onGround = Evaluate(walking, 0.2f, 0.3f, rootTarget);
    walking.constant().m_HeightFromFeet = true;
    const HumanStep onFeet = Evaluate(walking, 0.2f, 0.3f, rootTarget);
    EXPECT_LT(onFeet.output.motionX.t.y, onGround.output.motionX.t.y - 0.2f);
    ExpectNear(XFormMul(onFeet.output.motionX, onFeet.output.targetX).t, XFormMul(onGround.output.motionX, onGround.output.targetX).t, 1e-4f,
               "root target in world");
    ExpectNear(XFormMul(onGround.output.motionX, onGround.output.targetX).t, float3(0.5f, 1.0f, 0.0f), 1e-4f, "the root's motion at 0.5");
}

TEST(KinetraHumanoidRootMotion, MirroringLoopPoseAndStandstill)
{
    // A turning walk, so that the angular velocity has something to mirror.
    std::vector<TestChannelCurve> turning = Walk(false);
    turning.push_back({11, Line(0.0f, 0.3f)});
    TestMuscleClip walking(turning, 0.0f, 1.0f);
    walking.constant().m_KeepOriginalPositionY = false;
    const HumanStep plain = Evaluate(walking, 0.2f, 0.3f);
    const HumanStep mirrored = Evaluate(walking, 0.2f, 0.3f, [](ClipInput& in) { in.mirror = true; });
    EXPECT_NEAR(mirrored.output.velocity.x, -plain.output.velocity.x, 1e-5f);
    EXPECT_NEAR(mirrored.output.velocity.z, plain.output.velocity.z, 1e-5f);
    ASSERT_GT(std::fabs(plain.output.angularVelocity.y), 0.1f);
    EXPECT_NEAR(mirrored.output.angularVelocity.y, -plain.output.angularVelocity.y, 1e-5f);
    ExpectNear(mirrored.output.motionX, plain.output.motionX, 0.0f, "motion is not mirrored");
    EXPECT_GT(plain.output.rightFootSpeedT, plain.output.leftFootSpeedT) << "the right foot slides";
    EXPECT_NEAR(mirrored.output.leftFootSpeedT, plain.output.rightFootSpeedT, 1e-4f);
    EXPECT_NEAR(mirrored.output.rightFootSpeedT, plain.output.leftFootSpeedT, 1e-4f);

    // The loop pose adds the delta pose by the clip's unit: 0.35 × 0.2 = 0.07 on the muscle.
    TestMuscleClip looped(Walk(false), 0.0f, 1.0f);
    looped.constant().m_LoopTime = true;
    looped.constant().m_LoopBlend = true;
    looped.constant().m_DeltaPose.m_DoFArray[5] = 0.2f;
    const HumanStep loop = Evaluate(looped, 0.25f, 0.35f);
    EXPECT_NEAR(loop.pose.m_DoFArray[5], 0.4f * 0.35f + 0.07f, 1e-4f);

    // A target a whole cycle later than another is carried by one pass of the loop: from the
    // start (identity) to the stop one unit further along x.
    looped.constant().m_KeepOriginalPositionY = false;
    looped.constant().m_DeltaPose.m_RootX.t = float3(-1.0f, 0.0f, 0.0f);
    const auto targetAt = [&](float time) {
        return Evaluate(looped, 0.25f, 0.35f, [time](ClipInput& in) {
                   in.targetIndex = 1;
                   in.targetNormalizedTime = time;
               })
            .output.targetX;
    };
    const xform sameCycle = targetAt(0.5f);
    ExpectNear(targetAt(1.5f).t, sameCycle.t + float3(1, 0, 0), 1e-4f, "one cycle on");
    ExpectNear(targetAt(2.5f).t, sameCycle.t + float3(2, 0, 0), 1e-4f, "two cycles on");
    // Negative times count their cycles from −0.5 (integer part 0) on.
    ExpectNear(targetAt(-1.5f).t, targetAt(-0.5f).t - float3(1, 0, 0), 1e-4f, "one cycle back");

    // Within the cycle the body target gets the body root's loop correction at its own unit:
    // the correction the root of the current step shows at 0.35, scaled to 0.5. The stop lies
    // 0.2 higher than the start, which the motion, held at the start's height, does not follow.
    looped.constant().m_LoopBlendPositionY = true;
    looped.constant().m_DeltaPose.m_RootX.t = float3(-1.0f, -0.2f, 0.0f);
    const xform withCorrection = targetAt(0.5f);
    const HumanStep corrected = Evaluate(looped, 0.25f, 0.35f);
    looped.constant().m_LoopBlend = false;
    const HumanStep uncorrected = Evaluate(looped, 0.25f, 0.35f);
    const xform plainTarget = targetAt(0.5f);
    looped.constant().m_LoopBlend = true;
    const float3 atCurrent = XFormInvMul(uncorrected.pose.m_RootX, corrected.pose.m_RootX).t;
    ASSERT_GT(Length(atCurrent), 0.01f);
    ExpectNear(XFormInvMul(plainTarget, withCorrection).t, atCurrent * (0.5f / 0.35f), 1e-4f, "loop correction of the target");

    // No time passes: no velocities and no foot speeds.
    const HumanStep still = Evaluate(walking, 0.3f, 0.3f);
    EXPECT_EQ(still.output.deltaTime, 0.0f);
    EXPECT_EQ(still.output.velocity, float4());
    EXPECT_EQ(still.output.angularVelocity, float4());
    EXPECT_EQ(still.output.leftFootSpeedT + still.output.rightFootSpeedT + still.output.leftFootSpeedQ + still.output.rightFootSpeedQ, 0.0f);
}
