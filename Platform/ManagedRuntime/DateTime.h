// System.DateTime: a value of 100-nanosecond ticks since 0001-01-01 with its kind in the top
// two bits of the stored word (0 unspecified, 1 universal, 2 local).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
enum DateTimeKind : int32_t
{
    kDateTimeUnspecified = 0,
    kDateTimeUtc = 1,
    kDateTimeLocal = 2,
};

struct DateTime
{
    int64_t m_Ticks;

    static constexpr int64_t kTicksPerSecond = 10000000LL;
    static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;

    static DateTime GetUtcNow();
    // Tests step the clock: the source answers the universal ticks in place of the system's
    // clock; null gives the system's clock back.
    static void SetClockSourceForTests(int64_t (*source)());
    // Local time (the system's time zone).
    static DateTime GetNow();
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind);
    // The proleptic Gregorian calendar; fields are not range-checked beyond what the day count needs.
    static DateTime FromDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, DateTimeKind kind);
    int64_t GetTicks() const { return static_cast<int64_t>(static_cast<uint64_t>(m_Ticks) & kTicksMask); }
    DateTimeKind GetKind() const { return static_cast<DateTimeKind>(static_cast<uint64_t>(m_Ticks) >> 62); }
    // Universal values stay; local and unspecified ones are taken as the system zone's time.
    DateTime ToUniversalTime() const;
    // Equal instants compare equal whatever their kinds.
    bool operator==(const DateTime& other) const { return GetTicks() == other.GetTicks(); }
};
}

VORNA_DECLARE_VALUE_TYPE(System::DateTime)
