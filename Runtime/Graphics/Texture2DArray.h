// A stack of equally sized 2D slices sampled as one texture: one block of memory, slice s at
// s x slice size, each slice with its own mip chain.
#pragma once

#include "Runtime/Graphics/DepthTexture.h"

class Texture2DArray : public DepthTexture
{
    DECLARE_OBJECT_CLASS(Texture2DArray, DepthTexture, 187)
public:
    static constexpr int32_t kSerializedVersion = 1;

    Texture2DArray(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeTexture2DArrayClass();
    static void CleanupTexture2DArrayClass();

    int32_t GetDimension() const override { return kTexDim2DArray; }

    bool Allocate(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void RebuildMipMaps() override;
    // The device's array call makes new storage each time, so forcing adds nothing to it.
    void UploadToDevice(bool force) override;

    uint32_t GetSliceSize() const { return m_SliceSize; }

private:
    // The stored counts describe the memory: equal slices, each holding its chain.
    bool IsStoredHeaderConsistent(uint32_t byteCount) const override;

    uint32_t m_SliceSize = 0;
};
