// What the two textures with a depth (2D arrays and volumes) share above Texture: their size
// and format, one block of pixel memory and every rule over it that does not depend on how the
// levels lie in that memory. The object system does not know this layer: each kind declares
// itself directly below Texture (its class ID, name and stored form are its own).
#pragma once

#include <cstdint>

#include "Runtime/Graphics/DepthTextureStorage.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/Logging.h"

class DepthTexture : public Texture
{
public:
    DepthTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    ~DepthTexture() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int64_t GetRuntimeMemorySize() const override { return m_Storage.dataSize; }
    bool CanReuploadTexture() const override { return m_Storage.CanReupload(*this); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetSliceCount() const override { return m_Depth; }
    void ReleaseDeviceTexture(bool force) override { m_Storage.ReleaseDeviceTexture(*this, force); }
    void CreateDeviceTexture() override;
    bool CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const override;

    void Apply(bool updateMipmaps);
    virtual void RebuildMipMaps() = 0;
    virtual void UploadToDevice(bool force) = 0;

    TextureFormat GetFormat() const { return m_Format; }
    const uint8_t* GetPixelMemory() const { return m_Storage.memory; }
    uint8_t* GetPixelMemory() { return m_Storage.memory; }
    uint32_t GetDataSize() const { return m_Storage.dataSize; }
    bool IsReadable() const { return m_Storage.readable; }

protected:
    // The stored counts describe the memory of byteCount bytes.
    virtual bool IsStoredHeaderConsistent(uint32_t byteCount) const = 0;

    // The pixel block after the stored header. Reading replaces the memory (spareBytes more,
    // filled with fill); a header that does not describe the block drops the pixels with an
    // error naming the kind. True when pixels were read.
    template<class TransferFunction>
    bool TransferPixels(TransferFunction& transfer, const char* kind, uint32_t spareBytes, uint8_t fill);

    // Takes new memory of allocationSize bytes (dataSize of them the levels) for the given
    // description; false, and nothing changed, when the memory cannot be had.
    bool AdoptNewMemory(uint64_t allocationSize, uint32_t dataSize, uint8_t fill, int32_t width, int32_t height, int32_t depth,
                        TextureFormat format, int32_t mipCount);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    DepthTextureStorage m_Storage;
};

template<class TransferFunction>
bool DepthTexture::TransferPixels(TransferFunction& transfer, const char* kind, uint32_t spareBytes, uint8_t fill)
{
    int32_t byteCount = transfer.IsReading() ? 0 : int32_t(m_Storage.dataSize);
    transfer.TransferTypelessDataHeader(byteCount, "image data", 1);
    if (!transfer.IsReading())
    {
        transfer.TransferTypelessData(uint32_t(byteCount), m_Storage.memory);
        return false;
    }
    ReleaseDeviceTexture(true);
    m_Storage.Free();
    if (!IsStoredHeaderConsistent(uint32_t(byteCount)))
    {
        ErrorStringObject(FormatString("%s '%s' has an inconsistent stored header (%dx%dx%d, format %d, %d mips, %d bytes); its "
                                       "pixels are not read",
                                       kind, GetName(), m_Width, m_Height, m_Depth, m_Format, m_MipCount, byteCount).c_str(),
                          GetInstanceID());
        m_Width = m_Height = m_Depth = 0;
        m_MipCount = 1;
        transfer.TransferTypelessData(uint32_t(byteCount), nullptr);
        return false;
    }
    uint8_t* memory = DepthTextureStorage::AllocateFilled(uint64_t(byteCount) + spareBytes, fill);
    transfer.TransferTypelessData(memory != nullptr ? uint32_t(byteCount) : 0, memory);
    if (memory == nullptr)
        return false;
    m_Storage.Replace(memory, uint32_t(byteCount));
    SetTexelSize(m_Width != 0 ? 1.0f / float(m_Width) : 1.0f, m_Height != 0 ? 1.0f / float(m_Height) : 1.0f);
    return true;
}
