/*
 * Records texture copies, buffer copies and mipmap generation into a Vulkan command buffer behind
 * a Metal-style blit encoder. Each operation checks that the encoder is open, validates its
 * arguments, has the command buffer retain the resources, and surrounds the transfer with the
 * barriers it needs. Textures are back in their resting layout when an operation ends, so the next
 * one can start from a known state. Invalid requests are logged and return false before anything
 * is recorded. Create marks the command buffer as having an open encoder, and EndEncoding clears
 * that mark.
 */
#include "Platform/Metal/MetalBlitEncoder.h"

#include <algorithm>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

std::shared_ptr<MetalBlitEncoder> MetalBlitEncoder::Create(const std::shared_ptr<MetalCommandBuffer>& commandBuffer)
{
    std::shared_ptr<MetalBlitEncoder> encoder(new MetalBlitEncoder(commandBuffer));
    encoder->m_Commands = commandBuffer->GetVkCommandBuffer();
    encoder->m_Open = true;
    commandBuffer->SetEncoderOpen(true);
    return encoder;
}

bool MetalBlitEncoder::CheckOpen(const char* what) const
{
    if (!m_Open)
        ErrorStringMsg("Metal layer: %s on a blit encoder after EndEncoding", what);
    return m_Open;
}

// Tests that a non-empty region lies wholly inside one mip level. The origin is checked before it
// is subtracted, so the unsigned differences cannot wrap, as the sum x + width could. A texture
// 256 wide is 32 wide at level 3: at x = 24 a width of 8 fits and 9 does not.
static bool RegionInLevel(const MetalTexture& texture, uint32_t level, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    if (level >= texture.GetMipmapLevelCount())
        return false;
    // A level never shrinks below one texel, however far the shift goes: a 256 x 4 texture is 16 x
    // 1 at level 4.
    uint32_t levelWidth = std::max(1u, texture.GetWidth() >> level), levelHeight = std::max(1u, texture.GetHeight() >> level);
    return width != 0 && height != 0 && x < levelWidth && y < levelHeight && width <= levelWidth - x && height <= levelHeight - y;
}

bool MetalBlitEncoder::CopyFromTexture(const std::shared_ptr<MetalTexture>& source, uint32_t sourceLevel, const MetalRegion& region,
    const std::shared_ptr<MetalTexture>& destination, uint32_t destinationLevel, uint32_t destinationX, uint32_t destinationY)
{
    if (!CheckOpen("copying a texture"))
        return false;
    // An image cannot be copied onto itself here, because the copy names one layout for the source
    // and another for the destination, and the second transition would undo the first.
    if (!source || !destination || source->GetPixelFormat() != destination->GetPixelFormat() ||
        source->GetSampleCount() != destination->GetSampleCount() || source->SharesImageWith(*destination) ||
        !RegionInLevel(*source, sourceLevel, region.x, region.y, region.width, region.height) ||
        !RegionInLevel(*destination, destinationLevel, destinationX, destinationY, region.width, region.height))
    {
        ErrorString("Metal layer: a texture copy needs two textures of one format and sample count, and regions inside both levels");
        return false;
    }
    // Recording only notes the work, which the GPU does later, so the command buffer is given both
    // textures to retain.
    m_CommandBuffer->Retain(source);
    m_CommandBuffer->Retain(destination);
    source->TransitionTo(m_Commands, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    destination->TransitionTo(m_Commands, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    VkImageCopy copy = {};
    // Only array layer 0 is copied, and with the extent's depth of 1 below, only the first depth
    // slice of a volume.
    copy.srcSubresource = {source->GetCopyAspect(), sourceLevel, 0, 1};
    copy.srcOffset = {int32_t(region.x), int32_t(region.y), 0};
    copy.dstSubresource = {destination->GetCopyAspect(), destinationLevel, 0, 1};
    copy.dstOffset = {int32_t(destinationX), int32_t(destinationY), 0};
    copy.extent = {region.width, region.height, 1};
    vkCmdCopyImage(m_Commands, source->GetVkImage(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, destination->GetVkImage(),
        VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
    // Both textures return to the resting layout, so that later users need not know a copy took
    // place.
    source->TransitionToRest(m_Commands);
    destination->TransitionToRest(m_Commands);
    return true;
}

bool MetalBlitEncoder::CopyFromBuffer(const std::shared_ptr<MetalBuffer>& source, size_t sourceOffset, const std::shared_ptr<MetalBuffer>& destination,
    size_t destinationOffset, size_t size)
{
    if (!CheckOpen("copying a buffer"))
        return false;
    // Each offset is checked before it is subtracted from the length, so the remainder cannot
    // wrap. With a length of 256 and an offset of 192, 64 bytes may be copied. A size of zero is
    // refused, as Vulkan does not allow an empty copy region.
    if (!source || !destination || size == 0 || sourceOffset > source->GetLength() || size > source->GetLength() - sourceOffset ||
        destinationOffset > destination->GetLength() || size > destination->GetLength() - destinationOffset)
    {
        ErrorStringMsg("Metal layer: a buffer copy of %zu bytes lies outside its buffers", size);
        return false;
    }
    m_CommandBuffer->Retain(source);
    m_CommandBuffer->Retain(destination);
    // Buffers have no layout, so a global memory barrier is enough. Used before the copy, it makes
    // earlier writes visible to it; used again afterwards, it makes the copied bytes visible to
    // later commands. Without the pair, the GPU could overlap the copy with the work around it.
    VkMemoryBarrier barrier = {VK_STRUCTURE_TYPE_MEMORY_BARRIER, nullptr, VK_ACCESS_MEMORY_WRITE_BIT, VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT};
    vkCmdPipelineBarrier(m_Commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
    VkBufferCopy copy = {sourceOffset, destinationOffset, size};
    vkCmdCopyBuffer(m_Commands, source->GetVkBuffer(), destination->GetVkBuffer(), 1, &copy);
    vkCmdPipelineBarrier(m_Commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
    return true;
}

bool MetalBlitEncoder::GenerateMipmaps(const std::shared_ptr<MetalTexture>& texture)
{
    if (!CheckOpen("generating mipmaps"))
        return false;
    // Vulkan blits need single-sampled images, and the linear filter used below is not allowed for
    // depth or stencil formats.
    if (!texture || MetalPixelFormatIsDepthOrStencil(texture->GetPixelFormat()) || texture->GetSampleCount() != 1)
    {
        ErrorString("Metal layer: mipmaps are generated for single-sampled colour textures only");
        return false;
    }
    m_CommandBuffer->Retain(texture);
    // The whole image goes to transfer-destination; each level then becomes the source of the next,
    // for every face or layer at once (a volume's levels shrink in depth too).
    const uint32_t slices = texture->GetSliceCount();
    const bool volume = texture->GetTextureType() == MetalTextureType::Type3D;
    texture->TransitionTo(m_Commands, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    // Starts at 1 because level 0 holds the source picture. A texture with one level skips the
    // loop and only goes through the final barrier.
    for (uint32_t level = 1; level < texture->GetMipmapLevelCount(); ++level)
    {
        VkImageMemoryBarrier barrier = {};
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        // The level above was written by the previous blit, so that write must finish and be
        // visible before this blit reads it. The levels must therefore be made in order.
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
        barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
        barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
        barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = texture->GetVkImage();
        // Only the level about to be read changes layout; the ones below it stay in
        // transfer-destination, ready to be written.
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, level - 1, 1, 0, slices};
        vkCmdPipelineBarrier(m_Commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
        const int32_t sourceWidth = int32_t(std::max(1u, texture->GetWidth() >> (level - 1)));
        const int32_t sourceHeight = int32_t(std::max(1u, texture->GetHeight() >> (level - 1)));
        const int32_t sourceDepth = volume ? int32_t(std::max(1u, texture->GetDepth() >> (level - 1))) : 1;
        VkImageBlit blit = {};
        blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level - 1, 0, slices};
        // The first corner of both boxes stays at zero from the initialisation, so each blit
        // covers the whole level.
        blit.srcOffsets[1] = {sourceWidth, sourceHeight, sourceDepth};
        blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, slices};
        // Halving rounds down but stops at one: a 5 x 3 image gives 2 x 1, then 1 x 1. The depth
        // is 1 throughout unless the texture is a volume.
        blit.dstOffsets[1] = {std::max(1, sourceWidth / 2), std::max(1, sourceHeight / 2), std::max(1, sourceDepth / 2)};
        vkCmdBlitImage(m_Commands, texture->GetVkImage(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, texture->GetVkImage(),
            VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_LINEAR);
    }
    // Levels below the last are in transfer-source now: one barrier per part brings all to rest.
    uint32_t levels = texture->GetMipmapLevelCount();
    VkImageMemoryBarrier rest[2] = {};
    for (uint32_t part = 0; part < 2; ++part)
    {
        VkImageMemoryBarrier& barrier = rest[part];
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
        // The last level was written but never read, so it alone is still in transfer-destination.
        // With four levels, part 0 covers levels 0 to 2 and part 1 covers level 3.
        barrier.oldLayout = part == 0 ? VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL : VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
        barrier.newLayout = MetalTexture::kRestingLayout;
        barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = texture->GetVkImage();
        barrier.subresourceRange = part == 0 ? VkImageSubresourceRange{VK_IMAGE_ASPECT_COLOR_BIT, 0, levels - 1, 0, slices}
                                             : VkImageSubresourceRange{VK_IMAGE_ASPECT_COLOR_BIT, levels - 1, 1, 0, slices};
    }
    // With a single level, part 0 would cover zero levels, which Vulkan forbids, so only the
    // second barrier is submitted.
    uint32_t first = levels > 1 ? 0 : 1;
    vkCmdPipelineBarrier(m_Commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 2 - first,
        rest + first);
    // The barriers above were recorded directly, so the texture still tracks transfer-destination.
    // Without this update its next transition would start from the wrong layout.
    texture->SetTrackedLayout(MetalTexture::kRestingLayout);
    return true;
}

// Closes the encoder and frees the command buffer's encoder mark. A second call is logged and
// returns early, so it cannot clear a mark that a newer encoder has set since.
void MetalBlitEncoder::EndEncoding()
{
    if (!CheckOpen("ending the encoding"))
        return;
    m_Open = false;
    m_CommandBuffer->SetEncoderOpen(false);
}
