// Half-float conversion for pixel data: float to half truncates the mantissa (below 2^-24 signed
// zero, beyond the range infinity, NaN stays NaN); half to float is exact.
#pragma once

#include <cstdint>

uint16_t FloatToHalf(float value);
float HalfToFloat(uint16_t half);
