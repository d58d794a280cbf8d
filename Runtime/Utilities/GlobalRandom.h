// The global random state behind the scripting API's random functions: four 32-bit words of an
// xorshift generator, seeded once from the time at start-up.
#pragma once

#include <cstdint>

struct RandomState
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
    uint32_t w;
};

// x = seed and each next word 1812433253 × the previous + 1 (modulo 2^32).
void SeedRandomState(RandomState& state, uint32_t seed);
RandomState& GetGlobalRandom();

// One xorshift step; the new w.
inline uint32_t StepRandomState(RandomState& state)
{
    uint32_t t = state.x ^ (state.x << 11);
    t ^= t >> 8;
    const uint32_t next = t ^ state.w ^ (state.w >> 19);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = next;
    return next;
}

// One step as a float in [0, 1], both ends reachable.
float StepRandomUnitFloat(RandomState& state);
