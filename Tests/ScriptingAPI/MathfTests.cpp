/*
 * Pins the numeric results of Mathf at its edge cases: ties, signed zeros, NaN, infinities,
 * crossed bounds and values past the integer range. Rounding is compared with a second
 * implementation written in the test, other helpers with values worked out by hand. The damping
 * tests feed one velocity variable through repeated steps, since each call both reads and updates
 * it. Nearly all comparisons are exact, so reordering float operations in a helper can fail a
 * test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using VornaEngine::Mathf;

namespace
{
// An empty list gives a zero-length array, not null, so the empty and null cases of the array
// helpers stay apart.
Managed::Ref<System::Array> Floats(std::initializer_list<float> values)
{
    Managed::Ref<System::Array> array = System::Array::NewOf<float>(static_cast<int64_t>(values.size()));
    int32_t i = 0;
    for (float v : values)
        array->At<float>(i++) = v;
    return array;
}
}

TEST(Mathf, EpsilonIsTheSmallestNormalFloat)
{
    EXPECT_EQ(Mathf::Epsilon, FLT_MIN);
    EXPECT_EQ(Mathf::Epsilon, 0x1p-126f);
}

// Rounding decides ties and zero signs without the library's modf and fmod: it must agree bit
// for bit with the plain half-to-even rule over ties, tiny values, both zeros, whole values,
// infinities, NaN and a spread of bit patterns across the whole float range.
TEST(Mathf, RoundingAgreesBitForBitWithThePlainHalfToEvenRule)
{
    // The rule is worked out in double, where adding 0.5 is exact for values near a tie:
    // 0.49999997 + 0.5 stays below 1 and floors to 0, while the same sum in float rounds up to 1.
    const auto plain = [](float f) {
        const double d = f;
        double integer;
        const double fraction = std::modf(d, &integer);
        const bool even = std::fmod(integer, 2.0) == 0.0;
        if (f >= 0.0f)
            return fraction == 0.5 ? (even ? integer : integer + 1.0) : std::floor(d + 0.5);
        // NaN fails the comparison above and ends here, staying NaN. Small negatives keep their
        // sign: -0.3 gives ceil(-0.8), which is -0. For -1.5 the whole part -1 is odd, so the tie
        // goes to -2.
        return fraction == -0.5 ? (even ? integer : integer - 1.0) : std::ceil(d - 0.5);
    };
    // 8388607.5 is the largest float with a fractional half; from 8388608 up, neighbouring floats
    // are at least 1 apart and there is nothing to round.
    std::vector<float> inputs = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0x1p-149f, -0x1p-149f, 1e-30f, -1e-30f,
                                 0.49999997f, -0.49999997f, 8388607.5f, -8388607.5f, 8388608.0f, -8388609.0f, 1e20f, -1e20f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), kTestNaN};
    // The counter has 64 bits because a 32-bit one would wrap before reaching 2^32 and the loop
    // would not end. The odd stride also varies the low bits and gives just over a million
    // patterns.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 4099)
    {
        float f;
        const uint32_t pattern = uint32_t(bits);
        std::memcpy(&f, &pattern, sizeof f);
        inputs.push_back(f);
    }
    for (float f : inputs)
    {
        const float expected = static_cast<float>(plain(f));
        const float rounded = Mathf::RoundFloat(f);
        // NaN is tested apart because its payload bits may differ. Other results are compared as
        // bytes, since == would accept 0 for -0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(rounded)) << f;
        else
            EXPECT_EQ(std::memcmp(&rounded, &expected, sizeof rounded), 0) << f << " gave " << rounded << ", not " << expected;
    }
}

TEST(Mathf, RoundsHalfToEvenAndSaturatesIntegerConversions)
{
    const struct
    {
        float in;
        int32_t rounded;
    } rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2}, {3.5f, 4}, {-3.7f, -4}};
    for (const auto& c : rounding)
    {
        EXPECT_EQ(Mathf::RoundToInteger(c.in), c.rounded) << c.in;
        EXPECT_EQ(Mathf::RoundFloat(c.in), static_cast<float>(c.rounded)) << c.in;
    }
    EXPECT_EQ(Mathf::RoundToInteger(kTestNaN), 0);
    EXPECT_EQ(Mathf::RoundToInteger(1e20f), INT32_MAX);
    EXPECT_EQ(Mathf::FloorToInteger(-1e20f), INT32_MIN);
    EXPECT_EQ(Mathf::CeilToInteger(kTestNaN), 0);
    EXPECT_EQ(Mathf::CeilToInteger(1.25f), 2);
    EXPECT_EQ(Mathf::FloorToInteger(-1.25f), -2);
    // 2^31 has no signed 32-bit form, so the lowest integer comes back unchanged.
    EXPECT_EQ(Mathf::AbsInt(INT32_MIN), INT32_MIN);
    EXPECT_EQ(Mathf::SignOf(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::SignOf(kTestNaN), -1.0f);
}

TEST(Mathf, WrapsInterpolatesAndClampsAsWritten)
{
    EXPECT_EQ(Mathf::RepeatFloat(-1.0f, 360.0f), 359.0f);
    EXPECT_EQ(Mathf::PingPongFloat(3.0f, 2.0f), 1.0f);
    // The turn takes the short way: 350 to 10 is +20, so half of it gives 360, which is not
    // wrapped to 0.
    EXPECT_EQ(Mathf::LerpAngleClamped(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_EQ(Mathf::LerpAngleClamped(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_EQ(Mathf::LerpAngleClamped(0.0f, 90.0f, 2.0f), 90.0f);
    EXPECT_EQ(Mathf::InverseLerpClamped(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerpClamped(0.0f, 10.0f, 15.0f), 1.0f);
    EXPECT_EQ(Mathf::LerpClamped(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Mathf::LerpClamped(2.0f, 4.0f, 1.5f), 4.0f);
    // Crossed bounds are not swapped: min is tested first.
    EXPECT_EQ(Mathf::ClampFloat(4.0f, 5.0f, 3.0f), 5.0f);
    EXPECT_EQ(Mathf::ClampFloat(9.0f, 5.0f, 3.0f), 3.0f);
    EXPECT_TRUE(std::isnan(Mathf::ClampToUnit(kTestNaN)));
    EXPECT_EQ(Mathf::LogBase(1.0f, 10.0f), 0.0f);
    // log(1) / log(0.5) is 0 divided by a negative number, which would be -0; the result has to be
    // plain 0.
    EXPECT_FALSE(std::signbit(Mathf::LogBase(1.0f, 0.5f)));
    EXPECT_EQ(Mathf::LogBase(8.0f, 2.0f), 3.0f);
}

TEST(Mathf, NearlyEqualUsesTheRelativeBoundOrEightEpsilons)
{
    // The bound grows with the values: 0.0009 apart passes near 1000, while 0.000002 apart fails
    // near 1. Close to zero the fixed floor of 8 * 2^-126, about 9.4e-38, takes over.
    const struct
    {
        float a, b;
        bool equal;
    } cases[] = {
        {0.0f, 1e-38f, true},             // below 8 * epsilon
        {0.0f, 1e-37f, false},
        {1.0f, 0x1.000022p+0f, false},    // 1.000002
        {1.0f, 0x1.00001p+0f, true},      // 1.000001
        {1000.0f, 1000.0009f, true},
        {kTestNaN, kTestNaN, false},
        // Equal values: the zero difference passes; equal infinities differ by NaN and fail.
        {123.25f, 123.25f, true},
        {FLT_MAX, FLT_MAX, true},
        {0.0f, -0.0f, true},
        {FLT_TRUE_MIN, FLT_TRUE_MIN, true},
        {INFINITY, INFINITY, false},
        {-INFINITY, -INFINITY, false},
        {INFINITY, FLT_MAX, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::NearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(Mathf, MinAndMaxOfArraysKeepEarlierTiesAndSkipNaN)
{
    EXPECT_EQ(Mathf::MinOfArray(Floats({}).Get()), 0.0f);
    EXPECT_EQ(Mathf::MaxOfArray(Floats({}).Get()), 0.0f);
    // Comparisons with NaN are false, so a NaN further on never replaces the value held, but a NaN
    // in first place is never replaced either.
    EXPECT_EQ(Mathf::MinOfArray(Floats({3.0f, kTestNaN, -2.0f, 5.0f}).Get()), -2.0f);
    EXPECT_EQ(Mathf::MaxOfArray(Floats({3.0f, kTestNaN, -2.0f, 5.0f}).Get()), 5.0f);
    EXPECT_TRUE(std::isnan(Mathf::MaxOfArray(Floats({kTestNaN, 1.0f}).Get())));
    EXPECT_THROW(Mathf::MinOfArray(nullptr), Managed::Thrown<System::NullReferenceException>);
}

TEST(Mathf, CriticallyDampedStepNeverPassesTheTarget)
{
    // Approaching from below and above with large steps, never beyond the target.
    for (const float start : {0.0f, 20.0f})
    {
        float current = start;
        float velocity = 0.0f;
        for (int i = 0; i < 50; ++i)
        {
            // The velocity is carried by reference from step to step, so each start needs a fresh
            // one.
            current = Mathf::CriticallyDampedStep(current, 10.0f, velocity, 0.1f, kTestInfinity, 0.5f);
            EXPECT_TRUE(start < 10.0f ? current <= 10.0f : current >= 10.0f) << current;
        }
        EXPECT_NEAR(current, 10.0f, 1e-5f);
    }
    // A step that would cross lands exactly on the target with velocity 0, from either side.
    for (const float start : {0.0f, 20.0f})
    {
        float velocity = start < 10.0f ? 1000.0f : -1000.0f;
        EXPECT_EQ(Mathf::CriticallyDampedStep(start, 10.0f, velocity, 0.5f, kTestInfinity, 0.1f), 10.0f);
        EXPECT_EQ(velocity, 0.0f);
    }

    // A zero step with current on the target settles with velocity 0, not 0/0.
    float velocity = 3.0f;
    EXPECT_EQ(Mathf::CriticallyDampedStep(4.0f, 4.0f, velocity, 0.3f, kTestInfinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);

    // Smooth time 0 behaves as 1e-4; the speed limit caps the change.
    float a = 0.0f, b = 0.0f;
    // Two velocities keep one call from feeding the other; the order in which the two arguments
    // are evaluated is unspecified.
    EXPECT_EQ(Mathf::CriticallyDampedStep(0.0f, 1.0f, a, 0.0f, kTestInfinity, 0.00001f),
              Mathf::CriticallyDampedStep(0.0f, 1.0f, b, 0.0001f, kTestInfinity, 0.00001f));
    float limited = 0.0f;
    const float step = Mathf::CriticallyDampedStep(0.0f, 100.0f, limited, 1.0f, 2.0f, 0.01f);
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, 0.05f);
}

TEST(Mathf, PerFrameStepReadsTheFrameDeltaTime)
{
    float v1 = 0.0f, v2 = 0.0f;
    EXPECT_EQ(Mathf::CriticallyDampedStepPerFrame(0.0f, 5.0f, v1, 0.5f),
              Mathf::CriticallyDampedStep(0.0f, 5.0f, v2, 0.5f, kTestInfinity, kTestFrameDeltaTime));
    EXPECT_EQ(v1, v2);
}

TEST(Mathf, ColourCurvesAndNoiseGoThroughTheirInternalCalls)
{
    EXPECT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
    EXPECT_EQ(Mathf::LinearToGammaSpace(1.0f), 1.0f);
    // Above 1 the curves are plain powers, and 0.45454547 is about 1 / 2.2. Small values such as
    // 0.04 fall on the linear part of the sRGB curve.
    EXPECT_EQ(Mathf::GammaToLinearSpace(2.0f), std::pow(2.0f, 2.2f));
    EXPECT_EQ(Mathf::LinearToGammaSpace(2.0f), std::pow(2.0f, 0.45454547f));
    EXPECT_EQ(Mathf::GammaToLinearSpace(0.04f), 0.04f / 12.92f);
    EXPECT_EQ(Mathf::LinearToGammaSpace(-1.0f), 0.0f);
    // Integer coordinates are noise 0, mapped to 0.69 / 1.483.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.69f / 1.483f);
}
