/*
 * Describes, allocates and reshapes pixel buffers in main memory, and leaves the pixel work to the
 * blitter and the resampler. The view half only computes addresses from a data pointer, a row
 * stride and a format. The owning half adds one buffer, which it frees on destruction, on move
 * assignment and when a new description does not fit. A null data pointer is the shared sign for
 * "no pixels", and the blit and edge routines here test it before touching memory.
 */
#include "Runtime/Graphics/Image.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Graphics/ImageBlitter.h"
#include "Runtime/Graphics/ImageRowConverters.h"
#include "Runtime/Graphics/ImageResample.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

// The description is stored even when the data is refused, so a positive width does not prove that
// there are pixels; HasData does.
ImageView::ImageView(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (data != nullptr && width > 0 && height > 0 && CanImageHoldFormat(format))
        m_Data = static_cast<uint8_t*>(data);
}

bool ImageView::CanImageHoldFormat(TextureFormat format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) || (format >= kTexFormatRGBA4444 && format <= kTexFormatPacked16) ||
           format == kTexFormatRGBFloat || format == kTexFormatABGR32 || format == kImageFormatLuminance8;
}

ImageView ImageView::ClipRect(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Data == nullptr)
    {
        ImageView empty;
        empty.m_Format = m_Format;
        return empty;
    }
    // Sums are made in 64 bits so that a huge width cannot overflow past the clamp. In a
    // 10-pixel-wide image, x = 8 with width 5 ends at min(13, 10) and leaves 2 pixels.
    const int64_t left = std::clamp<int64_t>(x, 0, m_Width), bottom = std::clamp<int64_t>(y, 0, m_Height);
    const int64_t clippedWidth = std::max<int64_t>(std::min<int64_t>(left + width, m_Width) - left, 0);
    const int64_t clippedHeight = std::max<int64_t>(std::min<int64_t>(bottom + height, m_Height) - bottom, 0);
    uint8_t* data = m_Data + bottom * m_RowBytes + left * GetBytesPerPixel(m_Format);
    // The parent's row stride is passed on, since rows of the smaller view still lie that far
    // apart. If clipping left a side of zero, the constructor drops the pointer and the result has
    // no pixels.
    return ImageView(static_cast<int32_t>(clippedWidth), static_cast<int32_t>(clippedHeight), m_RowBytes, m_Format, data);
}

void ImageView::BlitImage(ImageView& destination, const ImageView& source, bool sRGB, int32_t mode)
{
    if (!destination.HasData() || !source.HasData())
        return;
    if (mode == kImageBlitConvert || mode == kImageBlitNearest || mode == kImageBlitBilinear)
        ImageBlitter::Blit(source, destination, mode);
    else if (mode == kImageBlitResample)
        ResampleImageBetweenFormats(destination, source, sRGB);
}

// Works in two passes, columns and then rows. With 3 valid columns out of 5, pixels 3 and 4 of
// each valid row become copies of pixel 2.
void ImageView::ExtendEdges(ImageView& image, int32_t validWidth, int32_t validHeight)
{
    // Without a valid pixel there is no edge to repeat.
    if (!image.HasData() || validWidth <= 0 || validHeight <= 0)
        return;
    // Limits the valid size to the image, so the edge pixel and the last valid row read below
    // exist.
    validWidth = std::min(validWidth, image.m_Width);
    validHeight = std::min(validHeight, image.m_Height);
    const int32_t bytes = GetBytesPerPixel(image.m_Format);
    for (int32_t y = 0; y < validHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* edge = row + (validWidth - 1) * bytes;
        for (int32_t x = validWidth; x < image.m_Width; ++x)
            std::memcpy(row + x * bytes, edge, bytes);
    }
    // Row validHeight - 1 now ends in the corner pixel: every row above repeats it whole.
    const uint8_t* top = image.GetRowPtr(validHeight - 1);
    for (int32_t y = validHeight; y < image.m_Height; ++y)
        std::memcpy(image.GetRowPtr(y), top, static_cast<size_t>(image.m_Width) * bytes);
}

void ImageView::FlipImageY(ImageView& image) { ImageBlitter::FlipY(image); }

void ImageView::PasteImage(ImageView& destination, int32_t x, int32_t y, const ImageView& source)
{
    ImageBlitter::CopyRegion(source, destination, x, y);
}

void ImageView::ClearImage(ImageView& image, ColorRGBA32 color, int32_t channels) { ImageBlitter::Clear(image, color, channels); }

// The description stays as requested even if no buffer could be made; callers see the failure as
// missing pixels.
Image::Image(int32_t width, int32_t height, TextureFormat format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = width > 0 ? static_cast<int32_t>(GetRowBytesForFormat(width, format)) : 0;
    m_Data = AllocatePixels(width, height, format);
}

Image::~Image() { FreePixels(); }

// The base copy takes over the pointer, so the other image must give it up or both destructors
// would free the same buffer.
Image::Image(Image&& other) noexcept : ImageView(other) { other.m_Data = nullptr; }

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other)
    {
        // The old buffer goes first, because the next line overwrites the only pointer to it.
        FreePixels();
        static_cast<ImageView&>(*this) = other;
        other.m_Data = nullptr;
    }
    return *this;
}

Image::Image(const Image& other) : ImageView() { CopyFrom(other, true); }

// Passing false lets a large enough buffer be reused, whereas the copy constructor starts without
// one and must allocate.
Image& Image::operator=(const Image& other)
{
    CopyFrom(other, false);
    return *this;
}

uint8_t* Image::AllocatePixels(int32_t width, int32_t height, TextureFormat format)
{
    if (width <= 0 || height <= 0 || !CanImageHoldFormat(format))
        return nullptr;
    // Widening before the multiplication keeps the test below meaningful: 600,000,000 pixels of 4
    // bytes are 2,400,000,000 bytes a row, which a 32-bit product could not hold.
    const int64_t rowBytes = static_cast<int64_t>(width) * GetBytesPerPixel(format);
    const int64_t pixelBytes = rowBytes * height;
    if (rowBytes > std::numeric_limits<int32_t>::max() || pixelBytes > std::numeric_limits<int64_t>::max() / 2)
    {
        ErrorStringMsg("Image of %d x %d pixels is too large", width, height);
        return nullptr;
    }
    uint8_t* data = static_cast<uint8_t*>(AllocateWithLabel(pixelBytes + GetImageTrailingBytes(), kMemNewDelete, 16, __FILE__, __LINE__));
    // Only the trailing bytes are zeroed; the pixels start with undefined contents until something
    // writes them.
    std::memset(data + pixelBytes, 0, GetImageTrailingBytes());
    return data;
}

void Image::FreePixels()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemNewDelete);
    m_Data = nullptr;
}

void Image::ReformatFrom(int32_t width, int32_t height, TextureFormat format, bool exact)
{
    // Must be computed before the fields change, as it stands for the buffer's size. Going from 64
    // x 64 to 32 x 32 at 4 bytes compares 16388 with 4100, so an inexact request keeps the buffer.
    // The larger size is then forgotten, and growing back to 64 x 64 allocates again.
    const int64_t oldSize = static_cast<int64_t>(m_Height) * m_RowBytes + GetBytesPerPixel(m_Format);
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = width > 0 ? static_cast<int32_t>(GetRowBytesForFormat(width, format)) : 0;
    const int64_t newSize = static_cast<int64_t>(m_Height) * m_RowBytes + GetBytesPerPixel(m_Format);
    // A buffer is kept only while the new description may hold pixels at all.
    const bool holdsPixels = width > 0 && height > 0 && CanImageHoldFormat(format);
    if (m_Data != nullptr && holdsPixels && (exact ? oldSize == newSize : oldSize >= newSize))
        return;
    FreePixels();
    m_Data = AllocatePixels(width, height, format);
}

void Image::CopyFrom(const ImageView& source, bool exact)
{
    if (&source == this)
        return;
    // A view into this image's own buffer must not lose its pixels to the reallocation.
    const uint8_t* from = source.GetImageData();
    if (from != nullptr && m_Data != nullptr && from >= m_Data && from < m_Data + static_cast<int64_t>(m_Height) * m_RowBytes)
    {
        // The pixels are first copied into a separate image, which then replaces this one; the
        // source view points into the freed buffer afterwards and must not be used again.
        Image copy(source.GetWidth(), source.GetHeight(), source.GetFormat());
        BlitImage(copy, source, kImageBlitConvert);
        *this = std::move(copy);
        return;
    }
    ReformatFrom(source.GetWidth(), source.GetHeight(), source.GetFormat(), exact);
    BlitImage(*this, source, kImageBlitConvert);
}

void Image::Reinit(int32_t width, int32_t height, TextureFormat format, int32_t mode)
{
    // The old pixels must outlive the blit, so the new buffer is built beside them and moved in
    // last. With kImageBlitConvert, pixels of a larger image outside the old area are not written.
    Image replacement(width, height, format);
    BlitImage(replacement, *this, mode);
    *this = std::move(replacement);
}

void Image::ReinitIfChanged(int32_t width, int32_t height, TextureFormat format, int32_t mode)
{
    // Equal size and format leave the pixels alone, whatever the mode.
    if (width != m_Width || height != m_Height || format != m_Format)
        Reinit(width, height, format, mode);
}
