// Small float helpers shared by the math code.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

constexpr float kPI = 3.14159265358979323846f;
constexpr float kInfinity = INFINITY;

inline uint32_t FloatAsBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

// True when the exponent bits are not all ones (neither infinite nor NaN).
inline bool IsFinite(float f)
{
    return (FloatAsBits(f) & 0x7f800000u) != 0x7f800000u;
}

inline float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

inline bool CompareApproximately(float a, float b, float epsilon = 0.000001f)
{
    return std::fabs(a - b) <= epsilon;
}
