// Engine side of VornaEngine.Mathf's internal calls: the sRGB curves (exact at 1, plain
// power curves above it; gamma to linear is the shaders' own) and Perlin noise mapped to about [0, 1].
#include <cmath>

#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShaderColorSpace.h"

namespace MathfBindings
{
// Its own rounding of the 1/2.4 exponent (to the nearest float), which scripts have always had:
// the shaders' curve rounds it up one step.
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
    RegisterInternalCall("VornaEngine.Mathf::GammaToLinearSpace", reinterpret_cast<const void*>(&ShaderGammaToLinear));
    RegisterInternalCall("VornaEngine.Mathf::LinearToGammaSpace", reinterpret_cast<const void*>(&MathfBindings::LinearToGammaSpace));
    RegisterInternalCall("VornaEngine.Mathf::PerlinNoise", reinterpret_cast<const void*>(&MathfBindings::PerlinNoise));
}
