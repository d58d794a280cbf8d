// Pixel access of a Texture2D: single pixels, rectangles, screen read-back and encoding.
#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Logging.h"

namespace texture2dpixels
{
const char* const kUnsupportedFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Points into the texture's store and owns nothing, so it must not be kept across a release or
// replacement of that store.
struct LevelPixels
{
    const uint8_t* data;
    int32_t width;
    int32_t height;
};

// Checks neither index; callers must do so first. Sides are halved per level and stop at 1, so
// level 5 of a 64x16 image is 2x1.
LevelPixels GetLevel(const SharedTextureData& data, int32_t image, int32_t mip)
{
    const uint8_t* pixels = data.GetImagePixels(image) +
                            MipLevelView::GetLevelOffset(data.GetWidth(), data.GetHeight(), data.GetFormat(), mip);
    return {pixels, std::max(data.GetWidth() >> mip, 1), std::max(data.GetHeight() >> mip, 1)};
}

bool IsReadPixelsFormat(TextureFormat format)
{
    return format == kTexFormatRGB24 || format == kTexFormatARGB32 || format == kTexFormatARGBFloat ||
           format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat || format == kTexFormatAlpha8;
}
} // namespace texture2dpixels

void Texture2D::SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& color)
{
    if (!CheckHasPixelData() || !CheckImageIndex("SetPixel", image))
        return;
    ImageView view;
    // A view can be refused for more than one reason, so the format is looked at afterwards to
    // choose the message.
    if (!GetWritableImageView(image, 0, view))
    {
        const bool compressed = IsAnyCompressedTextureFormat(m_TexData->GetFormat());
        ErrorStringObject(compressed ? texture2dpixels::kUnsupportedFormatMessage : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    ImageView::SetPixel(view, x, y, m_TextureSettings.m_WrapMode == kTexWrapClamp, color);
}

// Failure gives opaque white, which a caller cannot tell from a white pixel. Coordinates refer to
// level 0, and the wrap mode is passed on for those outside the image.
ColorRGBAf Texture2D::GetPixel(int32_t image, int32_t x, int32_t y) const
{
    if (!CheckHasPixelData() || !CheckImageIndex("GetPixel", image))
        return texture2dpixels::kWhite;
    const texture2dpixels::LevelPixels level = texture2dpixels::GetLevel(*m_TexData, image, 0);
    return GetImagePixel(level.data, level.width, level.height, m_TexData->GetFormat(),
                         m_TextureSettings.m_WrapMode == kTexWrapClamp, x, y);
}

ColorRGBAf Texture2D::GetPixelBilinear(int32_t image, float u, float v) const
{
    if (!CheckHasPixelData() || !CheckImageIndex("GetPixelBilinear", image))
        return texture2dpixels::kWhite;
    const texture2dpixels::LevelPixels level = texture2dpixels::GetLevel(*m_TexData, image, 0);
    return GetImagePixelBilinear(level.data, level.width, level.height, m_TexData->GetFormat(),
                                 m_TextureSettings.m_WrapMode == kTexWrapClamp, u, v);
}

void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t colorCount,
                          const ColorRGBAf* colors, int32_t mip, int32_t image)
{
    // An empty rectangle is accepted silently, even with an invalid level or image index.
    if (blockWidth == 0 || blockHeight == 0 || !CheckHasPixelData())
        return;
    if (mip < 0 || mip >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    // The store must be made unique before GetLevel takes a pointer into it. Otherwise the write
    // could land in pixels shared with another texture, or the pointer could refer to a store that
    // has been replaced. A bad image index stops the call before any copy is made.
    if (!CheckImageIndex("SetPixels", image) || !MakeTextureDataUnique())
        return;
    const texture2dpixels::LevelPixels level = texture2dpixels::GetLevel(*m_TexData, image, mip);
    // GetLevel returns read-only pixels for the sake of the reading methods; the cast is valid
    // here because the store now belongs to this texture alone.
    SetImagePixels(const_cast<uint8_t*>(level.data), level.width, level.height, m_TexData->GetFormat(), x, y, blockWidth,
                   blockHeight, colorCount, colors);
}

// Width and height are written only on success, so callers must test the returned pointer before
// using them.
const uint8_t* Texture2D::GetReadableLevel(int32_t mip, int32_t image, int32_t& width, int32_t& height) const
{
    if (!CheckHasPixelData())
        return nullptr;
    if (mip < 0 || mip >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return nullptr;
    }
    if (!CheckImageIndex("GetPixels", image))
        return nullptr;
    const texture2dpixels::LevelPixels level = texture2dpixels::GetLevel(*m_TexData, image, mip);
    width = level.width;
    height = level.height;
    return level.data;
}

// Shared by the float and the 8-bit colour readers, which differ only in the function passed in.
// An empty rectangle counts as success and leaves the colours untouched.
template<class Color>
bool Texture2D::ReadLevelRect(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip, int32_t image,
                              Color* colors, LevelRectRead<Color> read) const
{
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* level = GetReadableLevel(mip, image, width, height);
    // The null test comes first, so the reader does not run and m_TexData is not used when the
    // level was refused.
    return level != nullptr && read(level, width, height, m_TexData->GetFormat(), x, y, blockWidth, blockHeight, colors);
}

bool Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip, ColorRGBAf* colors,
                          int32_t image) const
{
    return ReadLevelRect(x, y, blockWidth, blockHeight, mip, image, colors, &GetImagePixels);
}

bool Texture2D::GetPixelsRect32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip,
                                ColorRGBA32* colors, int32_t image) const
{
    return ReadLevelRect(x, y, blockWidth, blockHeight, mip, image, colors, &GetImagePixels32);
}

bool Texture2D::GetPixels32(int32_t mip, ColorRGBA32* colors, int32_t count)
{
    ImageView level;
    // The caller's array must match the level exactly: level 1 of a 64x32 texture needs 32 x 16 =
    // 512 colours, and any other count returns false. The product is taken in 64 bits so that it
    // cannot overflow.
    if (!GetWritableImageView(0, mip, level) || int64_t(count) != int64_t(level.GetWidth()) * level.GetHeight())
        return false;
    // This view lies directly over the caller's array, at 4 bytes per pixel, so the blit converts
    // straight into it.
    ImageView out(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, colors);
    ImageView::BlitImage(out, level, kImageBlitConvert);
    return true;
}

void Texture2D::ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destinationX,
                           int32_t destinationY, bool flip, bool rebuildMips)
{
    // Only the starting corner has to lie inside the texture; a rectangle reaching past the far
    // edges is cut down later.
    if (destinationX < 0 || destinationY < 0 || destinationX >= m_Width || destinationY >= m_Height)
    {
        ErrorStringObject("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorStringObject("Negative read pixels rectangle width|height", GetInstanceID());
        return;
    }
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // Reading the back buffer outside a frame is reported, but the call still goes on.
    const RenderSurfaceBase* target = device->GetBoundColorSurface(0);
    if (!device->IsInsideFrame() && target != nullptr && target->isBackBuffer != 0)
        ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                          GetInstanceID());
    // A texture without a store counts as having no images, so the next check refuses any index.
    const int32_t imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
    if (image < 0 || image >= imageCount)
    {
        ErrorStringObject(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", image,
                                       imageCount - 1).c_str(),
                          GetInstanceID());
        return;
    }
    if (!texture2dpixels::IsReadPixelsFormat(GetEffectiveFormat()))
    {
        ErrorStringObject("Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat, ARGBFloat or "
                          "RGBAHalf",
                          GetInstanceID());
        return;
    }
    ImageView view;
    if (!GetWritableImageView(image, 0, view))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // A negative origin cuts off the part before the source's edge: x = -10 with width 64 becomes
    // x = 0 with width 54. The destination corner does not move.
    if (x < 0)
        width += x, x = 0;
    if (y < 0)
        height += y, y = 0;
    // The rest is cut to the room left in the destination. A texture 128 wide with destinationX
    // 100 takes at most 28 columns.
    width = std::min(width, m_Width - destinationX);
    height = std::min(height, m_Height - destinationY);
    // Cutting can leave nothing to read. The device is then not called, but the mip rebuild below
    // can still run.
    if (width > 0 && height > 0)
    {
        ImageReference reference(view);
        device->ReadPixelsToImage(reference, x, y, width, height, destinationX, destinationY);
        if (flip)
        {
            // Only the rectangle just written is flipped, so pixels around it stay where they
            // were.
            ImageView written = view.ClipRect(destinationX, destinationY, width, height);
            ImageView::FlipImageY(written);
        }
    }
    // The rebuild must follow both the read and the flip, since the smaller levels are made from
    // level 0.
    if (rebuildMips && ((m_AllocationFlags & kTextureAllocateMipChain) != 0 || HasMipChain()))
        RebuildMipMaps();
}

// Encodes level 0 of image 0. Format 0 gives PNG, other values give JPG, and the quality is used
// for JPG alone.
bool Texture2D::EncodeTo(dynamic_array<uint8_t>& bytes, int32_t format, int32_t quality)
{
    if (IsAnyCompressedTextureFormat(GetEffectiveFormat()))
    {
        ErrorStringObject(texture2dpixels::kUnsupportedFormatMessage, GetInstanceID());
        return false;
    }
    ImageView view;
    if (!GetWritableImageView(0, 0, view))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    const bool encoded = format == 0 ? EncodeImageToPNG(view, bytes) : EncodeImageToJPG(view, bytes, quality);
    if (!encoded)
        ErrorString(FormatString("Failed to encode to %s", format == 0 ? "PNG" : "JPG").c_str());
    return encoded;
}
