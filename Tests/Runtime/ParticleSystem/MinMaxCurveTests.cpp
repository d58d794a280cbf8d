/*
 * Checks how a curve with a scalar and a mode is evaluated, cached as two cubic segments, reduced
 * to a value range and judged fit for a piecewise form. The tests edit the minimum and maximum
 * curves in place, then set the mode or rebuild the caches before they look at cached results.
 * Expected values are worked out by hand, except where a cached curve is compared with an uncached
 * one.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/MinMaxCurve.h"

namespace
{
// This edits the animation curve itself, not the MinMaxCurve around it, so cache checks have to
// follow a later SetMode or RebuildCaches.
void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.Assign(keys.begin(), keys.end());
}
}

TEST(MinMaxCurve, FreshCurveIsOneEverywhere)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.IsOptimized());
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(curve.Evaluate(t, 0.7f), 1.0f);
    EXPECT_EQ(curve.GetValueRange(), std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(curve.GetMaxCurve().GetPreInfinity(), kCurveWrapClamp);
    EXPECT_EQ(curve.GetMinCurve().GetPostInfinity(), kCurveWrapClamp);
    // The minimum curve ends at 0, yet the range above is 1 to 1, which shows that the starting
    // mode leaves the minimum curve out.
    EXPECT_EQ(curve.GetMinCurve().GetKey(1).value, 0.0f);
}

TEST(MinMaxCurve, ModesEvaluateAsTheirTable)
{
    // The result is the scalar times the blend of minimum and maximum by r. In the first row that
    // is 0.5 * (2 + (4 - 2) * 0.25) = 1.25. The curve row ignores r and gives 2 * 4 = 8, while the
    // constant row returns the scalar 3 alone.
    struct Case
    {
        int16_t mode;
        float minFirst, maxFirst, scalar, t, r, expected;
    };
    // Mode 3 takes the first keys; modes 1 and 2 the (cached) curves.
    const Case cases[] = {
        {kMinMaxCurveRandomBetweenConstants, 2.0f, 4.0f, 0.5f, 0.9f, 0.25f, 1.25f},
        {kMinMaxCurveRandomBetweenConstants, 2.0f, 4.0f, 1.0f, 0.0f, 1.0f, 4.0f},
        {kMinMaxCurveRandomBetweenCurves, 2.0f, 4.0f, 1.0f, 0.5f, 0.0f, 2.0f},
        {kMinMaxCurveRandomBetweenCurves, 2.0f, 4.0f, 1.0f, 0.5f, 1.0f, 4.0f},
        {kMinMaxCurveCurve, 2.0f, 4.0f, 2.0f, 0.5f, 0.3f, 8.0f},
        {kMinMaxCurveConstant, 2.0f, 4.0f, 3.0f, 0.5f, 0.3f, 3.0f},
    };
    for (const Case& c : cases)
    {
        MinMaxCurve curve;
        // Equal values at both ends keep each curve level, so the choice of t does not affect the
        // expected numbers.
        SetKeys(curve.GetMinCurve(), {Keyframe(0.0f, c.minFirst), Keyframe(1.0f, c.minFirst)});
        SetKeys(curve.GetMaxCurve(), {Keyframe(0.0f, c.maxFirst), Keyframe(1.0f, c.maxFirst)});
        curve.SetScalar(c.scalar);
        curve.SetMode(c.mode);
        EXPECT_EQ(curve.Evaluate(c.t, c.r), c.expected) << c.mode;
    }
}

TEST(MinMaxCurve, ModeThreeCountsACurveWithoutKeysAsZero)
{
    MinMaxCurve curve;
    // This removes both keys of the fresh minimum curve. Its missing first key then counts as 0,
    // and r = 0.5 gives 0 + (4 - 0) * 0.5 = 2.
    curve.GetMinCurve().RemoveKeys(0, 2);
    SetKeys(curve.GetMaxCurve(), {Keyframe(0.0f, 4.0f)});
    curve.SetMode(kMinMaxCurveRandomBetweenConstants);
    EXPECT_EQ(curve.Evaluate(0.0f, 0.5f), 2.0f);
}

TEST(MinMaxCurve, CachedAndUncachedEvaluationAgree)
{
    MinMaxCurve curve;
    Keyframe a(0.0f, 0.0f), b(0.5f, 2.0f), c(1.0f, 1.0f);
    a.outSlope = 1.0f;
    b.inSlope = b.outSlope = -0.5f;
    c.inSlope = 3.0f;
    SetKeys(curve.GetMaxCurve(), {a, b, c});
    curve.SetMode(kMinMaxCurveCurve);
    ASSERT_TRUE(curve.IsOptimized());
    EXPECT_EQ(curve.GetMaxPolynomial().splitTime, 0.5f);

    MinMaxCurve reference = curve;
    // A fourth key rules out the cache without changing the curve between 0 and 1, because those
    // segments depend only on a, b and c. Both objects must therefore agree over the sampled
    // times.
    SetKeys(reference.GetMaxCurve(), {a, b, c, Keyframe(2.0f, 1.0f)});
    reference.RebuildCaches();
    EXPECT_FALSE(reference.IsOptimized());
    // The samples fall on both sides of the split and on the split time 0.5 itself.
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.99f})
        EXPECT_NEAR(curve.Evaluate(t, 0.5f), reference.Evaluate(t, 0.5f), 1e-5f) << t;
}

// The source is a straight line from 1 to 3, which is 2 at t = 0.5. Build also works the scalar 2
// into the coefficients, so the cache returns 4. With a single segment the split moves to 1 and
// both coefficient rows are equal.
TEST(MinMaxCurve, TwoKeyCacheRepeatsItsSegment)
{
    AnimationCurve source;
    Keyframe a(0.0f, 1.0f), b(1.0f, 3.0f);
    a.outSlope = 2.0f;
    b.inSlope = 2.0f;
    const Keyframe keys[2] = {a, b};
    source.Assign(keys, keys + 2);
    TwoSegmentCubic cubic;
    ASSERT_TRUE(cubic.Build(source, 2.0f));
    EXPECT_EQ(cubic.splitTime, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cubic.coefficients[0][i], cubic.coefficients[1][i]);
    EXPECT_FLOAT_EQ(cubic.Evaluate(0.5f), 4.0f);
}

// Curves with two or three keys must start near 0 and end near 1: an offset of 0.00005 passes and
// 0.001 does not. An empty curve or a single key qualifies wherever the key lies, and four keys
// are too many even with fitting ends.
TEST(MinMaxCurve, CacheEligibility)
{
    struct Case
    {
        std::vector<float> times;
        bool eligible;
    };
    const Case cases[] = {
        {{}, true},
        {{0.3f}, true},
        {{0.00005f, 0.5f, 1.0f}, true},
        {{0.0f, 0.99995f}, true},
        {{0.001f, 1.0f}, false},
        {{0.0f, 0.5f}, false},
        {{0.0f, 0.3f, 0.6f, 1.0f}, false},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        for (float t : c.times)
            curve.AddKey(Keyframe(t, 1.0f));
        EXPECT_EQ(TwoSegmentCubic::IsEligible(curve), c.eligible) << c.times.size();
    }
}

TEST(MinMaxCurve, ValueRangeFindsExtremesBetweenKeys)
{
    MinMaxCurve curve;
    // A hump: zero at both ends, slopes 4 and -4, peak 1 at t = 0.5.
    Keyframe a(0.0f, 0.0f), b(1.0f, 0.0f);
    a.outSlope = 4.0f;
    b.inSlope = -4.0f;
    SetKeys(curve.GetMaxCurve(), {a, b});
    curve.SetScalar(2.0f);
    // Looking at the keys alone would give 0 to 0; the peak of 1 between them, times the scalar 2,
    // gives the upper end.
    const std::pair<float, float> range = curve.GetValueRange();
    EXPECT_EQ(range.first, 0.0f);
    EXPECT_FLOAT_EQ(range.second, 2.0f);

    // Modes 2 and 3 include the minimum curve; a negative scalar is not reordered.
    curve.SetMode(kMinMaxCurveRandomBetweenConstants);
    SetKeys(curve.GetMinCurve(), {Keyframe(0.0f, -1.0f)});
    curve.SetScalar(-1.0f);
    const std::pair<float, float> mixed = curve.GetValueRange();
    // The minimum -1 times -1 becomes 1 and the peak 1 times -1 becomes -1, so first is larger
    // than second. The peak still counts in this mode, although Evaluate would use only the first
    // key.
    EXPECT_EQ(mixed.first, 1.0f);
    EXPECT_FLOAT_EQ(mixed.second, -1.0f);
}

// The scale is 1 / (max - min) and the offset is -min * scale. For 2 to 6 this maps speed 2 to 0
// and speed 6 to 1.
TEST(MinMaxCurve, SpeedRangeMapsToScaleAndOffset)
{
    EXPECT_EQ(SpeedRangeToScaleOffset(0.0f, 1.0f), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(SpeedRangeToScaleOffset(2.0f, 6.0f), std::make_pair(0.25f, -0.5f));
}

TEST(MinMaxCurve, PiecewiseFormNeedsAtMostEightSegments)
{
    struct Case
    {
        int keys;
        float first, last;
        int16_t mode;
        bool supported;
    };
    // Segments: one per key, one after a last key before 1, one less from a first key at 0.
    const Case cases[] = {
        {9, 0.0f, 1.0f, kMinMaxCurveCurve, true},
        {10, 0.0f, 1.0f, kMinMaxCurveCurve, false},
        {7, 0.00005f, 1.0f, kMinMaxCurveCurve, true},
        {8, 0.00005f, 1.0f, kMinMaxCurveCurve, true},
        {9, 0.00005f, 1.0f, kMinMaxCurveCurve, false},
        {8, 0.1f, 0.9f, kMinMaxCurveCurve, false},
        {7, 0.1f, 0.9f, kMinMaxCurveCurve, true},
        // The minimum curve counts only in the random modes.
        {0, 0.0f, 1.0f, kMinMaxCurveRandomBetweenCurves, false},
        {0, 0.0f, 1.0f, kMinMaxCurveCurve, true},
    };
    for (const Case& c : cases)
    {
        MinMaxCurve curve;
        // A key count of 0 marks the rows that test the minimum curve; the maximum curve then
        // keeps its two fresh keys.
        if (c.keys > 0)
        {
            curve.GetMaxCurve().RemoveKeys(0, 2);
            // Keys are spread evenly from first to last, which needs a count of at least 2 for the
            // division. Eight keys from 0.1 to 0.9 make 8 + 1 = 9 segments and fail, while seven
            // make 8 and pass.
            for (int i = 0; i < c.keys; ++i)
                curve.GetMaxCurve().AddKey(Keyframe(c.first + (c.last - c.first) * float(i) / float(c.keys - 1), 1.0f));
        }
        else
        {
            curve.GetMinCurve().RemoveKeys(0, 2);
            // Twelve keys from 0 to 1 make 11 segments, over the limit of eight whenever this
            // curve counts.
            for (int i = 0; i < 12; ++i)
                curve.GetMinCurve().AddKey(Keyframe(float(i) / 11.0f, 0.0f));
        }
        curve.SetMode(c.mode);
        EXPECT_EQ(curve.SupportsPiecewise(), c.supported) << c.keys << " " << c.first;
    }
}
