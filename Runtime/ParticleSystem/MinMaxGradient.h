// The value type of every tunable colour of the particle modules: one colour, a gradient over
// normalised time, or a random blend of two colours or two gradients; with the integer colour
// arithmetic and the prepared-table evaluation that modules use per particle.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Gradient.h"

enum MinMaxGradientMode : int16_t
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientRandomBetweenColors = 2,
    kMinMaxGradientRandomBetweenGradients = 3,
};

// Per channel a + ⌊(b − a) · f / 256⌋, f in 0..256, two channels per integer operation.
ColorRGBA32 LerpColor32(ColorRGBA32 a, ColorRGBA32 b, uint32_t f);
// The prepared table at t (0..1); white with fewer than two entries.
ColorRGBA32 EvaluateGradientLookup(const OptimizedGradient& lookup, float t);

class MinMaxGradient
{
public:
    // Mode 0; both gradients white from 0 to 1; both colours white.
    MinMaxGradient();

    // rb is the random byte.
    ColorRGBA32 Evaluate(float t, uint8_t rb) const;
    // The maximum gradient's table into out[0] and, in mode 3, the minimum one's into out[1].
    void BuildLookups(OptimizedGradient out[2]) const;

    Gradient& GetMaxGradient() { return m_MaxGradient; }
    Gradient& GetMinGradient() { return m_MinGradient; }
    const Gradient& GetMaxGradient() const { return m_MaxGradient; }
    const Gradient& GetMinGradient() const { return m_MinGradient; }

    static const char* GetTypeString() { return "MinMaxGradient"; }
    // Version 2: colours as four floats (bytes / 255), read back clamped and rounded to bytes.
    // Version 1 and older stored each colour as one "rgba" word.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ColorRGBA32 m_MinColor;
    ColorRGBA32 m_MaxColor;
    int16_t m_MinMaxState;

private:
    Gradient m_MaxGradient;
    Gradient m_MinGradient;
};

template<class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_MaxGradient, "maxGradient");
    transfer.Transfer(m_MinGradient, "minGradient");
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        transfer.Transfer(m_MinColor, "minColor");
        transfer.Transfer(m_MaxColor, "maxColor");
    }
    else
    {
        ColorRGBAf minColor = RGBA32ToColor(m_MinColor);
        ColorRGBAf maxColor = RGBA32ToColor(m_MaxColor);
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        if (transfer.IsReading())
        {
            m_MinColor = ColorToRGBA32(minColor);
            m_MaxColor = ColorToRGBA32(maxColor);
        }
    }
    transfer.Transfer(m_MinMaxState, "minMaxState");
    transfer.Align();
}
