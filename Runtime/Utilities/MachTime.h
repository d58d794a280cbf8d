// The phone's monotonic clock in ticks and their conversion to nanoseconds by the clock's
// timebase (numerator over denominator), which is read once. On this system a tick is a
// nanosecond of CLOCK_MONOTONIC and the timebase is 1/1.
#pragma once

#include <cstdint>

struct MachTimebase
{
    uint32_t numerator;
    uint32_t denominator;
};

// The monotonic clock now, in ticks.
uint64_t MachAbsoluteTime();
// ticks × numerator / denominator; 0 when the denominator is 0.
uint64_t MachTicksToNanoseconds(uint64_t ticks);

// Tests give the timebase the clock reports; null goes back to the system's. The next conversion
// reads it again.
void SetMachTimebaseQueryForTests(MachTimebase (*query)());
// Tests give the clock's ticks; null goes back to the system's clock.
void SetMachAbsoluteTimeForTests(uint64_t (*source)());
