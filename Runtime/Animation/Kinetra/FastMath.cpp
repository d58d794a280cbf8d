/*
 * Approximates trigonometry, reciprocal and power with short polynomials and float bit patterns.
 * The sine, cosine and tangent functions all end in CosTurns, which works in whole turns so that
 * range reduction is one rounding.
 */
#include "Runtime/Animation/Kinetra/FastMath.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Kinetra
{
namespace
{
// Adding and removing 2^23 drops the fraction: the nearest integer for |x| below 2^23.
float RoundToNearest(float x)
{
    const float shift = std::copysign(8388608.0f, x);
    // volatile keeps the compiler from cancelling the addition against the subtraction.
    const volatile float shifted = x + shift;
    return shifted - shift;
}

float FloatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t BitsFromFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
}

float CosTurns(float turns)
{
    const float r = turns - RoundToNearest(turns);
    // Turns the cosine into a sine around zero, so an odd polynomial suffices: 0 turns gives u =
    // 0.25 and a result of about 1.
    const float u = 0.25f - std::fabs(r);
    const float u2 = u * u;
    return u * (6.2831855f - 41.283184f * u2 + 76.03546f * u2 * u2);
}

float SinTurns(float turns)
{
    return CosTurns(turns - 0.25f);
}

float FastSin(float radians)
{
    return SinTurns(radians * kInverseTwoPi);
}

float FastCos(float radians)
{
    return CosTurns(radians * kInverseTwoPi);
}

float FastTan(float radians)
{
    const float turns = radians * kInverseTwoPi;
    return SinTurns(turns) / CosTurns(turns);
}

float FastAsin(float x)
{
    // Clamped to 1 so the square root never sees a negative number.
    const float a = std::fabs(x) < 1.0f ? std::fabs(x) : 1.0f;
    const float p = 1.5704600f - std::sqrt(1.0f - a) * (1.5704600f - 0.20275500f * a + 0.047259599f * a * a);
    return std::copysign(p, x);
}

float FastAtan2(float y, float x)
{
    const float ay = std::fabs(y);
    const float ax = std::fabs(x);
    const float larger = ay > ax ? ay : ax;
    // The ratio stays within 0 to 1, and the floor makes 0/0 come out as 0.
    const float r = (ay > ax ? ax : ay) / (larger > FLT_MIN ? larger : FLT_MIN);
    float p = r * (0.97056276f - 0.18951416f * r * r);
    if (ay > ax)
        p = 1.5707964f - p;
    if (x < 0.0f)
        p = kPi - p;
    return std::copysign(p, y);
}

float FastReciprocal(float x)
{
    // A first guess from the bits; each of the two Newton steps squares its relative error.
    float e = FloatFromBits(0x7EF311C7u - BitsFromFloat(x));
    e = e * (2.0f - x * e);
    return e * (2.0f - x * e);
}

float FastPow(float x, float y)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof(bits));
    // For x = 8 and y = 2: exponent 3, m = 0, p = 6, result 64.
    const float exponent = float(int32_t((bits >> 23) & 0xFFu) - 127);
    const uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float mantissa = 0.0f;
    std::memcpy(&mantissa, &mantissaBits, sizeof(mantissa));
    const float m = mantissa - 1.0f;
    const float log2x = exponent + m * (1.4379071f + m * (-0.62838197f + m * 0.19438113f));
    float p = y * log2x;
    p = p < -127.0f ? -127.0f : p;
    const float whole = std::floor(p);
    const float f = p - whole;
    return std::ldexp(1.0f + f * (0.68227011f + f * 0.31772992f), int32_t(whole));
}
}
