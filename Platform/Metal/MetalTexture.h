// A 2D, 3D, cube or 2D-array texture: an optimal-tiling image whose layout the layer tracks, so that every use records
// the barrier from the layout it was last left in. Between uses every texture rests in the
// shader-read layout, so it can be bound inside any pass and command buffers may run in any
// order. Pixels go in and out through staging buffers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalDevice;

enum class MetalTextureType { Type2D, Type3D, TypeCube, Type2DArray };

struct MetalTextureDescriptor
{
    MetalTextureType textureType = MetalTextureType::Type2D;
    MetalPixelFormat pixelFormat = MetalPixelFormat::RGBA8Unorm;
    uint32_t width = 1;
    uint32_t height = 1;
    // Slices of a 3D texture; layers of a 2D array (cubes have 6 faces).
    uint32_t depth = 1;
    uint32_t arrayLength = 1;
    uint32_t mipmapLevelCount = 1;
    // Above 1: a multisampled texture (one level), rendered into and resolved, never copied.
    uint32_t sampleCount = 1;
};

class MetalTexture : public std::enable_shared_from_this<MetalTexture>
{
public:
    static std::shared_ptr<MetalTexture> Create(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor);
    // A single-level 2D colour texture over an image made elsewhere (a swapchain's): imageOwner
    // keeps the image alive as long as the texture, which neither frees it nor moves it to rest;
    // its first use finds it in the undefined layout. Null (logged) when its views cannot be made.
    static std::shared_ptr<MetalTexture> CreateOverImage(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor,
        VkImage image, std::shared_ptr<const void> imageOwner);
    ~MetalTexture();
    MetalTexture(const MetalTexture&) = delete;
    MetalTexture& operator=(const MetalTexture&) = delete;

    // Copies rows of bytesPerRow bytes (slices bytesPerImage apart) into region of mip level and
    // slice (cube face or array layer); false (logged) when the region lies outside the level or
    // the pitches are too short. A compressed format takes its blocks, bytesPerImage of them
    // for each slice, and decodes them.
    bool ReplaceRegion(const MetalRegion& region, uint32_t mipLevel, uint32_t slice, const void* bytes, size_t bytesPerRow, size_t bytesPerImage);
    bool ReplaceRegion(const MetalRegion& region, uint32_t mipLevel, const void* bytes, size_t bytesPerRow)
    {
        return ReplaceRegion(region, mipLevel, 0, bytes, bytesPerRow, 0);
    }
    // Reads region of mip level and slice into rows of bytesPerRow bytes; false (logged) as above.
    bool GetBytes(void* bytes, size_t bytesPerRow, const MetalRegion& region, uint32_t mipLevel, uint32_t slice = 0);

    // The stencil aspect of a Depth32Float texture as a Stencil8 texture sharing its image; null
    // (logged) for any other texture.
    std::shared_ptr<MetalTexture> NewStencilView();

    MetalPixelFormat GetPixelFormat() const { return m_Descriptor.pixelFormat; }
    uint32_t GetWidth() const { return m_Descriptor.width; }
    uint32_t GetHeight() const { return m_Descriptor.height; }
    uint32_t GetDepth() const { return m_Descriptor.depth; }
    MetalTextureType GetTextureType() const { return m_Descriptor.textureType; }
    // Faces of a cube, layers of an array, else 1.
    uint32_t GetSliceCount() const;
    uint32_t GetMipmapLevelCount() const { return m_Descriptor.mipmapLevelCount; }
    uint32_t GetSampleCount() const { return m_Descriptor.sampleCount; }
    // The texture whose image this one shows (itself unless it is a stencil view).
    const MetalTexture& GetImageOwner() const { return m_Parent ? *m_Parent : *this; }
    bool SharesImageWith(const MetalTexture& other) const { return &GetImageOwner() == &other.GetImageOwner(); }
    VkImage GetVkImage() const { return GetImageOwner().m_Image; }
    // The view a render pass attaches to draw into one mip level and slice (cube face, array
    // layer or 3D depth plane): every aspect of the image, no swizzle. Null (logged) when the
    // level or slice is outside the texture.
    VkImageView GetAttachmentView(uint32_t level = 0, uint32_t slice = 0) const;
    // The view shaders sample: the texture's own aspect.
    VkImageView GetSampledView() const { return m_SampledView; }
    VkImageLayout GetLayout() const { return GetImageOwner().m_Layout; }
    // The aspect copies of this texture address.
    VkImageAspectFlags GetCopyAspect() const;
    // Records the barrier that moves the image from its tracked layout into layout.
    void TransitionTo(VkCommandBuffer commandBuffer, VkImageLayout layout);
    // Moves the images of textures[i] into layouts[i] with one barrier command, as TransitionTo on
    // each in turn would: an image several of them show (a depth texture and its stencil view)
    // moves once, from its tracked layout to the last layout asked of it.
    static void TransitionAll(VkCommandBuffer commandBuffer, MetalTexture* const* textures, const VkImageLayout* layouts, uint32_t count);
    void TransitionToRest(VkCommandBuffer commandBuffer) { TransitionTo(commandBuffer, kRestingLayout); }
    // For encoders that moved the image's levels with barriers of their own.
    void SetTrackedLayout(VkImageLayout layout) { (m_Parent ? m_Parent->m_Layout : m_Layout) = layout; }

    static constexpr VkImageLayout kRestingLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;

    // For debuggers and tests.
    void SetLabel(const std::string& label) { m_Label = label; }
    const std::string& GetLabel() const { return m_Label; }

    // A strong reference where only a pointer fits (records of a fixed cell size): the texture
    // lives until every Retain has had its Release. One thread at a time.
    MetalTexture* Retain();
    void Release();

private:
    MetalTexture(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor) : m_Device(device), m_Descriptor(descriptor) {}
    bool ReplacePixels(const MetalRegion& region, uint32_t mipLevel, uint32_t slice, const void* bytes, size_t bytesPerRow, size_t bytesPerImage);
    bool CheckCopy(const char* what, const MetalRegion& region, uint32_t mipLevel, uint32_t slice, size_t bytesPerRow, size_t bytesPerImage) const;
    VkImageView CreateView(VkImageAspectFlags aspects) const;
    VkImageView CreateView(VkImageViewType type, const VkComponentMapping& components, const VkImageSubresourceRange& range) const;

    std::shared_ptr<MetalDevice> m_Device;
    MetalTextureDescriptor m_Descriptor;
    std::shared_ptr<MetalTexture> m_Parent;
    VkImage m_Image = VK_NULL_HANDLE;
    VkDeviceMemory m_Memory = VK_NULL_HANDLE;
    VkImageView m_View = VK_NULL_HANDLE;
    // Attachment views of single levels and slices, made on first use; keyed level << 16 | slice.
    mutable std::map<uint32_t, VkImageView> m_AttachmentViews;
    VkImageView m_SampledView = VK_NULL_HANDLE;
    VkImageLayout m_Layout = VK_IMAGE_LAYOUT_UNDEFINED;
    std::string m_Label;
    std::shared_ptr<MetalTexture> m_Retained;
    uint32_t m_RetainCount = 0;
    // Set for a texture over an image it does not own.
    std::shared_ptr<const void> m_ImageOwner;
};
