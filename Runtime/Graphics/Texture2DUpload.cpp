// The synchronous upload of a Texture2D: the sizes the device holds, the converted copies it needs
// when it cannot hold the texture as it is, the mip skip and size limit, and the device calls.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Utilities/Logging.h"

namespace texture2dupload
{
// One ARGB32 pixel: alpha 255, red 128, green 128, blue 255.
const uint8_t kPlaceholderPixel[4] = {0xFF, 0x80, 0x80, 0xFF};

bool IsBlockCompressed(TextureFormat format)
{
    return IsAnyCompressedTextureFormat(format);
}

// A new store of the GPU size of the texture in the format, filled with 0xCD.
SharedTextureData* NewUploadBuffer(const SharedTextureData& source, int32_t width, int32_t height, bool hasMips,
                                   TextureFormat format)
{
    // With mips, the level count comes from the new width and height rather than from the source,
    // because rounding up to a device size can lengthen the chain. The image count is the
    // source's, so an image index means the same in both stores. The caller owns the result and
    // must test AllocationFailed before writing to it.
    const int32_t levels = hasMips ? CalculateMipMapCount3D(width, height, 1) : 1;
    const uint32_t imageSize = CalculateMipChainSize(width, height, format, levels);
    return VORNA_NEW(SharedTextureData, kMemTexture)(kMemTexture, width, height, format, imageSize,
                                                     source.GetImageCount(), levels,
                                                     kTextureDataAllocate | kTextureDataFill);
}

// Writes one level of the unscaled copy. Uncompressed pixels go through ExtractImage with a
// converting blit. Compressed data is never filtered: the closest source level is found and its
// blocks are moved into the target's grid.
void FillUnscaledLevel(const MipLevelView& source, const MipLevelView& target, int32_t image, int32_t mip)
{
    const TextureFormat format = source.format;
    ImageView destination = target.Get(image, mip);
    if (!IsBlockCompressed(format))
    {
        Texture2D::ExtractImage(source, destination, kImageBlitConvert, true, image);
        return;
    }
    const int32_t targetWidth = std::max(target.width >> mip, 1);
    const int32_t targetHeight = std::max(target.height >> mip, 1);
    // The source may hold fewer levels than its size allows, so the level is clamped to what is
    // stored. A 16x16 source with one level and a 4x4 target level gives 2, which is clamped to 0.
    const int32_t lastLevel = std::min(source.mipCount, CalculateMipMapCount3D(source.width, source.height, 1)) - 1;
    const int32_t level =
        std::clamp(CalculateMipLevelForSize(source.width, source.height, targetWidth, targetHeight), 0, lastLevel);
    const int32_t sourceWidth = std::max(source.width >> level, 1);
    const int32_t sourceHeight = std::max(source.height >> level, 1);
    // Images lie one after the other, imageSize bytes apart, with the levels in order inside each.
    // The two stores differ in size, so each offset must come from its own view's width and
    // height.
    const uint8_t* from = source.pixels + size_t(image) * source.imageSize +
                          MipLevelView::GetLevelOffset(source.width, source.height, format, level);
    uint8_t* to = target.pixels + size_t(image) * target.imageSize +
                  MipLevelView::GetLevelOffset(target.width, target.height, format, mip);
    // The blocks of the source level must fit the target level's block grid.
    const int32_t footprint = IsASTCTextureFormat(format) ? GetASTCBlockFootprint(format) : 4;
    auto blocks = [footprint](int32_t size) { return (size + footprint - 1) / footprint; };
    // Sides are compared in whole blocks, rounded up, since writing more blocks than the target
    // level has would run into the data after it. In the clamped case of 16x16 into 4x4 with 4x4
    // blocks, 4 blocks do not fit in 1, so the level keeps its fill bytes.
    if (blocks(sourceWidth) > blocks(targetWidth) || blocks(sourceHeight) > blocks(targetHeight))
        return;
    ConvertCompressedBlocks(format, from, sourceWidth, sourceHeight, to, targetWidth, targetHeight, false);
}
} // namespace texture2dupload

// Each side gives the number of halvings between the two sizes, counted in rounded-up powers of
// two, and the larger number wins. For 100x100 to 64x64 that is 7 - 6 = 1, the 50x50 level. A
// larger destination would give a negative number, which the 0 turns into the first level.
int32_t CalculateMipLevelForSize(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                                 int32_t destinationHeight)
{
    return std::max({0, CeilLog2(sourceWidth) - CeilLog2(destinationWidth), CeilLog2(sourceHeight) - CeilLog2(destinationHeight)});
}

bool UploadTexture2DData(const TextureUploadRequest& request)
{
    GfxDevice* device = CurrentGfxDevice();
    // With no current device there is nothing to send, and this counts as success.
    if (device == nullptr)
        return true;
    return UploadTexture2DData(*device, request);
}

bool UploadTexture2DData(GfxDevice& device, const TextureUploadRequest& request)
{
    const uint8_t* pixels = request.pixels;
    int32_t width = request.width;
    int32_t height = request.height;
    int64_t stepped = 0;
    int32_t skipped = 0;
    // Moves the start of the upload one level down. The pointer, the byte count taken off the
    // total, the size and the level count must change together, and the byte size must be computed
    // before the sides are halved.
    auto stepOver = [&]() {
        stepped += CalculateCompressedImageSize(width, height, request.format);
        pixels += CalculateCompressedImageSize(width, height, request.format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        ++skipped;
    };
    // The skip leaves at least one level, and it is lowered until both sides keep 8 pixels or
    // nothing is skipped. For 64x16 with 7 levels and a skip of 3, the height would be 2, then 4,
    // then 8, so one level is skipped and 32x8 is sent with 6 levels.
    int32_t skip = std::min(request.mipSkip, request.mipCount - 1);
    while (skip > 0 && ((request.width >> skip) < 8 || (request.height >> skip) < 8))
        --skip;
    while (skipped < skip)
        stepOver();
    const int32_t maximum = GetDeviceCapabilities().maxTextureSize;
    // The device limit comes after the wanted skip and ignores the 8 pixel rule. With a limit of
    // 2048, an 8192x4096 texture with a full chain steps twice and starts at 2048x1024.
    while (skipped < request.mipCount - 1 && (width > maximum || height > maximum))
        stepOver();
    // Reached when even the last level is over the limit, as for a large texture without mips. The
    // texture ID still gets valid storage, a single 1x1 pixel, and the call reports success.
    if (width > maximum || height > maximum)
    {
        device.CreateTexture2DWithData(request.texture, texture2dupload::kPlaceholderPixel, 4, 1, 1,
                                       GfxTextureFormat::ARGB32, 1, GfxTextureUploadFlags(request.uploadFlags));
        return true;
    }
    device.CreateTexture2DWithData(request.texture, pixels, uint32_t(request.byteSize - stepped), width, height,
                                   GfxTextureFormat(request.format), request.mipCount - skipped,
                                   GfxTextureUploadFlags(request.uploadFlags));
    return true;
}

// Rounds one side to whole blocks first, then to a power of two where the device needs it. At
// npotSupport 2 the block-rounded size stands, at 1 it stands only without mips, and at 0 it never
// does. With 4 pixel blocks, 10 becomes 12, and 16 if a power of two is required. Devices that
// exclude compressed formats from restricted support get the power of two even without mips.
int32_t Texture2D::GetGPUSize(int32_t size, bool hasMips, TextureFormat format)
{
    const int32_t block = GetTextureFormatBlockSize(format);
    size = (size + block - 1) / block * block;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (texture2dupload::IsBlockCompressed(format) && caps.npotSupport < 2 && caps.restrictedNpotExcludesCompressed)
        size = NextPowerOfTwo(size);
    if (caps.npotSupport == 2 || (caps.npotSupport >= 1 && !hasMips))
        return size;
    return NextPowerOfTwo(size);
}

// The yes or no form of the rules in GetGPUSize, without the rounding to blocks. PrepareUploadData
// asks it only for textures that are not already a power of two.
bool Texture2D::SupportsActualSize() const
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (caps.npotSupport == 0)
        return false;
    if (caps.npotSupport == 1 && caps.restrictedNpotExcludesCompressed && texture2dupload::IsBlockCompressed(GetEffectiveFormat()))
        return false;
    return HasMipChain() ? caps.npotSupport == 2 : caps.npotSupport >= 1;
}

// Hands back two stores, each with a reference that the caller must release, even when both are
// the same store. Both stay null when there is no data or no memory for the copies, so testing
// main is enough.
void Texture2D::PrepareUploadData(SharedTextureData*& main, SharedTextureData*& unscaled)
{
    using namespace texture2dupload;
    main = unscaled = nullptr;
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    if (m_TexData == nullptr)
        return;
    const TextureFormat format = m_TexData->GetFormat();
    const int32_t block = GetTextureFormatBlockSize(format);
    // The stored data can go to the device as it is, so no copy is made. It takes two references
    // because the caller releases main and unscaled separately; with one, the second release would
    // take away the texture's own.
    if (m_Width % block == 0 && m_Height % block == 0 && (m_IsPowerOfTwo || SupportsActualSize()))
    {
        m_TexData->AddRef();
        m_TexData->AddRef();
        main = unscaled = m_TexData;
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
        return;
    }
    const bool padded = m_LightmapFormat == kUsagePadded;
    const bool hasMips = HasMipChain();
    SharedTextureData* scaled = nullptr;
    if (!padded)
    {
        // Bilinear scaling writes single pixels, which a block format cannot take, so a compressed
        // source is scaled into RGBA32. The size is asked for with that format too, so the scaled
        // and the unscaled copy can differ in size.
        const TextureFormat scaledFormat = IsBlockCompressed(format) ? kTexFormatRGBA32 : format;
        scaled = NewUploadBuffer(*m_TexData, GetGPUSize(m_Width, hasMips, scaledFormat),
                                 GetGPUSize(m_Height, hasMips, scaledFormat), hasMips, scaledFormat);
    }
    SharedTextureData* copy = NewUploadBuffer(*m_TexData, GetGPUSize(m_Width, hasMips, format),
                                              GetGPUSize(m_Height, hasMips, format), hasMips, format);
    if ((scaled != nullptr && scaled->AllocationFailed()) || copy->AllocationFailed())
    {
        // Without memory for the copies the texture is not uploaded this time.
        ErrorStringObject(FormatString("Texture '%s' could not get memory for its upload copies", GetName()).c_str(),
                          GetInstanceID());
        if (scaled != nullptr)
            scaled->Release(kMemTexture);
        copy->Release(kMemTexture);
        return;
    }
    const MipLevelView scaledView = scaled != nullptr ? scaled->GetMipLevelView() : MipLevelView();
    FillUploadCopies(m_TexData->GetMipLevelView(), m_TexData->GetImageCount(), m_MipCount,
                     scaled != nullptr ? &scaledView : nullptr, copy->GetMipLevelView());
    if (!padded)
    {
        main = scaled;
        unscaled = copy;
        return;
    }
    // A padded texture has no scaled version: the copy becomes the main upload and the texture's
    // own data stands in as unscaled. The extra reference balances the caller's release.
    m_TexData->AddRef();
    main = copy;
    unscaled = m_TexData;
}

// Fills both copies from the same source, level by level. The scaled one is stretched with
// bilinear filtering, the other keeps its pixels unstretched. A null scaled view means a padded
// texture, and levels a copy does not have are passed over.
void Texture2D::FillUploadCopies(const MipLevelView& source, int32_t imageCount, int32_t mipCount,
                                 const MipLevelView* scaled, const MipLevelView& copy)
{
    for (int32_t image = 0; image < imageCount; ++image)
        for (int32_t mip = 0; mip < mipCount; ++mip)
        {
            if (scaled != nullptr && mip < scaled->mipCount)
            {
                ImageView level = scaled->Get(image, mip);
                ExtractImage(source, level, kImageBlitBilinear, true, image);
            }
            if (mip < copy.mipCount)
                texture2dupload::FillUnscaledLevel(source, copy, image, mip);
        }
}

void Texture2D::SendPixelsToDevice(bool recreate)
{
    // Missing pixels are an error only when the size is not zero. An empty texture returns
    // silently below.
    if (m_TexData == nullptr || (m_TexData->GetData() == nullptr && m_TexData->GetWidth() != 0 && m_TexData->GetHeight() != 0))
    {
        ErrorStringObject("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
        return;
    SharedTextureData* main;
    SharedTextureData* unscaled;
    PrepareUploadData(main, unscaled);
    if (main == nullptr)
        return;
    GfxDevice* device = CurrentGfxDevice();
    const bool padded = m_LightmapFormat == kUsagePadded;
    // The padded copy is larger than the image, so the GPU size and the texel size follow the
    // copy. An image 100 wide in a copy 128 wide has a texel width of 1/128.
    if (padded)
    {
        m_GPUWidth = main->GetWidth();
        m_GPUHeight = main->GetHeight();
        SetTexelSize(1.0f / float(m_GPUWidth), 1.0f / float(m_GPUHeight));
    }
    const int32_t mipCount =
        std::min(HasMipChain() ? CalculateMipMapCount3D(m_GPUWidth, m_GPUHeight, 1) : 1, main->GetMipCount());
    const int32_t sRGB = GetActiveSRGBFlag();

    TextureUploadRequest request;
    request.texture = m_TexID;
    request.pixels = main->GetImagePixels(0);
    request.byteSize = main->GetImageSize();
    request.width = main->GetWidth();
    request.height = main->GetHeight();
    request.mipCount = mipCount;
    request.format = main->GetFormat();
    // Storage is created on request or on the first upload, so this must be read before
    // m_TextureUploaded is set below.
    request.uploadFlags = kTextureUploadAlways | (recreate || !m_TextureUploaded ? kTextureUploadCreateStorage : 0) |
                          (m_IsReadable ? kTextureUploadReadable : 0);
    request.usage = m_LightmapFormat;
    request.sRGB = sRGB;
    request.mipSkip = GetGlobalMipSkip();
    UploadTexture2DData(request);
    InsertTextureID(m_TexID, this);
    ApplySettingsAfterUpload(m_TexID, *main);
    m_TextureUploaded = true;
    // This gives up the reference to main, so the settings, which read its size and level count,
    // are applied before it.
    if (device != nullptr)
        device->ReleaseSharedTextureData(main);
    else
        main->Release(kMemTexture);

    // A second texture is needed only when the stored size differs from the GPU size and the
    // texture is not padded. Otherwise unscaled is just released.
    if ((m_TexData->GetWidth() == m_GPUWidth && m_TexData->GetHeight() == m_GPUHeight) || padded)
        unscaled->Release(kMemTexture);
    else
    {
        // The request is reused: level count, usage, sRGB flag and mip skip stay as they were for
        // the main texture. The flags are built anew, without the readable one.
        request.texture = m_UnscaledTexID;
        request.pixels = unscaled->GetImagePixels(0);
        request.byteSize = unscaled->GetImageSize();
        request.width = unscaled->GetWidth();
        request.height = unscaled->GetHeight();
        request.format = unscaled->GetFormat();
        request.uploadFlags = kTextureUploadAlways | (recreate || !m_UnscaledTextureUploaded ? kTextureUploadCreateStorage : 0);
        m_UnscaledTextureUploaded = true;
        UploadTexture2DData(request);
        InsertTextureID(m_UnscaledTexID, this);
        ApplySettingsAfterUpload(m_UnscaledTexID, *unscaled);
        if (device != nullptr)
            device->ReleaseSharedTextureData(unscaled);
        else
            unscaled->Release(kMemTexture);
    }
    if (device != nullptr)
        device->SetTextureDebugLabel(m_TexID, GetName());
    // The CPU pixels go last, since the code above still reads m_TexData.
    if (!m_IsReadable)
        ReleaseTextureData();
}

// Size and level count come from the store just uploaded, not from the texture, so the main and
// the unscaled ID each get settings that match their own data. One side that is not a power of two
// is enough to set the flag.
void Texture2D::ApplySettingsAfterUpload(TextureID id, const SharedTextureData& data)
{
    const bool nonPowerOfTwo = !IsPowerOfTwo(data.GetWidth()) || !IsPowerOfTwo(data.GetHeight());
    m_TextureSettings.ApplyToCurrentDevice(id, GetDimension(), data.GetMipCount() > 1, GetActiveSRGBFlag(),
                                           GetShadowSamplingMode(), nonPowerOfTwo);
}
