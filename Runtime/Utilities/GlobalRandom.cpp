#include "Runtime/Utilities/GlobalRandom.h"

#include <bit>
#include <ctime>

namespace GlobalRandom
{
RandomState MakeTimeSeededState()
{
    RandomState state;
    SeedRandomState(state, static_cast<uint32_t>(std::time(nullptr)));
    return state;
}

RandomState s_State = MakeTimeSeededState();
}

void SeedRandomState(RandomState& state, uint32_t seed)
{
    const uint32_t kMultiplier = 1812433253u;
    state.x = seed;
    state.y = kMultiplier * state.x + 1u;
    state.z = kMultiplier * state.y + 1u;
    state.w = kMultiplier * state.z + 1u;
}

RandomState& GetGlobalRandom()
{
    return GlobalRandom::s_State;
}

float StepRandomUnitFloat(RandomState& state)
{
    // The float with bits 0x34000001, about 1 / 8388607: the largest 23-bit draw gives 1.
    constexpr float kScale = std::bit_cast<float>(0x34000001u);
    return static_cast<float>(StepRandomState(state) & 0x7FFFFFu) * kScale;
}
