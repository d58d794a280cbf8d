/*
 * Seeds the xorshift state, once from the clock in whole seconds during static initialisation and
 * again with a fixed seed on request.
 */
#include "Runtime/Utilities/GlobalRandom.h"

#include <ctime>

namespace GlobalRandom
{
RandomState MakeTimeSeededState()
{
    RandomState state;
    SeedRandomState(state, static_cast<uint32_t>(std::time(nullptr)));
    return state;
}

RandomState g_State = MakeTimeSeededState();
}

void SeedGlobalRandomForRepeatableRun()
{
    SeedRandomState(GetGlobalRandom(), kRepeatableRunRandomSeed);
}

void SeedRandomState(RandomState& state, uint32_t seed)
{
    const uint32_t kMultiplier = 1812433253u;
    // Seed 0 works too: y becomes 1, and only four zero words would stick at zero.
    state.x = seed;
    state.y = kMultiplier * state.x + 1u;
    state.z = kMultiplier * state.y + 1u;
    state.w = kMultiplier * state.z + 1u;
}
