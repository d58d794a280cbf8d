/*
 * Keeps a stack of equally sized 2D slices in one memory block and moves it between the
 * serializer, the CPU and the graphics device. Pixels arrive either through Allocate or through
 * Transfer, and both set the slice size to the block's bytes divided by the depth. RebuildMipMaps
 * uses that size to step from slice to slice, and UploadToDevice hands it to the device along with
 * the block. A slice size of 0 means there is nothing to upload. Device support is tested in
 * Allocate and again at upload, since a stored texture comes in through Transfer instead.
 */
#include "Runtime/Graphics/Texture2DArray.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace texture2darray
{
IMPLEMENT_OBJECT_SERIALIZE(Texture2DArray, s_Texture2DArrayTransfer);
constexpr uint32_t kMetaSize = 16;
} // namespace texture2darray

IMPLEMENT_OBJECT_CLASS(Texture2DArray, &Texture2DArray::InitializeTexture2DArrayClass, nullptr,
                       &Texture2DArray::CleanupTexture2DArrayClass)

Texture2DArray::Texture2DArray(MemoryLabel label, ObjectCreationMode mode) : DepthTexture(label, mode)
{
}

void Texture2DArray::InitializeTexture2DArrayClass()
{
    RegisterObjectTransferFunctions(kClassID, &texture2darray::s_Texture2DArrayTransfer);
}

void Texture2DArray::CleanupTexture2DArrayClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

template<class TransferFunction>
void Texture2DArray::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    // The stored count goes through a local, so reading it does not overwrite m_Storage.dataSize
    // here. The slice size below comes from the storage as TransferPixels leaves it.
    uint32_t dataSize = m_Storage.dataSize;
    transfer.Transfer(m_Width, "m_Width", texture2darray::kMetaSize);
    transfer.Transfer(m_Height, "m_Height", texture2darray::kMetaSize);
    transfer.Transfer(m_Depth, "m_Depth", texture2darray::kMetaSize);
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_MipCount, "m_MipCount", texture2darray::kMetaSize);
    transfer.Transfer(dataSize, "m_DataSize", texture2darray::kMetaSize);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_Storage.readable, "m_IsReadable");
    transfer.Align();
    // The slice size is not stored but derived: 4096 bytes in 4 slices give 1024. A failed read
    // sets it to 0, which makes UploadToDevice return early, while a false result when writing
    // leaves it as it was.
    if (TransferPixels(transfer, kClassName, 0, 0xFF))
        m_SliceSize = m_Depth != 0 && m_Storage.dataSize != 0 ? m_Storage.dataSize / uint32_t(m_Depth) : 0;
    else if (transfer.IsReading())
        m_SliceSize = 0;
}

bool Texture2DArray::IsStoredHeaderConsistent(uint32_t byteCount) const
{
    // Negative values must go first, because the depth is cast to unsigned below and -1 would
    // become 4294967295.
    if (m_Width < 0 || m_Height < 0 || m_Depth < 0 || !IsValidTextureFormat(m_Format))
        return false;
    // The lower bound of 1 keeps a single level acceptable even for a zero-sized texture.
    const int32_t chain = std::max(CalculateMipMapCount3D(m_Width, m_Height, 1), 1);
    if (m_MipCount < 1 || m_MipCount > chain)
        return false;
    // Depth 0 keeps a slice size of 0 and never uploads.
    if (m_Depth == 0)
        return true;
    // The division truncates, so multiplying back finds a remainder: 100 bytes in 3 slices give
    // 33, and 99 is not 100. A slice may be larger than its mip chain but not smaller.
    const uint64_t slice = byteCount / uint32_t(m_Depth);
    return slice * uint64_t(m_Depth) == byteCount && slice >= CalculateMipChainSize(m_Width, m_Height, m_Format, m_MipCount);
}

// All checks run before AdoptNewMemory, so a request they refuse leaves the current pixels and
// slice size alone.
bool Texture2DArray::Allocate(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const int32_t id = GetInstanceID();
    if (!caps.supports2DArrayTextures)
    {
        ErrorStringObject("Texture2DArray is not supported on this platform/GPU", id);
        return false;
    }
    // Whatever this test gives for zero or a negative size, the range checks below refuse such
    // sizes.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        ErrorStringObject("Texture2DArray has non-power of two size", id);
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject(FormatString("Invalid texture format (%i) for Texture2DArray", format).c_str(), id);
        return false;
    }
    if (width <= 0 || width > caps.maxTextureSize)
    {
        ErrorStringObject(FormatString("Texture2DArray has out of range width (got %i max supported %i)", width,
                                       caps.maxTextureSize).c_str(),
                          id);
        return false;
    }
    if (height <= 0 || height > caps.maxTextureSize)
    {
        ErrorStringObject(FormatString("Texture2DArray has out of range height (got %i max supported %i)", height,
                                       caps.maxTextureSize).c_str(),
                          id);
        return false;
    }
    if (depth <= 0 || depth > caps.maxTextureArraySlices)
    {
        ErrorStringObject(FormatString("Texture2DArray has out of range depth (got %i max supported %i)", depth,
                                       caps.maxTextureArraySlices).c_str(),
                          id);
        return false;
    }
    // Depth 1 is passed because slices do not shrink along the stack; the chain depends on width
    // and height alone.
    const int32_t mipCount = mipmap ? CalculateMipMapCount3D(width, height, 1) : 1;
    const uint32_t sliceSize = CalculateMipChainSize(width, height, format, mipCount);
    // The product needs 64 bits. A 2048x2048 RGBA32 slice without mips takes 16777216 bytes, so
    // 128 slices reach exactly 2^31 and are refused, while 256 would wrap to 0 in 32 bits. Past
    // this check the cast of the total to 32 bits loses nothing.
    const uint64_t total = uint64_t(sliceSize) * uint64_t(depth);
    if (total >= (uint64_t(1) << 31))
    {
        ErrorStringObject("Texture2DArray is too large; only support up to 2GB sizes", id);
        return false;
    }
    if (!AdoptNewMemory(total, uint32_t(total), 0xFF, width, height, depth, format, mipCount))
        return false;
    m_SliceSize = sliceSize;
    return true;
}

void Texture2DArray::RebuildMipMaps()
{
    if (m_MipCount == 1 || m_Storage.memory == nullptr)
        return;
    if (IsAnyCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed 2DArray textures is not supported", GetInstanceID());
        return;
    }
    // Each slice has its own chain, so each is built as an image of depth 1. With a slice size of
    // 1364, slice 3 starts at byte 4092.
    for (int32_t slice = 0; slice < m_Depth; ++slice)
        GenerateMipChain(m_Storage.memory + size_t(slice) * m_SliceSize, m_Width, m_Height, 1, m_Format);
}

void Texture2DArray::UploadToDevice(bool)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr || !GetDeviceCapabilities().supports2DArrayTextures || m_Storage.memory == nullptr ||
        m_SliceSize == 0)
        return;
    device->CreateArrayTextureWithData(m_TexID, m_Storage.memory, m_SliceSize, m_Width, m_Height, m_Depth, m_Format,
                                       m_MipCount);
    // The registration, sampler settings and label follow the create call because they refer to
    // the texture it makes. The uploaded flag is set last, so the early return above leaves it
    // unchanged.
    InsertTextureID(m_TexID, this);
    PushSamplingSettings();
    device->SetTextureDebugLabel(m_TexID, GetName());
    m_Storage.uploaded = true;
}
