/*
 * Converts floats to halves through the shared tables and halves to floats by rebuilding the bit
 * pattern.
 */
#include "Runtime/Math/HalfFloat.h"

#include <cstring>

#include "Runtime/Math/HalfConverterTables.h"

uint16_t FloatToHalf(float value)
{
    uint16_t half = GetHalfConverterTables().FloatToHalf(value);
    // A NaN whose payload sits only in the dropped mantissa bits would come out as infinity.
    if (value != value && (half & 0x3FF) == 0)
        half |= 0x200;
    return half;
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    // Infinity and NaN get the float's full exponent; normal values are rebiased by 127 - 15 =
    // 112.
    if (exponent == 0x1F)
        bits = sign | 0x7F800000 | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal: normalise the mantissa.
        int32_t e = 113;
        // Ends because the mantissa is not zero here. The smallest one, 1, shifts ten times and
        // leaves e = 103, which is 2^-24.
        while ((mantissa & 0x400) == 0)
        {
            mantissa <<= 1;
            --e;
        }
        bits = sign | (static_cast<uint32_t>(e) << 23) | ((mantissa & 0x3FF) << 13);
    }
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}
