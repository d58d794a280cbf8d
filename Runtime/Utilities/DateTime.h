// File times: a seconds count kept as bits 32-47 (highSeconds) and 0-31 (lowSeconds).
#pragma once

#include <cstdint>

struct DateTime
{
    uint32_t highSeconds = 0;
    uint32_t lowSeconds = 0;

    DateTime() = default;
    // Bits 48 and up are dropped, so GetSeconds returns the same count only below 2^48. For
    // example 0x100000005 is stored as highSeconds 1 and lowSeconds 5.
    explicit DateTime(uint64_t seconds)
        : highSeconds(static_cast<uint32_t>((seconds >> 32) & 0xFFFF)), lowSeconds(static_cast<uint32_t>(seconds & 0xFFFFFFFF))
    {
    }
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
    uint64_t GetSeconds() const { return uint64_t(highSeconds) << 32 | lowSeconds; }
    bool operator==(const DateTime& other) const { return highSeconds == other.highSeconds && lowSeconds == other.lowSeconds; }
    bool operator!=(const DateTime& other) const { return !(*this == other); }
    bool operator<(const DateTime& other) const { return GetSeconds() < other.GetSeconds(); }
};
