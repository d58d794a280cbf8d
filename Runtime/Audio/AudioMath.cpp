/*
 * Approximates decibel gains and fractional powers through base-two logarithms and exponents.
 */
#include "Runtime/Audio/AudioMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
float AudioMathLog2(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    const float exponent = float(int32_t((bits >> 23) & 0xFF) - 127);
    const uint32_t mantissaBits = (bits & 0x7FFFFF) | 0x3F800000;
    float m;
    std::memcpy(&m, &mantissaBits, 4);
    m -= 1.0f;
    // The cubic runs from 0 to 1 as m does, keeping results continuous across powers of two.
    return exponent + m * 1.4379071f + m * m * (m * 0.19438113f - 0.6322882f);
}
} // namespace

float AudioDecibelsToGain(float decibels)
{
    // The cutoff returns exact silence; above it, -20 dB gives about 0.1.
    if (decibels <= -80.0f)
        return 0.0f;
    return AudioFastPow2(3.322996f * 0.05f * decibels);
}

float ApproxOneMinusPow(float a, float b)
{
    if (b <= 0.0f)
        return 1.0f;
    // For a = 0.75, b = 2: -2 / 2 = -1, so the result is about 0.5.
    float quotient = AudioMathLog2(1.0f - a) / b;
    return 1.0f - AudioFastPow2(quotient);
}
