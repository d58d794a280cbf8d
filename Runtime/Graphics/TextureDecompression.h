// The CPU decoder of the compressed formats the GPU cannot sample (the decision is
// UnsupportedTextureFormats.h) into 8-bit R, G, B, A pixels (rows as stored,
// destinationRowLength pixels apart).
#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Bytes of compressed data DecompressTextureImage reads for one image of the format and size.
uint32_t GetDecompressionSourceSize(TextureFormat format, int32_t width, int32_t height);

// Decodes one image (one mip level of one face or slice). False, writing nothing, for the formats
// not decoded here (all but PVRTC, ETC, ETC2 and ASTC) and when sourceBytes is below what the
// image needs; false too when the ASTC decoder fails.
bool DecompressTextureImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source, uint32_t sourceBytes,
                            int32_t destinationRowLength, int32_t destinationRows, uint8_t* destination);
// The same for the CPU-side callers (pixel reads of compressed textures), which hold the source first.
bool DecompressTextureForCPU(const uint8_t* source, uint32_t sourceBytes, TextureFormat format, int32_t width, int32_t height,
                             uint8_t* destination, int32_t destinationRowLength, int32_t destinationRows);
