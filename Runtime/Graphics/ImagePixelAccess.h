// Pixel reads and writes on the raw memory of one mip level (pointer, size, format), as the
// texture classes answer the scripting API's pixel calls: single pixels, bilinear samples and
// rectangles, with compressed formats decoded on the CPU where that is possible.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/ColorRGBA.h"

// A decoded rectangle: RGBA32 pixels (temporary label) from the block-aligned lower-left corner
// (x0, y0) of the request, regionWidth pixels per row. Frees its buffer.
struct DecompressedRegion
{
    uint8_t* pixels = nullptr;
    int32_t regionWidth = 0;
    int32_t blockHeight = 0;
    int32_t x0 = 0;
    int32_t y0 = 0;

    DecompressedRegion() = default;
    ~DecompressedRegion();
    DecompressedRegion(const DecompressedRegion&) = delete;
    DecompressedRegion& operator=(const DecompressedRegion&) = delete;

    const uint8_t* PixelAt(int32_t x, int32_t y) const
    {
        return pixels + (int64_t(y - y0) * regionWidth + (x - x0)) * 4;
    }
};

// ETC, ETC2 and ASTC for any rectangle; PVRTC only for the whole level.
bool IsCPUDecodableRegionFormat(TextureFormat format, bool wholeLevel);
// Decodes the block rows covering the rectangle (PVRTC: the whole level). False when the format
// is not decodable here.
bool DecompressRegion(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t w, int32_t h, DecompressedRegion& region);

// A pixel coordinate of a read or write: clamped to the edge, or wrapped (repeat) into 0..size-1;
// 0 for an empty side.
int32_t MapPixelCoordinate(int32_t value, int32_t size, bool clamp);

ColorRGBAf GetImagePixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp, int32_t x,
                         int32_t y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                                 float u, float v);
// w x h colours, row by row from the bottom row of the rectangle.
bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t w, int32_t h, ColorRGBAf* colors);
bool GetImagePixels32(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t w, int32_t h, ColorRGBA32* colors);
bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                    int32_t h, int32_t arrayLength, const ColorRGBAf* colors);
