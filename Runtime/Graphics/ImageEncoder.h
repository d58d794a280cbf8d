// PNG and JPEG encoding of an image into a growable byte buffer (the file is appended). Both write
// the image's last row first, since row 0 of an engine image is the bottom of the picture.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class ImageView;

// RGBA when the image's format has alpha, else RGB; compression level 1.
bool EncodeImageToPNG(const ImageView& image, dynamic_array<uint8_t>& buffer);
// RGB at the quality given; a library error fails the call.
bool EncodeImageToJPG(const ImageView& image, dynamic_array<uint8_t>& buffer, int32_t quality);
// Appends bytes, growing the capacity to max(1.5 x capacity, needed).
void AppendEncodedBytes(dynamic_array<uint8_t>& buffer, const void* bytes, size_t count);
