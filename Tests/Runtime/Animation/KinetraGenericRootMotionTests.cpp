#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/GenericRootMotion.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
using namespace Kinetra;

void ExpectRotationNear(const float4& a, const float4& b, float tolerance)
{
    // q and −q are the same rotation.
    const float sign = QuatDot(a, b) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, tolerance);
    EXPECT_NEAR(a.y, sign * b.y, tolerance);
    EXPECT_NEAR(a.z, sign * b.z, tolerance);
    EXPECT_NEAR(a.w, sign * b.w, tolerance);
}

AnimationCurve Constant(float value)
{
    return MakeCurve({{0.0f, value, 0.0f}});
}

// Along z at 2 units per second over [0, 1], on the motion channels.
std::vector<TestChannelCurve> MotionForward()
{
    return {{2, MakeCurve({{0.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 2.0f}})}};
}

// A body root at (1, 0.5, 2) turned by angle radians about the axis (x or y), moving along x.
std::vector<TestChannelCurve> RootTurned(int32_t axisChannel, float angle)
{
    return {{7, MakeCurve({{0.0f, 1.0f, 1.0f}, {1.0f, 2.0f, 1.0f}})}, {8, Constant(0.5f)}, {9, Constant(2.0f)},
            {axisChannel, Constant(std::sin(0.5f * angle))}, {13, Constant(std::cos(0.5f * angle))}};
}

MotionOutput Step(TestMuscleClip& clip, float previous, float current, float speed = 1.0f)
{
    ClipInput input;
    input.previousNormalizedTime = previous;
    input.normalizedTime = current;
    input.speed = speed;
    MotionOutput output;
    output.deltaTime = 123.0f;
    ComputeGenericRootMotion(clip.constant(), input, output, clip.memory());
    return output;
}

TEST(KinetraGenericRootMotion, RootCurvesBecomeMotionOverTheGround)
{
    // A pure tilt about x keeps no yaw: the motion rotation is the offset rotation alone.
    for (float offset : {0.0f, 90.0f})
    {
        TestMuscleClip tilted(RootTurned(10, 0.6f), 0.0f, 1.0f);
        tilted.constant().m_KeepOriginalPositionY = false;
        tilted.constant().m_OrientationOffsetY = offset;
        const MotionOutput output = Step(tilted, 0.2f, 0.4f);
        const float4 o = QuatNormalize(float4(0.0f, FastTan(0.5f * offset * 0.017453292f), 0.0f, 1.0f));
        ExpectRotationNear(output.motionX.q, o, 1e-5f);
    }

    // 90, 450 and −270 degrees turn every transform by a quarter turn about y.
    TestMuscleClip plain(RootTurned(11, 0.5f), 0.0f, 1.0f);
    plain.constant().m_KeepOriginalPositionY = false;
    const MotionOutput unturned = Step(plain, 0.2f, 0.4f);
    ExpectRotationNear(unturned.motionX.q, float4(0.0f, std::sin(0.25f), 0.0f, std::cos(0.25f)), 1e-5f);
    const float4 quarter(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    for (float offset : {90.0f, 450.0f, -270.0f})
    {
        TestMuscleClip turned(RootTurned(11, 0.5f), 0.0f, 1.0f);
        turned.constant().m_KeepOriginalPositionY = false;
        turned.constant().m_OrientationOffsetY = offset;
        const MotionOutput output = Step(turned, 0.2f, 0.4f);
        for (const auto& [got, base] : {std::pair{output.motionX.q, unturned.motionX.q}, std::pair{output.motionStartX.q, unturned.motionStartX.q},
                                        std::pair{output.motionStopX.q, unturned.motionStopX.q}})
            ExpectRotationNear(got, QuatMul(quarter, base), 0.01f);
        EXPECT_EQ(output.motionX.t, unturned.motionX.t) << offset;
    }

    // Keep the original XZ with level 0: the start is (0, S.t.y, 0).
    TestMuscleClip kept(RootTurned(11, 0.5f), 0.0f, 1.0f);
    kept.constant().m_KeepOriginalPositionY = false;
    kept.constant().m_KeepOriginalPositionXZ = true;
    const MotionOutput keptOutput = Step(kept, 0.2f, 0.4f);
    EXPECT_EQ(keptOutput.motionStartX.t, float3(0.0f, 0.5f, 0.0f));
    EXPECT_NEAR(keptOutput.motionX.t.x, 0.4f, 1e-5f);
    // Keep the original height: the level is measured from the start's height.
    kept.constant().m_KeepOriginalPositionY = true;
    kept.constant().m_Level = 0.25f;
    EXPECT_FLOAT_EQ(Step(kept, 0.2f, 0.4f).motionStartX.t.y, 0.25f);

    // Keeping the original orientation turns the start back to no turn.
    TestMuscleClip keptTurn(RootTurned(11, 0.5f), 0.0f, 1.0f);
    keptTurn.constant().m_KeepOriginalOrientation = true;
    ExpectRotationNear(Step(keptTurn, 0.2f, 0.4f).motionStartX.q, float4(0.0f, 0.0f, 0.0f, 1.0f), 1e-5f);

    // An exactly upside-down root has no shortest arc back up: it counts as no turn.
    TestMuscleClip upsideDown({{7, Constant(0.0f)}, {10, Constant(1.0f)}, {13, Constant(0.0f)}}, 0.0f, 1.0f);
    const MotionOutput flipped = Step(upsideDown, 0.2f, 0.4f);
    ExpectRotationNear(flipped.motionX.q, float4(0.0f, 0.0f, 0.0f, 1.0f), 1e-5f);
    EXPECT_TRUE(std::isfinite(flipped.velocity.x));

    // Loop-blended orientation: no turn is passed on whatever the root does.
    TestMuscleClip spinning({{7, Constant(0.0f)}, {11, MakeCurve({{0.0f, 0.0f, 0.5f}, {1.0f, 0.5f, 0.5f}})}}, 0.0f, 1.0f);
    const MotionOutput spin = Step(spinning, 0.2f, 0.4f);
    EXPECT_GT(std::fabs(spin.angularVelocity.y), 0.1f);
    spinning.constant().m_LoopBlendOrientation = true;
    EXPECT_EQ(Step(spinning, 0.2f, 0.4f).angularVelocity, float4());
}

TEST(KinetraGenericRootMotion, StepsAcrossLoopsAndStandstills)
{
    struct Case
    {
        const char* name;
        bool loop;
        float previous;
        float current;
        float speed;
        float velocityZ;
        float deltaTime;
    };
    const Case cases[] = {
        {"forward", false, 0.2f, 0.6f, 1.0f, 2.0f, 0.4f},
        {"same times", false, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f},
        {"one wrap", true, 0.9f, 1.1f, 1.0f, 2.0f, 0.2f},
        {"three wraps", true, 0.9f, 3.1f, 1.0f, 2.0f, 2.2f},
        // k = −1 with a negative speed: start and stop stay, the clip runs 0.9 → 1 → 0 → 0.1.
        {"backwards", true, 1.1f, 0.9f, -1.0f, -2.0f, -0.2f},
        {"speed 0", true, 0.2f, 0.6f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        TestMuscleClip clip(MotionForward(), 0.0f, 1.0f);
        clip.constant().m_LoopTime = c.loop;
        const MotionOutput output = Step(clip, c.previous, c.current, c.speed);
        EXPECT_NEAR(output.deltaTime, c.deltaTime, 1e-5f) << c.name;
        EXPECT_NEAR(output.velocity.z, c.velocityZ, 1e-3f) << c.name;
        EXPECT_EQ(output.velocity.x, 0.0f) << c.name;
        EXPECT_EQ(output.angularVelocity, float4()) << c.name;
    }

    // The previous time is sampled first: steady forward steps leave the cache at the current
    // time, ready to move on.
    TestMuscleClip playing(MotionForward(), 0.0f, 1.0f);
    Step(playing, 0.2f, 0.4f);
    Step(playing, 0.4f, 0.6f);
    EXPECT_FLOAT_EQ(playing.memory().m_LastTime, 0.6f);

    // Turning about y at 1 rad/s: the same angular velocity within a pass and across wraps
    // (the arcsine runs up to about 1 % low).
    AnimationCurve sine, cosine;
    for (int k = 0; k <= 20; ++k)
    {
        const float t = 0.05f * float(k);
        Keyframe s(t, std::sin(0.5f * t)), c(t, std::cos(0.5f * t));
        s.inSlope = s.outSlope = 0.5f * std::cos(0.5f * t);
        c.inSlope = c.outSlope = -0.5f * std::sin(0.5f * t);
        sine.AddKey(s);
        cosine.AddKey(c);
    }
    for (const auto& [previous, current] : {std::pair{0.2f, 0.4f}, std::pair{0.9f, 1.1f}, std::pair{0.9f, 3.1f}})
    {
        TestMuscleClip turning({{4, sine}, {6, cosine}}, 0.0f, 1.0f);
        turning.constant().m_LoopTime = true;
        EXPECT_NEAR(Step(turning, previous, current).angularVelocity.y, 1.0f, 0.02f) << previous << " to " << current;
    }

    // Without motion or root curves: zero velocities, identity motion, the step untouched.
    TestMuscleClip still({{42, Constant(1.0f)}}, 0.0f, 1.0f);
    const MotionOutput output = Step(still, 0.2f, 0.6f);
    EXPECT_EQ(output.velocity, float4());
    EXPECT_EQ(output.motionX, xform());
    EXPECT_EQ(output.deltaTime, 123.0f);
}

TEST(KinetraGenericRootMotion, LoopDeltaAndPowersOfATransform)
{
    xform x;
    x.t = float3(1.0f, 0.0f, 0.5f);
    x.q = QuatNormalize(float4(0.0f, 0.3f, 0.0f, 1.0f));
    EXPECT_EQ(XformPower(x, 0), xform());
    EXPECT_EQ(XformPower(x, -2), xform());
    EXPECT_EQ(XformPower(x, 1), x);
    xform repeated;
    for (int i = 0; i < 7; ++i)
        repeated = XFormMul(repeated, x);
    const xform power = XformPower(x, 7);
    EXPECT_NEAR(power.t.x, repeated.t.x, 1e-4f);
    EXPECT_NEAR(power.t.z, repeated.t.z, 1e-4f);
    ExpectRotationNear(power.q, repeated.q, 1e-5f);
    // A huge count costs a few products, not a hang.
    const xform many = XformPower(x, 2000000000);
    EXPECT_TRUE(std::isfinite(many.q.w));

    xform start, stop, previous, current;
    stop.t = float3(0, 0, 2);
    previous.t = float3(0, 0, 1.8f);
    current.t = float3(0, 0, 0.2f);
    EXPECT_NEAR(LoopDelta(current, previous, start, stop, 0).t.z, -1.6f, 1e-4f);
    EXPECT_NEAR(LoopDelta(current, previous, start, stop, 1).t.z, 0.4f, 1e-4f);
    EXPECT_NEAR(LoopDelta(current, previous, start, stop, 3).t.z, 4.4f, 2e-4f);
}
}
