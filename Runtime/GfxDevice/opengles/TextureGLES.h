// The GLES device's record of a texture, kept in the native texture map under its texture id.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;

struct TextureGLES
{
    uint32_t name = 0;
    // When images last wrote the texture (the device's barrier clock).
    uint64_t imageWriteTime = 0;
    int32_t dimension = kTexDim2D;
    int32_t formatIndex = 3;
    int32_t width = 1;
    int32_t height = 1;
    // The depth of a volume, the layers of an array, 6 for a cube.
    int32_t depth = 1;
    int32_t mipCount = 1;
    // The GL internal format used when the texture is bound as an image.
    uint32_t imageInternalFormat = 0;
};

namespace GLES
{
// Null when the id has no record.
TextureGLES* FindTexture(TextureID id);
// The id's record, created when missing; a record without a GL name gets one of the dimension.
TextureGLES* GetOrCreateTexture(TextureID id, int32_t dimension);
// Removes the record from the map and frees it (the GL texture stays).
void DetachTexture(TextureID id);
}
