// A file time packed into 64 bits from a count of POSIX seconds: bits 32-63 hold the low
// 32 bits of the count, bits 0-15 its bits 32-47, bits 16-31 stay zero. Zero = unknown.
#pragma once

#include <cstdint>

struct DateTime
{
    uint64_t value = 0;

    static DateTime FromPosixSeconds(int64_t seconds)
    {
        const uint64_t count = uint64_t(seconds);
        return DateTime { ((count & 0xFFFFFFFFull) << 32) | ((count >> 32) & 0xFFFFull) };
    }
    int64_t ToPosixSeconds() const { return int64_t((value >> 32) | ((value & 0xFFFFull) << 32)); }
    bool IsKnown() const { return value != 0; }
    bool operator==(const DateTime& other) const { return value == other.value; }
};
