// The Metal pixel format each engine texture format is stored in, and the format its data is
// uploaded in when the two differ.
#pragma once

#include <cstdint>

#include "Platform/Metal/MetalTypes.h"

// Invalid for formats without a Metal pixel format; uploadFormat is the format itself unless the
// data must be converted first.
MetalPixelFormat GetMetalTextureFormat(int32_t format, int32_t& uploadFormat);
// The engine format of a block-compressed Metal pixel format; 0 for the others.
int32_t GetEngineFormatOfMetalBlocks(MetalPixelFormat format);
// Mip levels a texture gets when asked for `requested`: none smaller than its format's smallest
// image (16 for 2-bit PVRTC and for 4-bit PVRTC cube maps, 8 for 4-bit PVRTC, 4 for the other
// 4x4-block formats).
int32_t GetMetalMipLevelsCreated(int32_t minimumSize, int32_t requested);
// The layer's decoder of compressed blocks, through the installed texture codec.
bool DecodeMetalBlocks(MetalPixelFormat format, uint32_t width, uint32_t height, const void* source, size_t sourceBytes, void* destination);
