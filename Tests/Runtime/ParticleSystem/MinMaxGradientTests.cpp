/*
 * Checks colour blending, the choice of colour or gradient by mode, and the lookup tables built
 * from gradients. The three-key gradient feeds both the mode test and the lookup test, where the
 * table's colours are compared with the gradient's own evaluation. A fresh gradient serves as the
 * plain white counterpart.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/MinMaxGradient.h"

namespace
{
// Key times run from 0 to 65535. The alpha times differ from the colour times, so a lookup has to
// merge 0, 5000, 20000, 50000 and 65535 into five keys.
Gradient ThreeKeyGradient()
{
    Gradient gradient;
    gradient.SetNumColorKeys(3);
    gradient.SetKey(0, ColorRGBA32(255, 0, 10, 255));
    gradient.SetKey(1, ColorRGBA32(0, 200, 30, 40));
    gradient.SetKey(2, ColorRGBA32(90, 10, 250, 0));
    gradient.SetColorTime(0, 0);
    gradient.SetColorTime(1, 20000);
    gradient.SetColorTime(2, 65535);
    gradient.SetAlphaTime(0, 5000);
    gradient.SetAlphaTime(1, 50000);
    return gradient;
}
}

TEST(MinMaxGradient, LerpColor32MatchesTheChannelFormula)
{
    const ColorRGBA32 pairs[][2] = {
        {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255)},
        {ColorRGBA32(255, 10, 200, 7), ColorRGBA32(0, 250, 3, 255)},
        {ColorRGBA32(128, 128, 128, 128), ColorRGBA32(127, 129, 0, 255)},
    };
    for (const auto& pair : pairs)
    {
        for (uint32_t f : {0u, 1u, 77u, 128u, 255u, 256u})
        {
            const ColorRGBA32 result = LerpColor32(pair[0], pair[1], f);
            // The factor runs to 256, so 256 reaches b exactly. The shift rounds down, also for
            // falling channels: with f = 1, 255 towards 0 gives 254, but 0 towards 255 stays 0.
            auto channel = [f](int a, int b) { return uint8_t(a + (((b - a) * int(f)) >> 8)); };
            EXPECT_EQ(result, ColorRGBA32(channel(pair[0].r, pair[1].r), channel(pair[0].g, pair[1].g),
                                          channel(pair[0].b, pair[1].b), channel(pair[0].a, pair[1].a)))
                << f;
        }
    }
}

TEST(MinMaxGradient, ModesPickTheirColours)
{
    MinMaxGradient gradient;
    gradient.m_MinColor = ColorRGBA32(10, 20, 30, 40);
    gradient.m_MaxColor = ColorRGBA32(210, 220, 230, 240);
    EXPECT_EQ(gradient.Evaluate(0.5f, 77), gradient.m_MaxColor);
    gradient.m_MinMaxState = kMinMaxGradientRandomBetweenColors;
    EXPECT_EQ(gradient.Evaluate(0.5f, 0), gradient.m_MinColor);
    // Each channel differs by 200, and (200 * 128) >> 8 = 100 is added to the minimum colour.
    EXPECT_EQ(gradient.Evaluate(0.5f, 128), ColorRGBA32(110, 120, 130, 140));
    gradient.GetMaxGradient() = ThreeKeyGradient();
    gradient.m_MinMaxState = kMinMaxGradientGradient;
    EXPECT_EQ(gradient.Evaluate(0.0f, 9), ColorRGBA32(255, 0, 10, 255));
    gradient.m_MinMaxState = kMinMaxGradientRandomBetweenGradients;
    // A random value of 0 selects the minimum gradient, which is still the fresh white one.
    EXPECT_EQ(gradient.Evaluate(0.0f, 0), ColorRGBA32(255, 255, 255, 255));
}

TEST(MinMaxGradient, LookupFollowsTheGradient)
{
    MinMaxGradient gradient;
    gradient.GetMaxGradient() = ThreeKeyGradient();
    gradient.m_MinMaxState = kMinMaxGradientRandomBetweenGradients;
    OptimizedGradient lookups[2];
    // The first table comes from the maximum gradient and the second from the minimum, hence the
    // counts 5 and 2.
    gradient.BuildLookups(lookups);
    EXPECT_EQ(lookups[0].count, 5u);
    EXPECT_EQ(lookups[1].count, 2u);
    for (int i = 0; i <= 100; ++i)
    {
        const float t = i / 100.0f;
        const ColorRGBA32 exact = gradient.GetMaxGradient().Evaluate(t);
        const ColorRGBA32 fast = EvaluateGradientLookup(lookups[0], t);
        // Between keys the table may differ from the gradient by one step per channel.
        EXPECT_NEAR(fast.r, exact.r, 1) << t;
        EXPECT_NEAR(fast.g, exact.g, 1) << t;
        EXPECT_NEAR(fast.b, exact.b, 1) << t;
        EXPECT_NEAR(fast.a, exact.a, 1) << t;
        EXPECT_EQ(EvaluateGradientLookup(lookups[1], t), ColorRGBA32(255, 255, 255, 255));
    }
    // Key times are met exactly; times outside 0..1 are clamped.
    EXPECT_EQ(EvaluateGradientLookup(lookups[0], 0.0f), gradient.GetMaxGradient().Evaluate(0.0f));
    EXPECT_EQ(EvaluateGradientLookup(lookups[0], -3.0f), gradient.GetMaxGradient().Evaluate(0.0f));
    EXPECT_EQ(EvaluateGradientLookup(lookups[0], 1.5f), gradient.GetMaxGradient().Evaluate(1.0f));

    // A table with fewer than two keys has no segment to blend, and the lookup answers opaque
    // white.
    OptimizedGradient tooShort {};
    tooShort.count = 1;
    EXPECT_EQ(EvaluateGradientLookup(tooShort, 0.5f), ColorRGBA32(255, 255, 255, 255));
}
