// The process-wide random state of the scripting API's Random class: an xorshift generator of
// four 32-bit words, seeded before main from the calendar time in whole seconds. The engine
// core's small services will own this record; until then it lives with its only user.
#pragma once

#include <cstdint>

struct RandomState
{
    uint32_t x, y, z, w;
};

RandomState& GetGlobalRandom();

inline void SeedRandomState(RandomState& state, uint32_t seed)
{
    state.x = seed;
    state.y = state.x * 1812433253u + 1u;
    state.z = state.y * 1812433253u + 1u;
    state.w = state.z * 1812433253u + 1u;
}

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
