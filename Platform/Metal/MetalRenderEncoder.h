// Encodes one render pass into a command buffer with dynamic rendering. The viewport is flipped,
// so clip space has y up, depth runs 0..1 and viewports and scissors count from the top left.
#pragma once

#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalRenderPassDescriptor.h"

class MetalBuffer;
class MetalCommandBuffer;
class MetalPipelineState;

struct MetalViewport
{
    double originX = 0.0, originY = 0.0, width = 0.0, height = 0.0, znear = 0.0, zfar = 1.0;
};

enum class MetalCullMode { None, Front, Back };
enum class MetalWinding { Clockwise, CounterClockwise };

class MetalRenderEncoder
{
public:
    // Starts the pass (attachments moved to their attachment layout, cleared or loaded as asked);
    // null (logged) for a pass without attachments or with attachments of different sizes.
    static std::shared_ptr<MetalRenderEncoder> Create(const std::shared_ptr<MetalCommandBuffer>& commandBuffer, const MetalRenderPassDescriptor& descriptor);
    MetalRenderEncoder(const MetalRenderEncoder&) = delete;
    MetalRenderEncoder& operator=(const MetalRenderEncoder&) = delete;

    void SetRenderPipelineState(const std::shared_ptr<MetalPipelineState>& pipeline);
    // Binds buffer at offset as vertex buffer index (the index a vertex descriptor's layouts name).
    void SetVertexBuffer(const std::shared_ptr<MetalBuffer>& buffer, size_t offset, uint32_t index);
    void SetViewport(const MetalViewport& viewport);
    void SetScissorRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    void SetCullMode(MetalCullMode mode);
    void SetFrontFacingWinding(MetalWinding winding);
    // Refused (logged) without a pipeline, after EndEncoding, for a pipeline made for other
    // attachment formats, or for a primitive type outside the pipeline's topology class.
    bool DrawPrimitives(MetalPrimitiveType type, uint32_t vertexStart, uint32_t vertexCount, uint32_t instanceCount = 1);
    void EndEncoding();

private:
    explicit MetalRenderEncoder(const std::shared_ptr<MetalCommandBuffer>& commandBuffer) : m_CommandBuffer(commandBuffer) {}
    bool CheckOpen(const char* what) const;

    std::shared_ptr<MetalCommandBuffer> m_CommandBuffer;
    VkCommandBuffer m_Commands = VK_NULL_HANDLE;
    std::shared_ptr<MetalPipelineState> m_Pipeline;
    VkFormat m_ColorFormats[kMetalColorAttachmentCount] = {};
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Open = false;
};
