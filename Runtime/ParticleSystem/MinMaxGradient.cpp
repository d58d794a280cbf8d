/*
 * Blends packed colours in integer arithmetic and gives a particle its colour from one colour, a
 * gradient or a random blend of two. Evaluate reads the gradients directly, while BuildLookups
 * prepares the tables that EvaluateGradientLookup samples. Blends on either path go through
 * LerpColor32, with the random byte as the weight between minimum and maximum.
 */
#include "Runtime/ParticleSystem/MinMaxGradient.h"

#include <algorithm>

ColorRGBA32 LerpColor32(ColorRGBA32 a, ColorRGBA32 b, uint32_t f)
{
    // Red with blue and green with alpha: each 16-bit lane holds a · (256 − f) + b · f ≤ 65280.
    const uint32_t wa = a.GetUInt32();
    const uint32_t wb = b.GetUInt32();
    const uint32_t g = 256u - f;
    const uint32_t redBlue = (((wa & 0x00FF00FFu) * g + (wb & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // The products already lie in the high byte of each lane, where green and alpha belong, so
    // this half needs no shift back.
    const uint32_t greenAlpha = (((wa >> 8) & 0x00FF00FFu) * g + ((wb >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return ColorRGBA32(redBlue | greenAlpha);
}

ColorRGBA32 EvaluateGradientLookup(const OptimizedGradient& lookup, float t)
{
    if (lookup.count < 2)
        return ColorRGBA32(255, 255, 255, 255);
    const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    // Clamped to the first and last key, so that tt - times[k - 1] below cannot wrap around zero.
    const uint32_t tt = std::clamp(static_cast<uint32_t>(clamped * 65535.0f + 0.5f), lookup.times[0], lookup.times[lookup.count - 1]);
    uint32_t k = 1;
    while (k < lookup.count - 1 && lookup.times[k] < tt)
        ++k;
    const uint32_t f = (lookup.inverseSpans[k] * (tt - lookup.times[k - 1])) / 65536u;
    return LerpColor32(ColorRGBA32(lookup.colors[k - 1]), ColorRGBA32(lookup.colors[k]), f);
}

MinMaxGradient::MinMaxGradient()
    : m_MinColor(255, 255, 255, 255), m_MaxColor(255, 255, 255, 255), m_MinMaxState(kMinMaxGradientColor)
{
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint8_t rb) const
{
    switch (m_MinMaxState)
    {
        case kMinMaxGradientGradient:
            return m_MaxGradient.Evaluate(t);
        case kMinMaxGradientRandomBetweenColors:
            // rb stops at 255, so the maximum colour weighs at most 255/256: a channel going from
            // 0 to 255 reaches 254.
            return LerpColor32(m_MinColor, m_MaxColor, rb);
        case kMinMaxGradientRandomBetweenGradients:
            return LerpColor32(m_MinGradient.Evaluate(t), m_MaxGradient.Evaluate(t), rb);
        default:
            return m_MaxColor;
    }
}

void MinMaxGradient::BuildLookups(OptimizedGradient out[2]) const
{
    m_MaxGradient.InitializeOptimized(out[0]);
    if (m_MinMaxState == kMinMaxGradientRandomBetweenGradients)
        m_MinGradient.InitializeOptimized(out[1]);
}
