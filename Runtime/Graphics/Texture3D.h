// A volume texture: one block of memory, the levels one after the other, each max(1, w >> k) x
// max(1, h >> k) x max(1, d >> k) pixels, with one spare pixel after the last. The light-probe
// volume of the lighting code allocates and applies one too.
#pragma once

#include "Runtime/Graphics/DepthTextureStorage.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorRGBA.h"

class Texture3D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture3D, Texture, 117)
public:
    static constexpr int32_t kSerializedVersion = 2;
    // A fixed limit, not the device's.
    static constexpr int32_t kMaxSize = 2048;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeTexture3DClass();
    static void CleanupTexture3DClass();

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int64_t GetRuntimeMemorySize() const override { return m_Storage.dataSize; }
    bool CanReuploadTexture() const override { return m_Storage.CanReupload(*this); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetSliceCount() const override { return m_Depth; }
    int32_t GetDimension() const override { return kTexDim3D; }
    void ReleaseDeviceTexture(bool force) override { m_Storage.ReleaseDeviceTexture(*this, force); }
    void CreateDeviceTexture() override;
    bool CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const override;

    bool Allocate(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void Apply(bool updateMipmaps);
    void RebuildMipMaps();
    // The device's volume call makes new storage each time, so forcing adds nothing to it.
    void UploadToDevice(bool force);
    bool SetPixels(int32_t colorCount, const ColorRGBAf* colors, int32_t mip);

    // Bytes of the levels of a volume: bytes per pixel x the level's three sides, summed.
    static uint64_t CalculateVolumeChainSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                             int32_t mipCount);
    TextureFormat GetFormat() const { return m_Format; }
    const uint8_t* GetPixelMemory() const { return m_Storage.memory; }
    uint8_t* GetPixelMemory() { return m_Storage.memory; }
    uint32_t GetDataSize() const { return m_Storage.dataSize; }
    bool IsReadable() const { return m_Storage.readable; }
    void SetIsReadable(bool readable) { m_Storage.readable = readable; }
    void SetIsUnreloadable(bool unreloadable) { m_Storage.unreloadable = unreloadable; }

private:
    bool IsStoredHeaderConsistent(uint32_t byteCount) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    DepthTextureStorage m_Storage;
};
