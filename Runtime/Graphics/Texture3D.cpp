/*
 * Keeps the pixels of a volume texture in one CPU block and takes them from allocation or loading
 * to the device. CalculateVolumeChainSize defines the layout that the header check, the allocation
 * and the pixel writes all rely on, so a change to it affects all three. Pixel writes and mip
 * rebuilds touch only the CPU block and show on the device after the next UploadToDevice. That
 * upload frees the block unless the texture is readable, so edits belong before it.
 */
#include "Runtime/Graphics/Texture3D.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace texture3d
{
IMPLEMENT_OBJECT_SERIALIZE(Texture3D, s_Texture3DTransfer);
constexpr uint32_t kMetaSize = 16;
} // namespace texture3d

IMPLEMENT_OBJECT_CLASS(Texture3D, &Texture3D::InitializeTexture3DClass, nullptr, &Texture3D::CleanupTexture3DClass)

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : DepthTexture(label, mode)
{
}

void Texture3D::InitializeTexture3DClass()
{
    RegisterObjectTransferFunctions(kClassID, &texture3d::s_Texture3DTransfer);
}

void Texture3D::CleanupTexture3DClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

// Sums bytes per pixel times the three sides of each level, in 64 bits so that large volumes do
// not wrap. A 4x4x2 volume at 4 bytes per pixel with 3 levels takes 128 + 16 + 4 = 148 bytes. A
// count of 0 gives 0, which SetPixels uses as the offset of the first level.
uint64_t Texture3D::CalculateVolumeChainSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                             int32_t mipCount)
{
    const uint64_t bytes = uint64_t(GetBytesPerPixel(format));
    uint64_t total = 0;
    for (int32_t level = 0; level < mipCount; ++level)
    {
        // Shifting a 32-bit value by 32 or more is undefined, so the shift stops at 31.
        const int32_t shift = std::min(level, 31);
        total += bytes * uint64_t(std::max(width >> shift, 1)) * uint64_t(std::max(height >> shift, 1)) *
                 uint64_t(std::max(depth >> shift, 1));
    }
    return total;
}

template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    // The size passes through a local, so reading the field does not itself overwrite
    // m_Storage.dataSize.
    uint32_t dataSize = m_Storage.dataSize;
    transfer.Transfer(m_Width, "m_Width", texture3d::kMetaSize);
    transfer.Transfer(m_Height, "m_Height", texture3d::kMetaSize);
    transfer.Transfer(m_Depth, "m_Depth", texture3d::kMetaSize);
    transfer.Transfer(m_Format, "m_Format");
    // Version 1 data holds only a yes or no for mips. The count is worked out from the three
    // sides, which must therefore be read first.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        bool mipMap = false;
        transfer.Transfer(mipMap, "m_MipMap");
        m_MipCount = mipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
    }
    else
        transfer.Transfer(m_MipCount, "m_MipCount", texture3d::kMetaSize);
    transfer.Align();
    transfer.Transfer(dataSize, "m_DataSize", texture3d::kMetaSize);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_Storage.readable, "m_IsReadable");
    transfer.Align();
    // One spare pixel after the levels.
    TransferPixels(transfer, kClassName, GetBytesPerPixel(m_Format), 0xCD);
}

// Checks the loaded header against the bytes that came with it. Negative sides and unknown formats
// are refused before any size is computed. A side of 0 counts as 1 in the size, and surplus bytes
// are accepted.
bool Texture3D::IsStoredHeaderConsistent(uint32_t byteCount) const
{
    if (m_Width < 0 || m_Height < 0 || m_Depth < 0 || !IsValidTextureFormat(m_Format))
        return false;
    const int32_t chain = std::max(CalculateMipMapCount3D(m_Width, m_Height, m_Depth), 1);
    if (m_MipCount < 1 || m_MipCount > chain)
        return false;
    return byteCount >= CalculateVolumeChainSize(m_Width, m_Height, m_Depth, m_Format, m_MipCount);
}

// Every check comes before AdoptNewMemory, so a refused request logs an error and leaves the
// present texture as it was.
bool Texture3D::Allocate(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    const int32_t id = GetInstanceID();
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))
    {
        ErrorStringObject(FormatString("Texture3D has non-power of two size (%dx%dx%d)", width, height, depth).c_str(), id);
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject(FormatString("Invalid texture format (%d) for Texture3D", format).c_str(), id);
        return false;
    }
    if (IsAnyCompressedTextureFormat(format))
    {
        ErrorStringObject(FormatString("Texture3D does not support compressed formats (format %d)", format).c_str(), id);
        return false;
    }
    // The unsigned comparison also refuses negative sides, which turn into very large numbers.
    if (uint32_t(width) > uint32_t(kMaxSize) || uint32_t(height) > uint32_t(kMaxSize) || uint32_t(depth) > uint32_t(kMaxSize))
    {
        ErrorStringObject(FormatString("Texture3D has out of range width / height / depth (%dx%dx%d, max allowed %d)", width,
                                       height, depth, kMaxSize).c_str(),
                          id);
        return false;
    }
    const int32_t mipCount = mipmap ? CalculateMipMapCount3D(width, height, depth) : 1;
    const uint64_t size = CalculateVolumeChainSize(width, height, depth, format, mipCount);
    // The limit applies to the whole chain and is exclusive: 1024x1024x512 at 4 bytes per pixel is
    // exactly 2^31 and is refused. Staying below it also makes the cast to 32 bits lossless.
    if (size >= (uint64_t(1) << 31))
    {
        ErrorStringObject(FormatString("Texture3D (%dx%dx%d) is too large, currently up to 2GB is allowed", width, height,
                                       depth).c_str(),
                          id);
        return false;
    }
    // The block is one pixel larger than the recorded data size, so the spare pixel is not part of
    // what UploadToDevice sends.
    return AdoptNewMemory(size + GetBytesPerPixel(format), uint32_t(size), 0xCD, width, height, depth, format, mipCount);
}

void Texture3D::RebuildMipMaps()
{
    if (m_MipCount == 1 || m_Storage.memory == nullptr)
        return;
    if (IsAnyCompressedTextureFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    GenerateMipChain(m_Storage.memory, m_Width, m_Height, m_Depth, m_Format);
}

void Texture3D::UploadToDevice(bool)
{
    GfxDevice* device = CurrentGfxDevice();
    // Without a device or volume support the block is kept and the texture is not marked as
    // uploaded.
    if (device == nullptr || !GetDeviceCapabilities().supports3DTextures)
        return;
    device->CreateVolumeTextureWithData(m_TexID, m_Storage.memory, m_Storage.dataSize, m_Width, m_Height, m_Depth, m_Format,
                                        GetMipCount());
    InsertTextureID(m_TexID, this);
    PushSamplingSettings();
    device->SetTextureDebugLabel(m_TexID, GetName());
    m_Storage.uploaded = true;
    // The block may go only after the device call, which reads from it.
    if (!m_Storage.readable)
        m_Storage.Free();
}

bool Texture3D::SetPixels(int32_t colorCount, const ColorRGBAf* colors, int32_t mip)
{
    if (colorCount == 0 || colors == nullptr)
        return false;
    if (m_Storage.memory == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mip < 0 || mip >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    // The size of all levels before this one is its offset. In an 8x8x8 volume at 4 bytes per
    // pixel, level 1 starts at byte 2048.
    const uint64_t offset = CalculateVolumeChainSize(m_Width, m_Height, m_Depth, m_Format, mip);
    const int32_t width = std::max(m_Width >> mip, 1);
    // The depth slices are stacked into one tall image so that the 2D pixel writer can be used: a
    // 4x4x4 level is written as 4 pixels wide and 16 rows high.
    const int32_t rows = std::max(m_Height >> mip, 1) * std::max(m_Depth >> mip, 1);
    return SetImagePixels(m_Storage.memory + offset, width, rows, m_Format, 0, 0, width, rows, colorCount, colors);
}
