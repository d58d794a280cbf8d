/*
 * Translates the layer's vertex formats and its depth, stencil, blend and colour-mask settings
 * into the Vulkan values that mean the same. Each function is pure: it depends on its argument
 * alone, keeps no state, and can be called in any order and from any thread. Four of them are
 * switches without a default, one is a plain cast that leans on matching enum order, and the mask
 * is rebuilt bit by bit.
 */
#include "Platform/Metal/MetalTypes.h"

// Invalid, like a number outside the enum, comes out as VK_FORMAT_UNDEFINED, so a caller can tell
// it from a real format.
VkFormat MetalVertexFormatToVulkan(MetalVertexFormat format)
{
    switch (format)
    {
        case MetalVertexFormat::Float: return VK_FORMAT_R32_SFLOAT;
        case MetalVertexFormat::Float2: return VK_FORMAT_R32G32_SFLOAT;
        case MetalVertexFormat::Float3: return VK_FORMAT_R32G32B32_SFLOAT;
        case MetalVertexFormat::Float4: return VK_FORMAT_R32G32B32A32_SFLOAT;
        case MetalVertexFormat::Half2: return VK_FORMAT_R16G16_SFLOAT;
        case MetalVertexFormat::Half3: return VK_FORMAT_R16G16B16_SFLOAT;
        case MetalVertexFormat::Half4: return VK_FORMAT_R16G16B16A16_SFLOAT;
        // The plain UChar formats reach the shader as unsigned integers, so 255 stays 255;
        // UChar4Normalized turns it into 1.0.
        case MetalVertexFormat::UChar2: return VK_FORMAT_R8G8_UINT;
        case MetalVertexFormat::UChar3: return VK_FORMAT_R8G8B8_UINT;
        case MetalVertexFormat::UChar4: return VK_FORMAT_R8G8B8A8_UINT;
        case MetalVertexFormat::UChar4Normalized: return VK_FORMAT_R8G8B8A8_UNORM;
        case MetalVertexFormat::Invalid: break;
    }
    return VK_FORMAT_UNDEFINED;
}

// The cast holds only while the enumerators keep Vulkan's numbering: NotEqual is 5 in both.
// Inserting or reordering one would silently change the depth and stencil tests.
VkCompareOp MetalCompareFunctionToVulkan(MetalCompareFunction function)
{
    // Both lists run Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always.
    return VkCompareOp(function);
}

VkStencilOp MetalStencilOperationToVulkan(MetalStencilOperation operation)
{
    switch (operation)
    {
        case MetalStencilOperation::Keep: return VK_STENCIL_OP_KEEP;
        case MetalStencilOperation::Zero: return VK_STENCIL_OP_ZERO;
        case MetalStencilOperation::Replace: return VK_STENCIL_OP_REPLACE;
        case MetalStencilOperation::IncrementClamp: return VK_STENCIL_OP_INCREMENT_AND_CLAMP;
        case MetalStencilOperation::DecrementClamp: return VK_STENCIL_OP_DECREMENT_AND_CLAMP;
        case MetalStencilOperation::Invert: return VK_STENCIL_OP_INVERT;
        case MetalStencilOperation::IncrementWrap: return VK_STENCIL_OP_INCREMENT_AND_WRAP;
        // The last enumerator leaves the switch for the final return, which therefore also answers
        // for a value with no case: a new operation needs its own case or it becomes
        // DecrementWrap.
        case MetalStencilOperation::DecrementWrap: break;
    }
    return VK_STENCIL_OP_DECREMENT_AND_WRAP;
}

// A cast would not do here, as the orders differ: SourceAlpha is 4, which in Vulkan is
// VK_BLEND_FACTOR_DST_COLOR.
VkBlendFactor MetalBlendFactorToVulkan(MetalBlendFactor factor)
{
    switch (factor)
    {
        case MetalBlendFactor::Zero: return VK_BLEND_FACTOR_ZERO;
        case MetalBlendFactor::One: return VK_BLEND_FACTOR_ONE;
        case MetalBlendFactor::SourceColor: return VK_BLEND_FACTOR_SRC_COLOR;
        case MetalBlendFactor::OneMinusSourceColor: return VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR;
        case MetalBlendFactor::SourceAlpha: return VK_BLEND_FACTOR_SRC_ALPHA;
        case MetalBlendFactor::OneMinusSourceAlpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        case MetalBlendFactor::DestinationColor: return VK_BLEND_FACTOR_DST_COLOR;
        case MetalBlendFactor::OneMinusDestinationColor: return VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR;
        case MetalBlendFactor::DestinationAlpha: return VK_BLEND_FACTOR_DST_ALPHA;
        case MetalBlendFactor::OneMinusDestinationAlpha: return VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
        case MetalBlendFactor::SourceAlphaSaturated: break;
    }
    return VK_BLEND_FACTOR_SRC_ALPHA_SATURATE;
}

VkBlendOp MetalBlendOperationToVulkan(MetalBlendOperation operation)
{
    switch (operation)
    {
        case MetalBlendOperation::Add: return VK_BLEND_OP_ADD;
        // Subtract is source minus destination, ReverseSubtract destination minus source; Min and
        // Max ignore the blend factors.
        case MetalBlendOperation::Subtract: return VK_BLEND_OP_SUBTRACT;
        case MetalBlendOperation::ReverseSubtract: return VK_BLEND_OP_REVERSE_SUBTRACT;
        case MetalBlendOperation::Min: return VK_BLEND_OP_MIN;
        case MetalBlendOperation::Max: break;
    }
    return VK_BLEND_OP_MAX;
}

// The bit orders are mirrored, Vulkan having red lowest, so each bit is tested by itself: red and
// green, 8 | 4 = 12, become 1 | 2 = 3. Bits above the low four are dropped, and 0 writes no
// channel.
VkColorComponentFlags MetalColorWriteMaskToVulkan(uint32_t mask)
{
    return ((mask & kMetalColorWriteRed) ? VK_COLOR_COMPONENT_R_BIT : 0) | ((mask & kMetalColorWriteGreen) ? VK_COLOR_COMPONENT_G_BIT : 0) |
        ((mask & kMetalColorWriteBlue) ? VK_COLOR_COMPONENT_B_BIT : 0) | ((mask & kMetalColorWriteAlpha) ? VK_COLOR_COMPONENT_A_BIT : 0);
}
