// The colour-space side of shader values: the sRGB curves in single precision, and the active
// colour space, which the player installs (0 gamma until it does, 1 linear).
#pragma once

#include <cstdint>

float ShaderGammaToLinear(float value);
float ShaderLinearToGamma(float value);

using ShaderColorSpaceQuery = int32_t (*)();
// Null goes back to answering gamma.
void SetShaderColorSpaceQuery(ShaderColorSpaceQuery query);
// True when the project renders in linear colour space.
bool IsShaderColorSpaceLinear();
