// The default textures by texture dimension (0 none, 2 2D, 3 3D, 4 cube, 5 2D array, 6 any) that
// texture lookups fall back to; the built-in textures fill them at graphics start.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum : int32_t
{
    kTexDimNone = 0,
    kTexDimCount = 7,
};

// Default texture id by dimension 0-6 (0 for others and until filled).
TextureID GetBuiltinTextureIdByIndex(int32_t dimension);
// The default texture property of a dimension 0-6 (an empty record for others).
const TextureProperty& GetBuiltinShaderParamSlot(int32_t dimension);
// Filled by the built-in textures: dimension 2 also fills dimension 6.
void SetBuiltinDefaultTexture(int32_t dimension, TextureID id);
