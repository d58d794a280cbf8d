// One-pixel reads and writes of ImageView, by the read and write rules of the pixel codecs.
#include <algorithm>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Utilities/Logging.h"

namespace imagepixels
{
// Every format with a layout except ABGR32, which only conversions write.
bool HasReadRule(TextureFormat format) { return HasTextureFormatLayout(format) && format != kTexFormatABGR32; }

void ReportUnreadableFormat()
{
    ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of "
                "supported compressed formats.");
}

// Reads outside the image would leave its memory: they are refused with an error.
bool IsReadInside(const ImageView& image, int32_t x, int32_t y)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        return true;
    ErrorStringMsg("Pixel (%d, %d) read outside an image of %d x %d", x, y, image.GetWidth(), image.GetHeight());
    return false;
}

inline const uint8_t* PixelAt(const ImageView& image, int32_t x, int32_t y)
{
    return image.GetRowPtr(y) + x * GetBytesPerPixel(image.GetFormat());
}

// The pixel a single read reads; null without data, for a format without a read rule or outside
// the image (both logged).
const uint8_t* ReadablePixel(const ImageView& image, int32_t x, int32_t y)
{
    if (!image.HasData())
        return nullptr;
    if (!HasReadRule(image.GetFormat()))
    {
        ReportUnreadableFormat();
        return nullptr;
    }
    return IsReadInside(image, x, y) ? PixelAt(image, x, y) : nullptr;
}
} // namespace imagepixels

void ImageView::SetPixel(ImageView& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& color)
{
    if (!image.HasData())
        return;
    if (!HasTextureFormatLayout(image.m_Format))
    {
        ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats");
        return;
    }
    x = MapPixelCoordinate(x, image.m_Width, clamp);
    y = MapPixelCoordinate(y, image.m_Height, clamp);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    WritePixelsFromFloats(image.m_Format, rgba, 1, const_cast<uint8_t*>(imagepixels::PixelAt(image, x, y)));
}

void ImageView::ReadPixel(const ImageView& image, int32_t x, int32_t y, ColorRGBAf& result)
{
    const uint8_t* pixel = imagepixels::ReadablePixel(image, x, y);
    if (pixel == nullptr)
        return;
    float rgba[4];
    ReadPixelsAsFloats(image.m_Format, pixel, 1, rgba);
    result = ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void ImageView::ReadPixel32(const ImageView& image, int32_t x, int32_t y, ColorRGBA32& result)
{
    const uint8_t* pixel = imagepixels::ReadablePixel(image, x, y);
    if (pixel == nullptr)
        return;
    if (IsIntegerLayoutFormat(image.m_Format))
    {
        uint8_t rgba[4];
        ReadPixelsAsBytes(image.m_Format, pixel, 1, rgba);
        result = ColorRGBA32(rgba[0], rgba[1], rgba[2], rgba[3]);
        return;
    }
    ColorRGBAf color;
    ReadPixel(image, x, y, color);
    result = ColorToRGBA32(color);
}
