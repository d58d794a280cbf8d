/*
 * Compares the scripting API's random functions, draw by draw, with a second xorshift generator
 * kept in step beside them. Both start from the same seed; after a call the reference advances by
 * the expected number of steps, and SameState then compares all four state words. This catches a
 * wrong value as well as a draw too many or too few. The API works on one global state, so the
 * fixture saves it before a test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Runtime/Utilities/GlobalRandom.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

using VornaEngine::Random;

namespace
{
// The generator written out once more, independently of the engine's.
struct ReferenceXorshift
{
    uint32_t x, y, z, w;
    // Members are initialised in declaration order, and each word is built from the one before, so
    // x, y, z, w must stay declared in that order. The products wrap modulo 2^32: seed 1 gives y =
    // 1812433254.
    explicit ReferenceXorshift(uint32_t seed) : x(seed), y(seed * 0x6C078965u + 1u), z(y * 0x6C078965u + 1u), w(z * 0x6C078965u + 1u) {}
    uint32_t Next()
    {
        // Mixes the oldest word into the newest, moves the others down one place and returns the
        // new w, so one call is one step of the state.
        uint32_t t = x ^ (x << 11);
        t ^= t >> 8;
        x = y;
        y = z;
        z = w;
        w = t ^ w ^ (w >> 19);
        return w;
    }
    // Takes the low 23 bits and scales them by 1 / 8388607, so the largest draw gives exactly 1.0:
    // both ends of the range can occur.
    float Unit() { return float(Next() & 0x7FFFFF) * 1.1920930376163766e-7f; }
};

bool SameState(const ReferenceXorshift& reference)
{
    const RandomState& state = GetGlobalRandom();
    return state.x == reference.x && state.y == reference.y && state.z == reference.z && state.w == reference.w;
}

// Each test seeds the shared state and puts the start-up state back afterwards.
class RandomTest : public testing::Test
{
protected:
    void SetUp() override { m_Saved = GetGlobalRandom(); }
    // TearDown also runs when a failed ASSERT leaves the test body early, so a test's seed does
    // not leak into the next one.
    void TearDown() override { GetGlobalRandom() = m_Saved; }
    RandomState m_Saved;
};

TEST_F(RandomTest, SeedingAndDrawsFollowTheXorshiftBitForBit)
{
    Random::InitState(1);
    EXPECT_EQ(GetGlobalRandom().x, 1u);
    EXPECT_EQ(GetGlobalRandom().y, 1812433254u);
    EXPECT_EQ(GetGlobalRandom().z, 1900727103u);
    EXPECT_EQ(GetGlobalRandom().w, 1900727103u * 1812433253u + 1u);

    Random::InitState(42);
    ReferenceXorshift reference(42);
    for (int i = 0; i < 100; ++i)
    {
        const float expected = reference.Unit();
        const float value = Random::GetValue();
        ASSERT_EQ(value, expected) << i;
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
    const float u = reference.Unit();
    // The draw weights the first bound: u = 1 gives -3 and u = 0 gives 5. The bounds are the other
    // way round from a usual interpolation, though the range is the same.
    EXPECT_EQ(Random::Range(-3.0f, 5.0f), u * -3.0f + (1.0f - u) * 5.0f);
    const uint32_t r = reference.Next();
    // The span is 20 - (-7) = 27. A remainder of 0 gives -7 and 26 gives 19, so 20 is never
    // returned.
    EXPECT_EQ(Random::RandomRangeInt(-7, 20), int32_t(uint32_t(-7) + r % 27u));
    EXPECT_TRUE(SameState(reference));
}

TEST_F(RandomTest, IntegerAndFloatRangesKeepTheirBoundsInEitherOrder)
{
    Random::InitState(7);
    const RandomState before = GetGlobalRandom();
    EXPECT_EQ(Random::RandomRangeInt(5, 5), 5);
    // Equal bounds return at once without a draw; an advanced state would show in w.
    EXPECT_EQ(GetGlobalRandom().w, before.w);
    for (int i = 0; i < 1000; ++i)
    {
        // With falling bounds the first is still the included one: 10 can occur, 0 cannot.
        const int32_t down = Random::RandomRangeInt(10, 0);
        ASSERT_GE(down, 1);
        ASSERT_LE(down, 10);
        const int32_t up = Random::RandomRangeInt(0, 10);
        ASSERT_GE(up, 0);
        ASSERT_LE(up, 9);
        const float swapped = Random::Range(2.0f, 1.0f);
        ASSERT_GE(swapped, 1.0f);
        ASSERT_LE(swapped, 2.0f);
    }
}

// The rising ranges and the equal and falling ones take separate paths: every one must draw
// (or not draw, for equal bounds) and land as the plain formula does, at the ends of int too and
// with the divisor changing from draw to draw.
TEST_F(RandomTest, IntegerRangesOfEveryDirectionGiveThePlainFormulasValues)
{
    struct Case
    {
        int32_t min, max;
    };
    // The widest case spans 0xFFFFFFFF, which fits only in an unsigned type. The first case
    // returns near the end, after other divisors have been used.
    const Case kCases[] = {{-5, 17}, {0, 1}, {17, -5}, {3, 3}, {1, 0}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN},
                           {INT32_MIN, INT32_MIN + 1}, {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX}, {-5, 17}, {0, 1000}};
    Random::InitState(5);
    ReferenceXorshift reference(5);
    // The state is not reseeded between rounds, so the same bounds meet fresh draws each time.
    for (int round = 0; round < 20; ++round)
    {
        for (const Case& c : kCases)
        {
            const int32_t value = Random::RandomRangeInt(c.min, c.max);
            // Equal bounds keep this value and leave the reference where it is. Falling bounds
            // count down from the first: {17, -5} gives 17 - r % 22, which is 17 to -4. The
            // subtraction is unsigned because the signed one would overflow for the extreme cases.
            int32_t expected = c.min;
            if (c.min < c.max)
                expected = int32_t(uint32_t(c.min) + reference.Next() % (uint32_t(c.max) - uint32_t(c.min)));
            else if (c.min > c.max)
                expected = int32_t(uint32_t(c.min) - reference.Next() % (uint32_t(c.min) - uint32_t(c.max)));
            ASSERT_EQ(value, expected) << c.min << ", " << c.max << " in round " << round;
            // Stops at the first mismatch, since once the states part all later draws would differ
            // too.
            ASSERT_TRUE(SameState(reference)) << c.min << ", " << c.max << " in round " << round;
        }
    }
}

TEST_F(RandomTest, CircleSphereAndRotationTakeTwoTwoAndFourSteps)
{
    Random::InitState(99);
    ReferenceXorshift reference(99);
    for (int i = 0; i < 50; ++i)
    {
        const VornaEngine::Vector2 circle = Random::PointInUnitCircle();
        reference.Next();
        reference.Next();
        ASSERT_TRUE(SameState(reference));
        // The slack above 1 covers rounding for points at the rim.
        ASSERT_LE(circle.x * circle.x + circle.y * circle.y, 1.0001f);

        const VornaEngine::Vector3 sphere = Random::PointOnUnitSphere();
        reference.Next();
        reference.Next();
        ASSERT_TRUE(SameState(reference));
        ASSERT_NEAR(sphere.x * sphere.x + sphere.y * sphere.y + sphere.z * sphere.z, 1.0f, 1e-4f);

        const VornaEngine::Quaternion rotation = Random::GetRotation();
        for (int step = 0; step < 4; ++step)
            reference.Next();
        ASSERT_TRUE(SameState(reference));
        // q and -q are the same rotation; the one with a non-negative w is returned.
        ASSERT_GE(rotation.w, 0.0f);
        ASSERT_NEAR(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w, 1.0f, 1e-4f);
    }
}
}

namespace
{
TEST_F(RandomTest, RangeIntNeverReachesItsUpperBound)
{
    Random::InitState(7);
    // With 62 possible values, 5000 draws are ample to meet the lowest, and the fixed seed makes
    // the outcome the same on each run.
    bool sawLowest = false;
    for (int32_t i = 0; i < 5000; ++i)
    {
        const int32_t value = Random::RangeInt(48, 110);
        ASSERT_GE(value, 48);
        ASSERT_LT(value, 110);
        sawLowest = sawLowest || value == 48;
    }
    EXPECT_TRUE(sawLowest);
}
}
