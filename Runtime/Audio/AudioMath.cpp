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
    return exponent + m * 1.4379071f + m * m * (m * 0.19438113f - 0.6322882f);
}

float AudioMathExp2(float y)
{
    const float whole = std::floor(y);
    const float f = y - whole;
    return (1.0f + 0.6822701f * f + 0.31772992f * f * f) * std::ldexp(1.0f, int(whole));
}
} // namespace

float ApproxOneMinusPow(float a, float b)
{
    if (b <= 0.0f)
        return 1.0f;
    float quotient = AudioMathLog2(1.0f - a) / b;
    if (quotient < -127.0f)
        quotient = -127.0f;
    return 1.0f - AudioMathExp2(quotient);
}
