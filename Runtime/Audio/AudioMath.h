#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// 1 − (1 − a)^(1/b) through fast log2/exp2 approximations (absolute error below 0.006 for a in [0, 1)):
// 1 when b ≤ 0.
float ApproxOneMinusPow(float a, float b);

// 2^x by a quadratic over the fraction (relative error below 0.2%); x is clamped below at -127.
// Inline: the mixer's units call it per sample.
inline float AudioFastPow2(float x)
{
    if (x < -127.0f)
        x = -127.0f;
    const float whole = std::floor(x);
    const float f = x - whole;
    // 2^n straight into the exponent field; n = -127 gives 0, the floor of the range.
    const uint32_t bits = uint32_t(int32_t(whole) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, 4);
    return (1.0f + 0.6822701f * f + 0.31772992f * f * f) * scale;
}
// A mixer volume in dB as a linear gain: 0 at or below -80 dB.
float AudioDecibelsToGain(float decibels);
