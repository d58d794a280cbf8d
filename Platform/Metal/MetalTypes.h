// The plain values of the Metal-shaped layer: pixel formats, actions, primitive types and regions.
#pragma once

#include <cstddef>
#include <cstdint>

#include <vulkan/vulkan.h>

enum class MetalPixelFormat
{
    Invalid,
    RGBA8Unorm,
    BGRA8Unorm,
    // BGRA8Unorm whose colours are stored sRGB-encoded (drawables of an sRGB layer).
    BGRA8Unorm_sRGB,
    RGBA16Float,
    RGBA32Float,
    // A D32_SFLOAT_S8_UINT image: the depth formats the device asks for carry stencil with them.
    Depth32Float,
    // The stencil aspect of a Depth32Float texture (MetalTexture::NewStencilView).
    Stencil8,
    // Sampled as (0, 0, 0, a) from an R8 image.
    A8Unorm,
    R8Unorm,
    // Packed 16-bit formats, components named from the lowest bits up.
    ABGR4Unorm,
    A1BGR5Unorm,
    B5G6R5Unorm,
    R16Unorm,
    R16Float,
    RG16Float,
    R32Float,
    RG32Float,
    // Block-compressed formats: their images are RGBA8, and ReplaceRegion decodes the blocks
    // it is given with the installed decoder (SetMetalCompressedDecoder).
    PVRTC_RGB_2BPP,
    PVRTC_RGB_4BPP,
    PVRTC_RGBA_2BPP,
    PVRTC_RGBA_4BPP,
    EAC_R11Unorm,
    EAC_R11Snorm,
    EAC_RG11Unorm,
    EAC_RG11Snorm,
    EAC_RGBA8,
    ETC2_RGB8,
    ETC2_RGB8A1,
    ASTC_4x4_LDR,
    ASTC_5x5_LDR,
    ASTC_6x6_LDR,
    ASTC_8x8_LDR,
    ASTC_10x10_LDR,
    ASTC_12x12_LDR,
    Count,
};

bool MetalPixelFormatIsDepthOrStencil(MetalPixelFormat format);

// The platform's numbers of the formats the shell names: 70 RGBA8Unorm, 80 BGRA8Unorm, 81
// BGRA8Unorm_sRGB, 252 Depth32Float, 253 Stencil8; 0 (Invalid) for every other.
uint32_t MetalPixelFormatCode(MetalPixelFormat format);
MetalPixelFormat MetalPixelFormatFromCode(uint32_t code);

// The format of the Vulkan image that holds the format's texels (RGBA8 for compressed ones).
VkFormat MetalPixelFormatToVulkan(MetalPixelFormat format);
// Bytes per pixel of the image copies read and write, 0 for an invalid one.
uint32_t MetalPixelFormatBytes(MetalPixelFormat format);
// How shaders see the image's components.
VkComponentMapping MetalPixelFormatSwizzle(MetalPixelFormat format);
bool MetalPixelFormatIsCompressed(MetalPixelFormat format);

// Decodes one image of blocks (sourceBytes of them) into width x height RGBA8 pixels, tightly
// packed; false when it cannot.
using MetalCompressedDecoder = bool (*)(MetalPixelFormat format, uint32_t width, uint32_t height, const void* source, size_t sourceBytes,
    void* destination);
// Process-wide; null uninstalls (compressed uploads then fail, logged).
void SetMetalCompressedDecoder(MetalCompressedDecoder decoder);
MetalCompressedDecoder GetMetalCompressedDecoder();

enum class MetalLoadAction { DontCare, Load, Clear };
enum class MetalStoreAction { DontCare, Store, MultisampleResolve, StoreAndMultisampleResolve };

enum class MetalPrimitiveType { Point, Line, LineStrip, Triangle, TriangleStrip };
enum class MetalPrimitiveTopologyClass { Point, Line, Triangle };

enum class MetalShaderStage { Vertex, Fragment };

enum class MetalVertexFormat { Invalid, Float, Float2, Float3, Float4, Half2, Half3, Half4, UChar2, UChar3, UChar4, UChar4Normalized };
enum class MetalVertexStepFunction { PerVertex, Constant };
enum class MetalIndexType { UInt16, UInt32 };

VkFormat MetalVertexFormatToVulkan(MetalVertexFormat format);

enum class MetalCompareFunction { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class MetalStencilOperation { Keep, Zero, Replace, IncrementClamp, DecrementClamp, Invert, IncrementWrap, DecrementWrap };
enum class MetalBlendFactor
{
    Zero,
    One,
    SourceColor,
    OneMinusSourceColor,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationColor,
    OneMinusDestinationColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceAlphaSaturated,
};
enum class MetalBlendOperation { Add, Subtract, ReverseSubtract, Min, Max };
// Metal's bit order: red is the highest bit.
enum MetalColorWriteMask : uint32_t
{
    kMetalColorWriteNone = 0,
    kMetalColorWriteAlpha = 1,
    kMetalColorWriteBlue = 2,
    kMetalColorWriteGreen = 4,
    kMetalColorWriteRed = 8,
    kMetalColorWriteAll = 15,
};
enum class MetalTriangleFillMode { Fill, Lines };

VkCompareOp MetalCompareFunctionToVulkan(MetalCompareFunction function);
VkStencilOp MetalStencilOperationToVulkan(MetalStencilOperation operation);
VkBlendFactor MetalBlendFactorToVulkan(MetalBlendFactor factor);
VkBlendOp MetalBlendOperationToVulkan(MetalBlendOperation operation);
VkColorComponentFlags MetalColorWriteMaskToVulkan(uint32_t mask);

struct MetalClearColor
{
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0;
};

// A pixel region of a texture's mip level (x, y from the top-left corner).
struct MetalRegion
{
    uint32_t x = 0, y = 0, width = 0, height = 0;
    // The slices of a 3D texture the region covers.
    uint32_t z = 0, depth = 1;
};
