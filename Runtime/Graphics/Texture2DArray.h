// A stack of equally sized 2D slices sampled as one texture: one block of memory, slice s at
// s x slice size, each slice with its own mip chain.
#pragma once

#include "Runtime/Graphics/DepthTextureStorage.h"
#include "Runtime/Graphics/Texture.h"

class Texture2DArray : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2DArray, Texture, 187)
public:
    static constexpr int32_t kSerializedVersion = 1;

    Texture2DArray(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2DArray() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeTexture2DArrayClass();
    static void CleanupTexture2DArrayClass();

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int64_t GetRuntimeMemorySize() const override { return m_Storage.dataSize; }
    bool CanReuploadTexture() const override { return m_Storage.CanReupload(*this); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetSliceCount() const override { return m_Depth; }
    int32_t GetDimension() const override { return kTexDim2DArray; }
    void ReleaseDeviceTexture(bool force) override { m_Storage.ReleaseDeviceTexture(*this, force); }
    void CreateDeviceTexture() override;
    bool CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const override;

    bool Allocate(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void Apply(bool updateMipmaps);
    void RebuildMipMaps();
    // The device's array call makes new storage each time, so forcing adds nothing to it.
    void UploadToDevice(bool force);

    TextureFormat GetFormat() const { return m_Format; }
    uint32_t GetSliceSize() const { return m_SliceSize; }
    const uint8_t* GetPixelMemory() const { return m_Storage.memory; }
    uint8_t* GetPixelMemory() { return m_Storage.memory; }
    uint32_t GetDataSize() const { return m_Storage.dataSize; }
    bool IsReadable() const { return m_Storage.readable; }

private:
    // The stored counts describe the memory: equal slices, each holding its chain.
    bool IsStoredHeaderConsistent(uint32_t byteCount) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    uint32_t m_SliceSize = 0;
    DepthTextureStorage m_Storage;
};
