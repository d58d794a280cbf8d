/*
 * Turns a usage number into a decode vector through two parallel switches, the second folding an
 * intensity into x.
 */
#include "Runtime/Shaders/TextureDecodeValues.h"

#include "Runtime/Shaders/ShaderColorSpace.h"

namespace texturedecodevalues
{
// 2^2.2 and 5^2.2.
constexpr float kDoubleLdrLinear = 4.594794f;
constexpr float kRgbmLinear = 34.493244f;
}

Vector4f GetTextureDecodeValues(int32_t usage, bool linear)
{
    using namespace texturedecodevalues;
    switch (usage)
    {
        case 1:
        case 7: return Vector4f(linear ? kDoubleLdrLinear : 2.0f, 0.01f, 0.0f, 0.0f);
        case 2:
        // (5a)^2.2 equals 34.493 * a^2.2, so the linear form changes multiplier and exponent
        // together.
        case 5: return linear ? Vector4f(kRgbmLinear, 2.2f, 0.0f, 0.0f) : Vector4f(5.0f, 1.0f, 0.0f, 0.0f);
        case 4: return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
        default: return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}

Vector4f GetTextureDecodeValuesForUsage(int32_t usage, bool linear, float intensity)
{
    using namespace texturedecodevalues;
    switch (usage)
    {
        case 0: return Vector4f(linear ? ShaderGammaToLinear(intensity) : intensity, 0.01f, 0.0f, 0.0f);
        case 1:
        case 7:
        {
            // The doubling comes before the colour-space conversion: an intensity of 1.5 gives 3
            // in gamma space and the converted 3 in linear.
            const float x = 2.0f * intensity;
            return Vector4f(linear ? ShaderGammaToLinear(x) : x, 0.01f, 0.0f, 0.0f);
        }
        case 2:
        case 5:
            return linear ? Vector4f(ShaderGammaToLinear(intensity) * kRgbmLinear, 2.2f, 0.0f, 0.0f)
                          : Vector4f(5.0f * intensity, 1.0f, 0.0f, 0.0f);
        // The intensity has no effect on this usage or on the default.
        case 4: return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
        default: return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}
