// A render pipeline on the fixed layout, for dynamic rendering into the descriptor's attachment
// formats. Viewport, scissor, cull mode, winding, topology, depth, stencil, depth bias and fill
// mode are set by the encoder; blending, vertex layout, formats and sample count are baked in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderPassDescriptor.h"
#include "Platform/Metal/MetalTypes.h"

class MetalDevice;
class MetalFunction;

enum { kMetalVertexAttributeCount = 16, kMetalVertexBufferCount = 31 };

struct MetalVertexAttribute
{
    MetalVertexFormat format = MetalVertexFormat::Invalid;
    uint32_t offset = 0;
    uint32_t bufferIndex = 0;
};

struct MetalVertexBufferLayout
{
    // 0 with per-vertex stepping: the buffer index is not read.
    uint32_t stride = 0;
    // Constant: every vertex reads the first element (the stride is ignored).
    MetalVertexStepFunction stepFunction = MetalVertexStepFunction::PerVertex;
};

struct MetalVertexDescriptor
{
    MetalVertexAttribute attributes[kMetalVertexAttributeCount];
    MetalVertexBufferLayout layouts[kMetalVertexBufferCount];
};

struct MetalRenderPipelineColorAttachment
{
    MetalPixelFormat pixelFormat = MetalPixelFormat::Invalid;
    bool blendingEnabled = false;
    MetalBlendFactor sourceRGBBlendFactor = MetalBlendFactor::One;
    MetalBlendFactor destinationRGBBlendFactor = MetalBlendFactor::Zero;
    MetalBlendOperation rgbBlendOperation = MetalBlendOperation::Add;
    MetalBlendFactor sourceAlphaBlendFactor = MetalBlendFactor::One;
    MetalBlendFactor destinationAlphaBlendFactor = MetalBlendFactor::Zero;
    MetalBlendOperation alphaBlendOperation = MetalBlendOperation::Add;
    uint32_t writeMask = kMetalColorWriteAll;
};

struct MetalRenderPipelineDescriptor
{
    std::shared_ptr<MetalFunction> vertexFunction;
    std::shared_ptr<MetalFunction> fragmentFunction;
    MetalRenderPipelineColorAttachment colorAttachments[kMetalColorAttachmentCount];
    MetalPixelFormat depthAttachmentPixelFormat = MetalPixelFormat::Invalid;
    MetalPixelFormat stencilAttachmentPixelFormat = MetalPixelFormat::Invalid;
    uint32_t sampleCount = 1;
    bool alphaToCoverageEnabled = false;
    MetalVertexDescriptor vertexDescriptor;
    MetalPrimitiveTopologyClass inputPrimitiveTopology = MetalPrimitiveTopologyClass::Triangle;
    std::string label;
};

class MetalPipelineState
{
public:
    // Null with error set for a missing or wrong-stage function, an attribute on a buffer without
    // a stride, or a pipeline Vulkan refuses.
    static std::shared_ptr<MetalPipelineState> Create(const std::shared_ptr<MetalDevice>& device, const MetalRenderPipelineDescriptor& descriptor,
        std::string& error);
    ~MetalPipelineState();
    MetalPipelineState(const MetalPipelineState&) = delete;
    MetalPipelineState& operator=(const MetalPipelineState&) = delete;

    VkPipeline GetVkPipeline() const { return m_Pipeline; }
    MetalPrimitiveTopologyClass GetTopologyClass() const { return m_TopologyClass; }
    VkFormat GetColorFormat(uint32_t index) const { return m_ColorFormats[index]; }
    VkFormat GetDepthFormat() const { return m_DepthFormat; }
    VkFormat GetStencilFormat() const { return m_StencilFormat; }
    uint32_t GetSampleCount() const { return m_SampleCount; }
    // Bit i set where the vertex descriptor gives buffer i a layout (the draw reads that binding).
    uint32_t GetVertexBindingMask() const { return m_VertexBindingMask; }
    // How far into its buffer either function reads uniform block `block` (see MetalFunction).
    uint32_t GetUniformBlockSize(uint32_t block) const { return m_UniformBlockSizes[block]; }
    const std::string& GetLabel() const { return m_Label; }

private:
    explicit MetalPipelineState(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}

    std::shared_ptr<MetalDevice> m_Device;
    VkPipeline m_Pipeline = VK_NULL_HANDLE;
    MetalPrimitiveTopologyClass m_TopologyClass = MetalPrimitiveTopologyClass::Triangle;
    VkFormat m_ColorFormats[kMetalColorAttachmentCount] = {};
    VkFormat m_DepthFormat = VK_FORMAT_UNDEFINED;
    VkFormat m_StencilFormat = VK_FORMAT_UNDEFINED;
    uint32_t m_SampleCount = 1;
    uint32_t m_VertexBindingMask = 0;
    uint32_t m_UniformBlockSizes[kMetalUniformBlockCount] = {};
    std::string m_Label;
};
