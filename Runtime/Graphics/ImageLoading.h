// PNG and JPEG bytes into a Texture2D (Texture2D.LoadImage, downloads, platform images) with the
// 8x8 question-mark placeholder for bytes that cannot be decoded, and screenshots as PNG files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

class ImageView;
class Texture2D;

enum : int32_t
{
    kPlaceholderImageSize = 8,
};

// 8x8 RGB24, a red question mark on white, row 0 the bottom row (192 bytes).
const uint8_t* GetPlaceholderImagePixels();

// JPEG by a first byte 0xFF, PNG by 0x89; anything else, or a failed decode, leaves the
// placeholder. Loads uncompressed whatever compress asks (no DXT encoder is built). Uploads;
// false only when the placeholder cannot be allocated.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t length, bool compress, bool markNonReadable);
// The texture reallocated for the size and format unless it already has them (its mip chain
// kept), and level 0 of image 0 as the view to decode into.
bool PrepareTextureForImageLoad(Texture2D& texture, TextureFormat format, int32_t width, int32_t height, ImageView& view);

// A texture built outside the object registry on a download thread: loaded but not uploaded;
// null when loading fails.
Texture2D* CreateTextureForDownload(const uint8_t* bytes, size_t length, bool markNonReadable);
// On the main thread: the texture gets its instance ID, uploads and wakes.
void FinishTextureDownload(Texture2D& texture);

// Encodes the image as PNG and writes it to the path through the file system.
bool SaveImageAsPNGFile(const ImageView& image, const char* path);
