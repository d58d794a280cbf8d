/*
 * Converts single values between gamma and linear space, and reports the active space by asking an
 * installed callback.
 */
#include "Runtime/Shaders/ShaderColorSpace.h"

#include <atomic>
#include <cmath>

namespace shadercolorspace
{
std::atomic<ShaderColorSpaceQuery> s_Query{nullptr};
}

float ShaderGammaToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    // Exactly 1 skips pow and stays exact; above it a plain power takes over, so 2 becomes about
    // 4.6.
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
}

float ShaderLinearToGamma(float value)
{
    // Negative input clamps to 0 here, while ShaderGammaToLinear keeps its sign.
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.41666669f) - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 0.45454547f);
}

void SetShaderColorSpaceQuery(ShaderColorSpaceQuery query)
{
    shadercolorspace::s_Query.store(query, std::memory_order_release);
}

bool IsShaderColorSpaceLinear()
{
    const ShaderColorSpaceQuery query = shadercolorspace::s_Query.load(std::memory_order_acquire);
    return query != nullptr && query() == 1;
}
