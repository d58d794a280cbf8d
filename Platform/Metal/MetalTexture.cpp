/*
 * Creates Vulkan images with their views, tracks the layout of each image, and copies pixels
 * between them and memory. Create validates a descriptor and builds everything itself,
 * CreateOverImage wraps an image owned elsewhere, and NewStencilView makes a second texture over a
 * depth texture's image. Layout changes pass through TransitionAll, which reads and updates the
 * layout stored in the texture that owns the image, so command buffers must run in the order they
 * were recorded. Uploads and reads check the region first, then go through a staging buffer,
 * moving the image to a transfer layout and back to its resting one.
 */
#include "Platform/Metal/MetalTexture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Runtime/Utilities/Logging.h"

// Depth and stencil formats name both aspects, as Vulkan by default requires when a barrier
// changes the layout of a combined image. Sampling and copying need a single aspect and do not use
// this.
static VkImageAspectFlags AllAspects(MetalPixelFormat format)
{
    return MetalPixelFormatIsDepthOrStencil(format) ? VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// A copy between a buffer and an image takes one aspect, so a depth texture moves its depth values
// alone, and stencil values are reached through its Stencil8 view.
VkImageAspectFlags MetalTexture::GetCopyAspect() const
{
    switch (m_Descriptor.pixelFormat)
    {
        case MetalPixelFormat::Depth32Float: return VK_IMAGE_ASPECT_DEPTH_BIT;
        case MetalPixelFormat::Stencil8: return VK_IMAGE_ASPECT_STENCIL_BIT;
        default: break;
    }
    return VK_IMAGE_ASPECT_COLOR_BIT;
}

// A 3D texture counts as one slice: copies choose a depth plane by the region's z, and
// GetAttachmentView counts the planes itself.
uint32_t MetalTexture::GetSliceCount() const
{
    switch (m_Descriptor.textureType)
    {
        case MetalTextureType::TypeCube: return 6;
        case MetalTextureType::Type2DArray: return m_Descriptor.arrayLength;
        default: break;
    }
    return 1;
}

static VkImageViewType ViewType(MetalTextureType type)
{
    switch (type)
    {
        case MetalTextureType::Type3D: return VK_IMAGE_VIEW_TYPE_3D;
        case MetalTextureType::TypeCube: return VK_IMAGE_VIEW_TYPE_CUBE;
        case MetalTextureType::Type2DArray: return VK_IMAGE_VIEW_TYPE_2D_ARRAY;
        case MetalTextureType::Type2D: break;
    }
    return VK_IMAGE_VIEW_TYPE_2D;
}

// The caller owns the view and must destroy it. A failure is logged here, so callers just test for
// null.
VkImageView MetalTexture::CreateView(VkImageViewType type, const VkComponentMapping& components, const VkImageSubresourceRange& range) const
{
    VkImageViewCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    info.image = GetVkImage();
    info.viewType = type;
    info.format = MetalPixelFormatToVulkan(m_Descriptor.pixelFormat);
    info.components = components;
    info.subresourceRange = range;
    VkImageView view = VK_NULL_HANDLE;
    if (vkCreateImageView(m_Device->GetVkDevice(), &info, nullptr, &view) != VK_SUCCESS)
    {
        ErrorString("Metal layer: creating an image view failed");
        return VK_NULL_HANDLE;
    }
    return view;
}

// Covers all mip levels and slices with the texture's own view type and the format's swizzle.
VkImageView MetalTexture::CreateView(VkImageAspectFlags aspects) const
{
    // Attachments write through the same view: only a swizzle-free format may be rendered into.
    return CreateView(ViewType(m_Descriptor.textureType), MetalPixelFormatSwizzle(m_Descriptor.pixelFormat),
        {aspects, 0, m_Descriptor.mipmapLevelCount, 0, GetSliceCount()});
}

// The view belongs to the texture that owns the image, so the caller must not destroy it. A level
// or slice out of range is logged and gives null.
VkImageView MetalTexture::GetAttachmentView(uint32_t level, uint32_t slice) const
{
    const MetalTexture& owner = GetImageOwner();
    const MetalTextureDescriptor& d = owner.m_Descriptor;
    // Depth planes halve with each level but never drop below one: a depth of 8 has 2 planes at
    // level 2, so slices 0 and 1 are valid there.
    const uint32_t slices = d.textureType == MetalTextureType::Type3D ? std::max(1u, d.depth >> level) : owner.GetSliceCount();
    if (level >= d.mipmapLevelCount || slice >= slices)
    {
        ErrorStringMsg("Metal layer: a render pass names mip level %u, slice %u of a texture with %u levels and %u slices there", level, slice,
            d.mipmapLevelCount, slices);
        return VK_NULL_HANDLE;
    }
    const VkComponentMapping swizzle = MetalPixelFormatSwizzle(d.pixelFormat);
    const bool plain = swizzle.r == VK_COMPONENT_SWIZZLE_IDENTITY && swizzle.g == VK_COMPONENT_SWIZZLE_IDENTITY &&
        swizzle.b == VK_COMPONENT_SWIZZLE_IDENTITY && swizzle.a == VK_COMPONENT_SWIZZLE_IDENTITY;
    // The main view already shows exactly one level and one slice without a swizzle, which is what
    // Vulkan asks of an attachment, so no second view is made.
    if (plain && d.textureType == MetalTextureType::Type2D && d.mipmapLevelCount == 1)
        return owner.m_View;
    // The key holds the level above the low 16 bits and the slice in them: level 2, slice 3 gives
    // 131075. A new entry starts null and stays null if creation fails, so the next call tries
    // again.
    VkImageView& view = owner.m_AttachmentViews[level << 16 | slice];
    // The empty component mapping is the identity, which Vulkan requires for attachments even
    // where sampling swizzles. The view is plain 2D, whatever the texture's type: one cube face,
    // array layer or depth plane.
    if (view == VK_NULL_HANDLE)
        view = owner.CreateView(VK_IMAGE_VIEW_TYPE_2D, {}, {AllAspects(d.pixelFormat), level, 1, slice, 1});
    return view;
}

// The steps follow Vulkan's order: image, memory, binding, views, then the first layout change.
// Null is returned on any failure.
std::shared_ptr<MetalTexture> MetalTexture::Create(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor)
{
    VkFormat format = MetalPixelFormatToVulkan(descriptor.pixelFormat);
    const bool volume = descriptor.textureType == MetalTextureType::Type3D;
    const bool cube = descriptor.textureType == MetalTextureType::TypeCube;
    uint32_t largest = std::max({descriptor.width, descriptor.height, volume ? descriptor.depth : 1u});
    // Counts the levels down to a single pixel on the largest side: 300 x 100 gives 9, since 300
    // >> 8 is 1 and 300 >> 9 is 0.
    uint32_t maxLevels = 1;
    while (largest >> maxLevels)
        ++maxLevels;
    bool multisampled = descriptor.sampleCount != 1;
    // A dimension the type does not use must be exactly 1, not 0: a 2D texture has depth 1 and
    // arrayLength 1. Cube faces must be square, and multisampling is limited to the 2D type.
    bool shapeOk = (volume ? descriptor.depth != 0 : descriptor.depth == 1) &&
        (descriptor.textureType == MetalTextureType::Type2DArray ? descriptor.arrayLength != 0 : descriptor.arrayLength == 1) &&
        (!cube || descriptor.width == descriptor.height) &&
        (!multisampled || descriptor.textureType == MetalTextureType::Type2D);
    // A Stencil8 texture exists only as the stencil view of a depth texture.
    if (format == VK_FORMAT_UNDEFINED || descriptor.pixelFormat == MetalPixelFormat::Stencil8 || descriptor.width == 0 ||
        descriptor.height == 0 || !shapeOk || descriptor.mipmapLevelCount == 0 || descriptor.mipmapLevelCount > maxLevels ||
        (multisampled && (descriptor.mipmapLevelCount != 1 || !device->SupportsTextureSampleCount(descriptor.sampleCount))))
    {
        ErrorStringMsg("Metal layer: a texture of type %d, %ux%ux%u (%u layers) with %u mip levels, %u samples and format %d cannot be made",
            int(descriptor.textureType), descriptor.width, descriptor.height, descriptor.depth, descriptor.arrayLength,
            descriptor.mipmapLevelCount, descriptor.sampleCount, int(descriptor.pixelFormat));
        return nullptr;
    }
    // From here on a failure just returns: the destructor releases whatever handles are set, which
    // is why a failed call's handle is put back to null.
    std::shared_ptr<MetalTexture> texture(new MetalTexture(device, descriptor));
    VkDevice vk = device->GetVkDevice();
    bool depth = MetalPixelFormatIsDepthOrStencil(descriptor.pixelFormat);
    VkImageCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    // A 3D image's depth planes are attached as 2D views.
    info.flags = cube ? VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT : volume ? VK_IMAGE_CREATE_2D_ARRAY_COMPATIBLE_BIT : 0;
    info.imageType = volume ? VK_IMAGE_TYPE_3D : VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {descriptor.width, descriptor.height, volume ? descriptor.depth : 1u};
    info.mipLevels = descriptor.mipmapLevelCount;
    // Six for a cube, the array length for an array and one otherwise, a 3D image included.
    info.arrayLayers = texture->GetSliceCount();
    // Vulkan's sample count bits have the value of the count itself, so 4 casts to
    // VK_SAMPLE_COUNT_4_BIT.
    info.samples = VkSampleCountFlagBits(descriptor.sampleCount);
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    // All uses are asked for up front, because an image's usage cannot be changed later:
    // attachment, sampling and copies in both directions.
    info.usage = (depth ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT) | VK_IMAGE_USAGE_SAMPLED_BIT |
        VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (vkCreateImage(vk, &info, nullptr, &texture->m_Image) != VK_SUCCESS)
    {
        texture->m_Image = VK_NULL_HANDLE;
        ErrorStringMsg("Metal layer: creating a %ux%u image failed", descriptor.width, descriptor.height);
        return nullptr;
    }
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(vk, texture->m_Image, &requirements);
    VkMemoryAllocateInfo allocate = {};
    allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocate.allocationSize = requirements.size;
    // Device-local memory is preferred. If the image allows none, the second search asks for no
    // properties and takes a type the image can live in; UINT32_MAX means nothing was found.
    allocate.memoryTypeIndex = device->FindMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (allocate.memoryTypeIndex == UINT32_MAX)
        allocate.memoryTypeIndex = device->FindMemoryType(requirements.memoryTypeBits, 0);
    if (allocate.memoryTypeIndex == UINT32_MAX || vkAllocateMemory(vk, &allocate, nullptr, &texture->m_Memory) != VK_SUCCESS)
    {
        texture->m_Memory = VK_NULL_HANDLE;
        ErrorStringMsg("Metal layer: no memory for a %ux%u image", descriptor.width, descriptor.height);
        return nullptr;
    }
    if (vkBindImageMemory(vk, texture->m_Image, texture->m_Memory, 0) != VK_SUCCESS)
    {
        ErrorString("Metal layer: binding an image's memory failed");
        return nullptr;
    }
    // Views need the memory bound first. The main view of a depth texture has both aspects, for
    // attaching; a shader may read only one aspect through a view, so sampling gets a depth-only
    // view. Colour textures use one view for both.
    texture->m_View = texture->CreateView(AllAspects(descriptor.pixelFormat));
    texture->m_SampledView = depth ? texture->CreateView(VK_IMAGE_ASPECT_DEPTH_BIT) : texture->m_View;
    if (texture->m_View == VK_NULL_HANDLE || texture->m_SampledView == VK_NULL_HANDLE)
        return nullptr;
    // A new image has an undefined layout, so it is moved to its resting layout before anyone can
    // use it.
    if (!device->RunAndWait([&](VkCommandBuffer commandBuffer) { texture->TransitionToRest(commandBuffer); }))
        return nullptr;
    return texture;
}

// The image is borrowed: imageOwner keeps it alive and, being set, stops the destructor from
// destroying it. No memory is allocated and no layout change is recorded, so the caller sets the
// tracked layout, as MetalSwapchain does after acquiring.
std::shared_ptr<MetalTexture> MetalTexture::CreateOverImage(const std::shared_ptr<MetalDevice>& device, const MetalTextureDescriptor& descriptor,
    VkImage image, std::shared_ptr<const void> imageOwner)
{
    if (image == VK_NULL_HANDLE || descriptor.textureType != MetalTextureType::Type2D || descriptor.mipmapLevelCount != 1 ||
        descriptor.sampleCount != 1 || MetalPixelFormatIsDepthOrStencil(descriptor.pixelFormat))
    {
        ErrorString("Metal layer: only a single-level 2D colour texture can be made over an outside image");
        return nullptr;
    }
    std::shared_ptr<MetalTexture> texture(new MetalTexture(device, descriptor));
    texture->m_Image = image;
    texture->m_ImageOwner = std::move(imageOwner);
    texture->m_View = texture->CreateView(VK_IMAGE_ASPECT_COLOR_BIT);
    texture->m_SampledView = texture->m_View;
    return texture->m_View != VK_NULL_HANDLE ? texture : nullptr;
}

std::shared_ptr<MetalTexture> MetalTexture::NewStencilView()
{
    if (m_Descriptor.pixelFormat != MetalPixelFormat::Depth32Float)
    {
        ErrorString("Metal layer: only a Depth32Float texture has a stencil view");
        return nullptr;
    }
    // The copy keeps the size, levels and slices of the depth texture and changes just the format,
    // which makes GetCopyAspect choose stencil.
    MetalTextureDescriptor descriptor = m_Descriptor;
    descriptor.pixelFormat = MetalPixelFormat::Stencil8;
    std::shared_ptr<MetalTexture> stencil(new MetalTexture(m_Device, descriptor));
    // The parent reference keeps the shared image alive. This texture's own image, memory and main
    // view stay null, so its destructor has just the stencil view to destroy.
    stencil->m_Parent = shared_from_this();
    stencil->m_SampledView = stencil->CreateView(VK_IMAGE_ASPECT_STENCIL_BIT);
    return stencil->m_SampledView != VK_NULL_HANDLE ? stencil : nullptr;
}

// Manual counting on top of shared_ptr: the first Retain stores a reference to the object in
// itself, and the Release that brings the count back to 0 drops it. Two retains and two releases
// count 1, 2, 1, 0. The texture must already be held by a shared_ptr.
MetalTexture* MetalTexture::Retain()
{
    if (m_RetainCount++ == 0)
        m_Retained = shared_from_this();
    return this;
}

void MetalTexture::Release()
{
    // A Release without a matching Retain is ignored, so the unsigned count cannot wrap below
    // zero.
    if (m_RetainCount == 0 || --m_RetainCount > 0)
        return;
    // The last reference may be this one: it goes when the local does, after the last member use.
    std::shared_ptr<MetalTexture> self = std::move(m_Retained);
}

// Views go before the image and the image before its memory. The parent, the outside image's owner
// and the device are members, released after this body, so they outlive the views destroyed here.
MetalTexture::~MetalTexture()
{
    VkDevice vk = m_Device->GetVkDevice();
    for (const auto& entry : m_AttachmentViews)
        if (entry.second != VK_NULL_HANDLE)
            vkDestroyImageView(vk, entry.second, nullptr);
    // Colour textures use one view in both roles, and it must not be destroyed twice.
    if (m_SampledView != VK_NULL_HANDLE && m_SampledView != m_View)
        vkDestroyImageView(vk, m_SampledView, nullptr);
    if (m_View != VK_NULL_HANDLE)
        vkDestroyImageView(vk, m_View, nullptr);
    if (m_Image != VK_NULL_HANDLE && !m_ImageOwner)
        vkDestroyImage(vk, m_Image, nullptr);
    if (m_Memory != VK_NULL_HANDLE)
        vkFreeMemory(vk, m_Memory, nullptr);
}

void MetalTexture::TransitionTo(VkCommandBuffer commandBuffer, VkImageLayout layout)
{
    MetalTexture* texture = this;
    TransitionAll(commandBuffer, &texture, &layout, 1);
}

// The two arrays run in parallel: textures[i] goes to layouts[i], with all its levels and slices.
// A texture already in the wanted layout still gets a barrier, since the barrier also orders its
// uses.
void MetalTexture::TransitionAll(VkCommandBuffer commandBuffer, MetalTexture* const* textures, const VkImageLayout* layouts, uint32_t count)
{
    // More images than a render pass attaches go in further commands.
    constexpr uint32_t kBatch = 16;
    VkImageMemoryBarrier barriers[kBatch];
    const MetalTexture* owners[kBatch];
    uint32_t barrierCount = 0;
    // Every use waits for every earlier use: the layer favours plainly correct ordering over
    // finer stage masks.
    auto record = [&] {
        if (barrierCount != 0)
            vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0,
                nullptr, barrierCount, barriers);
        barrierCount = 0;
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        // A stencil view stands for its parent, so attaching the depth and the stencil of one
        // image makes one barrier rather than two conflicting ones.
        MetalTexture& owner = textures[i]->m_Parent ? *textures[i]->m_Parent : *textures[i];
        // The search covers the current batch. Not found gives barrierCount, the next free slot;
        // with 16 pending, a 17th image first flushes them and then takes slot 0.
        uint32_t slot = uint32_t(std::find(owners, owners + barrierCount, &owner) - owners);
        if (slot == barrierCount)
        {
            if (barrierCount == kBatch)
                record();
            slot = barrierCount++;
            owners[slot] = &owner;
            VkImageMemoryBarrier& barrier = barriers[slot];
            barrier = {};
            barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
            // Earlier writes are made visible to later reads and writes. Earlier reads leave
            // nothing to flush, so the stage dependency alone is enough for them.
            barrier.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
            barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
            // Read before the tracked layout is updated below, since the old layout must be the
            // one the image is in when this command runs.
            barrier.oldLayout = owner.m_Layout;
            barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
            barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
            barrier.image = owner.m_Image;
            barrier.subresourceRange = {AllAspects(owner.m_Descriptor.pixelFormat), 0, owner.m_Descriptor.mipmapLevelCount, 0, owner.GetSliceCount()};
        }
        // For an image named twice in a batch, the barrier keeps its first old layout and the last
        // layout asked for wins.
        barriers[slot].newLayout = layouts[i];
        owner.m_Layout = layouts[i];
    }
    // Sends the last, partly filled batch; with a count of 0 nothing is recorded.
    record();
}

// Shared by uploads and reads; what names the operation in the log. The tests build on each other:
// the level is known to be valid before sizes are shifted by it, and the region before the pitches
// are compared with it.
bool MetalTexture::CheckCopy(const char* what, const MetalRegion& region, uint32_t mipLevel, uint32_t slice, size_t bytesPerRow,
    size_t bytesPerImage) const
{
    if (m_Descriptor.sampleCount != 1)
    {
        ErrorStringMsg("Metal layer: %s of a multisampled texture (resolve it first)", what);
        return false;
    }
    if (mipLevel >= m_Descriptor.mipmapLevelCount || slice >= GetSliceCount())
    {
        ErrorStringMsg("Metal layer: %s names mip level %u, slice %u of a texture with %u levels and %u slices", what, mipLevel, slice,
            m_Descriptor.mipmapLevelCount, GetSliceCount());
        return false;
    }
    // Level sizes round down and stop at 1: a width of 100 is 12 at level 3 and 1 at level 7.
    uint32_t levelWidth = std::max(1u, m_Descriptor.width >> mipLevel);
    uint32_t levelHeight = std::max(1u, m_Descriptor.height >> mipLevel);
    uint32_t levelDepth = m_Descriptor.textureType == MetalTextureType::Type3D ? std::max(1u, m_Descriptor.depth >> mipLevel) : 1u;
    // The remaining space is compared instead of x + width, which could wrap in 32 bits; the
    // earlier x test keeps the subtraction from going below zero. On a level 256 wide, x 200 with
    // width 100 fails because 100 > 56.
    if (region.width == 0 || region.height == 0 || region.depth == 0 || region.x >= levelWidth || region.y >= levelHeight ||
        region.z >= levelDepth || region.width > levelWidth - region.x || region.height > levelHeight - region.y ||
        region.depth > levelDepth - region.z)
    {
        ErrorStringMsg("Metal layer: %s region (%u, %u, %u, %u x %u x %u) lies outside the %u x %u x %u mip level %u", what, region.x, region.y,
            region.z, region.width, region.height, region.depth, levelWidth, levelHeight, levelDepth, mipLevel);
        return false;
    }
    // With 4-byte pixels and a width of 100, a pitch of 512 passes, while 396 is too short and 402
    // is not whole pixels. The image pitch matters just when more than one plane is copied.
    uint32_t pixelBytes = MetalPixelFormatBytes(m_Descriptor.pixelFormat);
    // Pitches are counted in whole pixels and rows by the copy, in 32 bits.
    if (bytesPerRow < size_t(region.width) * pixelBytes || bytesPerRow % pixelBytes != 0 || bytesPerRow / pixelBytes > UINT32_MAX ||
        (region.depth > 1 && (bytesPerImage < bytesPerRow * region.height || bytesPerImage % bytesPerRow != 0)))
    {
        ErrorStringMsg("Metal layer: %s row pitch of %zu bytes (image pitch %zu) does not hold whole rows of %u pixels of %u bytes", what,
            bytesPerRow, bytesPerImage, region.width, pixelBytes);
        return false;
    }
    return true;
}

// Expects values that passed CheckCopy, so the divisions are exact and the results fit in 32 bits.
// The slice becomes the array layer, while z stays an offset for 3D images.
static VkBufferImageCopy CopyRegion(const MetalRegion& region, uint32_t mipLevel, uint32_t slice, size_t bytesPerRow, size_t bytesPerImage,
    uint32_t pixelBytes, VkImageAspectFlags aspect)
{
    VkBufferImageCopy copy = {};
    copy.bufferRowLength = uint32_t(bytesPerRow / pixelBytes);
    // Vulkan counts this in rows, and 0 means the planes are as tall as the region, which is
    // enough for a single plane.
    copy.bufferImageHeight = region.depth > 1 ? uint32_t(bytesPerImage / bytesPerRow) : 0;
    copy.imageSubresource = {aspect, mipLevel, slice, 1};
    copy.imageOffset = {int32_t(region.x), int32_t(region.y), int32_t(region.z)};
    copy.imageExtent = {region.width, region.height, region.depth};
    return copy;
}

// The bytes a copy of region reads or writes with those pitches.
static size_t CopySize(const MetalRegion& region, size_t bytesPerRow, size_t bytesPerImage, uint32_t pixelBytes)
{
    // The last row and the last plane end without padding: 100 x 50 pixels of 4 bytes at a pitch
    // of 512 take 49 * 512 + 400 = 25488 bytes. Height and depth must be at least 1, or the
    // unsigned subtractions wrap.
    return bytesPerImage * (region.depth - 1) + bytesPerRow * (region.height - 1) + size_t(region.width) * pixelBytes;
}

// Compressed blocks are decoded on the CPU first, other formats go straight to ReplacePixels. For
// compressed data bytesPerRow is not used: bytesPerImage is both the step between planes and the
// size given to the decoder.
bool MetalTexture::ReplaceRegion(const MetalRegion& region, uint32_t mipLevel, uint32_t slice, const void* bytes, size_t bytesPerRow,
    size_t bytesPerImage)
{
    if (!bytes)
    {
        ErrorString("Metal layer: replacing a texture region needs pixels");
        return false;
    }
    if (MetalPixelFormatIsCompressed(m_Descriptor.pixelFormat))
    {
        // Slice by slice: each image of blocks decodes into tightly packed RGBA8 rows.
        MetalCompressedDecoder decoder = GetMetalCompressedDecoder();
        const size_t rgbaRow = size_t(region.width) * 4;
        std::vector<uint8_t> rgba(rgbaRow * region.height);
        // One buffer serves all planes, each decoded and uploaded before the next. A failure part
        // way leaves the earlier planes replaced.
        for (uint32_t z = 0; z < region.depth; ++z)
        {
            const uint8_t* blocks = static_cast<const uint8_t*>(bytes) + bytesPerImage * z;
            // A decoder that is not set counts as a failed decode.
            if (!decoder || !decoder(m_Descriptor.pixelFormat, region.width, region.height, blocks, bytesPerImage, rgba.data()))
            {
                ErrorStringMsg("Metal layer: the blocks of a %u x %u region of format %d could not be decoded", region.width, region.height,
                    int(m_Descriptor.pixelFormat));
                return false;
            }
            // The upload covers one plane at its own z, so the image pitch passed on can be 0.
            MetalRegion one = region;
            one.z = region.z + z;
            one.depth = 1;
            if (!ReplacePixels(one, mipLevel, slice, rgba.data(), rgbaRow, 0))
                return false;
        }
        return true;
    }
    return ReplacePixels(region, mipLevel, slice, bytes, bytesPerRow, bytesPerImage);
}

bool MetalTexture::ReplacePixels(const MetalRegion& region, uint32_t mipLevel, uint32_t slice, const void* bytes, size_t bytesPerRow,
    size_t bytesPerImage)
{
    if (!CheckCopy("replacing a texture region", region, mipLevel, slice, bytesPerRow, bytesPerImage))
        return false;
    uint32_t pixelBytes = MetalPixelFormatBytes(m_Descriptor.pixelFormat);
    // The staging buffer is filled with the caller's bytes, padding between rows included, so the
    // copy below can use the caller's pitches unchanged.
    std::shared_ptr<MetalBuffer> staging = m_Device->NewBuffer(CopySize(region, bytesPerRow, bytesPerImage, pixelBytes), bytes);
    if (!staging)
        return false;
    VkBufferImageCopy copy = CopyRegion(region, mipLevel, slice, bytesPerRow, bytesPerImage, pixelBytes, GetCopyAspect());
    // The staging buffer and the copy are captured by reference, so the commands must have
    // finished before this function returns.
    return m_Device->RunAndWait([&](VkCommandBuffer commandBuffer) {
        TransitionTo(commandBuffer, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
        vkCmdCopyBufferToImage(commandBuffer, staging->GetVkBuffer(), GetVkImage(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
        TransitionToRest(commandBuffer);
    });
}

// Reads a single plane chosen by region.z; the region's depth is taken as 1 whatever it says, and
// no image pitch is needed.
bool MetalTexture::GetBytes(void* bytes, size_t bytesPerRow, const MetalRegion& region, uint32_t mipLevel, uint32_t slice)
{
    if (!bytes)
    {
        ErrorString("Metal layer: reading a texture region needs a destination");
        return false;
    }
    MetalRegion flat = region;
    flat.depth = 1;
    if (!CheckCopy("reading a texture region", flat, mipLevel, slice, bytesPerRow, 0))
        return false;
    uint32_t pixelBytes = MetalPixelFormatBytes(m_Descriptor.pixelFormat);
    // Sized and laid out with the caller's own row pitch, so the same row offsets work for both
    // sides of the copy at the end.
    std::shared_ptr<MetalBuffer> staging = m_Device->NewBuffer(CopySize(flat, bytesPerRow, 0, pixelBytes));
    if (!staging)
        return false;
    VkBufferImageCopy copy = CopyRegion(flat, mipLevel, slice, bytesPerRow, 0, pixelBytes, GetCopyAspect());
    bool ok = m_Device->RunAndWait([&](VkCommandBuffer commandBuffer) {
        // The mirror of ReplacePixels: the image becomes a transfer source, its pixels go into the
        // buffer, and it returns to its resting layout for the next use.
        TransitionTo(commandBuffer, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
        vkCmdCopyImageToBuffer(commandBuffer, GetVkImage(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, staging->GetVkBuffer(), 1, &copy);
        TransitionToRest(commandBuffer);
    });
    // The destination is left untouched when the commands fail.
    if (!ok)
        return false;
    // Row by row: the caller's pitch may exceed the copied rows, and the bytes between them are theirs.
    for (uint32_t row = 0; row < flat.height; ++row)
        std::memcpy(static_cast<uint8_t*>(bytes) + row * bytesPerRow, static_cast<const uint8_t*>(staging->GetContents()) + row * bytesPerRow,
            size_t(flat.width) * pixelBytes);
    return true;
}
