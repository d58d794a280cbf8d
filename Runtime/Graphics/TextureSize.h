// Power-of-two helpers for texture sizes.
#pragma once

#include <cstdint>

constexpr bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The exponent of the smallest power of two not below the value (0 for values up to 1).
constexpr int32_t CeilLog2(int32_t value)
{
    int32_t exponent = 0;
    while (exponent < 31 && (int64_t(1) << exponent) < value)
        ++exponent;
    return exponent;
}

constexpr int32_t NextPowerOfTwo(int32_t value)
{
    return value <= 1 ? 1 : int32_t(int64_t(1) << CeilLog2(value));
}
