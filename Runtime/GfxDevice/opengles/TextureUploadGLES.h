// Texture data into GL: which engine format the device stores, the CPU conversion or
// decompression where it cannot take the data as it is, every face, layer and level through
// one scratch buffer, region updates, and the records of sparse textures.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
class DeviceStateGLES;
struct TextureGLES;

namespace GLES
{
// The engine format the device stores for data of the format.
int32_t GetUploadFormat(const ApiGLES& api, int32_t format);
// Uploads all faces (cube), layers (array, stride bytes apart) and levels of the data into
// the record's texture; the record takes the stored format, size and mip count. Returns the
// bytes handed to GL (0 when nothing could be uploaded).
uint32_t UploadTexture(ApiGLES& api, DeviceStateGLES& state, TextureGLES& texture, int32_t format, const void* data,
                       uint32_t stride, int32_t width, int32_t height, int32_t depth, int32_t mipCount, bool srgb);
// Replaces a rectangle of one level of a 2D texture whose data is in the engine format.
void UpdateTextureRegion(ApiGLES& api, DeviceStateGLES& state, TextureGLES& texture, int32_t format, const void* data,
                         int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height);
// Converts count images one after the other; false when the codec cannot convert them.
bool ConvertImages(int32_t sourceFormat, int32_t targetFormat, int32_t width, int32_t height, int32_t count,
                   const void* source, void* target);
// Colour and alpha channel counts of a GL format index; false for a format without them known.
bool GetFormatChannels(const ApiGLES& api, int32_t formatIndex, int32_t& colorChannels, int32_t& alphaChannels);

struct SparseTextureGLES
{
    TextureID id;
    int32_t width;
    int32_t height;
    int32_t tileWidth;
    int32_t tileHeight;
    int32_t sparseLevels;
    int32_t formatIndex;
};
// Sparse 2D storage for the id; the tile size, or (1, 1) when the driver refuses the size.
struct SparseTileSizeGLES
{
    int32_t width;
    int32_t height;
};
SparseTileSizeGLES CreateSparseTexture(ApiGLES& api, DeviceStateGLES& state, TextureID id, int32_t width,
                                       int32_t height, int32_t formatIndex, int32_t mipCount);
// Commits (data) or releases (null) one tile's pages and uploads the data into it.
void UpdateSparseTile(ApiGLES& api, DeviceStateGLES& state, TextureID id, int32_t tileX, int32_t tileY, int32_t mip,
                      const void* data);
const SparseTextureGLES* FindSparseTexture(TextureID id);
// Whether the id had a sparse record.
bool ForgetSparseTexture(TextureID id);
}
