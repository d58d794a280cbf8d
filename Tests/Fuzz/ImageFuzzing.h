// The PNG and JPEG decoders' shared read, as texture image loading drives them: the header from
// memory, then the pixels in the loader's format into a C-library block of exactly the image's
// size (a write outside it is a sanitizer report). A failure is the decoder's state with the
// library's message, which the loader reports: it must have one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Graphics/TextureFormat.h"

class ImageDecoder;

bool ReadFuzzedImage(ImageDecoder& decoder, const uint8_t* data, size_t size, TextureFormat format, std::string& digest);
