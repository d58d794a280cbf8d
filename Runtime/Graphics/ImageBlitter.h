// The image blitter: converts pixels between any two formats with a channel layout and copies or
// scales them. Integer formats convert through 8-bit channels; when either side is half or float
// the conversion goes through 32-bit floats.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

class ImageView;

namespace ImageBlitter
{
// Mode 0 (and any mode when the sizes match): the lower-left min(widths) x min(heights) pixels,
// unscaled. Mode 1: nearest sampling in 16.16 fixed point. Mode 2: bilinear filtering. Both
// images must have pixels; otherwise nothing happens.
void Blit(const ImageView& source, ImageView& destination, int32_t mode);
// Sets every pixel to the colour; channels bit 0 selects the colour channels, bit 1 alpha.
void Clear(ImageView& image, ColorRGBA32 color, int32_t channels);
// Converts the source in with its lower-left corner at (x, y), clipped to the destination.
void CopyRegion(const ImageView& source, ImageView& destination, int32_t x, int32_t y);
// Swaps rows i and height - 1 - i.
void FlipY(ImageView& image);
} // namespace ImageBlitter
