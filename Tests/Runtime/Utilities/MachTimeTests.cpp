// Monotonic clock ticks to nanoseconds by the timebase, which is read once per setting.
#include <gtest/gtest.h>

#include "Runtime/Utilities/MachTime.h"

namespace
{
MachTimebase s_Timebase {1, 1};
int s_Reads = 0;

MachTimebase TestTimebase()
{
    ++s_Reads;
    return s_Timebase;
}

TEST(MachTime, TicksBecomeNanosecondsByTheTimebaseReadOnce)
{
    struct Case
    {
        MachTimebase timebase;
        uint64_t ticks;
        uint64_t nanoseconds;
    };
    const Case cases[] = {
        {{125, 3}, 3, 125},
        {{1, 1}, 123456789, 123456789},
        {{125, 3}, 0, 0},
        {{7, 0}, 1000, 0},
        // No overflow in between: a day of 41.67 ns ticks.
        {{125, 3}, 2073600000000ull, 86400000000000ull},
        {{0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFFFFFull, 0xFFFFFFFFFFFFull},
    };
    for (const Case& c : cases)
    {
        s_Timebase = c.timebase;
        s_Reads = 0;
        SetMachTimebaseQueryForTests(&TestTimebase);
        EXPECT_EQ(c.nanoseconds, MachTicksToNanoseconds(c.ticks)) << c.timebase.numerator << "/" << c.timebase.denominator;
        EXPECT_EQ(c.nanoseconds, MachTicksToNanoseconds(c.ticks));
        EXPECT_EQ(1, s_Reads);
    }
    SetMachTimebaseQueryForTests(nullptr);
    EXPECT_EQ(5000u, MachTicksToNanoseconds(5000));
    const uint64_t first = MachAbsoluteTime();
    EXPECT_LE(first, MachAbsoluteTime());
}
}
