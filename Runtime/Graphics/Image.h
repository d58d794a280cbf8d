// CPU pixels: ImageView, a described window onto pixel memory it does not own, and Image, the
// same description owning its buffer. Row 0 is the bottom row of the picture; rows lie row-bytes
// apart, so sub-rectangles and padded buffers need no copies.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/ColorRGBA.h"

// Scaling modes of ImageView::BlitImage.
enum ImageBlitMode : int32_t
{
    kImageBlitConvert = 0,  // no scaling: the overlapping lower-left pixels are converted
    kImageBlitNearest = 1,  // nearest sampling
    kImageBlitBilinear = 2, // bilinear filtering
    kImageBlitResample = 3, // high-quality resampling (stb_image_resize)
};

// Channel selection of ImageView::ClearImage.
enum : int32_t
{
    kImageClearColor = 1,
    kImageClearAlpha = 2,
    kImageClearAll = 3,
};

class ImageView
{
public:
    ImageView() = default;
    // Keeps data only when it is non-null, both sides are positive and the format may hold
    // pixels (CanImageHoldFormat); otherwise the view has no pixels.
    ImageView(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* data);

    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetRowPtr(int32_t row) const { return m_Data + static_cast<intptr_t>(row) * m_RowBytes; }
    bool HasData() const { return m_Data != nullptr; }

    // The formats whose pixels an image may hold: 1-8, 13-21, 23 and 1000.
    static bool CanImageHoldFormat(TextureFormat format);

    // A view of the sub-rectangle, sharing the pixels; clipped to the image.
    ImageView ClipRect(int32_t x, int32_t y, int32_t width, int32_t height) const;

    // Converts and scales source into destination (both need pixels) with an ImageBlitMode;
    // other modes do nothing. sRGB chooses the resampler's colour space.
    static void BlitImage(ImageView& destination, const ImageView& source, bool sRGB, int32_t mode);
    static void BlitImage(ImageView& destination, const ImageView& source, int32_t mode) { BlitImage(destination, source, false, mode); }
    // Repeats edge pixels into everything outside the valid lower-left rectangle.
    static void ExtendEdges(ImageView& image, int32_t validWidth, int32_t validHeight);
    static void FlipImageY(ImageView& image);
    // Converts source into destination with its lower-left corner at (x, y), clipped.
    static void PasteImage(ImageView& destination, int32_t x, int32_t y, const ImageView& source);
    static void ClearImage(ImageView& image, ColorRGBA32 color, int32_t channels);

    // One pixel by the format's write rule; out-of-range coordinates are clamped or wrapped.
    static void SetPixel(ImageView& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& color);
    // One pixel by the format's read rule; formats without a read rule and coordinates outside
    // the image log an error and leave the result as it was.
    static void ReadPixel(const ImageView& image, int32_t x, int32_t y, ColorRGBAf& result);
    // The same as 8-bit channels: bytes directly, short fields widened by repeating their bits,
    // half and float values clamped and rounded.
    static void ReadPixel32(const ImageView& image, int32_t x, int32_t y, ColorRGBA32& result);

protected:
    TextureFormat m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Data = nullptr;
};

class Image : public ImageView
{
public:
    Image() = default;
    // Row bytes are width x bytes per pixel; a format that may hold pixels and positive sides
    // get a buffer of the pixels plus 16 zeroed trailing bytes (new/delete label).
    Image(int32_t width, int32_t height, TextureFormat format);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    // Copying an image converts the source's pixels into a buffer of its own.
    Image(const Image& other);
    Image& operator=(const Image& other);

    // Takes the new description and keeps the buffer when the old layout size (height x row
    // bytes + bytes per pixel) is at least the new one (exact: equal to it); otherwise allocates
    // anew. Pixels are not converted.
    void ReformatFrom(int32_t width, int32_t height, TextureFormat format, bool exact);
    // Reformats to the source's description, then converts its pixels in.
    void CopyFrom(const ImageView& source, bool exact);
    // A new buffer for the new description with the current pixels blitted in by mode.
    void Reinit(int32_t width, int32_t height, TextureFormat format, int32_t mode);
    void ReinitIfChanged(int32_t width, int32_t height, TextureFormat format, int32_t mode);

private:
    static uint8_t* AllocatePixels(int32_t width, int32_t height, TextureFormat format);
    void FreePixels();
};

// Fills levels 1 ... n-1 of a mip chain stored level after level from level 0.
void GenerateMipChain(uint8_t* pixels, int32_t width, int32_t height, int32_t depth, TextureFormat format);

// Rewrites an RGBA32 normal map stored as x in alpha and y in green into plain form.
void DecodePackedNormalMap(ImageView& image);
