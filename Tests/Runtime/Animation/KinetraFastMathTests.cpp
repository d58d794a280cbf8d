/*
 * Holds the fast approximations to fixed results at special arguments, then sweeps them against
 * the standard library with tolerances suited to each function.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"

namespace
{
using namespace Kinetra;

TEST(KinetraFastMath, KnownValues)
{
    EXPECT_FLOAT_EQ(CosTurns(0.0f), 1.0f);
    EXPECT_NEAR(SinTurns(0.25f), 1.0f, 1e-6f);
    EXPECT_NEAR(CosTurns(0.5f), -1.0f, 1e-6f);
    EXPECT_NEAR(SinTurns(0.0f), 0.0f, 1e-6f);
    // Whole turns fold back through the rounding.
    EXPECT_NEAR(CosTurns(3.0f), 1.0f, 1e-5f);
    // −2.75 turns is 0.25 past −3 whole turns, so the sine is that of a quarter turn, 1.
    EXPECT_NEAR(SinTurns(-2.75f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(FastAsin(0.0f), 0.0f);
    EXPECT_NEAR(FastAsin(1.0f), 1.57046f, 1e-6f);
    // Input above 1 gives the same result as 1, slightly under π/2, instead of NaN.
    EXPECT_NEAR(FastAsin(2.0f), 1.57046f, 1e-6f);
    EXPECT_FLOAT_EQ(FastAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(FastAtan2(1.0f, 0.0f), kPi * 0.5f, 1e-6f);
    EXPECT_NEAR(FastAtan2(0.0f, -1.0f), kPi, 1e-6f);
    EXPECT_NEAR(FastAtan2(-1.0f, 0.0f), -kPi * 0.5f, 1e-6f);
}

// Each approximation against the exact function over its range: within about 1 %.
TEST(KinetraFastMath, ErrorAgainstExactFunctionsStaysSmall)
{
    for (int32_t i = -400; i <= 400; ++i)
    {
        // Reaches ±8 radians, more than a full turn each way, so the folding is covered too.
        const float a = float(i) * 0.02f;
        EXPECT_NEAR(FastSin(a), std::sin(a), 1e-3f) << a;
        EXPECT_NEAR(FastCos(a), std::cos(a), 1e-3f) << a;
        const float x = float(i) / 400.0f;
        EXPECT_NEAR(FastAsin(x), std::asin(x), 0.01f) << x;
        EXPECT_NEAR(FastAtan2(x, 0.3f), std::atan2(x, 0.3f), 0.01f) << x;
        EXPECT_NEAR(FastAtan2(-0.7f, x), std::atan2(-0.7f, x), 0.01f) << x;
        // Ends at ±1.56, just short of the pole at π/2; the tolerance grows with the tangent
        // there.
        const float h = float(i) * 0.0039f;
        EXPECT_NEAR(FastTan(h), std::tan(h), 0.01f * (1.0f + std::fabs(std::tan(h)))) << h;
    }
    for (float x : {1e-6f, 0.01f, 0.5f, 1.0f, 3.0f, 1000.0f, 1e7f})
    {
        // Multiplying back makes the error relative, so one tolerance fits inputs from 1e-6 to
        // 1e7.
        EXPECT_NEAR(FastReciprocal(x) * x, 1.0f, 1e-3f) << x;
        EXPECT_NEAR(FastReciprocalSqrt(x) * std::sqrt(x), 1.0f, 1e-3f) << x;
    }
    EXPECT_NEAR(FastReciprocal(-4.0f), -0.25f, 1e-4f);
}
}
