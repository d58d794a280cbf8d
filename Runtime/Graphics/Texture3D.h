// A volume texture: one block of memory, the levels one after the other, each max(1, w >> k) x
// max(1, h >> k) x max(1, d >> k) pixels, with one spare pixel after the last. The light-probe
// volume of the lighting code allocates and applies one too.
#pragma once

#include "Runtime/Graphics/DepthTexture.h"
#include "Runtime/Math/ColorRGBA.h"

class Texture3D : public DepthTexture
{
    DECLARE_OBJECT_CLASS(Texture3D, DepthTexture, 117)
public:
    static constexpr int32_t kSerializedVersion = 2;
    // A fixed limit, not the device's.
    static constexpr int32_t kMaxSize = 2048;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeTexture3DClass();
    static void CleanupTexture3DClass();

    int32_t GetDimension() const override { return kTexDim3D; }

    bool Allocate(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void RebuildMipMaps() override;
    // The device's volume call makes new storage each time, so forcing adds nothing to it.
    void UploadToDevice(bool force) override;
    bool SetPixels(int32_t colorCount, const ColorRGBAf* colors, int32_t mip);

    // Bytes of the levels of a volume: bytes per pixel x the level's three sides, summed.
    static uint64_t CalculateVolumeChainSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                             int32_t mipCount);
    void SetIsReadable(bool readable) { m_Storage.readable = readable; }
    void SetIsUnreloadable(bool unreloadable) { m_Storage.unreloadable = unreloadable; }

private:
    bool IsStoredHeaderConsistent(uint32_t byteCount) const override;

};
