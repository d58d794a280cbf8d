// Encodes copies between textures and between buffers, and mipmap generation. Each operation
// moves its textures into transfer layouts and back to rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalBuffer;
class MetalCommandBuffer;
class MetalTexture;

class MetalBlitEncoder
{
public:
    static std::shared_ptr<MetalBlitEncoder> Create(const std::shared_ptr<MetalCommandBuffer>& commandBuffer);
    MetalBlitEncoder(const MetalBlitEncoder&) = delete;
    MetalBlitEncoder& operator=(const MetalBlitEncoder&) = delete;

    // Copies region of the source level to (x, y) of the destination level; refused (logged)
    // for regions outside either level, different formats or sample counts.
    bool CopyFromTexture(const std::shared_ptr<MetalTexture>& source, uint32_t sourceLevel, const MetalRegion& region,
        const std::shared_ptr<MetalTexture>& destination, uint32_t destinationLevel, uint32_t destinationX, uint32_t destinationY);
    // Refused (logged) for ranges outside either buffer.
    bool CopyFromBuffer(const std::shared_ptr<MetalBuffer>& source, size_t sourceOffset, const std::shared_ptr<MetalBuffer>& destination,
        size_t destinationOffset, size_t size);
    // Fills levels 1 and up of every face or layer (and depth plane) by linear downscaling from
    // level 0; refused for depth and multisampled textures.
    bool GenerateMipmaps(const std::shared_ptr<MetalTexture>& texture);
    void EndEncoding();

private:
    explicit MetalBlitEncoder(const std::shared_ptr<MetalCommandBuffer>& commandBuffer) : m_CommandBuffer(commandBuffer) {}
    bool CheckOpen(const char* what) const;

    std::shared_ptr<MetalCommandBuffer> m_CommandBuffer;
    VkCommandBuffer m_Commands = VK_NULL_HANDLE;
    bool m_Open = false;
};
