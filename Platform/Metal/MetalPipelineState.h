// A render pipeline on the fixed layout, for dynamic rendering into the descriptor's colour
// formats. Viewport, scissor, cull mode, winding and primitive topology are set by the encoder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <vulkan/vulkan.h>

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
    // 0: the buffer index is not read.
    uint32_t stride = 0;
};

struct MetalVertexDescriptor
{
    MetalVertexAttribute attributes[kMetalVertexAttributeCount];
    MetalVertexBufferLayout layouts[kMetalVertexBufferCount];
};

struct MetalRenderPipelineDescriptor
{
    std::shared_ptr<MetalFunction> vertexFunction;
    std::shared_ptr<MetalFunction> fragmentFunction;
    MetalPixelFormat colorAttachmentFormats[kMetalColorAttachmentCount] = {};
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
    const std::string& GetLabel() const { return m_Label; }

private:
    explicit MetalPipelineState(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}

    std::shared_ptr<MetalDevice> m_Device;
    VkPipeline m_Pipeline = VK_NULL_HANDLE;
    MetalPrimitiveTopologyClass m_TopologyClass = MetalPrimitiveTopologyClass::Triangle;
    VkFormat m_ColorFormats[kMetalColorAttachmentCount] = {};
    std::string m_Label;
};
