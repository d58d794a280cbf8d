#include "Platform/Metal/MetalTypes.h"

VkFormat MetalPixelFormatToVulkan(MetalPixelFormat format)
{
    switch (format)
    {
        case MetalPixelFormat::RGBA8Unorm: return VK_FORMAT_R8G8B8A8_UNORM;
        case MetalPixelFormat::BGRA8Unorm: return VK_FORMAT_B8G8R8A8_UNORM;
        case MetalPixelFormat::RGBA16Float: return VK_FORMAT_R16G16B16A16_SFLOAT;
        case MetalPixelFormat::RGBA32Float: return VK_FORMAT_R32G32B32A32_SFLOAT;
        case MetalPixelFormat::Invalid: break;
    }
    return VK_FORMAT_UNDEFINED;
}

uint32_t MetalPixelFormatBytes(MetalPixelFormat format)
{
    switch (format)
    {
        case MetalPixelFormat::RGBA8Unorm:
        case MetalPixelFormat::BGRA8Unorm: return 4;
        case MetalPixelFormat::RGBA16Float: return 8;
        case MetalPixelFormat::RGBA32Float: return 16;
        case MetalPixelFormat::Invalid: break;
    }
    return 0;
}

VkFormat MetalVertexFormatToVulkan(MetalVertexFormat format)
{
    switch (format)
    {
        case MetalVertexFormat::Float: return VK_FORMAT_R32_SFLOAT;
        case MetalVertexFormat::Float2: return VK_FORMAT_R32G32_SFLOAT;
        case MetalVertexFormat::Float3: return VK_FORMAT_R32G32B32_SFLOAT;
        case MetalVertexFormat::Float4: return VK_FORMAT_R32G32B32A32_SFLOAT;
        case MetalVertexFormat::UChar4Normalized: return VK_FORMAT_R8G8B8A8_UNORM;
        case MetalVertexFormat::Invalid: break;
    }
    return VK_FORMAT_UNDEFINED;
}
