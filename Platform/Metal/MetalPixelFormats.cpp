// What each pixel format is on Vulkan: the image format, its pixel size for copies and the
// swizzle that makes the image read as the format. Formats lavapipe cannot sample live in the
// nearest image format it can.
#include "Platform/Metal/MetalTypes.h"

#include <atomic>

namespace
{
struct PixelFormatInfo
{
    VkFormat image;
    uint32_t bytes;
    VkComponentMapping swizzle;
    bool compressed;
};

constexpr VkComponentMapping kIdentity = {VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY,
    VK_COMPONENT_SWIZZLE_IDENTITY};
constexpr VkComponentMapping kAlphaFromRed = {VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_ZERO, VK_COMPONENT_SWIZZLE_ZERO,
    VK_COMPONENT_SWIZZLE_R};
// ABGR4's red sits in the top bits, where B4G4R4A4 keeps blue.
constexpr VkComponentMapping kRedBlueSwapped = {VK_COMPONENT_SWIZZLE_B, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_R,
    VK_COMPONENT_SWIZZLE_A};
constexpr PixelFormatInfo kPlain(VkFormat image, uint32_t bytes, VkComponentMapping swizzle = kIdentity)
{
    return {image, bytes, swizzle, false};
}
constexpr PixelFormatInfo kBlocks = {VK_FORMAT_R8G8B8A8_UNORM, 4, kIdentity, true};
// Signed blocks decode to signed bytes.
constexpr PixelFormatInfo kSignedBlocks = {VK_FORMAT_R8G8B8A8_SNORM, 4, kIdentity, true};

// In the order of MetalPixelFormat.
constexpr PixelFormatInfo kFormats[] = {
    kPlain(VK_FORMAT_UNDEFINED, 0),
    kPlain(VK_FORMAT_R8G8B8A8_UNORM, 4),
    kPlain(VK_FORMAT_B8G8R8A8_UNORM, 4),
    kPlain(VK_FORMAT_B8G8R8A8_SRGB, 4),
    kPlain(VK_FORMAT_R16G16B16A16_SFLOAT, 8),
    kPlain(VK_FORMAT_R32G32B32A32_SFLOAT, 16),
    // What a copy of the one aspect holds per pixel.
    kPlain(VK_FORMAT_D32_SFLOAT_S8_UINT, 4),
    kPlain(VK_FORMAT_D32_SFLOAT_S8_UINT, 1),
    kPlain(VK_FORMAT_R8_UNORM, 1, kAlphaFromRed),
    kPlain(VK_FORMAT_R8_UNORM, 1),
    kPlain(VK_FORMAT_B4G4R4A4_UNORM_PACK16, 2, kRedBlueSwapped),
    kPlain(VK_FORMAT_R5G5B5A1_UNORM_PACK16, 2),
    kPlain(VK_FORMAT_R5G6B5_UNORM_PACK16, 2),
    kPlain(VK_FORMAT_R16_UNORM, 2),
    kPlain(VK_FORMAT_R16_SFLOAT, 2),
    kPlain(VK_FORMAT_R16G16_SFLOAT, 4),
    kPlain(VK_FORMAT_R32_SFLOAT, 4),
    kPlain(VK_FORMAT_R32G32_SFLOAT, 8),
    // PVRTC (4), EAC R11 and RG11 unsigned and signed, EAC RGBA8 and ETC2 (7), ASTC (6).
    kBlocks, kBlocks, kBlocks, kBlocks,
    kBlocks, kSignedBlocks, kBlocks, kSignedBlocks, kBlocks, kBlocks, kBlocks,
    kBlocks, kBlocks, kBlocks, kBlocks, kBlocks, kBlocks,
};
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == size_t(MetalPixelFormat::Count), "one entry per pixel format");

const PixelFormatInfo& Info(MetalPixelFormat format)
{
    return uint32_t(format) < uint32_t(MetalPixelFormat::Count) ? kFormats[uint32_t(format)] : kFormats[0];
}

std::atomic<MetalCompressedDecoder> s_Decoder{nullptr};
} // namespace

VkFormat MetalPixelFormatToVulkan(MetalPixelFormat format)
{
    return Info(format).image;
}

namespace
{
constexpr struct
{
    MetalPixelFormat format;
    uint32_t code;
} kFormatCodes[] = {{MetalPixelFormat::RGBA8Unorm, 70}, {MetalPixelFormat::BGRA8Unorm, 80}, {MetalPixelFormat::BGRA8Unorm_sRGB, 81},
    {MetalPixelFormat::Depth32Float, 252}, {MetalPixelFormat::Stencil8, 253}};
}

uint32_t MetalPixelFormatCode(MetalPixelFormat format)
{
    for (const auto& entry : kFormatCodes)
        if (entry.format == format)
            return entry.code;
    return 0;
}

MetalPixelFormat MetalPixelFormatFromCode(uint32_t code)
{
    for (const auto& entry : kFormatCodes)
        if (entry.code == code)
            return entry.format;
    return MetalPixelFormat::Invalid;
}

bool MetalPixelFormatIsDepthOrStencil(MetalPixelFormat format)
{
    return format == MetalPixelFormat::Depth32Float || format == MetalPixelFormat::Stencil8;
}

uint32_t MetalPixelFormatBytes(MetalPixelFormat format)
{
    return Info(format).bytes;
}

VkComponentMapping MetalPixelFormatSwizzle(MetalPixelFormat format)
{
    return Info(format).swizzle;
}

bool MetalPixelFormatIsCompressed(MetalPixelFormat format)
{
    return Info(format).compressed;
}

void SetMetalCompressedDecoder(MetalCompressedDecoder decoder)
{
    s_Decoder.store(decoder);
}

MetalCompressedDecoder GetMetalCompressedDecoder()
{
    return s_Decoder.load();
}
