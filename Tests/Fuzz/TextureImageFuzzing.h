// The texture decoders' shared read: the first bytes of the input choose a format of the
// target's family, the image's size and the destination's (which may clip the image); the rest
// is the compressed data, given to DecompressTextureImage as the device upload path gives it.
// The destination is a C-library block of exactly its size, so a write outside it is a sanitizer
// report; a decode that answers false must leave it untouched. The digest is the answer and the
// pixels (decoders report nothing themselves: the upload path does, so every input "reads").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Graphics/TextureFormat.h"

bool ReadFuzzedTextureImage(const uint8_t* data, size_t size, const TextureFormat* formats, int32_t formatCount, std::string& digest);
