// The ordinary image texture: loaded from data files, built by scripts pixel by pixel, decoded
// from PNG or JPEG bytes. It keeps an optional CPU copy of its pixels in a SharedTextureData and
// uploads it to the device: at its own size when the device can hold it, else as a filtered
// power-of-two copy plus an unscaled padded copy.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDevice;
class SharedTextureData;
struct AsyncUploadCommand;
struct MipLevelView;

// Texture2D::m_AllocationFlags.
constexpr uint32_t kTextureAllocateMipChain = 1;
constexpr uint32_t kTextureAllocateUnfilled = 4;
constexpr uint32_t kTextureAllocateNativeTexture = 16;

// Texture upload flags as upload requests keep them (the device's GfxTextureUploadFlags bits).
constexpr uint32_t kTextureUploadAlways = ToBits(GfxTextureUploadFlags::Always);
constexpr uint32_t kTextureUploadCreateStorage = ToBits(GfxTextureUploadFlags::CreateStorage);
constexpr uint32_t kTextureUploadReadable = ToBits(GfxTextureUploadFlags::Readable);


// The argument record of UploadTexture2DData.
struct TextureUploadRequest
{
    TextureID texture = 0;
    const uint8_t* pixels = nullptr;
    int64_t byteSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipCount = 1;
    TextureFormat format = kTexFormatARGB32;
    uint32_t uploadFlags = kTextureUploadAlways;
    int32_t usage = 0;
    int32_t sRGB = 0;
    int32_t mipSkip = 0;
};

// The mip skip (never below 8 texels unless the texture starts smaller), the device's size
// limit, the 1x1 placeholder, then the device call. Always true.
bool UploadTexture2DData(const TextureUploadRequest& request);
bool UploadTexture2DData(GfxDevice& device, const TextureUploadRequest& request);
// The mip level of the source to sample for a destination size.
int32_t CalculateMipLevelForSize(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                                 int32_t destinationHeight);

class Texture2D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2D, Texture, 28)
public:
    static constexpr int32_t kMaxTextureSize = 16384;

    static constexpr int32_t kSerializedVersion = 2;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    // The stored form; reading rebuilds the pixel store from a consistent header only.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeTexture2DClass();
    static void CleanupTexture2DClass();

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // A texture with a stream path queues the read and upload of its pixels.
    void AwakeFromLoadOnLoadingThread() override;
    void Reset() override;
    int64_t GetRuntimeMemorySize() const override { return sizeof(Texture2D); }

    void PushSamplingSettings() override;
    TextureID GetTextureID() const override { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }
    int32_t GetGPUWidth() const override { return m_GPUWidth; }
    int32_t GetGPUHeight() const override { return m_GPUHeight; }
    bool HasUnscaledTexture() const override { return m_UnscaledTextureUploaded; }
    bool SupportsActualSize() const override;
    bool CanReuploadTexture() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetDimension() const override { return m_TextureDimension; }
    void ReleaseDeviceTexture(bool force) override;
    void CreateDeviceTexture() override;
    bool CopyToImage(ImageView& image, int32_t blitMode, bool pickLevel, int32_t imageIndex) const override;

    // Operations Texture2D adds, in table order.
    virtual void SendPixelsToDevice(bool recreate);
    virtual TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    // mipCount -1 picks the level count from the flags.
    virtual bool Allocate(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                          int32_t mipCount, void* nativeTexture);
    virtual void RebuildMipMapsAndUpload();
    virtual void UploadImageData() { SendPixelsToDevice(false); }
    virtual void RebuildMipMaps();

    // One dimension as the device holds it.
    static int32_t GetGPUSize(int32_t size, bool hasMips, TextureFormat format);
    // The data to upload to m_TexID and to m_UnscaledTexID, each one reference for the caller.
    void PrepareUploadData(SharedTextureData*& main, SharedTextureData*& unscaled);
    // Fills every image and level of the upload copies from the source: the filtered copy (when
    // given) and the unscaled copy, whose size is the source's rounded up.
    static void FillUploadCopies(const MipLevelView& source, int32_t imageCount, int32_t mipCount,
                                 const MipLevelView* scaled, const MipLevelView& copy);
    void DestroyDeviceTextures();
    // The plan of a streamed upload: sizes, the conversion's copies and the texture IDs.
    void PrepareAsyncUpload(AsyncUploadCommand& command);
    // The asynchronous upload queue's texture hooks (installed with the class).
    static void InstallAsyncUploadHooks();
    // Copies or scales one level of the source into the destination (blit mode 0 copies and
    // extends the edges); compressed sources are decoded on the CPU.
    static bool ExtractImage(const SharedTextureData& source, ImageView& destination, int32_t blitMode, bool pickLevel,
                             int32_t image);
    static bool ExtractImage(const MipLevelView& source, ImageView& destination, int32_t blitMode, bool pickLevel,
                             int32_t image);

    // --- Pixels ---
    // Copy-on-write: afterwards nobody else holds m_TexData. False when the copy cannot be made.
    bool MakeTextureDataUnique();
    bool GetWritableImageView(int32_t image, int32_t mip, ImageView& view);
    bool CheckHasPixelData() const;
    void SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& color);
    ColorRGBAf GetPixel(int32_t image, int32_t x, int32_t y) const;
    ColorRGBAf GetPixelBilinear(int32_t image, float u, float v) const;
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t colorCount,
                   const ColorRGBAf* colors, int32_t mip, int32_t image);
    bool GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip, ColorRGBAf* colors,
                   int32_t image) const;
    bool GetPixelsRect32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip,
                         ColorRGBA32* colors, int32_t image) const;
    bool GetPixels32(int32_t mip, ColorRGBA32* colors, int32_t count);
    void ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                    int32_t destinationY, bool flip, bool rebuildMips);
    // 0 PNG, 1 JPEG of image 0, level 0.
    bool EncodeTo(dynamic_array<uint8_t>& bytes, int32_t format, int32_t quality);
    bool EncodeToPNG(dynamic_array<uint8_t>& bytes) { return EncodeTo(bytes, 0, 75); }
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // The external native texture behind m_TexID.
    void UpdateExternalTexture(void* nativeTexture);

    // --- State ---
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsPowerOfTwoSized() const { return m_IsPowerOfTwo; }
    bool IsUploaded() const { return m_TextureUploaded; }
    uint32_t GetAllocationFlags() const { return m_AllocationFlags; }
    TextureID GetUnscaledTextureID() const { return m_UnscaledTexID; }
    // The format of the pixel data, else the declared one, else ARGB32.
    TextureFormat GetEffectiveFormat() const;
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    // Takes over one reference of the data (tests and loaders that build the store themselves).
    void SetTextureData(SharedTextureData* data);
    // The pixels go to a stream file (the content build writes them there): the store keeps its
    // description without its buffer, and the texture keeps no readable copy.
    void MovePixelsToStream(const StreamingInfo& stream);

protected:
    // The header read from a stored form, before it becomes the pixel store.
    struct StoredHeader
    {
        int32_t width = 0;
        int32_t height = 0;
        int32_t imageSize = 0;
        TextureFormat format = 0;
        int32_t mipCount = 1;
        int32_t imageCount = 0;
        int32_t byteCount = 0;
    };
    // Whether the header may describe the pixel store: consistent sizes, counts and format.
    bool IsStoredHeaderConsistent(const StoredHeader& header) const;
    // Steps 4-7 of reading: the sizes and a new pixel store (with a buffer when the bytes, the
    // readable flag or a built-in resource ask for one; the read fills what its block leaves).
    // Null without pixel data.
    SharedTextureData* RebuildStoreAfterRead(const StoredHeader& header, bool builtinResource);
    // Pixels read in the other byte order: 16-bit formats per 16 bits, ARGBFloat per 32 bits.
    void SwapPixelBytesAfterRead();
    // A stream path from a data file must stay inside the data folder.
    void CheckStreamPathAfterRead();

    // The streamed texture's awake: its IDs in the map, the upload waited for, the pixel store dropped.
    void AwakeStreamed();
    // Blocks until a queued upload of this texture has been performed.
    void WaitForAsyncUpload();
    void PlanUnscaledUpload(AsyncUploadCommand& command, bool padded);

    // Logs "%s called on an undefined image (valid values are 0 - %d" for an image outside the data.
    bool CheckImageIndex(const char* operation, int32_t image) const;
    // The level a rectangle read reads (its pixels and size), null after logging why there is none.
    const uint8_t* GetReadableLevel(int32_t mip, int32_t image, int32_t& width, int32_t& height) const;
    // A rectangle of a readable level through the image read of the colour type; an empty one reads nothing.
    template<class Color>
    using LevelRectRead = bool (*)(const uint8_t*, int32_t, int32_t, TextureFormat, int32_t, int32_t, int32_t, int32_t, Color*);
    template<class Color>
    bool ReadLevelRect(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip, int32_t image, Color* colors,
                       LevelRectRead<Color> read) const;
    // The sampling settings after the format clamp.
    void ApplySettingsAfterUpload(TextureID id, const SharedTextureData& data);

    int32_t m_TextureDimension = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_TextureFormat = -1;
    int32_t m_GPUWidth = 0;
    int32_t m_GPUHeight = 0;
    uint32_t m_AllocationFlags = 0;
    bool m_IsPowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    TextureID m_UnscaledTexID = 0;
    StreamingInfo m_StreamData;
    // The queued streamed upload and its command's completion count when it was queued.
    AsyncUploadCommand* m_AsyncUploadCommand = nullptr;
    int32_t m_AsyncUploadCompletions = 0;
};
