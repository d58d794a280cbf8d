// The device's side of the CPU fallback for compressed formats (TextureDecompression.h): which
// formats it does not sample, and the console warning the upload paths print for them.
#pragma once

#include "Runtime/Graphics/TextureFormat.h"

// True for a compressed format the device does not sample.
bool IsUnsupportedCompressedTextureFormat(TextureFormat format);
void WarnUnsupportedCompressedFormat(TextureFormat format);
