// Texture format ids and every fact derived from them: pixel sizes, block rules, image and mip
// chain byte sizes, alpha/half/float predicates and the channel layouts pixel conversion uses.
// Pure functions over static tables; nothing here allocates or logs.
#pragma once

#include <cstdint>

using TextureFormat = int32_t;

// The format ids by name (kTexFormatRGBA32 ...), from the one list the device's formats share.
enum : TextureFormat
{
#define TEXTURE_FORMAT(name, id) kTexFormat##name = id,
#include "Runtime/GfxDevice/TextureFormats.inc"
#undef TEXTURE_FORMAT

    // Size of the per-id tables (ids 0-61).
    kTexFormatTableCount = 62,
};

// Kinds of channel layout.
enum : int32_t
{
    kTexFormatLayoutInteger = 1,
    kTexFormatLayoutFloat = 256,
    kTexFormatLayoutHalf = 65536,
};

// Integer layouts: (bit count, shift, mask) of the pixel read as a little-endian unsigned
// integer of its byte size. Float and half layouts: (present, component index, 1 << index).
struct TextureFormatChannel
{
    int32_t bits;
    int32_t shift;
    int32_t mask;
};

struct TextureFormatLayout
{
    int32_t kind;
    int32_t bytesPerPixel;
    int32_t reserved[3];
    TextureFormatChannel alpha;
    TextureFormatChannel red;
    TextureFormatChannel green;
    TextureFormatChannel blue;
};

int32_t GetBytesPerPixel(TextureFormat format);
uint32_t GetRowBytesForFormat(int32_t width, TextureFormat format);
// Zero bytes allocated after every image's pixels.
constexpr uint32_t GetImageTrailingBytes() { return 16; }

bool IsValidTextureFormat(TextureFormat format);
// The compressed set: 10-12, 28-36 and 41-59.
inline bool IsAnyCompressedTextureFormat(TextureFormat format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= kTexFormatCrunch28 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatEAC_R && format <= kTexFormatASTC_RGBA_12x12);
}
inline bool IsASTCTextureFormat(TextureFormat format)
{
    return format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12;
}
inline bool IsPVRTCTextureFormat(TextureFormat format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}
// The square footprint of an ASTC id; 0 for other ids.
int32_t GetASTCBlockFootprint(TextureFormat format);

// Rectangles of uploads and region reads align to this (4 for the 4x4-block families).
int32_t GetTextureFormatBlockSize(TextureFormat format);
// Smallest width and height a buffer of the format is sized for.
int32_t GetTextureFormatMinimumSize(TextureFormat format);

bool HasAlphaTextureFormat(TextureFormat format);
bool IsHalfTextureFormat(TextureFormat format);
bool IsFloatTextureFormat(TextureFormat format);

// The layout record; ids without their own row answer the RGBA32 record.
const TextureFormatLayout& GetTextureFormatLayout(TextureFormat format);
// True only for the ids with their own layout row (what conversions may read and write).
bool HasTextureFormatLayout(TextureFormat format);

uint32_t CalculateCompressedImageSize(int32_t width, int32_t height, TextureFormat format);
int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth);
uint32_t CalculateMipChainSize(int32_t width, int32_t height, TextureFormat format, int32_t count);
uint32_t CalculateFullMipChainSize(int32_t width, int32_t height, TextureFormat format);

// Copies the block rows of a compressed image into a destination with a wider row pitch; with
// zeroFill the rest of each destination row and the remaining destination rows become 0. The
// destination is at least as wide and as high as the source.
void ConvertCompressedBlocks(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
                             uint8_t* destination, int32_t destinationWidth, int32_t destinationHeight, bool zeroFill);

// Predicates over render-texture format ids.
bool IsDepthRenderTextureFormat(int32_t renderTextureFormat);
bool IsHalfOrDepthRenderTextureFormat(int32_t renderTextureFormat);
bool IsFloatRenderTextureFormat(int32_t renderTextureFormat);
