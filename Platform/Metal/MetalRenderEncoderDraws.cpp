// The render encoder's resource bindings and draws: uniform blocks, textures and samplers are
// gathered as they are set and written into descriptor sets when a draw needs them.
#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

#include <algorithm>

// Strips and lists share a class, because the pipeline fixes only the class and each draw chooses
// the exact topology. Triangle types leave the switch for the shared return at the end.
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

// Gives the exact topology that PrepareDraw sets for each draw. Vulkan ordinarily requires it to
// lie in the class the pipeline was made with, which is why TopologyClassOf is compared with the
// pipeline first.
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

void MetalRenderEncoder::SetVertexBuffer(const std::shared_ptr<MetalBuffer>& buffer, size_t offset, uint32_t index)
{
    if (!CheckOpen("binding a vertex buffer"))
        return;
    // An offset equal to the buffer's length is refused too, so at least one byte remains after
    // it. UniformWindow relies on this when it subtracts the offset from the length.
    if (!buffer || offset >= buffer->GetLength() || index >= kMetalVertexBufferCount)
    {
        ErrorStringMsg("Metal layer: vertex buffer %u needs a buffer, an offset inside it and an index below %d", index, kMetalVertexBufferCount);
        return;
    }
    // Only the bare Vulkan handle is stored for vertex use, so the reference has to be kept by the
    // command buffer.
    m_CommandBuffer->Retain(buffer);
    m_VertexBuffers[index] = buffer->GetVkBuffer();
    m_VertexOffsets[index] = offset;
    // Each index owns one bit, so index 3 sets the value 8. Setting an index again before a draw
    // replaces its handle and offset, and only the last pair is bound.
    m_VertexBuffersPending |= 1u << index;
    if (index == 0)
        SetUniformBlock(0, buffer, offset);
}

void MetalRenderEncoder::SetFragmentBuffer(const std::shared_ptr<MetalBuffer>& buffer, size_t offset, uint32_t index)
{
    if (!CheckOpen("binding a fragment buffer"))
        return;
    if (index != 0 || !buffer || offset >= buffer->GetLength())
    {
        ErrorStringMsg("Metal layer: fragment buffer %u needs index 0, a buffer and an offset inside it", index);
        return;
    }
    m_CommandBuffer->Retain(buffer);
    SetUniformBlock(1, buffer, offset);
}

// Separates a mere move within the same buffer from a change that needs a new descriptor. With a
// written range of 1024 in a 65536-byte buffer, going from offset 256 to 512 keeps the set and
// only binds it again, while another buffer drops it.
void MetalRenderEncoder::SetUniformBlock(uint32_t block, const std::shared_ptr<MetalBuffer>& buffer, size_t offset)
{
    UniformBlock& uniform = m_Uniforms[block];
    // Vulkan accepts dynamic uniform offsets only in multiples of the device's alignment: with an
    // alignment of 256, offset 512 passes and 384 is refused.
    if (offset % m_Device->GetUniformOffsetAlignment() != 0)
    {
        ErrorStringMsg("Metal layer: a uniform block's offset %zu is not a multiple of %u", offset, m_Device->GetUniformOffsetAlignment());
        uniform = UniformBlock();
        m_UniformsDirty = true;
        return;
    }
    // The written descriptor stays valid while the window from the new offset fits the buffer.
    bool keepsDescriptor = uniform.buffer == buffer && offset + uniform.range <= buffer->GetLength();
    uniform.offset = uint32_t(offset);
    // A new offset alone still needs the set bound again with it.
    m_UniformsDirty = true;
    if (keepsDescriptor)
        return;
    uniform.buffer = buffer;
    // The old set is left as it was and not rewritten, because draws already recorded refer to it.
    // The null handle makes BindUniforms allocate another.
    m_UniformSet = VK_NULL_HANDLE;
}

// Needs a pipeline and a buffer in at least one block, which both callers check beforehand. Taking
// 1 - block as the other one relies on there being exactly two blocks.
uint32_t MetalRenderEncoder::UniformWindow(uint32_t block) const
{
    // A stage without a block of its own reads the other's, at offset 0.
    const bool own = m_Uniforms[block].buffer != nullptr;
    const UniformBlock& source = own ? m_Uniforms[block] : m_Uniforms[1 - block];
    const size_t offset = own ? source.offset : 0;
    const size_t reads = std::max(m_Pipeline->GetUniformBlockSize(block), kMinUniformWindow);
    // The smallest limit wins. A pipeline reading 300 bytes asks for 1024, but at offset 3584 of a
    // 4096-byte buffer only 512 remain, so the window is 512 if the device allows that much.
    return uint32_t(std::min<size_t>({m_Device->GetMaxUniformRange(), source.buffer->GetLength() - offset, reads}));
}

// Null empties the slot, and the placeholder takes its place when the set is next written. Whether
// the texture is also an attachment is checked at the draw, not here.
void MetalRenderEncoder::SetTexture(uint32_t set, const std::shared_ptr<MetalTexture>& texture, uint32_t index)
{
    if (!CheckOpen("binding a texture"))
        return;
    if (index >= kMetalTextureSlotCount)
    {
        ErrorStringMsg("Metal layer: texture index %u is not below %d", index, kMetalTextureSlotCount);
        return;
    }
    if (texture)
        m_CommandBuffer->Retain(texture);
    m_TextureSets[set].textures[index] = texture;
    m_TextureSets[set].dirty = true;
}

void MetalRenderEncoder::SetSampler(uint32_t set, const std::shared_ptr<MetalSamplerState>& sampler, uint32_t index)
{
    if (!CheckOpen("binding a sampler"))
        return;
    if (index >= kMetalTextureSlotCount)
    {
        ErrorStringMsg("Metal layer: sampler index %u is not below %d", index, kMetalTextureSlotCount);
        return;
    }
    if (sampler)
        m_CommandBuffer->Retain(sampler);
    m_TextureSets[set].samplers[index] = sampler;
    m_TextureSets[set].dirty = true;
}

// Works at two levels: a null m_UniformSet means descriptors have to be allocated and written,
// while the dirty flag alone means that the existing set is bound again with new offsets.
bool MetalRenderEncoder::BindUniforms()
{
    if (!m_UniformsDirty)
        return true;
    m_UniformsDirty = false;
    // With no uniform buffer there is nothing to describe. Setting one later raises the dirty flag
    // again.
    if (!m_Uniforms[0].buffer && !m_Uniforms[1].buffer)
        return true;
    if (m_UniformSet == VK_NULL_HANDLE)
    {
        m_UniformSet = m_CommandBuffer->AllocateDescriptorSet(kMetalUniformSet);
        if (m_UniformSet == VK_NULL_HANDLE)
            return false;
        VkDescriptorBufferInfo infos[kMetalUniformBlockCount] = {};
        VkWriteDescriptorSet writes[kMetalUniformBlockCount] = {};
        uint32_t writeCount = 0;
        for (uint32_t block = 0; block < kMetalUniformBlockCount; ++block)
        {
            // A stage without a block gets the other's at offset 0: dynamic offsets are applied
            // to both, so neither descriptor may be left unwritten.
            const UniformBlock& uniform = m_Uniforms[block].buffer ? m_Uniforms[block] : m_Uniforms[1 - block];
            // The range is remembered so that SetUniformBlock and SetRenderPipelineState can tell
            // whether this descriptor still serves a new offset or pipeline.
            m_Uniforms[block].range = UniformWindow(block);
            // The descriptor starts at byte 0 and the block's offset is added when the set is
            // bound: a range of 1024 with dynamic offset 2048 reads bytes 2048 to 3071. One set
            // can therefore serve many offsets.
            infos[block] = {uniform.buffer->GetVkBuffer(), 0, m_Uniforms[block].range};
            VkWriteDescriptorSet& write = writes[writeCount++];
            write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
            write.dstSet = m_UniformSet;
            write.dstBinding = block;
            write.descriptorCount = 1;
            write.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC;
            write.pBufferInfo = &infos[block];
        }
        vkUpdateDescriptorSets(m_Device->GetVkDevice(), writeCount, writes, 0, nullptr);
    }
    // Vulkan takes one offset for each dynamic descriptor, in binding order. A block that borrows
    // the other's buffer uses 0, matching the window measured for it.
    uint32_t offsets[kMetalUniformBlockCount] = {m_Uniforms[0].buffer ? m_Uniforms[0].offset : 0, m_Uniforms[1].buffer ? m_Uniforms[1].offset : 0};
    vkCmdBindDescriptorSets(m_Commands, VK_PIPELINE_BIND_POINT_GRAPHICS, m_Device->GetPipelineLayout(), kMetalUniformSet, 1, &m_UniformSet,
        kMetalUniformBlockCount, offsets);
    return true;
}

// Writes a whole new set whenever a texture or sampler of the stage was set, since the previous
// one may be in use by draws already recorded. A new set starts with undefined contents, so every
// slot is written, with placeholders where nothing is bound.
bool MetalRenderEncoder::BindTextures(uint32_t set)
{
    TextureSet& textures = m_TextureSets[set];
    if (!textures.dirty)
        return true;
    textures.dirty = false;
    bool any = false;
    for (uint32_t slot = 0; slot < kMetalTextureSlotCount; ++slot)
        any = any || textures.textures[slot] || textures.samplers[slot];
    // A stage that has neither textures nor samplers bound needs no set, so none is allocated.
    if (!any)
        return true;
    std::shared_ptr<MetalTexture> placeholderTexture = m_CommandBuffer->GetQueue().GetPlaceholderTexture();
    std::shared_ptr<MetalSamplerState> placeholderSampler = m_CommandBuffer->GetQueue().GetPlaceholderSampler();
    if (!placeholderTexture || !placeholderSampler)
        return false;
    VkDescriptorImageInfo infos[2 * kMetalTextureSlotCount] = {};
    VkWriteDescriptorSet writes[2 * kMetalTextureSlotCount] = {};
    for (uint32_t slot = 0; slot < kMetalTextureSlotCount; ++slot)
    {
        const std::shared_ptr<MetalTexture>& texture = textures.textures[slot] ? textures.textures[slot] : placeholderTexture;
        // Layouts cannot change inside a pass: a texture being drawn into cannot be sampled.
        for (const std::shared_ptr<MetalTexture>& attached : m_Attached)
        {
            // The test is on the shared image and not on the texture object, so sampling the
            // stencil view of an attached depth texture is caught as well.
            if (attached && attached->SharesImageWith(*texture))
            {
                ErrorStringMsg("Metal layer: a draw samples texture %u while the pass draws into it", slot);
                // The flag is raised again so that the next draw repeats the check and does not
                // pass with the conflict still bound.
                textures.dirty = true;
                return false;
            }
        }
        const std::shared_ptr<MetalSamplerState>& sampler = textures.samplers[slot] ? textures.samplers[slot] : placeholderSampler;
        // Images and samplers alternate in both arrays: slot 3 fills entries 6 and 7. They go to
        // separate bindings, the image at the slot number and the sampler at
        // kMetalSamplerBindingBase plus the slot.
        infos[2 * slot] = {VK_NULL_HANDLE, texture->GetSampledView(), MetalTexture::kRestingLayout};
        writes[2 * slot] = {VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET, nullptr, VK_NULL_HANDLE, slot, 0, 1, VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE,
            &infos[2 * slot], nullptr, nullptr};
        infos[2 * slot + 1] = {sampler->GetVkSampler(), VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED};
        writes[2 * slot + 1] = {VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET, nullptr, VK_NULL_HANDLE, kMetalSamplerBindingBase + slot, 0, 1,
            VK_DESCRIPTOR_TYPE_SAMPLER, &infos[2 * slot + 1], nullptr, nullptr};
    }
    const uint32_t writeCount = 2 * kMetalTextureSlotCount;
    // Allocation waits until every slot has passed the attachment check, so a draw refused there
    // uses up no descriptor set. The writes were built with a null destination, which the loop
    // below fills in.
    VkDescriptorSet descriptorSet = m_CommandBuffer->AllocateDescriptorSet(set);
    if (descriptorSet == VK_NULL_HANDLE)
        return false;
    for (uint32_t i = 0; i < writeCount; ++i)
        writes[i].dstSet = descriptorSet;
    vkUpdateDescriptorSets(m_Device->GetVkDevice(), writeCount, writes, 0, nullptr);
    vkCmdBindDescriptorSets(m_Commands, VK_PIPELINE_BIND_POINT_GRAPHICS, m_Device->GetPipelineLayout(), set, 1, &descriptorSet, 0, nullptr);
    return true;
}

void MetalRenderEncoder::BindVertexBuffers()
{
    // Runs of neighbouring buffers go in one call.
    uint32_t due = m_VertexBuffersPending & m_Pipeline->GetVertexBindingMask();
    // Only the buffers this pipeline reads are taken off the list; the others stay pending for a
    // later pipeline that does read them.
    m_VertexBuffersPending &= ~due;
    while (due != 0)
    {
        // The lowest set bit starts a run and the inner loop measures it. With due at binary
        // 10110, the first round binds buffers 1 and 2 and leaves 10000, and the second binds
        // buffer 4 alone.
        const uint32_t first = uint32_t(__builtin_ctz(due));
        uint32_t count = 0;
        while (first + count < kMetalVertexBufferCount && (due & (1u << (first + count))) != 0)
            ++count;
        vkCmdBindVertexBuffers(m_Commands, first, count, &m_VertexBuffers[first], &m_VertexOffsets[first]);
        due &= ~(((1u << count) - 1u) << first);
    }
}

// Puts everything a draw depends on into the command buffer, or returns false so that the caller
// records no draw. The checks on encoder, pipeline, formats and topology come before any binding,
// so a draw they refuse records nothing and leaves the pending state for the next one.
bool MetalRenderEncoder::PrepareDraw(MetalPrimitiveType type)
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
        // Slots without an attachment hold an undefined format, so a pipeline that expects a
        // colour output the pass lacks is refused as well.
        if (m_Pipeline->GetColorFormat(i) != m_ColorFormats[i])
        {
            ErrorStringMsg("Metal layer: a draw's pipeline was made for another format of colour attachment %u", i);
            return false;
        }
    }
    if (m_Pipeline->GetDepthFormat() != m_DepthFormat || m_Pipeline->GetStencilFormat() != m_StencilFormat ||
        m_Pipeline->GetSampleCount() != m_SampleCount)
    {
        ErrorString("Metal layer: a draw's pipeline was made for other depth or stencil attachments or another sample count");
        return false;
    }
    if (TopologyClassOf(type) != m_Pipeline->GetTopologyClass())
    {
        ErrorStringMsg("Metal layer: a draw of primitive type %d does not fit its pipeline's topology class", int(type));
        return false;
    }
    // The calls run in order and stop at the first failure, before vertex buffers and dynamic
    // state are recorded.
    if (!BindUniforms() || !BindTextures(kMetalFragmentTextureSet) || !BindTextures(kMetalVertexTextureSet))
        return false;
    BindVertexBuffers();
    RecordDynamicState();
    // Topology is outside DynamicState and is recorded for every draw, as it comes with the draw
    // call and not from a setter.
    vkCmdSetPrimitiveTopology(m_Commands, VulkanTopology(type));
    return true;
}

bool MetalRenderEncoder::DrawPrimitives(MetalPrimitiveType type, uint32_t vertexStart, uint32_t vertexCount, uint32_t instanceCount)
{
    if (!PrepareDraw(type))
        return false;
    vkCmdDraw(m_Commands, vertexCount, instanceCount, vertexStart, 0);
    return true;
}

bool MetalRenderEncoder::DrawIndexedPrimitives(MetalPrimitiveType type, uint32_t indexCount, MetalIndexType indexType,
    const std::shared_ptr<MetalBuffer>& indexBuffer, size_t indexBufferOffset, uint32_t instanceCount)
{
    // The index size serves both as the required alignment of the offset and as the unit for the
    // range check.
    size_t indexBytes = indexType == MetalIndexType::UInt16 ? 2 : 4;
    // The offset is compared with the length before it is subtracted, so the remainder cannot
    // wrap, and the product is formed in size_t and not in 32 bits. With 16-bit indices at offset
    // 120 of a 600-byte buffer, 480 bytes remain: 240 indices pass and 241 are refused.
    if (!indexBuffer || indexBufferOffset % indexBytes != 0 || indexBufferOffset > indexBuffer->GetLength() ||
        size_t(indexCount) * indexBytes > indexBuffer->GetLength() - indexBufferOffset)
    {
        ErrorStringMsg("Metal layer: %u indices at byte %zu lie outside the index buffer", indexCount, indexBufferOffset);
        return false;
    }
    if (!PrepareDraw(type))
        return false;
    // The index buffer is retained only once the draw is certain to be recorded.
    m_CommandBuffer->Retain(indexBuffer);
    vkCmdBindIndexBuffer(m_Commands, indexBuffer->GetVkBuffer(), indexBufferOffset,
        indexType == MetalIndexType::UInt16 ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
    // The first index is 0 because the byte offset already went into the index buffer binding.
    vkCmdDrawIndexed(m_Commands, indexCount, instanceCount, 0, 0, 0);
    return true;
}
