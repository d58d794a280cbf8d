// Streamed textures: a stored texture whose pixels lie in a stream file beside its data file
// reads and uploads them through the asynchronous upload queue. The loading thread plans the
// upload and queues it; the plan is what PrepareUploadData and SendPixelsToDevice would do, so
// the queue's worker reads, converts and uploads without touching the texture. The main
// thread's awake waits for the upload. The queue's texture hooks are installed with the class.
#include <algorithm>
#include <cstring>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSize.h"
#include "Runtime/Utilities/Logging.h"

namespace texture2dasyncupload
{
// Reached by the upload queue through kHooks. It is the same count that IsStoredHeaderConsistent
// adds to the pixel bytes of a stored texture.
uint32_t ExtraBytes(int32_t format)
{
    return SharedTextureData::GetSpareBytes(format);
}

// The image size here covers one image, not the whole block; callers pass the image count beside
// the view.
MipLevelView ReadView(const AsyncUploadCommand& command)
{
    MipLevelView view;
    view.pixels = command.data;
    view.imageSize = uint32_t(command.imageBytes);
    view.width = command.width;
    view.height = command.height;
    view.format = command.format;
    view.mipCount = command.dataMipCount;
    return view;
}

// DescribeCopy counts the bytes of all images together, so one image's share is found by division:
// 10920 bytes for 2 images give 5460. The lower bound of 1 avoids dividing by zero.
MipLevelView ConvertedView(const AsyncUploadCommand& command, int32_t index)
{
    const AsyncUploadImage& image = command.converted[index];
    MipLevelView view;
    view.pixels = command.convertedImages[index];
    view.imageSize = image.bytes / uint32_t(std::max(command.imageCount, 1));
    view.width = image.width;
    view.height = image.height;
    view.format = image.format;
    view.mipCount = image.mipCount;
    return view;
}

bool IsPadded(const AsyncUploadCommand& command)
{
    return command.usage == Texture::kUsagePadded;
}

// On a job: the filtered copy and the unscaled copy (a padded texture has only the padded one).
void Convert(AsyncUploadCommand& command)
{
    // Filling comes before the copies are made, so bytes that no copy covers have a fixed value
    // rather than whatever the buffer held before. Transfer uses the same fill for pixels its
    // block did not cover.
    for (int32_t i = 0; i < 2; ++i)
        if (command.convertedImages[i] != nullptr && command.converted[i].bytes != 0)
            std::memset(command.convertedImages[i], 0xCD, command.converted[i].bytes);
    // What index 0 holds depends on the usage. For a padded texture it is the padded copy and goes
    // in the last argument, with no filtered copy; otherwise it is the filtered copy and index 1
    // is the unscaled one.
    const MipLevelView first = ConvertedView(command, 0);
    if (IsPadded(command))
        Texture2D::FillUploadCopies(ReadView(command), command.imageCount, command.dataMipCount, nullptr, first);
    else
        Texture2D::FillUploadCopies(ReadView(command), command.imageCount, command.dataMipCount, &first,
                                    ConvertedView(command, 1));
}

void ApplySampler(GfxDevice& device, const AsyncUploadCommand& command, TextureID texture, int32_t width, int32_t height,
                  int32_t mipCount)
{
    // The settings are rebuilt from values copied into the command, which keeps the upload
    // independent of the texture object.
    GLTextureSettings settings;
    settings.m_FilterMode = command.filterMode;
    settings.m_Aniso = command.anisotropy;
    settings.m_MipBias = command.mipBias;
    settings.m_WrapMode = command.wrapMode;
    // PrepareAsyncUpload packed the dimension beside other fields, so the mask removes those
    // before the shift.
    const int32_t dimension = int32_t((command.description & kAsyncUploadDimensionMask) >> kAsyncUploadDimensionShift);
    settings.Apply(device, texture, dimension, mipCount > 1, command.sRGB, 2, !IsPowerOfTwo(width) || !IsPowerOfTwo(height));
}

bool Upload2D(GfxDevice& device, const AsyncUploadCommand& command)
{
    const bool converted = (command.description & kAsyncUploadNeedsConversion) != 0;
    TextureUploadRequest request;
    request.texture = command.textureId;
    request.pixels = converted ? command.convertedImages[0] : command.data;
    // The converted buffer's byte count covers all images, while the request wants the size of
    // one, hence the view's image size.
    request.byteSize = converted ? ConvertedView(command, 0).imageSize : command.imageBytes;
    request.width = converted ? command.converted[0].width : command.width;
    request.height = converted ? command.converted[0].height : command.height;
    request.format = converted ? command.converted[0].format : command.format;
    request.mipCount = command.GetMipCount();
    request.uploadFlags = command.uploadFlags;
    request.usage = command.usage;
    request.sRGB = command.sRGB;
    request.mipSkip = Texture::GetGlobalMipSkip();
    // With no source or converted pixels the upload fails before the device is called.
    if (request.pixels == nullptr)
        return false;
    UploadTexture2DData(device, request);
    ApplySampler(device, command, request.texture, request.width, request.height, request.mipCount);
    if ((command.description & kAsyncUploadHasSecondary) == 0)
        return true;
    // The second texture shows the image at its own size. Without conversion the source pixels
    // already have that size and are used directly.
    const MipLevelView unscaled = converted ? ConvertedView(command, 1) : ReadView(command);
    request.texture = command.secondaryTextureId;
    request.pixels = unscaled.pixels;
    request.byteSize = unscaled.imageSize;
    request.width = unscaled.width;
    request.height = unscaled.height;
    request.format = unscaled.format;
    // The count in the command was planned for the first texture. If that is 10 and the unscaled
    // image has 9 levels, only 9 are requested.
    request.mipCount = std::min(request.mipCount, unscaled.mipCount);
    // Only these two flags carry over to the second texture; other flags in the command apply to
    // the first alone.
    request.uploadFlags = command.uploadFlags & (kTextureUploadAlways | kTextureUploadCreateStorage);
    if (request.pixels == nullptr)
        return false;
    UploadTexture2DData(device, request);
    ApplySampler(device, command, request.texture, request.width, request.height, request.mipCount);
    return true;
}

// All faces go to the device in one call, so the byte count is one face times the image count.
// There is no converted or secondary case, because PrepareAsyncUpload returns for cubemaps before
// planning either.
bool UploadCubemap(GfxDevice& device, const AsyncUploadCommand& command)
{
    device.CreateCubemapWithData(command.textureId, command.data, uint32_t(command.imageBytes * command.imageCount),
                                 command.width, GfxTextureFormat(command.format), command.GetMipCount(),
                                 GfxTextureUploadFlags(command.uploadFlags));
    ApplySampler(device, command, command.textureId, command.width, command.height, command.GetMipCount());
    return true;
}

// The queue is given the address of this table, so it has to outlive every upload and stands at
// namespace scope.
const AsyncUploadTextureHooks kHooks = {&Upload2D, &UploadCubemap, &ExtraBytes, &Convert};

// The levels and bytes of an upload copy of that size, as PrepareUploadData makes it.
AsyncUploadImage DescribeCopy(int32_t width, int32_t height, bool hasMips, TextureFormat format, int32_t imageCount)
{
    AsyncUploadImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.mipCount = hasMips ? CalculateMipMapCount3D(width, height, 1) : 1;
    // The size covers all images: a 64x64 RGBA32 copy without mips takes 16384 bytes, and two
    // images take 32768. A negative image count is treated as 0.
    image.bytes = CalculateMipChainSize(width, height, format, image.mipCount) * uint32_t(std::max(imageCount, 0));
    return image;
}
} // namespace texture2dasyncupload

void Texture2D::InstallAsyncUploadHooks()
{
    SetAsyncUploadTextureHooks(&texture2dasyncupload::kHooks);
}

void Texture2D::AwakeFromLoadOnLoadingThread()
{
    Super::AwakeFromLoadOnLoadingThread();
    // A texture without a stream path, store, device or file system has nothing to queue here, and
    // this is not reported as an error.
    if (m_StreamData.path.empty() || m_TexData == nullptr || BackendGfxDevice() == nullptr || !IsFileSystemCreated())
        return;
    // The stream must match the store's size exactly, and this is tested before a command is taken
    // from the queue. The 64-bit product keeps a large image size times the image count from
    // wrapping.
    const uint64_t needed = uint64_t(m_TexData->GetImageSize()) * uint64_t(m_TexData->GetImageCount());
    if (m_StreamData.size != needed)
    {
        ErrorStringObject(FormatString("Texture '%s' streams %u bytes from '%s' where its pixels take %llu; it is not uploaded",
                                       GetName(), m_StreamData.size, m_StreamData.path.c_str(),
                                       static_cast<unsigned long long>(needed)).c_str(),
                          GetInstanceID());
        return;
    }
    AsyncUploadQueue& queue = GetAsyncUploadQueue();
    AsyncUploadCommand& command = *queue.GetFreeCommand();
    // Only the first upload creates device storage; a later one writes into the storage that
    // already exists.
    command.uploadFlags = m_TextureUploaded ? kTextureUploadAlways : kTextureUploadAlways | kTextureUploadCreateStorage;
    command.format = m_TexData->GetFormat();
    command.path = GetFileSystem().ResolvePath(m_StreamData.path.c_str());
    command.debugName = GetName();
    command.fileOffset = int64_t(m_StreamData.offset);
    command.width = m_Width;
    command.height = m_Height;
    command.dataMipCount = m_MipCount;
    command.usage = m_LightmapFormat;
    command.sRGB = GetActiveSRGBFlag();
    // This call packs command.sRGB into the description, so that field has to be set before it.
    PrepareAsyncUpload(command);
    command.filterMode = m_TextureSettings.m_FilterMode;
    command.anisotropy = m_TextureSettings.GetEffectiveAnisotropy();
    command.mipBias = m_TextureSettings.m_MipBias;
    command.textureId = int32_t(m_TexID);
    m_TextureUploaded = true;
    // The count is read before the command is queued. Read afterwards, it could already include
    // this upload, and WaitForAsyncUpload could not tell that the work was done.
    m_AsyncUploadCompletions = command.completionCount.load();
    m_AsyncUploadCommand = queue.QueueTextureUpload(&command);
}

void Texture2D::PrepareAsyncUpload(AsyncUploadCommand& command)
{
    using namespace texture2dasyncupload;
    // The stored value 1 is replaced before GetDimension is asked for the dimension that goes into
    // the description.
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    const SharedTextureData& data = *m_TexData;
    const TextureFormat format = data.GetFormat();
    const bool hasMips = HasMipChain();
    command.imageBytes = data.GetImageSize();
    command.imageCount = data.GetImageCount();
    command.wrapMode = m_TextureSettings.m_WrapMode;
    const bool cube = GetDimension() == kTexDimCUBE;
    // Kind, dimension and colour space are shifted into separate fields, and the mip count is
    // added to the low byte later. The mask keeps the colour space to two bits, so it cannot spill
    // into a neighbouring field.
    command.description = (cube ? kAsyncUploadKindCubemap : kAsyncUploadKind2D) << kAsyncUploadKindShift |
                          uint32_t(GetDimension()) << kAsyncUploadDimensionShift |
                          uint32_t(command.sRGB & 3) << kAsyncUploadColorSpaceShift;
    if (cube)
    {
        // Faces are square powers of two and always clamp.
        command.wrapMode = kTexWrapClamp;
        // The clamp to 255 keeps the count within one byte; a larger value would change the fields
        // above it.
        command.description |= uint32_t(std::clamp(m_MipCount, 1, 255));
        return;
    }
    const bool padded = m_LightmapFormat == kUsagePadded;
    const int32_t block = GetTextureFormatBlockSize(format);
    // Pixels go up unconverted only if both sides are whole blocks and the size is a power of two
    // or the device takes it as it is. With 4-pixel blocks, a width of 102 is converted in either
    // case, while 100x60 depends on SupportsActualSize.
    if (m_Width % block == 0 && m_Height % block == 0 && (m_IsPowerOfTwo || SupportsActualSize()))
    {
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
        // The chain is counted from the GPU size, but no more levels are planned than the store
        // has.
        const int32_t chain = hasMips ? CalculateMipMapCount3D(m_GPUWidth, m_GPUHeight, 1) : 1;
        command.description |= uint32_t(std::clamp(std::min(chain, data.GetMipCount()), 1, 255));
        PlanUnscaledUpload(command, padded);
        return;
    }
    command.description |= kAsyncUploadNeedsConversion;
    const AsyncUploadImage copy = DescribeCopy(GetGPUSize(m_Width, hasMips, format), GetGPUSize(m_Height, hasMips, format),
                                               hasMips, format, command.imageCount);
    if (padded)
    {
        // The padded copy becomes the GPU texture, so the texel size follows the copy and not the
        // image. If an image 100 wide sits in a copy 128 wide, one texel is 1/128.
        command.converted[0] = copy;
        m_GPUWidth = copy.width;
        m_GPUHeight = copy.height;
        SetTexelSize(1.0f / float(m_GPUWidth), 1.0f / float(m_GPUHeight));
    }
    else
    {
        // A compressed image is scaled as RGBA32, and its GPU size is worked out again because
        // that depends on the format. The unscaled copy at index 1 keeps the original format.
        const TextureFormat scaledFormat = IsAnyCompressedTextureFormat(format) ? kTexFormatRGBA32 : format;
        command.converted[0] = DescribeCopy(GetGPUSize(m_Width, hasMips, scaledFormat), GetGPUSize(m_Height, hasMips, scaledFormat),
                                            hasMips, scaledFormat, command.imageCount);
        command.converted[1] = copy;
    }
    const int32_t chain = hasMips ? CalculateMipMapCount3D(m_GPUWidth, m_GPUHeight, 1) : 1;
    command.description |= uint32_t(std::clamp(std::min(chain, command.converted[0].mipCount), 1, 255));
    PlanUnscaledUpload(command, padded);
}

void Texture2D::PlanUnscaledUpload(AsyncUploadCommand& command, bool padded)
{
    // A second texture is needed only where the GPU size differs from the image's own. A padded
    // texture holds the image unscaled already.
    if (padded || (m_Width == m_GPUWidth && m_Height == m_GPUHeight))
        return;
    // AwakeStreamed reads this flag to decide whether the second ID is registered too.
    m_UnscaledTextureUploaded = true;
    command.secondaryTextureId = int32_t(m_UnscaledTexID);
    command.description |= kAsyncUploadHasSecondary;
}

void Texture2D::AwakeStreamed()
{
    InsertTextureID(m_TexID, this);
    if (m_UnscaledTextureUploaded)
        InsertTextureID(m_UnscaledTexID, this);
    // The wait comes before the store is released, so the upload has finished, or needed no
    // waiting, by the time the texture drops its pixels.
    WaitForAsyncUpload();
    ReleaseTextureData();
}

void Texture2D::WaitForAsyncUpload()
{
    // The pointer is cleared first, so each queued upload is waited for at most once and a second
    // call returns at once.
    AsyncUploadCommand* command = m_AsyncUploadCommand;
    m_AsyncUploadCommand = nullptr;
    GfxDevice* device = CurrentGfxDevice();
    if (command == nullptr || device == nullptr || AsyncUploadQueue::HasUploadCompleted(*command, m_AsyncUploadCompletions))
        return;
    int32_t slice = 0;
    int32_t buffer = 0;
    GetAsyncUploadSettings(slice, buffer);
    device->WaitForAsyncUpload(int32_t(m_TexID), command, m_AsyncUploadCompletions, buffer);
}
