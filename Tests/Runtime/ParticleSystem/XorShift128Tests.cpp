/*
 * Pins the particle random generator to fixed values and checks that the one-call helpers match a
 * generator seeded with seed plus salt and stepped once.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/XorShift128.h"

// Each word is the previous one times 1812433253 plus 1, modulo 2^32: 0 gives 1, then 1812433254,
// then 1900727103.
TEST(XorShift128, SeedZeroHoldsTheRecurrenceWords)
{
    XorShift128 random(0);
    EXPECT_EQ(random.x0, 0u);
    EXPECT_EQ(random.x1, 1u);
    EXPECT_EQ(random.x2, 1812433254u);
    EXPECT_EQ(random.x3, 1900727103u);
}

TEST(XorShift128, SeedFiveGivesItsFirstOutputs)
{
    XorShift128 random(5);
    EXPECT_EQ(random.Next(), 0x86D46DA7u);
    EXPECT_EQ(random.Next(), 0xB7B751F9u);
}

TEST(XorShift128, ClosedFormAgreesWithTheSteppedGenerator)
{
    const uint32_t seeds[] = {0u, 1u, 5u, 8u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 3401255u, 0xFF2BB1A4u};
    const uint32_t salts[] = {0u, 3u, 1494990940u, 0xFFFFFFFFu};
    for (uint32_t seed : seeds)
    {
        for (uint32_t salt : salts)
        {
            // The sum wraps in 32 bits, so 0xFFFFFFFF with salt 3 seeds with 2.
            XorShift128 random(seed + salt);
            const uint32_t first = random.Next();
            EXPECT_EQ(ParticleRandomFirstOutput(seed, salt), first) << seed << " " << salt;
            EXPECT_EQ(ParticleRandom01(seed, salt), float(first & 0x7FFFFF) * kParticleRandomScale);
            EXPECT_EQ(ParticleRandomByte(seed, salt), uint8_t((first >> 15) & 0xFF));
        }
    }
}

TEST(XorShift128, RandomDependsOnlyOnSeedPlusSalt)
{
    EXPECT_EQ(ParticleRandom01(5, 3), ParticleRandom01(8, 0));
    EXPECT_EQ(ParticleRandomByte(5, 3), ParticleRandomByte(8, 0));
    EXPECT_EQ(ParticleRandom01(0xFFFFFFFFu, 2), ParticleRandom01(1, 0));
}

// Only the low 23 bits count: 0x800000 has them all clear and gives 0. One is reachable, so
// scaling a fraction to an index needs a bound.
TEST(XorShift128, FractionSpansZeroToExactlyOne)
{
    EXPECT_EQ(ParticleRandomFraction(0x7FFFFFu), 1.0f);
    EXPECT_EQ(ParticleRandomFraction(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(ParticleRandomFraction(0x800000u), 0.0f);
    EXPECT_LT(ParticleRandomFraction(0x7FFFFEu), 1.0f);
}
