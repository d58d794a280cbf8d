#include <gtest/gtest.h>

#include <ctime>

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

TEST(SystemCopyBuffer, KeepsWhatWasSet)
{
    const core::string saved = GetSystemCopyBuffer();
    SetSystemCopyBuffer("copied text");
    EXPECT_EQ(core::string("copied text"), GetSystemCopyBuffer());
    SetSystemCopyBuffer("");
    EXPECT_TRUE(GetSystemCopyBuffer().empty());
    SetSystemCopyBuffer(saved);
}
