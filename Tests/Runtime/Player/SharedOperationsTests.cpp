/*
 * Checks fixed platform answers, the validity of animation curves and a box overlap test with a
 * margin, each on local values alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Player/BoundsOverlapsAny.h"
#include "Runtime/Player/PlatformInfo.h"

TEST(PlatformInfo, AnswersOfThisPlatform)
{
    EXPECT_EQ(8, GetRuntimePlatform());
    EXPECT_TRUE(SensorCapabilityBit1());
    EXPECT_TRUE(SensorCapabilityBit2());
}

TEST(AnimationCurveValidity, KeysAndFiniteRange)
{
    AnimationCurve curve;
    EXPECT_FALSE(curve.IsValid());
    curve.AddKey(AnimationCurve::Keyframe(2.5f, 1.0f));
    EXPECT_TRUE(curve.IsValid());
    // One infinite key is enough to spoil the curve, although the finite key at 2.5 is still in
    // it.
    curve.AddKey(AnimationCurve::Keyframe(std::numeric_limits<float>::infinity(), 0.0f));
    EXPECT_FALSE(curve.IsValid());
    AnimationCurveVec3 vectors;
    EXPECT_FALSE(vectors.IsValid());
    vectors.AddKey(AnimationCurveVec3::Keyframe(-1.0f, Vector3f(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(vectors.IsValid());
}

TEST(BoundsOverlapsAny, MarginGrowsTheBox)
{
    // A unit box at the origin; the test box starts 0.05 beyond its +x face.
    const AABB boxes[] = {AABB(Vector3f(10.0f, 10.0f, 10.0f), Vector3f(1.0f, 1.0f, 1.0f)),
                          AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f))};
    BoundsWithMargin bounds{0, Vector3f(0.55f, -0.5f, -0.5f), Vector3f(1.55f, 0.5f, 0.5f), 0.1f};
    EXPECT_TRUE(BoundsOverlapsAny(bounds, boxes, 2));
    // The count limits the search: with 1 only the far box at 10 is looked at, and with 0 none is.
    EXPECT_FALSE(BoundsOverlapsAny(bounds, boxes, 1));
    EXPECT_FALSE(BoundsOverlapsAny(bounds, boxes, 0));
    // Without the margin the gap on x from 0.5 to 0.55 stays open, and that one axis rules out an
    // overlap although y and z coincide.
    bounds.margin = 0.0f;
    EXPECT_FALSE(BoundsOverlapsAny(bounds, boxes, 2));
    // Corners given the wrong way round measure the same box.
    BoundsWithMargin swapped{0, Vector3f(1.55f, 0.5f, 0.5f), Vector3f(0.55f, -0.5f, -0.5f), 0.1f};
    EXPECT_TRUE(BoundsOverlapsAny(swapped, boxes, 2));
    // Touching faces count as overlap.
    BoundsWithMargin touching{0, Vector3f(0.5f, -0.5f, -0.5f), Vector3f(1.5f, 0.5f, 0.5f), 0.0f};
    // Passing boxes + 1 leaves just the unit box. Both faces lie at x = 0.5, which a float holds
    // exactly, so no rounding decides the result.
    EXPECT_TRUE(BoundsOverlapsAny(touching, boxes + 1, 1));
}
