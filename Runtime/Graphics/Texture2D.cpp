/*
 * Builds the CPU pixel store of a 2D image texture, keeps it in step with two device textures and
 * hands out its pixels. Allocate validates a request and installs a new store; edits first pass
 * through MakeTextureDataUnique, because a store may be shared by reference count; Apply then
 * rebuilds the mips if asked and uploads through SendPixelsToDevice. The main id and the unscaled
 * id each have an uploaded flag, which sampling changes and destruction consult. Device loss and
 * reload run through ReleaseDeviceTexture and CreateDeviceTexture, which treat an unreloadable
 * texture as one that cannot be made again.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Utilities/Logging.h"

IMPLEMENT_OBJECT_CLASS(Texture2D, &Texture2D::InitializeTexture2DClass, nullptr, &Texture2D::CleanupTexture2DClass)

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // The second id is reserved at once, but GetTextureID answers it only after an unscaled copy
    // was uploaded. Without a device it stays 0.
    if (GfxDevice* device = BackendGfxDevice())
        m_UnscaledTexID = device->NewTextureId();
}

Texture2D::~Texture2D()
{
    DestroyDeviceTextures();
}

void Texture2D::CleanupBeforeDestroy()
{
    DestroyDeviceTextures();
    // The id leaves the map before it goes back to the device, so a later owner of the same id
    // cannot be looked up as this texture.
    EraseTextureID(m_UnscaledTexID);
    if (GfxDevice* device = BackendGfxDevice())
        device->ReleaseTextureId(m_UnscaledTexID);
    Super::CleanupBeforeDestroy();
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

// The old reference is dropped before the new pointer is stored, so data must bring a reference of
// its own, even when it is the store already held.
void Texture2D::SetTextureData(SharedTextureData* data)
{
    ReleaseTextureData();
    m_TexData = data;
}

void Texture2D::MovePixelsToStream(const StreamingInfo& stream)
{
    // The argument is built in full before SetTextureData releases the old store, so its size,
    // format and counts are still readable here. The final 0 leaves out kTextureDataAllocate, and
    // the new store's first reference passes to the texture.
    if (m_TexData != nullptr)
        SetTextureData(VORNA_NEW(SharedTextureData, kMemTexture)(kMemTexture, m_TexData->GetWidth(), m_TexData->GetHeight(),
                                                                 m_TexData->GetFormat(), m_TexData->GetImageSize(),
                                                                 m_TexData->GetImageCount(), m_TexData->GetMipCount(), 0));
    m_StreamData = stream;
    m_IsReadable = false;
}

TextureFormat Texture2D::GetEffectiveFormat() const
{
    if (m_TexData != nullptr)
        return m_TexData->GetFormat();
    // A negative format means none was declared yet, as in a new object, and answers ARGB32.
    return m_TextureFormat >= 0 ? m_TextureFormat : kTexFormatARGB32;
}

void Texture2D::PushSamplingSettings()
{
    m_TextureSettings.ClampForFormat(GetEffectiveFormat());
    const int32_t sRGB = GetActiveSRGBFlag();
    m_TextureSettings.ApplyToCurrentDevice(m_TexID, GetDimension(), HasMipChain(), sRGB, GetShadowSamplingMode(),
                                           !m_IsPowerOfTwo);
    // GetTextureID may answer either id, so the unscaled copy must get the same settings as the
    // main one or a bound texture would sample with old values.
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.ApplyToCurrentDevice(m_UnscaledTexID, GetDimension(), HasMipChain(), sRGB,
                                               GetShadowSamplingMode(), !m_IsPowerOfTwo);
}

bool Texture2D::Allocate(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                         int32_t mipCount, void* nativeTexture)
{
    // The unsigned casts turn negative sizes into huge ones, so one comparison per side rejects
    // both -1 and 16385. Zero passes.
    if (uint32_t(width) > uint32_t(kMaxTextureSize) || uint32_t(height) > uint32_t(kMaxTextureSize))
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool withMips = (flags & kTextureAllocateMipChain) != 0;
    const int32_t gpuWidth = GetGPUSize(width, withMips, format);
    const int32_t gpuHeight = GetGPUSize(height, withMips, format);
    const int32_t gpuChain = CalculateMipMapCount3D(gpuWidth, gpuHeight, 1);
    const uint64_t imageSize = withMips ? CalculateFullMipChainSize(width, height, format)
                                        : CalculateCompressedImageSize(width, height, format);
    int32_t levels = mipCount;
    if (mipCount == -1)
        levels = withMips ? gpuChain : 1;
    // The sum is made in 64 bits because the store takes 32-bit sizes. Four images of 16384 x
    // 16384 at 4 bytes a texel, without mips, need 4294967296 bytes, one more than UINT32_MAX, and
    // are refused without a log message. A negative image count is treated as 0.
    const uint64_t total = uint64_t(std::max(imageCount, 0)) * imageSize;
    if (total > UINT32_MAX || total + SharedTextureData::GetSpareBytes(format) > UINT32_MAX)
        return false;
    // A level count outside the chain of the GPU size falls back to 1 instead of being clamped:
    // with a chain of 8, a request for 12 keeps 1 level.
    const int32_t keptLevels = levels >= 1 && levels <= gpuChain ? levels : 1;

    // The new store is made before the texture changes, so a failed allocation leaves it as it was.
    SharedTextureData* data = nullptr;
    if (nativeTexture == nullptr)
    {
        const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
        const uint32_t mode = kTextureDataAllocate | ((flags & kTextureAllocateUnfilled) != 0 ? 0 : kTextureDataFill);
        data = VORNA_NEW(SharedTextureData, kMemTexture)(label, width, height, format, uint32_t(imageSize), imageCount,
                                                         keptLevels, mode);
        if (data->AllocationFailed())
        {
            ErrorStringObject(FormatString("Texture '%s' could not get %llu bytes for its pixels", GetName(),
                                           static_cast<unsigned long long>(total)).c_str(), GetInstanceID());
            data->Release(kMemTexture);
            return false;
        }
    }
    else
    {
        if (GfxDevice* device = CurrentGfxDevice())
            device->AttachNativeTexture(m_TexID, nativeTexture);
        flags |= kTextureAllocateNativeTexture;
    }

    ReleaseTextureData();
    DestroyDeviceTextures();
    m_AllocationFlags = flags;
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_GPUWidth = gpuWidth;
    m_GPUHeight = gpuHeight;
    m_MipCount = keptLevels;
    m_TexData = data;
    // Texel size follows the GPU size, not the data size: 100 x 60 held as 128 x 64 gives 1/128
    // and 1/64.
    SetTexelSize(1.0f / float(m_GPUWidth), 1.0f / float(m_GPUHeight));
    m_IsPowerOfTwo = IsPowerOfTwo(width) && IsPowerOfTwo(height);
    return true;
}

// Having no store counts as success, so callers test m_TexData themselves. After a copy the other
// holders keep the old pixels, and pointers or views taken earlier do not refer to the new store.
// On failure the shared store stays in place.
bool Texture2D::MakeTextureDataUnique()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return true;
    SharedTextureData* copy = m_TexData->Clone();
    if (copy->AllocationFailed())
    {
        ErrorStringObject(FormatString("Texture '%s' could not copy its pixels before changing them", GetName()).c_str(),
                          GetInstanceID());
        copy->Release(kMemTexture);
        return false;
    }
    ReleaseTextureData();
    m_TexData = copy;
    return true;
}

bool Texture2D::GetWritableImageView(int32_t image, int32_t mip, ImageView& view)
{
    if (m_TexData == nullptr || !MakeTextureDataUnique())
        return false;
    return m_TexData->GetImageView(image, mip, view);
}

bool Texture2D::CheckHasPixelData() const
{
    if (m_TexData != nullptr && m_TexData->GetWidth() != 0 && m_TexData->GetHeight() != 0)
        return true;
    core::string message;
    if (m_TexData != nullptr)
        message = FormatString("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_Width, m_Height);
    else if (m_IsReadable)
        message = FormatString("Texture '%s' has no data", GetName());
    else
        message = FormatString("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                               "can make the texture readable in the Texture Import Settings.",
                               GetName());
    LogMessageOnce(message, kLogModeError, GetInstanceID());
    return false;
}

bool Texture2D::CheckImageIndex(const char* operation, int32_t image) const
{
    // Without a store the count is 0, so every index is refused.
    const int32_t count = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
    if (image >= 0 && image < count)
        return true;
    ErrorStringObject(FormatString("%s called on an undefined image (valid values are 0 - %d", operation, count - 1).c_str(),
                      GetInstanceID());
    return false;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Both flags are set before the upload starts. From then on CreateDeviceTexture does nothing
    // and ReleaseDeviceTexture needs force, since the device copy could not be made again.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (IsAnyCompressedTextureFormat(GetEffectiveFormat()) || !updateMipmaps)
        UploadImageData();
    else
        RebuildMipMapsAndUpload();
}

// The upload runs even when RebuildMipMaps returns early, so changed level 0 pixels still reach
// the device.
void Texture2D::RebuildMipMapsAndUpload()
{
    RebuildMipMaps();
    SendPixelsToDevice(false);
}

void Texture2D::RebuildMipMaps()
{
    if ((m_AllocationFlags & kTextureAllocateMipChain) == 0 && !HasMipChain())
        return;
    if (m_TexData == nullptr)
        return;
    if (IsAnyCompressedTextureFormat(m_TexData->GetFormat()))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The chain is written in place, so a shared store is copied first; the loop below then reads
    // the new m_TexData.
    if (!MakeTextureDataUnique())
        return;
    for (int32_t image = 0; image < m_TexData->GetImageCount(); ++image)
        GenerateMipChain(m_TexData->GetImagePixels(image), m_TexData->GetWidth(), m_TexData->GetHeight(), 1,
                         m_TexData->GetFormat());
}

bool Texture2D::ExtractImage(const SharedTextureData& source, ImageView& destination, int32_t blitMode, bool pickLevel,
                             int32_t image)
{
    return ExtractImage(source.GetMipLevelView(), destination, blitMode, pickLevel, image);
}

bool Texture2D::ExtractImage(const MipLevelView& source, ImageView& destination, int32_t blitMode, bool pickLevel,
                             int32_t image)
{
    if (source.pixels == nullptr)
        return false;
    // A store may count the levels of its GPU size (100 x 60 uploads as 128 x 64 with 8); only the
    // levels of its own size hold pixels, so the pick stops at its last real level.
    const int32_t lastLevel =
        std::min(source.mipCount, CalculateMipMapCount3D(source.width, source.height, 1)) - 1;
    int32_t level = 0;
    // For 100 x 60 with 8 stored levels, the store's own size has only 7 (100, 50, 25, 12, 6, 3,
    // 1), so the pick stops at level 6. Without pickLevel level 0 is read.
    if (pickLevel)
        level = std::min(CalculateMipLevelForSize(source.width, source.height, destination.GetWidth(),
                                                  destination.GetHeight()),
                         lastLevel);
    level = std::max(level, 0);
    const int32_t width = std::max(source.width >> level, 1);
    const int32_t height = std::max(source.height >> level, 1);
    const TextureFormat format = source.format;

    // Declared outside the branch because the view in from may point into it until the blit is
    // done.
    Image decoded;
    ImageView from;
    if (IsAnyCompressedTextureFormat(format))
    {
        const int32_t block = IsASTCTextureFormat(format) ? GetASTCBlockFootprint(format) : 4;
        // Decoding writes whole blocks, so the size is rounded up: with 4 x 4 blocks a 25 x 15
        // level decodes into 28 x 16, and ClipRect then hides the padding.
        const int32_t paddedWidth = (width + block - 1) / block * block;
        const int32_t paddedHeight = (height + block - 1) / block * block;
        decoded = Image(paddedWidth, paddedHeight, kTexFormatRGBA32);
        const uint32_t offset = MipLevelView::GetLevelOffset(source.width, source.height, format, level);
        const uint8_t* levelBytes = source.pixels + size_t(image) * source.imageSize + offset;
        // An offset at or past the image's end gives 0 available bytes instead of a wrapped
        // unsigned difference.
        const uint32_t available = source.imageSize > offset ? source.imageSize - offset : 0;
        if (!DecompressTextureForCPU(levelBytes, available, format, width, height, decoded.GetImageData(), paddedWidth,
                                     paddedHeight))
            return false;
        from = decoded.ClipRect(0, 0, width, height);
    }
    else
        from = source.Get(image, level);

    ImageView::BlitImage(destination, from, blitMode);
    // Must follow the blit, because the edges are extended from the pixels it has just written.
    if (blitMode == kImageBlitConvert)
        ImageView::ExtendEdges(destination, width, height);
    return true;
}

bool Texture2D::CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return ExtractImage(*m_TexData, image, blitMode, pickLevel, imageIndex);
}

// Destroys the textures but keeps both ids, so a later upload can use them again. Clearing each
// uploaded flag lets cleanup and the destructor both call this without destroying a texture twice.
// Without a current device nothing changes, flags included.
void Texture2D::DestroyDeviceTextures()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // A queued upload would make the textures again after they are gone.
    WaitForAsyncUpload();
    if ((m_AllocationFlags & kTextureAllocateNativeTexture) != 0 && m_TexID != 0)
        device->DetachNativeTexture(m_TexID);
    if (m_TextureUploaded)
    {
        device->DestroyTexture(m_TexID);
        m_TextureUploaded = false;
    }
    if (m_UnscaledTextureUploaded)
    {
        device->DestroyTexture(m_UnscaledTexID);
        m_UnscaledTextureUploaded = false;
    }
}

// Only the native object behind m_TexID changes; the stored sizes, format and level count stay as
// they were.
void Texture2D::UpdateExternalTexture(void* nativeTexture)
{
    if (GfxDevice* device = CurrentGfxDevice())
        device->AttachNativeTexture(m_TexID, nativeTexture);
}

bool Texture2D::CanReuploadTexture() const
{
    if (m_IsUnreloadable)
        return false;
    if (m_TexData != nullptr || m_IsReadable)
        return true;
    return IsStoredInFile();
}

void Texture2D::ReleaseDeviceTexture(bool force)
{
    if (m_IsUnreloadable && !force)
        return;
    DestroyDeviceTextures();
}

void Texture2D::CreateDeviceTexture()
{
    if (m_IsUnreloadable)
        return;
    // A true answer means the object was reloaded from its file, so there is nothing left to send
    // from memory.
    if (ReloadFromDiskIfNeeded(m_TexData, m_IsReadable))
        return;
    SendPixelsToDevice(true);
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & 0x20) != 0)
        return;
    // A stream path takes precedence over a pixel store: such a texture finishes its queued upload
    // in AwakeStreamed and never reaches the direct upload below.
    if (!m_StreamData.path.empty())
    {
        AwakeStreamed();
        return;
    }
    if (m_TexData != nullptr)
        SendPixelsToDevice(false);
}
