// A clock a test sets by hand for the delayed calls (the current, fixed and frame times and the
// frame count), and the time source that reads it.
#pragma once

#include <cstdint>

#include "Runtime/Core/DelayedCallManager.h"

struct DelayedCallClockForTests
{
    double current = 0.0;
    double fixed = 0.0;
    double frame = 0.0;
    int32_t frameCount = 0;

    void SetAll(double time) { current = fixed = frame = time; }
};

// The program's one clock (the time source reads it through plain functions).
inline DelayedCallClockForTests& DelayedCallClock()
{
    static DelayedCallClockForTests s_Clock;
    return s_Clock;
}

inline const DelayedCallTimeSource& DelayedCallClockSource()
{
    static const DelayedCallTimeSource s_Source = {
        []() { return DelayedCallClock().current; },
        []() { return DelayedCallClock().fixed; },
        []() { return DelayedCallClock().frame; },
        []() { return DelayedCallClock().frameCount; },
    };
    return s_Source;
}
