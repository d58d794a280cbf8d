#include "Runtime/ScriptBindings/GlobalRandom.h"

#include <bit>
#include <ctime>

namespace
{
RandomState MakeStartupRandomState()
{
    RandomState state;
    SeedRandomState(state, static_cast<uint32_t>(std::time(nullptr)));
    return state;
}

// Seeded before main; the scripts' first draw then differs from run to run.
RandomState s_GlobalRandom = MakeStartupRandomState();
}

RandomState& GetGlobalRandom()
{
    return s_GlobalRandom;
}

float StepRandomUnitFloat(RandomState& state)
{
    // The float with bits 0x34000001, about 1 / 8388607: the largest 23-bit draw gives 1.
    constexpr float kScale = std::bit_cast<float>(0x34000001u);
    return static_cast<float>(StepRandomState(state) & 0x7FFFFFu) * kScale;
}
