/*
 * Checks the closed-form integrals of particle curves against results obtained another way: known
 * polynomial roots, a fine numeric integration and values worked out by hand. A form is built from
 * an AnimationCurve and a scalar, then copies of it are integrated in place, so the plain curve
 * stays available for the numeric side. The range test goes through MinMaxCurve instead, which has
 * to combine the curve, its mode and its scalar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/PiecewiseCubic.h"
#include "Runtime/ParticleSystem/SolveCubic.h"
#include "Runtime/ParticleSystem/TwoSegmentCubic.h"

namespace
{
// One slope serves both sides of the key, so the curve has no kink there; the default of 0 makes
// it flat at the key.
Keyframe Key(float time, float value, float slope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

AnimationCurve CurveOf(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

// The integral and the double integral of the plain form from 0 to each of 0.01, 0.02, … 1 by
// the midpoint rule, for comparison with the closed forms.
template<class Form>
void NumericIntegrals(const Form& plain, std::vector<float>& once, std::vector<float>& twice)
{
    // The count must stay a multiple of 100, or the samples below would no longer fall on
    // hundredths: 20000 / 100 = 200 steps lie between two of them.
    constexpr int kSteps = 20000;
    double integral = 0.0;
    double doubleIntegral = 0.0;
    for (int i = 0; i < kSteps; ++i)
    {
        const double dt = 1.0 / kSteps;
        const double value = plain.Evaluate(float((i + 0.5) * dt));
        // Uses the integral as it stood before this step, so it must run before the next line.
        // With the value taken as constant over dt, the integral grows linearly and adds integral
        // · dt plus the triangle value · dt² / 2.
        doubleIntegral += integral * dt + 0.5 * value * dt * dt;
        integral += value * dt;
        if ((i + 1) % (kSteps / 100) == 0)
        {
            once.push_back(float(integral));
            twice.push_back(float(doubleIntegral));
        }
    }
}

template<class Form>
void ExpectClosedFormsMatch(const Form& plain, const char* name)
{
    std::vector<float> once;
    std::vector<float> twice;
    NumericIntegrals(plain, once, twice);
    Form integrated = plain;
    integrated.Integrate();
    Form doubled = plain;
    doubled.DoubleIntegrate();
    for (int i = 0; i < 100; ++i)
    {
        // Sample 0 was stored at t = 0.01 and sample 99 at t = 1, hence the i + 1.
        const float t = float(i + 1) / 100.0f;
        EXPECT_NEAR(once[size_t(i)], integrated.EvaluateIntegral(t), 1e-3f) << name << " t " << t;
        EXPECT_NEAR(twice[size_t(i)], doubled.EvaluateDoubleIntegral(t), 1e-3f) << name << " t " << t;
    }
}
}

TEST(CurveIntegrals, SolveCubicFindsTheRealRootsOfEveryDegree)
{
    struct Row
    {
        const char* name;
        float a, b, c, d;
        std::vector<float> roots;
    };
    // The cubic with a = 0.00005 would have a third root near −b / a = −20000; its row expects
    // that root to be dropped and the quadratic's 1 and 2 returned.
    const Row rows[] = {
        {"three real roots", 1.0f, -6.0f, 11.0f, -6.0f, {1.0f, 2.0f, 3.0f}},
        {"one real root", 1.0f, 0.0f, 0.0f, -8.0f, {2.0f}},
        {"a scaled cubic", -2.0f, 0.0f, 2.0f, 0.0f, {-1.0f, 0.0f, 1.0f}},
        {"quadratic", 0.0f, 1.0f, -3.0f, 2.0f, {1.0f, 2.0f}},
        {"a vanishing cubic term falls to the quadratic", 0.00005f, 1.0f, -3.0f, 2.0f, {1.0f, 2.0f}},
        {"linear", 0.0f, 0.0f, 2.0f, -4.0f, {2.0f}},
        {"constant", 0.0f, 0.0f, 0.0f, 1.0f, {}},
        {"no real root", 0.0f, 1.0f, 0.0f, 1.0f, {}},
    };
    for (const Row& row : rows)
    {
        float roots[3];
        const int count = SolveCubic(row.a, row.b, row.c, row.d, roots);
        std::vector<float> found(roots, roots + count);
        // Sorting makes the comparison independent of the order in which the solver writes its
        // roots.
        std::sort(found.begin(), found.end());
        ASSERT_EQ(row.roots.size(), found.size()) << row.name;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(row.roots[i], found[i], 1e-4f) << row.name;
    }
}

TEST(CurveIntegrals, ClosedFormsMatchNumericIntegration)
{
    const AnimationCurve twoKeys = CurveOf({Key(0.0f, 1.0f, -2.0f), Key(1.0f, -1.0f, -2.0f)});
    const AnimationCurve threeKeys = CurveOf({Key(0.0f, 0.5f, 3.0f), Key(0.3f, 2.0f), Key(1.0f, -1.0f, 1.0f)});
    const AnimationCurve inner = CurveOf({Key(0.2f, 1.0f), Key(0.5f, 3.0f, 1.0f), Key(0.7f, -2.0f), Key(0.9f, 0.5f, 4.0f)});
    TwoSegmentCubic two;
    for (const AnimationCurve* curve : {&twoKeys, &threeKeys})
    {
        ASSERT_TRUE(two.Build(*curve, 1.5f));
        ExpectClosedFormsMatch(two, "two segments");
    }
    PiecewiseCubic piecewise;
    // The inner keys run from 0.2 to 0.9, so they also cover the constant stretches before the
    // first key and after the last.
    for (const AnimationCurve* curve : {&twoKeys, &threeKeys, &inner})
    {
        ASSERT_TRUE(PiecewiseCubic::IsEligible(*curve));
        piecewise.Build(*curve, -0.5f);
        ExpectClosedFormsMatch(piecewise, "piecewise");
    }
}

TEST(CurveIntegrals, PiecewiseSegmentsFollowTheKeysWithConstantEnds)
{
    // A first key just after 0 gets a leading constant segment (no tolerance).
    PiecewiseCubic piecewise;
    // Segment 0 covers 0 to 0.00005 with the constant 2, and segment 1 follows the curve between
    // the keys.
    piecewise.Build(CurveOf({Key(0.00005f, 2.0f), Key(1.0f, 4.0f)}), 1.0f);
    ASSERT_EQ(2, piecewise.segmentCount);
    EXPECT_EQ(0.00005f, piecewise.segmentEnd[0]);
    EXPECT_EQ(2.0f, piecewise.Evaluate(0.00001f));
    // The last segment ends beyond 1, so a lookup at exactly 1 still falls inside it.
    EXPECT_EQ(1.01f, piecewise.segmentEnd[1]);
    // Inner keys: constants before the first and after the last.
    piecewise.Build(CurveOf({Key(0.25f, 1.0f), Key(0.75f, 3.0f)}), 2.0f);
    ASSERT_EQ(3, piecewise.segmentCount);
    // The scalar is part of the result: 1 × 2 = 2 before the first key, 3 × 2 = 6 after the last.
    EXPECT_EQ(2.0f, piecewise.Evaluate(0.1f));
    EXPECT_EQ(6.0f, piecewise.Evaluate(0.9f));
    // Eight segments at most.
    std::vector<Keyframe> keys;
    for (int i = 0; i < 9; ++i)
        keys.push_back(Key(float(i) / 8.0f, float(i)));
    AnimationCurve nine;
    nine.Assign(keys.data(), keys.data() + keys.size());
    EXPECT_TRUE(PiecewiseCubic::IsEligible(nine));
    // Nine keys from 0 to 1 bound exactly eight segments. Ending at 0.99 calls for a constant
    // segment after the last key, which would be the ninth.
    keys.back().time = 0.99f;
    nine.Assign(keys.data(), keys.data() + keys.size());
    EXPECT_FALSE(PiecewiseCubic::IsEligible(nine));
}

TEST(CurveIntegrals, RangesStartAtZeroAndCatchTheTurns)
{
    struct Row
    {
        const char* name;
        std::vector<Keyframe> keys;
        float scalar;
        std::pair<float, float> integral;
        std::pair<float, float> doubleIntegral;
    };
    // 1 − 2t: the integral t − t² turns at 0.5 (0.25) and ends at 0; its double integral
    // t²/2 − t³/3 grows to 1/6. The four-key form takes the piecewise path.
    const Row rows[] = {
        {"falling line, cached", {Key(0.0f, 1.0f, -2.0f), Key(1.0f, -1.0f, -2.0f)}, 1.0f, {0.0f, 0.25f}, {0.0f, 1.0f / 6.0f}},
        {"falling line, piecewise",
         {Key(0.0f, 1.0f, -2.0f), Key(0.25f, 0.5f, -2.0f), Key(0.5f, 0.0f, -2.0f), Key(1.0f, -1.0f, -2.0f)},
         1.0f,
         {0.0f, 0.25f},
         {0.0f, 1.0f / 6.0f}},
        // A positive curve: the minimum of the double integral is the start's 0; its maximum at 1
        // is the integral of (1 − s) f(s), half the curve's 1.5 by symmetry.
        {"positive", {Key(0.0f, 1.0f), Key(0.5f, 2.0f), Key(1.0f, 1.0f)}, 1.0f, {0.0f, 1.5f}, {0.0f, 0.75f}},
        // A constant 2 over a lifetime of 3 s reaches 0.5 × 2 × 3² = 9 = 3² × the range's 1.
        {"constant force", {Key(0.0f, 1.0f), Key(1.0f, 1.0f)}, 2.0f, {0.0f, 2.0f}, {0.0f, 1.0f}},
    };
    for (const Row& row : rows)
    {
        MinMaxCurve curve;
        curve.GetMaxCurve().Assign(row.keys.data(), row.keys.data() + row.keys.size());
        curve.SetMode(kMinMaxCurveCurve);
        curve.SetScalar(row.scalar);
        const auto integral = curve.GetIntegralRange();
        EXPECT_NEAR(row.integral.first, integral.first, 1e-4f) << row.name;
        EXPECT_NEAR(row.integral.second, integral.second, 2e-3f) << row.name;
        const auto doubleIntegral = curve.GetDoubleIntegralRange();
        // The double integral starts at 0 and that start counts towards the range, so the minimum
        // must be exact, while the maximum is allowed a tolerance.
        EXPECT_EQ(row.doubleIntegral.first, doubleIntegral.first) << row.name;
        EXPECT_NEAR(row.doubleIntegral.second, doubleIntegral.second, 2e-3f) << row.name;
    }
}
