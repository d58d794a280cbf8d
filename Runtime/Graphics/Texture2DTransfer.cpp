// The stored form of Texture2D (and of Cubemap through it) and the steps that rebuild the pixel
// store from what was read. Header fields come from asset files and bundles, so the pixel store is
// kept only when they describe it consistently; the bytes are never read past it.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace texture2dtransfer
{
constexpr uint32_t kMetaSize = 16;
constexpr uint32_t kMetaHidden = 1;

IMPLEMENT_OBJECT_SERIALIZE(Texture2D, s_Texture2DTransfer);

// Looks for a leading separator or a part that is exactly "..", with either slash ending a part.
// So "a/../b" is found, while "a..b/c" is not.
bool HasPathEscape(const core::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    size_t start = 0;
    // The loop ends because the last part sets start to one past the path's size. A trailing slash
    // leaves one empty part to compare, which is within bounds.
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == core::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Reads at most bufferBytes of the block into the buffer and skips the rest.
template<class TransferFunction>
void ReadImageBytes(TransferFunction& transfer, int32_t byteCount, uint8_t* buffer, size_t bufferBytes)
{
    // Without a buffer nothing is kept. The kept count is no larger than the block, so the
    // subtraction below cannot wrap.
    const uint32_t kept = buffer != nullptr ? uint32_t(std::min<size_t>(size_t(byteCount), bufferBytes)) : 0;
    if constexpr (requires { transfer.ReadDirect(buffer, uint64_t(0)); })
    {
        if (kept != 0)
            transfer.ReadDirect(buffer, kept);
        // The remaining bytes still have to be consumed, or the fields after the pixels would be
        // read from the wrong place. A block of 5000 bytes with a 4096-byte buffer keeps 4096 and
        // skips 904.
        transfer.TransferTypelessData(uint32_t(byteCount) - kept, nullptr);
    }
    else
        transfer.TransferTypelessData(kept, buffer);
}
} // namespace texture2dtransfer

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    MakeTextureDataUnique();
    // Sizes are read into this local and reach the texture's members only through
    // RebuildStoreAfterRead, which tests them first.
    StoredHeader header;
    if (transfer.IsWriting() && m_TexData != nullptr)
    {
        header.width = m_TexData->GetWidth();
        header.height = m_TexData->GetHeight();
        header.imageSize = int32_t(m_TexData->GetImageSize());
        header.format = m_TexData->GetFormat();
        header.mipCount = m_TexData->GetMipCount();
        header.imageCount = m_TexData->GetImageCount();
        // A store without pixel memory writes a count of 0, while its sizes and image size are
        // still written and describe the pixels.
        header.byteCount = m_TexData->GetData() != nullptr ? header.imageSize * header.imageCount : 0;
    }
    transfer.Transfer(header.width, "m_Width", texture2dtransfer::kMetaSize);
    transfer.Transfer(header.height, "m_Height", texture2dtransfer::kMetaSize);
    transfer.Transfer(header.imageSize, "m_CompleteImageSize", texture2dtransfer::kMetaSize);
    transfer.Transfer(header.format, "m_TextureFormat", texture2dtransfer::kMetaHidden);
    // Version 1 stored only whether mips exist, so the count is worked out from the GPU size. That
    // can exceed the image's own chain, which is why IsStoredHeaderConsistent accepts either
    // length.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        bool mipMap = false;
        transfer.Transfer(mipMap, "m_MipMap");
        header.mipCount = mipMap ? CalculateMipMapCount3D(GetGPUSize(header.width, true, header.format),
                                                          GetGPUSize(header.height, true, header.format), 1)
                                 : 1;
    }
    else
        transfer.Transfer(header.mipCount, "m_MipCount", texture2dtransfer::kMetaSize);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", texture2dtransfer::kMetaSize);
    transfer.Align();
    transfer.Transfer(header.imageCount, "m_ImageCount", texture2dtransfer::kMetaSize);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", texture2dtransfer::kMetaHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    // The byte count goes ahead of the pixels so that the store can be rebuilt before any of them
    // are read.
    transfer.TransferTypelessDataHeader(header.byteCount, "image data", texture2dtransfer::kMetaHidden);
    if (transfer.IsReading())
    {
        // A null store does not end the read: the block is still passed over, so the stream
        // information after it is read from the right place.
        SharedTextureData* data = RebuildStoreAfterRead(header, (transfer.GetFlags() & kTransferBuiltinResources) != 0);
        uint8_t* buffer = data != nullptr ? data->GetData() : nullptr;
        const size_t bufferBytes = data != nullptr ? size_t(data->GetImageSize()) * size_t(data->GetImageCount()) : 0;
        texture2dtransfer::ReadImageBytes(transfer, header.byteCount, buffer, bufferBytes);
        // What the block did not cover keeps the fill of new pixel memory.
        if (buffer != nullptr)
        {
            // The fill runs to the end of the data, which can lie beyond the image bytes. If 3000
            // of 4096 bytes were read, it starts at byte 3000.
            const size_t covered = std::min(size_t(header.byteCount), bufferBytes);
            std::memset(buffer + covered, 0xCD, data->GetDataSize() - covered);
        }
        if (transfer.ConvertEndianess())
            SwapPixelBytesAfterRead();
    }
    else
        transfer.TransferTypelessData(uint32_t(header.byteCount), m_TexData != nullptr ? m_TexData->GetData() : nullptr);
    transfer.Transfer(m_StreamData, "m_StreamData");
    // The path is known only now, after the pixels, so a refused path has to undo the store built
    // above.
    if (transfer.IsReading())
        CheckStreamPathAfterRead();
}

// Cubemap's field list runs this one first, from its own file.
template void Texture2D::Transfer(BinaryWriteTransfer&);
template void Texture2D::Transfer(BinaryReadTransfer&);
template void Texture2D::Transfer(ReferenceRemapTransfer&);
template void Texture2D::Transfer(TypeTreeBuildTransfer&);
template void Texture2D::Transfer(SwappedBinaryReadTransfer&);
template void Texture2D::Transfer(ConvertingReadTransfer&);

void Texture2D::InitializeTexture2DClass()
{
    RegisterObjectTransferFunctions(kClassID, &texture2dtransfer::s_Texture2DTransfer);
    InstallAsyncUploadHooks();
}

void Texture2D::CleanupTexture2DClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
    // The hooks go with the class, matching InstallAsyncUploadHooks in InitializeTexture2DClass.
    SetAsyncUploadTextureHooks(nullptr);
}

// Tests the header before anything is allocated from it. The byte count is checked only for its
// sign, because Transfer copes with a block that is shorter or longer than the store.
bool Texture2D::IsStoredHeaderConsistent(const StoredHeader& header) const
{
    // Negative values are refused first, as the casts to unsigned types below would turn them into
    // huge sizes.
    if (header.width < 0 || header.height < 0 || header.imageSize < 0 || header.imageCount < 0 || header.byteCount < 0)
        return false;
    // Sizes Allocate would refuse are never written by the engine.
    if (header.width > kMaxTextureSize || header.height > kMaxTextureSize)
        return false;
    if (!IsValidTextureFormat(header.format) || header.imageCount != GetSliceCount())
        return false;
    // Both chain lengths are needed because mips may be counted from the GPU size. A 100x100 image
    // has 7 levels of its own, while a GPU size of 128x128 has 8, so 8 would be accepted.
    const int32_t ownChain = CalculateMipMapCount3D(header.width, header.height, 1);
    const int32_t gpuChain = CalculateMipMapCount3D(GetGPUSize(header.width, true, header.format),
                                                    GetGPUSize(header.height, true, header.format), 1);
    if (header.mipCount < 1 || header.mipCount > std::max(ownChain, gpuChain))
        return false;
    // Levels past the texture's own chain (counted from its GPU size) hold no bytes of their own.
    const uint64_t needed = CalculateMipChainSize(header.width, header.height, header.format, std::min(header.mipCount, ownChain));
    // No stored image is larger than its full chain: a bigger size would only make the store
    // allocate what no bytes fill.
    if (uint64_t(header.imageSize) < needed || uint64_t(header.imageSize) > CalculateFullMipChainSize(header.width, header.height, header.format))
        return false;
    // The sum is taken in 64 bits and must fit in 32. Three images of 2000000000 bytes make
    // 6000000000 and are refused.
    const uint64_t total = uint64_t(header.imageSize) * uint64_t(header.imageCount) + SharedTextureData::GetSpareBytes(header.format);
    return total <= UINT32_MAX;
}

SharedTextureData* Texture2D::RebuildStoreAfterRead(const StoredHeader& header, bool builtinResource)
{
    // The old store and device textures go before the header is tested, so a refused header leaves
    // the texture without pixels instead of with stale ones.
    ReleaseTextureData();
    DestroyDeviceTextures();
    // A header with these four fields at zero is an empty texture. It skips the test, which could
    // otherwise reject it for its image count.
    const bool describesPixels = header.width != 0 || header.height != 0 || header.imageCount != 0 || header.byteCount != 0;
    if (describesPixels && !IsStoredHeaderConsistent(header))
    {
        ErrorStringObject(FormatString("Texture '%s' has an inconsistent stored header (%dx%d, format %d, %d mips, %d images "
                                       "of %d bytes); its pixels are not read",
                                       GetName(), header.width, header.height, header.format, header.mipCount,
                                       header.imageCount, header.imageSize).c_str(),
                          GetInstanceID());
        // With the sizes at zero and one level, the members do not describe pixels that are
        // absent.
        m_Width = m_Height = m_GPUWidth = m_GPUHeight = 0;
        m_MipCount = 1;
        return nullptr;
    }
    m_Width = header.width;
    m_Height = header.height;
    m_TextureFormat = header.format;
    m_GPUWidth = GetGPUSize(m_Width, header.mipCount > 1, header.format);
    m_GPUHeight = GetGPUSize(m_Height, header.mipCount > 1, header.format);
    m_MipCount = header.mipCount;
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    // A streamed texture that is not readable has a byte count of 0 and gets a store without pixel
    // memory. The store still carries the sizes that AwakeFromLoadOnLoadingThread needs to plan
    // the upload.
    const bool allocate = header.byteCount != 0 || m_IsReadable || builtinResource;
    SharedTextureData* data = VORNA_NEW(SharedTextureData, kMemTexture)(
        label, header.width, header.height, header.format, uint32_t(header.imageSize), header.imageCount, header.mipCount,
        allocate ? kTextureDataAllocate : 0);
    // The failed store is released and null is returned. The size members set above stay, and the
    // caller skips the pixel bytes.
    if (data->AllocationFailed())
    {
        ErrorStringObject(FormatString("Texture '%s' could not get memory for its pixels", GetName()).c_str(), GetInstanceID());
        data->Release(kMemTexture);
        data = nullptr;
    }
    m_TexData = data;
    // A GPU size of 0 gives a texel size of 1 and avoids a division by zero.
    SetTexelSize(m_GPUWidth != 0 ? 1.0f / float(m_GPUWidth) : 1.0f, m_GPUHeight != 0 ? 1.0f / float(m_GPUHeight) : 1.0f);
    m_IsPowerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    return data;
}

void Texture2D::SwapPixelBytesAfterRead()
{
    if (m_TexData == nullptr || m_TexData->GetData() == nullptr)
        return;
    const TextureFormat format = m_TexData->GetFormat();
    uint8_t* bytes = m_TexData->GetData();
    const size_t size = size_t(m_TexData->GetImageSize()) * size_t(m_TexData->GetImageCount());
    // These formats keep a pixel in 16 bits, so the two bytes of each pair change places. Writing
    // the bound as i + 1 < size leaves an odd last byte alone and also holds for size 0, where
    // size - 1 would wrap.
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
        for (size_t i = 0; i + 1 < size; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    else if (format == kTexFormatARGBFloat)
        for (size_t i = 0; i + 3 < size; i += 4)
        {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
}

void Texture2D::CheckStreamPathAfterRead()
{
    if (m_StreamData.path.empty() || !texture2dtransfer::HasPathEscape(m_StreamData.path))
        return;
    ErrorStringObject(FormatString("Texture '%s' names the stream file '%s' outside the data folder; its pixels are not read",
                                   GetName(), m_StreamData.path.c_str()).c_str(),
                      GetInstanceID());
    // Clearing the path makes AwakeFromLoadOnLoadingThread return before it queues an upload, so
    // the refused file is not opened from there.
    m_StreamData = StreamingInfo();
    ReleaseTextureData();
}
