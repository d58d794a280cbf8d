/*
 * Samples a colour ramp and bakes it into a flat table. Times are integers in 0..65535; colour and
 * alpha have their own key times but share m_Keys, so the two tracks are searched separately and
 * joined at the end. Evaluate quantizes its time and passes it to EvaluateQuantized, which
 * InitializeOptimized also calls, so table colours agree with direct sampling at the key times.
 */
#include "Runtime/Math/Gradient.h"

#include <algorithm>

#include "Runtime/Utilities/Logging.h"

namespace
{
// Channel a + ⌊(b − a)·f / 256⌋ for an 8-bit fraction f in 0..256, rounded down also when the
// channel decreases.
uint8_t InterpolateChannel(uint8_t a, uint8_t b, int32_t f)
{
    // The shift rounds a negative product down: a = 10, b = 9, f = 128 gives -128 >> 8 = -1 and so
    // 9. With f = 256 the result is exactly b.
    return static_cast<uint8_t>(a + ((static_cast<int32_t>(b) - static_cast<int32_t>(a)) * f >> 8));
}

// The segment k whose end time is the first at or after q (q already clamped to the key range)
// and the 8-bit fraction of q inside it.
int FindSegment(const uint16_t* times, int count, uint32_t q, int32_t& outFraction)
{
    int k = 0;
    // Stopping at count - 2 keeps k + 1 a valid key; the caller must pass at least two keys.
    while (k < count - 2 && times[k + 1] < q)
        ++k;
    uint32_t start = times[k];
    // Coincident or descending key times get a span of 1, which avoids a division by zero.
    uint32_t span = times[k + 1] > start ? times[k + 1] - start : 1;
    uint32_t offset = q > start ? q - start : 0;
    // An offset of at most 65535 keeps the product within 32 unsigned bits. Offset 32768 in a span
    // of 65535 gives 32768 and then a fraction of 128.
    outFraction = static_cast<int32_t>((offset * 65536u / span) / 256u);
    return k;
}

uint32_t ClampToKeys(uint32_t q, const uint16_t* times, int count)
{
    uint32_t first = times[0];
    uint32_t last = times[count - 1];
    return q < first ? first : (q > last ? last : q);
}
}

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void Gradient::SetNumColorKeys(int count)
{
    m_NumColorKeys = static_cast<uint8_t>(std::clamp(count, 0, static_cast<int>(kMaxKeys)));
}

void Gradient::SetNumAlphaKeys(int count)
{
    m_NumAlphaKeys = static_cast<uint8_t>(std::clamp(count, 0, static_cast<int>(kMaxKeys)));
}

ColorRGBA32 Gradient::Evaluate(float time) const
{
    // A NaN fails the first comparison and is sampled as time 0.
    float t = time > 0.0f ? (time < 1.0f ? time : 1.0f) : 0.0f;
    return EvaluateQuantized(static_cast<uint32_t>(t * 65535.0f + 0.5f));
}

ColorRGBA32 Gradient::EvaluateQuantized(uint32_t q) const
{
    ColorRGBA32 result(255, 255, 255, 255);
    int colorCount = std::min<int>(m_NumColorKeys, kMaxKeys);
    if (colorCount >= 2)
    {
        int32_t f;
        int k = FindSegment(m_ColorTimes, colorCount, ClampToKeys(q, m_ColorTimes, colorCount), f);
        const ColorRGBA32& a = m_Keys[k];
        const ColorRGBA32& b = m_Keys[k + 1];
        result = ColorRGBA32(InterpolateChannel(a.r, b.r, f), InterpolateChannel(a.g, b.g, f),
                             InterpolateChannel(a.b, b.b, f), InterpolateChannel(a.a, b.a, f));
    }

    int alphaCount = std::min<int>(m_NumAlphaKeys, kMaxKeys);
    // With fewer than two alpha keys, the alpha interpolated along the colour times stays in the
    // result.
    if (alphaCount > 1)
    {
        int32_t f;
        int k = FindSegment(m_AlphaTimes, alphaCount, ClampToKeys(q, m_AlphaTimes, alphaCount), f);
        result.a = InterpolateChannel(m_Keys[k].a, m_Keys[k + 1].a, f);
    }
    return result;
}

void Gradient::InitializeOptimized(OptimizedGradient& out) const
{
    // Both tracks together give at most 16 times, the size of the arrays in OptimizedGradient.
    uint32_t times[2 * kMaxKeys];
    int count = 0;
    for (int i = 0; i < std::min<int>(m_NumColorKeys, kMaxKeys); ++i)
        times[count++] = m_ColorTimes[i];
    for (int i = 0; i < std::min<int>(m_NumAlphaKeys, kMaxKeys); ++i)
        times[count++] = m_AlphaTimes[i];

    // Drop duplicates: a later equal time is replaced by the last time.
    for (int i = 0; i < count; ++i)
    {
        for (int j = i + 1; j < count;)
        {
            // j stays put after a replacement because the time moved in has not been compared yet.
            // {0, 65535, 0, 65535} shrinks to {0, 65535}; the order this may disturb is restored
            // by the sort.
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    }
    std::sort(times, times + count);

    for (int j = 0; j < count; ++j)
    {
        out.times[j] = times[j];
        out.colors[j] = EvaluateQuantized(times[j]).GetUInt32();
    }
    out.count = static_cast<uint32_t>(count);
    for (int j = 0; j + 1 < count; ++j)
    {
        uint32_t span = times[j + 1] - times[j];
        // Fixed-point reciprocal with 24 fraction bits. The added 1 makes up for the truncated
        // division, so span times the entry is not below 0x1000000; a span of 65535 gives 256 + 1
        // = 257.
        out.inverseSpans[j + 1] = 0x1000000u / (span == 0 ? 1u : span) + 1u;
    }
}

void Gradient::ValidateAfterRead()
{
    if (m_NumColorKeys > kMaxKeys || m_NumAlphaKeys > kMaxKeys)
    {
        ErrorString(FormatString("Gradient has %d colour keys and %d alpha keys; at most 8 of each are used",
                                 m_NumColorKeys, m_NumAlphaKeys).c_str());
        SetNumColorKeys(m_NumColorKeys);
        SetNumAlphaKeys(m_NumAlphaKeys);
    }
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        // Copying key 0's colour makes the ramp constant. Key 1 keeps its own alpha, which belongs
        // to the alpha track.
        m_Keys[1] = ColorRGBA32(m_Keys[0].r, m_Keys[0].g, m_Keys[0].b, m_Keys[1].a);
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys <= 1)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}
