// The 32-bit integer hash of the engine's open-addressing hash maps.
#pragma once

#include <cstdint>

// Jenkins' 32-bit integer hash (all arithmetic modulo 2^32).
inline uint32_t HashInteger32(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}
