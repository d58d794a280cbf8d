// Row codecs between a format's pixels (described by its channel layout) and the two working
// forms of pixel conversion: 8 bits per channel and 32-bit floats, both R, G, B, A. Channels a
// format lacks read as full (255 or 1). Only formats with their own layout row may be passed.
#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Integer layouts: fields widen to 8 bits by repeating their bits and narrow by dropping low bits.
void ReadPixelsAsBytes(TextureFormat format, const uint8_t* source, int32_t count, uint8_t* rgba);
void WritePixelsFromBytes(TextureFormat format, const uint8_t* rgba, int32_t count, uint8_t* destination);

// Any layout: integer fields read as value / maximum and are written as clamp to [0, 1] then
// truncate(v x maximum + 0.5); half values convert exactly one way and truncate the other.
void ReadPixelsAsFloats(TextureFormat format, const uint8_t* source, int32_t count, float* rgba);
void WritePixelsFromFloats(TextureFormat format, const float* rgba, int32_t count, uint8_t* destination);

inline bool IsIntegerLayoutFormat(TextureFormat format)
{
    return HasTextureFormatLayout(format) && GetTextureFormatLayout(format).kind == kTexFormatLayoutInteger;
}
