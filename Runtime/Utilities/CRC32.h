// CRC-32 (IEEE 802.3, reflected), computed piecewise: Begin, Update any number of
// times, Finish.
#pragma once

#include <cstddef>
#include <cstdint>

inline uint32_t CRC32Begin() { return 0xFFFFFFFFu; }
uint32_t CRC32Update(uint32_t crc, const void* data, size_t length);
inline uint32_t CRC32Finish(uint32_t crc) { return ~crc; }

// Begin, Update and Finish over one buffer.
inline uint32_t ComputeCRC32(const void* data, size_t length)
{
    return CRC32Finish(CRC32Update(CRC32Begin(), data, length));
}
