// Decode vectors of encoded textures (x range multiplier, y alpha exponent, z offset, w 0), by a
// texture's lightmap-format usage; they feed the "_HDR" companions of texture properties.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector4.h"

// linear: the texture's colour-space flag when the engine renders in linear colour space.
Vector4f GetTextureDecodeValues(int32_t usage, bool linear);
// The same with an intensity applied (lightmaps and reflection probes).
Vector4f GetTextureDecodeValuesForUsage(int32_t usage, bool linear, float intensity);
