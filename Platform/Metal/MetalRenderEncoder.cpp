#include "Platform/Metal/MetalRenderEncoder.h"

#include <algorithm>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

static MetalPrimitiveTopologyClass TopologyClassOf(MetalPrimitiveType type)
{
    switch (type)
    {
        case MetalPrimitiveType::Point: return MetalPrimitiveTopologyClass::Point;
        case MetalPrimitiveType::Line:
        case MetalPrimitiveType::LineStrip: return MetalPrimitiveTopologyClass::Line;
        case MetalPrimitiveType::Triangle:
        case MetalPrimitiveType::TriangleStrip: break;
    }
    return MetalPrimitiveTopologyClass::Triangle;
}

static VkPrimitiveTopology VulkanTopology(MetalPrimitiveType type)
{
    switch (type)
    {
        case MetalPrimitiveType::Point: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
        case MetalPrimitiveType::Line: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
        case MetalPrimitiveType::LineStrip: return VK_PRIMITIVE_TOPOLOGY_LINE_STRIP;
        case MetalPrimitiveType::Triangle: return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
        case MetalPrimitiveType::TriangleStrip: break;
    }
    return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
}

std::shared_ptr<MetalRenderEncoder> MetalRenderEncoder::Create(const std::shared_ptr<MetalCommandBuffer>& commandBuffer,
    const MetalRenderPassDescriptor& descriptor)
{
    std::shared_ptr<MetalRenderEncoder> encoder(new MetalRenderEncoder(commandBuffer));
    VkRenderingAttachmentInfo attachments[kMetalColorAttachmentCount] = {};
    uint32_t attachmentCount = 0;
    for (uint32_t i = 0; i < kMetalColorAttachmentCount; ++i)
    {
        const MetalRenderPassColorAttachment& colour = descriptor.colorAttachments[i];
        VkRenderingAttachmentInfo& info = attachments[i];
        info.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO;
        info.imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
        if (!colour.texture)
            continue;
        if (colour.level != 0)
        {
            ErrorString("Metal layer: a render pass draws into mip level 0 only");
            return nullptr;
        }
        uint32_t width = colour.texture->GetWidth(), height = colour.texture->GetHeight();
        if (encoder->m_Width != 0 && (width != encoder->m_Width || height != encoder->m_Height))
        {
            ErrorString("Metal layer: a render pass's colour attachments differ in size");
            return nullptr;
        }
        encoder->m_Width = width;
        encoder->m_Height = height;
        attachmentCount = i + 1;
        encoder->m_ColorFormats[i] = MetalPixelFormatToVulkan(colour.texture->GetPixelFormat());
        info.imageView = colour.texture->GetVkImageView();
        info.loadOp = colour.loadAction == MetalLoadAction::Clear ? VK_ATTACHMENT_LOAD_OP_CLEAR
            : colour.loadAction == MetalLoadAction::Load ? VK_ATTACHMENT_LOAD_OP_LOAD : VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        info.storeOp = colour.storeAction == MetalStoreAction::Store ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
        info.clearValue.color = {{float(colour.clearColor.red), float(colour.clearColor.green), float(colour.clearColor.blue),
            float(colour.clearColor.alpha)}};
    }
    if (attachmentCount == 0)
    {
        ErrorString("Metal layer: a render pass needs a colour attachment");
        return nullptr;
    }
    encoder->m_Commands = commandBuffer->GetVkCommandBuffer();
    for (uint32_t i = 0; i < attachmentCount; ++i)
    {
        if (const std::shared_ptr<MetalTexture>& texture = descriptor.colorAttachments[i].texture)
        {
            texture->TransitionTo(encoder->m_Commands, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
            commandBuffer->Retain(texture);
        }
    }
    VkRenderingInfo rendering = {};
    rendering.sType = VK_STRUCTURE_TYPE_RENDERING_INFO;
    rendering.renderArea = {{0, 0}, {encoder->m_Width, encoder->m_Height}};
    rendering.layerCount = 1;
    rendering.colorAttachmentCount = attachmentCount;
    rendering.pColorAttachments = attachments;
    vkCmdBeginRendering(encoder->m_Commands, &rendering);
    encoder->m_Open = true;
    commandBuffer->SetEncoderOpen(true);
    encoder->SetViewport({0.0, 0.0, double(encoder->m_Width), double(encoder->m_Height), 0.0, 1.0});
    encoder->SetScissorRect(0, 0, encoder->m_Width, encoder->m_Height);
    encoder->SetCullMode(MetalCullMode::None);
    encoder->SetFrontFacingWinding(MetalWinding::Clockwise);
    return encoder;
}

bool MetalRenderEncoder::CheckOpen(const char* what) const
{
    if (!m_Open)
        ErrorStringMsg("Metal layer: %s on a render encoder after EndEncoding", what);
    return m_Open;
}

void MetalRenderEncoder::SetRenderPipelineState(const std::shared_ptr<MetalPipelineState>& pipeline)
{
    if (!CheckOpen("setting a pipeline"))
        return;
    m_Pipeline = pipeline;
    if (!pipeline)
        return;
    m_CommandBuffer->Retain(pipeline);
    vkCmdBindPipeline(m_Commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->GetVkPipeline());
}

void MetalRenderEncoder::SetVertexBuffer(const std::shared_ptr<MetalBuffer>& buffer, size_t offset, uint32_t index)
{
    if (!CheckOpen("binding a vertex buffer"))
        return;
    if (!buffer || offset >= buffer->GetLength())
    {
        ErrorStringMsg("Metal layer: vertex buffer %u needs a buffer and an offset inside it", index);
        return;
    }
    m_CommandBuffer->Retain(buffer);
    VkBuffer vkBuffer = buffer->GetVkBuffer();
    VkDeviceSize vkOffset = offset;
    vkCmdBindVertexBuffers(m_Commands, index, 1, &vkBuffer, &vkOffset);
}

void MetalRenderEncoder::SetViewport(const MetalViewport& viewport)
{
    if (!CheckOpen("setting the viewport"))
        return;
    // A negative height turns Vulkan's y-down clip space into y-up with the origin still top left.
    VkViewport vk = {float(viewport.originX), float(viewport.originY + viewport.height), float(viewport.width), float(-viewport.height),
        float(viewport.znear), float(viewport.zfar)};
    vkCmdSetViewport(m_Commands, 0, 1, &vk);
}

void MetalRenderEncoder::SetScissorRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    if (!CheckOpen("setting the scissor"))
        return;
    // Clamped to the attachments, which Vulkan requires and a clipped rectangle means anyway.
    x = std::min(x, m_Width);
    y = std::min(y, m_Height);
    VkRect2D rect = {{int32_t(x), int32_t(y)}, {std::min(width, m_Width - x), std::min(height, m_Height - y)}};
    vkCmdSetScissor(m_Commands, 0, 1, &rect);
}

void MetalRenderEncoder::SetCullMode(MetalCullMode mode)
{
    if (!CheckOpen("setting the cull mode"))
        return;
    vkCmdSetCullMode(m_Commands, mode == MetalCullMode::Front ? VK_CULL_MODE_FRONT_BIT
        : mode == MetalCullMode::Back ? VK_CULL_MODE_BACK_BIT : VK_CULL_MODE_NONE);
}

void MetalRenderEncoder::SetFrontFacingWinding(MetalWinding winding)
{
    if (!CheckOpen("setting the winding"))
        return;
    // Both count winding in framebuffer space with y down, so the flip leaves it unchanged.
    vkCmdSetFrontFace(m_Commands, winding == MetalWinding::Clockwise ? VK_FRONT_FACE_CLOCKWISE : VK_FRONT_FACE_COUNTER_CLOCKWISE);
}

bool MetalRenderEncoder::DrawPrimitives(MetalPrimitiveType type, uint32_t vertexStart, uint32_t vertexCount, uint32_t instanceCount)
{
    if (!CheckOpen("drawing"))
        return false;
    if (!m_Pipeline)
    {
        ErrorString("Metal layer: a draw without a render pipeline state is refused");
        return false;
    }
    for (uint32_t i = 0; i < kMetalColorAttachmentCount; ++i)
    {
        if (m_Pipeline->GetColorFormat(i) != m_ColorFormats[i])
        {
            ErrorStringMsg("Metal layer: a draw's pipeline was made for another format of colour attachment %u", i);
            return false;
        }
    }
    if (TopologyClassOf(type) != m_Pipeline->GetTopologyClass())
    {
        ErrorStringMsg("Metal layer: a draw of primitive type %d does not fit its pipeline's topology class", int(type));
        return false;
    }
    vkCmdSetPrimitiveTopology(m_Commands, VulkanTopology(type));
    vkCmdDraw(m_Commands, vertexCount, instanceCount, vertexStart, 0);
    return true;
}

void MetalRenderEncoder::EndEncoding()
{
    if (!CheckOpen("ending the encoding"))
        return;
    vkCmdEndRendering(m_Commands);
    m_Open = false;
    m_CommandBuffer->SetEncoderOpen(false);
}
