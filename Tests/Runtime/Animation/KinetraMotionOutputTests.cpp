/*
 * Checks the arithmetic on motion outputs: clearing, masked copying, weighted accumulation,
 * interpolation, and conversion between velocities and deltas. FilledOutput supplies sources whose
 * values follow from one number, so expected results can be worked out by hand. Accumulation has a
 * fixed order: clear the accumulator, add sources with their weights, then finish with the weight
 * sum, which completes and normalises the rotations. Two flags select the motion and human parts,
 * and a mask narrows the human part to the root and single goals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace
{
using namespace Kinetra;

// Compares component by component, so q and -q count as different; the tests rely on this to pin
// the sign of a result.
void ExpectQuatNear(const float4& a, const float4& b, float tolerance = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// The fields set here follow from k: k = 2 gives deltaTime 1, velocity (2, 4, 6, 0) and scale (3,
// 1, 1). Different k also means a different rotation, because just the quaternion's x grows with k
// before normalising.
MotionOutput FilledOutput(float k)
{
    MotionOutput o;
    o.deltaTime = 0.5f * k;
    o.velocity = float4(k, 2 * k, 3 * k, 0);
    o.angularVelocity = float4(-k, 0, k, 0);
    xform x;
    x.t = float3(k, -k, 0.5f * k);
    x.q = QuatNormalize(float4(0.1f * k, 0.2f, 0.3f, 1.0f));
    x.s = float3(1 + k, 1, 1);
    for (xform* member : {&o.previousMotionX, &o.motionX, &o.motionStartX, &o.motionStopX, &o.previousRootX, &o.leftFootX, &o.rightFootX, &o.targetX})
        *member = x;
    o.gravityWeight = 0.25f * k;
    o.pivotWeight = 0.125f * k;
    o.leftFootSpeedT = k;
    o.leftFootSpeedQ = 2 * k;
    o.rightFootSpeedT = 3 * k;
    o.rightFootSpeedQ = 4 * k;
    return o;
}

HumanPoseMask RootAndLeftFoot()
{
    HumanPoseMask mask;
    mask.Set(kMaskRootBit, true);
    mask.Set(int(kMaskFirstGoalBit) + int(kGoalLeftFoot), true);
    return mask;
}

TEST(KinetraMotionOutput, ClearsAndCopiesTouchTheSelectedParts)
{
    MotionOutput o = FilledOutput(2.0f);
    const MotionOutput before = o;
    ClearMotionOutput(o);
    EXPECT_EQ(o.deltaTime, 0.0f);
    EXPECT_EQ(o.velocity, float4());
    EXPECT_EQ(o.motionX, xform());
    EXPECT_EQ(o.targetX, xform());
    EXPECT_EQ(o.previousMotionX, before.previousMotionX);
    EXPECT_EQ(o.rightFootSpeedQ, before.rightFootSpeedQ);

    o = before;
    ClearMotionAccumulator(o);
    EXPECT_EQ(o.deltaTime, before.deltaTime);
    EXPECT_EQ(o.leftFootSpeedT, 0.0f);
    // The accumulator starts from a quaternion of four zeros, not the identity, so that the
    // weighted sum holds nothing but its sources. The scale is set to 1 because it isn't summed.
    EXPECT_EQ(o.leftFootX.q, float4());
    EXPECT_EQ(o.leftFootX.s, float3(1, 1, 1));
    EXPECT_EQ(o.previousMotionX, before.previousMotionX);

    // Human with the root and left foot: velocities, root, target and left foot, pivot and
    // speeds; not the motion transforms, the right foot, deltaTime or previousMotionX.
    MotionOutput destination;
    CopyMotionOutput(destination, before, false, true, RootAndLeftFoot());
    EXPECT_EQ(destination.velocity, before.velocity);
    EXPECT_EQ(destination.gravityWeight, before.gravityWeight);
    EXPECT_EQ(destination.previousRootX, before.previousRootX);
    EXPECT_EQ(destination.targetX, before.targetX);
    EXPECT_EQ(destination.leftFootX, before.leftFootX);
    EXPECT_EQ(destination.rightFootX, xform());
    EXPECT_EQ(destination.motionX, xform());
    EXPECT_EQ(destination.pivotWeight, before.pivotWeight);
    // The speeds follow the human flag and not the goal bits: the right foot's speed arrives
    // although its transform was left out.
    EXPECT_EQ(destination.rightFootSpeedQ, before.rightFootSpeedQ);
    EXPECT_EQ(destination.deltaTime, 0.0f);
    EXPECT_EQ(destination.previousMotionX, xform());

    // Motion alone: velocities and motion transforms, nothing humanoid.
    MotionOutput motionOnly;
    CopyMotionOutput(motionOnly, before, true, false, HumanPoseMask());
    EXPECT_EQ(motionOnly.motionStopX, before.motionStopX);
    EXPECT_EQ(motionOnly.angularVelocity, before.angularVelocity);
    EXPECT_EQ(motionOnly.previousRootX, xform());
    EXPECT_EQ(motionOnly.pivotWeight, 0.0f);
}

TEST(KinetraMotionOutput, AccumulationAlignsSignsAndFinishingCompletesWithTheIdentity)
{
    const HumanPoseMask none;
    const float4 q = QuatNormalize(float4(0.2f, -0.4f, 0.1f, 0.9f));
    struct Case
    {
        const char* name;
        float4 first;
        float firstWeight;
        bool second;
        // Handed to FinishMotionAccumulation, which fills up with (1 - weightSum) of the identity
        // before normalising. For 0.25 that is 0.25 * q plus 0.75 in w, for 0 the identity is all
        // there is, and for 1 nothing is added.
        float weightSum;
        float4 expected;
    };
    const float4 negative(-0.1f, -0.2f, -0.3f, -0.9f);
    const auto normalized = [](float4 v) { return QuatNormalize(v); };
    const Case cases[] = {
        // q and −q at 0.5 each: ±q, not a cancellation.
        {"q and -q", q, 0.5f, true, 1.0f, q},
        // Four negative components against the cleared sum: the dot product is −0, so negated.
        {"all negative", negative, 0.5f, false, 0.5f, normalized(float4(0.05f, 0.1f, 0.15f, 0.45f + 0.5f))},
        {"sum 0", q, 0.0f, false, 0.0f, float4(0, 0, 0, 1)},
        {"sum 0.25", q, 0.25f, false, 0.25f, normalized(Float4Add(Float4Scale(q, 0.25f), float4(0, 0, 0, 0.75f)))},
    };
    for (const Case& c : cases)
    {
        MotionOutput accumulator = FilledOutput(1.0f);
        ClearMotionAccumulator(accumulator);
        // Keeps the gravity weight nonzero even when the source has weight 0, so the sum 0 case
        // can show that the value is left as it is and not divided by zero.
        accumulator.gravityWeight = 0.5f;
        MotionOutput source = FilledOutput(1.0f);
        source.motionX.q = c.first;
        AccumulateMotionOutput(accumulator, source, true, false, none, c.firstWeight);
        if (c.second)
        {
            source.motionX.q = Float4Scale(c.first, -1.0f);
            AccumulateMotionOutput(accumulator, source, true, false, none, c.firstWeight);
        }
        const float gravityBefore = accumulator.gravityWeight;
        float sum = c.weightSum;
        FinishMotionAccumulation(accumulator, true, false, none, sum);
        ExpectQuatNear(accumulator.motionX.q, c.expected);
        if (c.weightSum == 0.0f)
            EXPECT_EQ(accumulator.gravityWeight, gravityBefore) << c.name;
        else
            EXPECT_FLOAT_EQ(accumulator.gravityWeight, gravityBefore / c.weightSum) << c.name;
    }

    // Translations and velocities are weighted sums; foot speeds the larger of each.
    MotionOutput accumulator;
    ClearMotionAccumulator(accumulator);
    MotionOutput a = FilledOutput(1.0f), b = FilledOutput(3.0f);
    // The larger speed alternates between a and b, so taking the first or the last source would
    // fail. A weighted sum would fail too: the left T speed would be 0.25 * 1 + 0.75 * 2 = 1.75
    // instead of 2.
    a.leftFootSpeedT = 1, a.leftFootSpeedQ = 2, a.rightFootSpeedT = 3, a.rightFootSpeedQ = 4;
    b.leftFootSpeedT = 2, b.leftFootSpeedQ = 1, b.rightFootSpeedT = 4, b.rightFootSpeedQ = 3;
    a.pivotWeight = 1.0f, b.pivotWeight = 0.0f;
    const HumanPoseMask mask = RootAndLeftFoot();
    AccumulateMotionOutput(accumulator, a, true, true, mask, 0.25f);
    AccumulateMotionOutput(accumulator, b, true, true, mask, 0.75f);
    EXPECT_FLOAT_EQ(accumulator.motionX.t.x, 0.25f * 1 + 0.75f * 3);
    EXPECT_FLOAT_EQ(accumulator.velocity.y, 0.25f * 2 + 0.75f * 6);
    // The sources carry x scales of 2 and 4, yet neither reaches the accumulator.
    EXPECT_EQ(accumulator.motionX.s, float3(1, 1, 1));
    EXPECT_EQ(accumulator.rightFootX.t, float3()); // right foot not selected
    EXPECT_EQ(accumulator.leftFootSpeedT, 2.0f);
    EXPECT_EQ(accumulator.leftFootSpeedQ, 2.0f);
    EXPECT_EQ(accumulator.rightFootSpeedT, 4.0f);
    EXPECT_EQ(accumulator.rightFootSpeedQ, 4.0f);
    // Half of the weights' real total of 1, so that the division shows: the pivot weight goes from
    // 0.25 * 1 + 0.75 * 0 = 0.25 to 0.5.
    float sum = 0.5f;
    FinishMotionAccumulation(accumulator, true, true, mask, sum);
    EXPECT_FLOAT_EQ(accumulator.pivotWeight, 0.25f / 0.5f);
}

TEST(KinetraMotionOutput, LerpMovesTowardTheSourceAndCopiesAtOne)
{
    const HumanPoseMask mask = RootAndLeftFoot();
    const MotionOutput source = FilledOutput(3.0f);
    // From t = 1 on the source is copied exactly, so 1.5 doesn't extrapolate.
    for (float t : {1.0f, 1.5f})
    {
        MotionOutput destination = FilledOutput(1.0f);
        destination.leftFootSpeedT = 100.0f;
        LerpMotionOutput(destination, source, true, true, mask, t);
        EXPECT_EQ(destination.motionX, source.motionX);
        EXPECT_EQ(destination.leftFootX, source.leftFootX);
        EXPECT_EQ(destination.leftFootSpeedT, source.leftFootSpeedT); // copied, not the larger
        EXPECT_EQ(destination.gravityWeight, source.gravityWeight);
    }
    MotionOutput destination = FilledOutput(1.0f);
    MotionOutput flipped = source;
    // The same rotation with the opposite sign. Unless it is aligned with the destination first,
    // the two quaternions nearly cancel instead of giving the midpoint expected below.
    flipped.motionX.q = Float4Scale(source.motionX.q, -1.0f);
    destination.leftFootSpeedT = 100.0f;
    LerpMotionOutput(destination, flipped, true, true, mask, 0.5f);
    // Midway between k = 1 and k = 3: translation (1 + 3) / 2 = 2, scale (2 + 4) / 2 = 3, velocity
    // z (3 + 9) / 2 = 6, pivot weight (0.125 + 0.375) / 2 = 0.25.
    EXPECT_FLOAT_EQ(destination.motionX.t.x, 2.0f);
    EXPECT_FLOAT_EQ(destination.motionX.s.x, 3.0f);
    EXPECT_FLOAT_EQ(destination.velocity.z, 6.0f);
    EXPECT_FLOAT_EQ(destination.pivotWeight, 0.25f);
    const float4 a = FilledOutput(1.0f).motionX.q;
    ExpectQuatNear(destination.motionX.q, QuatNormalize(Float4Scale(Float4Add(a, source.motionX.q), 0.5f)));
    // Below t = 1 the larger speed is kept, here 100 over 3, with no blending.
    EXPECT_EQ(destination.leftFootSpeedT, 100.0f);
    EXPECT_EQ(destination.rightFootX, FilledOutput(1.0f).rightFootX);
}

TEST(KinetraMotionOutput, VelocitiesAndDeltasConvertBothWays)
{
    MotionOutput o;
    o.deltaTime = 0.5f;
    SetVelocityFromDeltaPosition(o, float3(1, -2, 3));
    EXPECT_EQ(o.velocity, float4(2, -4, 6, 0));
    EXPECT_EQ(MotionDeltaPosition(o), float3(1, -2, 3));

    // A quarter turn about y in half a second: π rad/s (the arcsine runs about 1 % low).
    const float h = std::sqrt(0.5f);
    SetAngularVelocityFromDeltaRotation(o, float4(0, h, 0, h));
    EXPECT_NEAR(o.angularVelocity.y, 3.14159f, 0.04f);
    EXPECT_EQ(o.angularVelocity.x, 0.0f);
    const float4 back = MotionDeltaRotation(o);
    // The way back starts from the slightly low angular velocity, hence the wide tolerance.
    EXPECT_NEAR(back.y, h, 0.02f);
    EXPECT_NEAR(back.w, h, 0.02f);
    // The axis is read as given: w < 0 gives the opposite angular velocity.
    const float forward = o.angularVelocity.y;
    SetAngularVelocityFromDeltaRotation(o, float4(0, -h, 0, -h));
    EXPECT_FLOAT_EQ(o.angularVelocity.y, -forward);

    xform delta;
    delta.t = float3(0, 0, 1);
    SetVelocitiesFromDeltaX(o, delta);
    EXPECT_EQ(o.velocity, float4(0, 0, 2, 0));
    EXPECT_EQ(o.angularVelocity, float4()); // the identity turns at 0
    EXPECT_EQ(MotionDeltaX(o).q, float4(0, 0, 0, 1));

    // With no elapsed time there is no rate to compute: both setters write zero instead of
    // dividing, and the delta read below is the identity whatever the angular velocity.
    o.deltaTime = 0.0f;
    SetVelocityFromDeltaPosition(o, float3(1, 1, 1));
    SetAngularVelocityFromDeltaRotation(o, float4(0, h, 0, h));
    EXPECT_EQ(o.velocity, float4());
    EXPECT_EQ(o.angularVelocity, float4());
    o.angularVelocity = float4(1, 2, 3, 0);
    EXPECT_EQ(MotionDeltaRotation(o), float4(0, 0, 0, 1));
}
}
