/*
 * Translates between engine texture format numbers and Metal pixel formats through one table,
 * searched from the top in both directions. The forward search also gives the format the pixels
 * are to be uploaded in, which differs where several engine formats share one Metal format. The
 * reverse search serves DecodeMetalBlocks, which hands compressed blocks to the texture codec
 * under an engine number. Mip counts are worked out separately from sizes alone.
 */
#include "Runtime/GfxDevice/metal/MetalTextureFormats.h"

#include <algorithm>

#include "Runtime/GfxDevice/TextureCodec.h"

namespace metaltextureformats
{
struct FormatEntry
{
    int32_t format;
    MetalPixelFormat pixelFormat;
    int32_t uploadFormat;
};

constexpr int32_t kRGBA32 = 4;
constexpr int32_t kRGBA4444 = 13;
// Row order matters for the reverse search, where the first match wins: ASTC_4x4_LDR gives 48, not
// 54. An upload format unlike the row's own number marks data that needs another layout, as with
// 3, which uploads as 4.
const FormatEntry kFormats[] = {
    {1, MetalPixelFormat::A8Unorm, 1},
    {2, MetalPixelFormat::ABGR4Unorm, kRGBA4444},
    {3, MetalPixelFormat::RGBA8Unorm, kRGBA32},
    {4, MetalPixelFormat::RGBA8Unorm, kRGBA32},
    {5, MetalPixelFormat::RGBA8Unorm, kRGBA32},
    {6, MetalPixelFormat::RGBA32Float, 6},
    {7, MetalPixelFormat::B5G6R5Unorm, 7},
    {8, MetalPixelFormat::RGBA8Unorm, kRGBA32},
    {9, MetalPixelFormat::R16Unorm, 9},
    {13, MetalPixelFormat::ABGR4Unorm, kRGBA4444},
    {14, MetalPixelFormat::BGRA8Unorm, 14},
    {15, MetalPixelFormat::R16Float, 15},
    {16, MetalPixelFormat::RG16Float, 16},
    {17, MetalPixelFormat::RGBA16Float, 17},
    {18, MetalPixelFormat::R32Float, 18},
    {19, MetalPixelFormat::RG32Float, 19},
    {20, MetalPixelFormat::RGBA32Float, 20},
    {30, MetalPixelFormat::PVRTC_RGB_2BPP, 30},
    {31, MetalPixelFormat::PVRTC_RGBA_2BPP, 31},
    {32, MetalPixelFormat::PVRTC_RGB_4BPP, 32},
    {33, MetalPixelFormat::PVRTC_RGBA_4BPP, 33},
    {41, MetalPixelFormat::EAC_R11Unorm, 41},
    {42, MetalPixelFormat::EAC_R11Snorm, 42},
    {43, MetalPixelFormat::EAC_RG11Unorm, 43},
    {44, MetalPixelFormat::EAC_RG11Snorm, 44},
    {45, MetalPixelFormat::ETC2_RGB8, 45},
    {46, MetalPixelFormat::ETC2_RGB8A1, 46},
    {47, MetalPixelFormat::EAC_RGBA8, 47},
    {48, MetalPixelFormat::ASTC_4x4_LDR, 48},
    {49, MetalPixelFormat::ASTC_5x5_LDR, 49},
    {50, MetalPixelFormat::ASTC_6x6_LDR, 50},
    {51, MetalPixelFormat::ASTC_8x8_LDR, 51},
    {52, MetalPixelFormat::ASTC_10x10_LDR, 52},
    {53, MetalPixelFormat::ASTC_12x12_LDR, 53},
    // The RGBA ASTC formats share the Metal formats (and the decoding) of the same footprint.
    {54, MetalPixelFormat::ASTC_4x4_LDR, 54},
    {55, MetalPixelFormat::ASTC_5x5_LDR, 55},
    {56, MetalPixelFormat::ASTC_6x6_LDR, 56},
    {57, MetalPixelFormat::ASTC_8x8_LDR, 57},
    {58, MetalPixelFormat::ASTC_10x10_LDR, 58},
    {59, MetalPixelFormat::ASTC_12x12_LDR, 59},
};

// Counts the halvings down to 1, plus one: 8 gives 4 levels (8, 4, 2, 1), and 0 gives 1. The size
// must not be negative, as the shift would not reach zero; the caller clamps it to at least 1.
int32_t LevelsOfSize(int32_t size)
{
    int32_t levels = 1;
    while (size >> levels)
        ++levels;
    return levels;
}
} // namespace metaltextureformats


MetalPixelFormat GetMetalTextureFormat(int32_t format, int32_t& uploadFormat)
{
    // Set before the search, so an unlisted format comes back unchanged beside Invalid.
    uploadFormat = format;
    for (const metaltextureformats::FormatEntry& entry : metaltextureformats::kFormats)
        if (entry.format == format)
        {
            uploadFormat = entry.uploadFormat;
            return entry.pixelFormat;
        }
    return MetalPixelFormat::Invalid;
}

int32_t GetEngineFormatOfMetalBlocks(MetalPixelFormat format)
{
    // Without this test an uncompressed format would find a row too, such as RGBA8Unorm at 3. The
    // 0 answered here and below means no block format, and no row uses it.
    if (!MetalPixelFormatIsCompressed(format))
        return 0;
    for (const metaltextureformats::FormatEntry& entry : metaltextureformats::kFormats)
        if (entry.pixelFormat == format)
            return entry.format;
    return 0;
}

int32_t GetMetalMipLevelsCreated(int32_t minimumSize, int32_t requested)
{
    // Leaves off the last levels of a full chain, those smaller than minimumSize. With a minimum
    // of 4, LevelsOfSize gives 3, so 2 levels go: 10 requested for a 512 texture become 8, ending
    // at size 4. At least one level is kept, even when 2 are requested.
    return std::max(1, requested - (metaltextureformats::LevelsOfSize(std::max(1, minimumSize)) - 1));
}

bool DecodeMetalBlocks(MetalPixelFormat format, uint32_t width, uint32_t height, const void* source, size_t sourceBytes, void* destination)
{
    const TextureCodec* codec = GetTextureCodec();
    const int32_t engineFormat = GetEngineFormatOfMetalBlocks(format);
    // The codec takes a 32-bit byte count, so a larger source is refused rather than cut short.
    // The tests run left to right, so a missing codec or an unknown format answers false before
    // the decoder is called.
    return codec && engineFormat != 0 && sourceBytes <= UINT32_MAX &&
        codec->decompress(engineFormat, int32_t(width), int32_t(height), source, uint32_t(sourceBytes), destination);
}
