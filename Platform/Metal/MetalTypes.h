// The plain values of the Metal-shaped layer: pixel formats, actions, primitive types and regions.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

enum class MetalPixelFormat
{
    Invalid,
    RGBA8Unorm,
    BGRA8Unorm,
    RGBA16Float,
    RGBA32Float,
    // A D32_SFLOAT_S8_UINT image: the depth formats the device asks for carry stencil with them.
    Depth32Float,
    // The stencil aspect of a Depth32Float texture (MetalTexture::NewStencilView).
    Stencil8,
};

bool MetalPixelFormatIsDepthOrStencil(MetalPixelFormat format);

VkFormat MetalPixelFormatToVulkan(MetalPixelFormat format);
// Bytes per pixel of a format, 0 for an invalid one.
uint32_t MetalPixelFormatBytes(MetalPixelFormat format);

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
};
