// Texture format ids and every fact derived from them: pixel sizes, block rules, image and mip
// chain byte sizes, alpha/half/float predicates and the channel layouts pixel conversion uses.
// Pure functions over static tables; nothing here allocates or logs.
#pragma once

#include <cstdint>

using TextureFormat = int32_t;

enum : TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatPacked16 = 21,
    kTexFormatReserved22 = 22,
    kTexFormatRGBFloat = 23,
    kTexFormatCrunch28 = 28,
    kTexFormatCrunch29 = 29,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatETC_RGB4_Min8 = 60,
    kTexFormatETC_RGBA8_Min8 = 61,
    kTexFormatABGR32 = 1000,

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
