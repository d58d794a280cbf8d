#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "Runtime/Utilities/GlobalRandom.h"
#include "Runtime/Utilities/SystemCopyBuffer.h"

TEST(GlobalRandom, SeedingFillsTheWordsFromTheSeed)
{
    RandomState state;
    SeedRandomState(state, 42u);
    EXPECT_EQ(42u, state.x);
    EXPECT_EQ(1812433253u * 42u + 1u, state.y);
    EXPECT_EQ(1812433253u * state.y + 1u, state.z);
    EXPECT_EQ(1812433253u * state.z + 1u, state.w);
}

TEST(GlobalRandom, TheGlobalStateStartsSeededFromTheTime)
{
    // Nothing in this program draws from it: it is as the static initialiser left it.
    const RandomState& state = GetGlobalRandom();
    EXPECT_EQ(&state, &GetGlobalRandom());
    RandomState expected;
    SeedRandomState(expected, state.x);
    EXPECT_EQ(expected.y, state.y);
    EXPECT_EQ(expected.z, state.z);
    EXPECT_EQ(expected.w, state.w);
    const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_LE(state.x, now);
    EXPECT_GT(state.x + 3600u, now);
}

TEST(GlobalRandom, ARepeatableRunStartsFromTheFixedSeedWhateverWasDrawnBefore)
{
    // A run on the virtual clock draws the same numbers whichever second it started in and
    // whatever an earlier player of the same process drew.
    const RandomState before = GetGlobalRandom();
    RandomState fixed;
    SeedRandomState(fixed, kRepeatableRunRandomSeed);
    std::vector<uint32_t> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(StepRandomState(fixed));
    for (int run = 0; run < 2; ++run)
    {
        for (int i = 0; i < 5 + run; ++i)
            StepRandomState(GetGlobalRandom());
        SeedGlobalRandomForRepeatableRun();
        std::vector<uint32_t> drawn;
        for (int i = 0; i < 8; ++i)
            drawn.push_back(StepRandomState(GetGlobalRandom()));
        EXPECT_EQ(expected, drawn) << "run " << run;
    }
    GetGlobalRandom() = before;
}

TEST(GlobalRandom, TheRemainderByReciprocalIsTheRemainderForEveryDivisor)
{
    // The divisors at the ends of the range, powers of two and their neighbours, and small
    // odd ones; alternating between divisors makes each draw compute a fresh reciprocal.
    const uint32_t divisors[] = {1u, 2u, 3u, 7u, 22u, 27u, 255u, 256u, 257u, 1000u, 65535u, 65536u, 65537u,
                                 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    RandomState state;
    SeedRandomState(state, 7u);
    for (uint32_t divisor : divisors)
    {
        const uint32_t values[] = {0u, 1u, divisor - 1u, divisor, divisor + 1u, 2u * divisor - 1u, 0x7FFFFFFFu,
                                   0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
        for (uint32_t value : values)
        {
            EXPECT_EQ(value % divisor, RandomRemainder(value, divisor)) << value << " % " << divisor;
            EXPECT_EQ(value % 3u, RandomRemainder(value, 3u)) << value << " % 3";
        }
        for (int i = 0; i < 2000; ++i)
        {
            const uint32_t value = StepRandomState(state);
            ASSERT_EQ(value % divisor, RandomRemainder(value, divisor)) << value << " % " << divisor;
        }
    }
}

TEST(SystemCopyBuffer, KeepsWhatWasSet)
{
    const core::string saved = GetSystemCopyBuffer();
    SetSystemCopyBuffer("copied text");
    EXPECT_EQ(core::string("copied text"), GetSystemCopyBuffer());
    SetSystemCopyBuffer("");
    EXPECT_TRUE(GetSystemCopyBuffer().empty());
    SetSystemCopyBuffer(saved);
}
