/*
 * Keeps the images of a texture in one allocation and works out where each level starts. Images
 * follow each other at a fixed stride, with the levels of an image in order from the largest down.
 * MipLevelView does the arithmetic on a plain pointer; SharedTextureData owns the memory and
 * refuses a view when it has no buffer or a compressed format.
 */
#include "Runtime/Graphics/SharedTextureData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

uint32_t MipLevelView::GetLevelOffset(int32_t width, int32_t height, TextureFormat format, int32_t mip)
{
    // A level starts where the levels before it end: for 4 by 4 pixels of 4 bytes, level 2 begins
    // at 64 + 16 = 80.
    return CalculateMipChainSize(width, height, format, mip);
}

ImageView MipLevelView::Get(int32_t image, int32_t mip) const
{
    const int32_t levelWidth = std::max(width >> mip, 1);
    const int32_t levelHeight = std::max(height >> mip, 1);
    // Neither index is checked, so the caller must keep both in range. The cast makes the image
    // offset a size_t product.
    uint8_t* level = pixels + size_t(image) * imageSize + GetLevelOffset(width, height, format, mip);
    return ImageView(levelWidth, levelHeight, int32_t(GetRowBytesForFormat(levelWidth, format)), format, level);
}

uint32_t SharedTextureData::GetSpareBytes(TextureFormat format)
{
    return IsAnyCompressedTextureFormat(format) ? 0 : uint32_t(GetBytesPerPixel(format));
}

SharedTextureData::SharedTextureData(MemoryLabel label, int32_t width, int32_t height, TextureFormat format,
                                     uint32_t imageSize, int32_t imageCount, int32_t mipCount, uint32_t allocationMode)
    : m_Label(label), m_Width(width), m_Height(height), m_Format(format), m_ImageSize(imageSize),
      m_ImageCount(imageCount), m_MipCount(mipCount)
{
    // Such a record only describes a layout: it has no buffer, yet AllocationFailed stays false.
    if ((allocationMode & kTextureDataAllocate) == 0)
        return;
    const size_t size = size_t(imageSize) * size_t(std::max(imageCount, 0)) + GetSpareBytes(format);
    m_Data = static_cast<uint8_t*>(
        AllocateWithLabelEx(size, 16, label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Data == nullptr)
    {
        m_AllocationFailed = true;
        return;
    }
    m_DataSize = size;
    if ((allocationMode & kTextureDataFill) != 0)
        std::memset(m_Data, 0xCD, size);
}

SharedTextureData::~SharedTextureData()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, m_Label);
}

SharedTextureData* SharedTextureData::Clone() const
{
    SharedTextureData* copy = VORNA_NEW(SharedTextureData, kMemTexture)(
        m_Label, m_Width, m_Height, m_Format, m_ImageSize, m_ImageCount, m_MipCount, m_Data != nullptr ? kTextureDataAllocate : 0);
    // The copy's own allocation can fail, in which case the caller gets a record without bytes and
    // has to ask AllocationFailed.
    if (copy->m_Data != nullptr)
        std::memcpy(copy->m_Data, m_Data, std::min(m_DataSize, copy->m_DataSize));
    return copy;
}

bool SharedTextureData::GetImageView(int32_t image, int32_t mip, ImageView& view) const
{
    if (m_Data == nullptr || IsAnyCompressedTextureFormat(m_Format))
        return false;
    view = GetMipLevelView().Get(image, mip);
    return view.HasData();
}

MipLevelView SharedTextureData::GetMipLevelView() const
{
    MipLevelView view;
    view.pixels = m_Data;
    view.imageSize = m_ImageSize;
    view.width = m_Width;
    view.height = m_Height;
    view.format = m_Format;
    view.mipCount = m_MipCount;
    return view;
}
