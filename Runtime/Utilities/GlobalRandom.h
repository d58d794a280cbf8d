// The global random state behind the scripting API's random functions: four 32-bit words of an
// xorshift generator, seeded once from the time at start-up; a run that must repeat (the
// player's virtual clock, the in-process players of tests) reseeds it with a fixed seed.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

struct RandomState
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
    uint32_t w;
};

namespace GlobalRandom
{
extern RandomState g_State;
}

// x = seed and each next word 1812433253 × the previous + 1 (modulo 2^32).
void SeedRandomState(RandomState& state, uint32_t seed);
// The fixed seed of runs that must repeat: the title's demo rider, effects and picked terms then
// come out the same in every run, whatever second it started in.
constexpr uint32_t kRepeatableRunRandomSeed = 1u;
// Seeds the global state with kRepeatableRunRandomSeed; before the application's launch.
void SeedGlobalRandomForRepeatableRun();
// Inline with the steps below: scripts draw from it many times a frame.
inline RandomState& GetGlobalRandom()
{
    return GlobalRandom::g_State;
}

// One xorshift step; the new w.
inline uint32_t StepRandomState(RandomState& state)
{
    const uint32_t x = state.x;
    const uint32_t y = state.y;
    const uint32_t z = state.z;
    const uint32_t w = state.w;
    uint32_t t = x ^ (x << 11);
    t ^= t >> 8;
    const uint32_t next = t ^ w ^ (w >> 19);
    // The words are stored one by one (the fences only keep the compiler from merging them into
    // one vector store, which the next draw's word loads would wait on).
    state.x = y;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    state.y = z;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    state.z = w;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    state.w = next;
    return next;
}

// One step as a float in [0, 1], both ends reachable.
inline float StepRandomUnitFloat(RandomState& state)
{
    // The float with bits 0x34000001, about 1 / 8388607: the largest 23-bit draw gives 1.
    constexpr float kScale = std::bit_cast<float>(0x34000001u);
    return static_cast<float>(StepRandomState(state) & 0x7FFFFFu) * kScale;
}

// value % divisor (divisor above 0) as two multiplications by the divisor's 64-bit reciprocal,
// exact for every 32-bit value and divisor. Scripts draw from the same range again and again,
// so the reciprocal of the last divisor is kept (per thread) instead of dividing at each draw.
struct RandomDivisor
{
    uint32_t divisor = 0;
    uint64_t reciprocal = 0;
};
inline thread_local RandomDivisor t_LastRandomDivisor;

inline uint32_t RandomRemainder(uint32_t value, uint32_t divisor)
{
    RandomDivisor& last = t_LastRandomDivisor;
    if (last.divisor != divisor)
    {
        last.divisor = divisor;
        last.reciprocal = UINT64_MAX / divisor + 1;
    }
    const uint64_t fraction = last.reciprocal * value;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * divisor) >> 64);
}
