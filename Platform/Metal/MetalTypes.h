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
};

VkFormat MetalPixelFormatToVulkan(MetalPixelFormat format);
// Bytes per pixel of a format, 0 for an invalid one.
uint32_t MetalPixelFormatBytes(MetalPixelFormat format);

enum class MetalLoadAction { DontCare, Load, Clear };
enum class MetalStoreAction { DontCare, Store };

enum class MetalPrimitiveType { Point, Line, LineStrip, Triangle, TriangleStrip };
enum class MetalPrimitiveTopologyClass { Point, Line, Triangle };

enum class MetalShaderStage { Vertex, Fragment };

enum class MetalVertexFormat { Invalid, Float, Float2, Float3, Float4, UChar4Normalized };

VkFormat MetalVertexFormatToVulkan(MetalVertexFormat format);

struct MetalClearColor
{
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0;
};

// A pixel region of a texture's mip level (x, y from the top-left corner).
struct MetalRegion
{
    uint32_t x = 0, y = 0, width = 0, height = 0;
};
