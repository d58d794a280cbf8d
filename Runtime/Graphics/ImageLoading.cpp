/*
 * Turns encoded image bytes into texture pixels, and image views into PNG files. Loading has two
 * stages: LoadWithoutUpload fills the texture from a decoder or the placeholder, and
 * UploadLoadedImage sends the result on. LoadImageIntoTexture runs both in one call, while
 * CreateTextureForDownload runs the first and FinishTextureDownload the second, so the work can be
 * split between threads. Bytes that fail to decode still count as loaded, so a true result does
 * not prove that they held an image.
 */
#include "Runtime/Graphics/ImageLoading.h"

#include <cstring>

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"

namespace imageloading
{
// Rows from the bottom: R marks red, anything else white.
const char* const kPlaceholderRows[kPlaceholderImageSize] = {
    "...RR...", "...RR...", "........", "...RR...", "....RR..", ".RR..RR.", ".RR..RR.", "..RRRR..",
};

struct PlaceholderImage
{
    // Packed RGB24 with no row padding, 8 * 8 * 3 = 192 bytes.
    uint8_t pixels[kPlaceholderImageSize * kPlaceholderImageSize * 3];
    PlaceholderImage()
    {
        for (int32_t row = 0; row < kPlaceholderImageSize; ++row)
            for (int32_t column = 0; column < kPlaceholderImageSize; ++column)
            {
                // Three bytes per pixel: row 1, column 3 starts at byte (1 * 8 + 3) * 3 = 33.
                uint8_t* pixel = pixels + (row * kPlaceholderImageSize + column) * 3;
                const bool red = kPlaceholderRows[row][column] == 'R';
                pixel[0] = 255;
                pixel[1] = red ? 0 : 255;
                pixel[2] = red ? 0 : 255;
            }
    }
};

// On false the texture may already have the image's size and partly written pixels, so the caller
// has to replace its content. The decoder is asked twice: before its width and height are used for
// allocation, and again after the pixels are read.
bool LoadWithDecoder(ImageDecoder& decoder, Texture2D& texture, const uint8_t* bytes, size_t length, TextureFormat format)
{
    decoder.InitFromMemory(bytes, length);
    if (decoder.HasFailed())
        return false;
    ImageView view;
    if (!PrepareTextureForImageLoad(texture, format, int32_t(decoder.GetWidth()), int32_t(decoder.GetHeight()), view))
        return false;
    decoder.ReadPixels(view.GetImageData(), size_t(view.GetRowBytes()), 1, format);
    return !decoder.HasFailed();
}

// Steps up to the upload: decode or the placeholder, then the readable marking.
bool LoadWithoutUpload(Texture2D& texture, const uint8_t* bytes, size_t length, bool markNonReadable)
{
    bool loaded = false;
    if (bytes != nullptr && length > 0)
    {
        // The first byte alone picks the decoder, and the length test above makes it readable.
        // Bytes that merely start the same way end as a failed decode and get the placeholder.
        if (bytes[0] == 0xFF)
        {
            JpegDecoder decoder;
            // JPEG carries no alpha, so three bytes per pixel suffice; PNG may, so it gets a
            // four-byte format.
            loaded = LoadWithDecoder(decoder, texture, bytes, length, kTexFormatRGB24);
        }
        else if (bytes[0] == 0x89)
        {
            PngDecoder decoder;
            loaded = LoadWithDecoder(decoder, texture, bytes, length, kTexFormatARGB32);
        }
    }
    if (!loaded)
    {
        // Allocated afresh because a failed decode may have left another size or format. The flags
        // are 0, so the mip chain is not requested here, unlike in PrepareTextureForImageLoad.
        if (!texture.Allocate(kPlaceholderImageSize, kPlaceholderImageSize, kTexFormatRGB24, 0, 1, -1, nullptr))
            return false;
        ImageView view;
        if (texture.GetWritableImageView(0, 0, view))
            std::memcpy(view.GetImageData(), GetPlaceholderImagePixels(), sizeof(PlaceholderImage::pixels));
    }
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    return true;
}

// Loading writes level 0 alone, so the smaller levels are rebuilt from it before the upload. DXT
// data is uploaded as stored.
void UploadLoadedImage(Texture2D& texture)
{
    const TextureFormat format = texture.GetEffectiveFormat();
    if (format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5)
        texture.UploadImageData();
    else
        texture.RebuildMipMapsAndUpload();
}
} // namespace imageloading

const uint8_t* GetPlaceholderImagePixels()
{
    // Built on the first call; C++ makes that initialization thread-safe, which matters as
    // download threads and the main thread can both get here. The pointer stays valid afterwards
    // and is not the caller's to free.
    static const imageloading::PlaceholderImage s_Placeholder;
    return s_Placeholder.pixels;
}

bool PrepareTextureForImageLoad(Texture2D& texture, TextureFormat format, int32_t width, int32_t height, ImageView& view)
{
    const SharedTextureData* data = texture.GetTextureData();
    const bool sameStore = data != nullptr && data->GetWidth() == width && data->GetHeight() == height &&
                           data->GetFormat() == format;
    if (!sameStore)
    {
        // Read before Allocate, which replaces the storage being asked about.
        const bool keepMips = texture.HasMipChain() || (texture.GetAllocationFlags() & kTextureAllocateMipChain) != 0;
        if (!texture.Allocate(width, height, format, keepMips ? kTextureAllocateMipChain : 0, 1, -1, nullptr))
            return false;
    }
    return texture.GetWritableImageView(0, 0, view);
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length, bool, bool markNonReadable)
{
    if (!imageloading::LoadWithoutUpload(texture, bytes, length, markNonReadable))
        return false;
    imageloading::UploadLoadedImage(texture);
    return true;
}

Texture2D* CreateTextureForDownload(const uint8_t* bytes, size_t length, bool markNonReadable)
{
    Texture2D* texture = VORNA_NEW(Texture2D, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::StoreClassIDInFlags(*texture);
    texture->Reset();
    if (imageloading::LoadWithoutUpload(*texture, bytes, length, markNonReadable))
        return texture;
    Object::FreeMemory(texture);
    return nullptr;
}

void FinishTextureDownload(Texture2D& texture)
{
    // The ID comes first, so the upload and AwakeFromLoad both run on a texture that has one.
    Object::AllocateInstanceID(texture);
    imageloading::UploadLoadedImage(texture);
    texture.AwakeFromLoad(2);
}

bool SaveImageAsPNGFile(const ImageView& image, const char* path)
{
    // The whole PNG is encoded in memory first, so a failed encode leaves a file already at the
    // path untouched.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
