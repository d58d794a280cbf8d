/*
 * Pins four unrelated pieces of maths to fixed expectations: gradient noise, an integer hash,
 * float-to-half conversion and spherical harmonics lighting. Each test stands alone. Bit-exact
 * results are compared exactly, while products of rounded constants get a small tolerance.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/HalfConverterTables.h"
#include "Runtime/Math/HashInteger.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"

namespace
{
TEST(PerlinNoise, ZeroAtIntegersMirroredAndBounded)
{
    // Steps of 7 from -3 also land on 256, so the lattice wrap is covered.
    for (int x = -3; x <= 300; x += 7)
        for (int y = -2; y <= 5; ++y)
            EXPECT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.0f);

    // A function returning 0 everywhere would pass the mirror and bound checks; this flag rules it
    // out.
    bool varies = false;
    for (float x = 0.05f; x < 8.0f; x += 0.37f)
    {
        for (float y = 0.11f; y < 4.0f; y += 0.53f)
        {
            float n = PerlinNoise(x, y);
            EXPECT_EQ(PerlinNoise(-x, y), n);
            EXPECT_EQ(PerlinNoise(x, -y), n);
            EXPECT_LE(std::fabs(n), 1.0f);
            varies = varies || n != 0.0f;
        }
    }
    EXPECT_TRUE(varies);
    // The lattice repeats every 256 units.
    EXPECT_EQ(PerlinNoise(3.25f, 1.5f), PerlinNoise(259.25f, 1.5f));
    EXPECT_EQ(PerlinNoise(NAN, 1.0f), 0.0f);
    // NaN never equals itself, so this fails if a huge coordinate yields NaN.
    EXPECT_EQ(PerlinNoise(1e30f, 0.5f), PerlinNoise(1e30f, 0.5f));
}

TEST(HashInteger32, JenkinsValues)
{
    EXPECT_EQ(HashInteger32(0), 0x6b4ed927u);
    EXPECT_EQ(HashInteger32(1), 0xb48681b6u);
    EXPECT_EQ(HashInteger32(12345), 0xb6523c53u);
    EXPECT_EQ(HashInteger32(0xffffffffu), 0xfe64c182u);
}

TEST(HalfConverterTables, ConvertsByTruncation)
{
    const HalfConverterTables& tables = GetHalfConverterTables();
    ASSERT_TRUE(tables.filled);
    struct Case
    {
        float in;
        uint16_t out;
    };
    // Halves just above 1 are 1/1024 apart; 1/1500 is about 0.68 of that step, so rounding would
    // give 0x3c01. 2^-24 is the smallest subnormal and 2^-15 is 512 of them, hence 0x0200.
    const Case cases[] = {
        {1.0f, 0x3c00},
        {-2.0f, 0xc000},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {65504.0f, 0x7bff},
        {1e10f, 0x7c00},
        {std::numeric_limits<float>::infinity(), 0x7c00},
        {-std::numeric_limits<float>::infinity(), 0xfc00},
        {0.1f, 0x2e66},                   // truncated, where rounding would give the same
        {1.0f + 1.0f / 1500.0f, 0x3c00}, // dropped mantissa bits are not rounded up
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -15), 0x0200},
        {std::ldexp(1.0f, -26), 0x0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tables.FloatToHalf(c.in), c.out) << c.in;
    // With a zero mantissa this would be infinity, so some mantissa bit has to survive.
    uint16_t nan = tables.FloatToHalf(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan & 0x7c00, 0x7c00);
    EXPECT_NE(nan & 0x03ff, 0);
}

TEST(SphericalHarmonicsL2, AmbientDirectionalAndSums)
{
    SphericalHarmonicsL2 sh;
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf red(2, 0, 0, 1);
    sh.AddAmbient(red);
    EXPECT_EQ(sh.sh[0], 2.0f);
    EXPECT_EQ(sh.sh[9], 0.0f);

    // Drops the ambient 2 so that the coefficients below hold the light alone.
    sh.Clear();
    sh.AddDirectionalLight(Vector3f(0, 1, 0), white);
    // Each expected value is a common scale times the basis function at (0, 1, 0) times a per-band
    // constant; index 2 depends on z alone and so is 0.
    EXPECT_NEAR(sh.sh[0], 2.956793f * 0.2820948f * 0.28209478f, 1e-6f);
    EXPECT_NEAR(sh.sh[1], 2.956793f * -1.0f * 0.48860252f * -0.32573497f, 1e-6f);
    EXPECT_EQ(sh.sh[2], 0.0f);
    EXPECT_NEAR(sh.sh[6], 2.956793f * -0.33333334f * 0.9461747f * 0.07884789f, 1e-6f);
    EXPECT_NEAR(sh.sh[8], 2.956793f * -1.0f * 0.54627424f * 0.13656855f, 1e-6f);
    EXPECT_EQ(sh.sh[9 + 1], sh.sh[1]);

    // Has to start at zero, or 1 + 2 times the coefficients would not come to 3.
    SphericalHarmonicsL2 sum;
    sum.Add(sh);
    sum.AddWeighted(sh, 2.0f);
    for (int i = 0; i < 27; ++i)
        EXPECT_FLOAT_EQ(sum.sh[i], 3.0f * sh.sh[i]);
}
}
