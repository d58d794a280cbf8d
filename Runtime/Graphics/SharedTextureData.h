// The CPU pixels of a 2D or cube texture: every image with its mip chain in one buffer, shared by
// reference between the texture, pending uploads and the render thread. Nobody writes a record
// that someone else holds: writers copy first (Texture2D::MakeTextureDataUnique).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Threads/ThreadSharedObject.h"

constexpr uint32_t kTextureDataAllocate = 1;
constexpr uint32_t kTextureDataFill = 2;

// A buffer laid out as a SharedTextureData describes one, without the compressed-format test:
// the form the asynchronous upload handles its source and target buffers in.
struct MipLevelView
{
    uint8_t* pixels = nullptr;
    uint32_t imageSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    TextureFormat format = 0;
    int32_t mipCount = 0;

    // Byte offset of a level inside one image.
    static uint32_t GetLevelOffset(int32_t width, int32_t height, TextureFormat format, int32_t mip);
    ImageView Get(int32_t image, int32_t mip) const;
};

class SharedTextureData : public ThreadSharedObject
{
public:
    // New bytes are 0xCD with kTextureDataFill. An allocation the memory cannot serve leaves the
    // record without a buffer (AllocationFailed) instead of ending the process.
    SharedTextureData(MemoryLabel label, int32_t width, int32_t height, TextureFormat format, uint32_t imageSize,
                      int32_t imageCount, int32_t mipCount, uint32_t allocationMode);
    ~SharedTextureData() override;

    // A new record (label Texture, one reference) with a copy of the bytes and the description.
    SharedTextureData* Clone() const;

    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    // The buffer's bytes, the spare pixel after the images included.
    size_t GetDataSize() const { return m_DataSize; }
    bool AllocationFailed() const { return m_AllocationFailed; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    uint32_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetMipCount() const { return m_MipCount; }
    uint8_t* GetImagePixels(int32_t image) { return m_Data + size_t(image) * m_ImageSize; }
    const uint8_t* GetImagePixels(int32_t image) const { return m_Data + size_t(image) * m_ImageSize; }

    // One level as a view; false without a buffer or for a compressed format.
    bool GetImageView(int32_t image, int32_t mip, ImageView& view) const;
    MipLevelView GetMipLevelView() const;

    // The spare bytes after the images: one pixel of the format, none for compressed formats.
    static uint32_t GetSpareBytes(TextureFormat format);

private:
    uint8_t* m_Data = nullptr;
    size_t m_DataSize = 0;
    MemoryLabel m_Label;
    int32_t m_Width;
    int32_t m_Height;
    TextureFormat m_Format;
    uint32_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
    bool m_AllocationFailed = false;
};
