// A 2D texture: an optimal-tiling image whose layout the layer tracks, so that every use records
// the barrier from the layout it was last left in. Pixels go in and out through staging buffers.
#pragma once

#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalDevice;

struct MetalTextureDescriptor
{
    MetalPixelFormat pixelFormat = MetalPixelFormat::RGBA8Unorm;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t mipmapLevelCount = 1;
};

class MetalTexture
{
public:
    static std::shared_ptr<MetalTexture> Create(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor);
    ~MetalTexture();
    MetalTexture(const MetalTexture&) = delete;
    MetalTexture& operator=(const MetalTexture&) = delete;

    // Copies rows of bytesPerRow bytes into region of mip level; false (logged) when the region
    // lies outside the level or the row pitch is too short.
    bool ReplaceRegion(const MetalRegion& region, uint32_t mipLevel, const void* bytes, size_t bytesPerRow);
    // Reads region of mip level into rows of bytesPerRow bytes; false (logged) as above.
    bool GetBytes(void* bytes, size_t bytesPerRow, const MetalRegion& region, uint32_t mipLevel);

    MetalPixelFormat GetPixelFormat() const { return m_Descriptor.pixelFormat; }
    uint32_t GetWidth() const { return m_Descriptor.width; }
    uint32_t GetHeight() const { return m_Descriptor.height; }
    uint32_t GetMipmapLevelCount() const { return m_Descriptor.mipmapLevelCount; }
    VkImage GetVkImage() const { return m_Image; }
    VkImageView GetVkImageView() const { return m_View; }
    VkImageLayout GetLayout() const { return m_Layout; }
    // Records the barrier that moves the image from its tracked layout into layout.
    void TransitionTo(VkCommandBuffer commandBuffer, VkImageLayout layout);

private:
    MetalTexture(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor) : m_Device(device), m_Descriptor(descriptor) {}
    bool CheckCopy(const char* what, const MetalRegion& region, uint32_t mipLevel, size_t bytesPerRow) const;

    std::shared_ptr<MetalDevice> m_Device;
    MetalTextureDescriptor m_Descriptor;
    VkImage m_Image = VK_NULL_HANDLE;
    VkDeviceMemory m_Memory = VK_NULL_HANDLE;
    VkImageView m_View = VK_NULL_HANDLE;
    VkImageLayout m_Layout = VK_IMAGE_LAYOUT_UNDEFINED;
};
