/*
 * Sends each time query through one replaceable function pointer that is never null.
 */
#include "Runtime/Misc/PlatformClock.h"

#include <chrono>

namespace
{
double MonotonicSecondsSinceFirstCall()
{
    using Clock = std::chrono::steady_clock;
    // Fixed by the first call, which therefore returns roughly zero.
    static const Clock::time_point s_Start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - s_Start).count();
}

PlatformClockFunction s_Clock = &MonotonicSecondsSinceFirstCall;
}

double GetPlatformSeconds()
{
    return s_Clock();
}

void SetPlatformClock(PlatformClockFunction clock)
{
    s_Clock = clock != nullptr ? clock : &MonotonicSecondsSinceFirstCall;
}
