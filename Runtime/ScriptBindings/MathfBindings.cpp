// Engine side of VornaEngine.Mathf's internal calls: the sRGB curves (exact at 1, plain
// power curves above it) and Perlin noise mapped to about [0, 1].
#include <cmath>

#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace MathfBindings
{
float GammaToLinearSpace(float v)
{
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    if (v == 1.0f)
        return 1.0f;
    return std::pow(v, 2.2f);
}

float LinearToGammaSpace(float v)
{
    if (v <= 0.0f)
        return 0.0f;
    if (v <= 0.0031308f)
        return v * 12.92f;
    if (v < 1.0f)
        return std::pow(v, 0.41666667f) * 1.055f + -0.055f;
    if (v == 1.0f)
        return 1.0f;
    return std::pow(v, 0.45454547f);
}

float PerlinNoise(float x, float y)
{
    return (::PerlinNoise(x, y) + 0.69f) / 1.483f;
}
}

void RegisterMathfBindings()
{
    RegisterInternalCall("VornaEngine.Mathf::GammaToLinearSpace", reinterpret_cast<const void*>(&MathfBindings::GammaToLinearSpace));
    RegisterInternalCall("VornaEngine.Mathf::LinearToGammaSpace", reinterpret_cast<const void*>(&MathfBindings::LinearToGammaSpace));
    RegisterInternalCall("VornaEngine.Mathf::PerlinNoise", reinterpret_cast<const void*>(&MathfBindings::PerlinNoise));
}
