/*
 * Fills in the smaller mip levels of a 2D or 3D image in place, each from the level before it.
 * Width and height are halved by a bilinear blit, and depth by averaging pairs of blitted slices.
 * The levels lie back to back without padding, so the buffer must already have room for the whole
 * chain behind level 0.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Memory/Allocation.h"

namespace imagemipchain
{
// Averages two slices element by element into the first.
void AverageSlices(uint8_t* target, const uint8_t* other, size_t bytes, TextureFormat format)
{
    // Half floats are averaged as values, not as bit patterns: 1.0 (0x3C00) and 4.0 (0x4400) give
    // 2.5 (0x4100), while averaging the bits would give 0x4000, which is 2.0.
    if (IsHalfTextureFormat(format))
    {
        for (size_t i = 0; i + 2 <= bytes; i += 2)
        {
            uint16_t a, b;
            // Copying through memcpy avoids any alignment demand on the byte pointers.
            std::memcpy(&a, target + i, 2);
            std::memcpy(&b, other + i, 2);
            const uint16_t average = FloatToHalf((HalfToFloat(a) + HalfToFloat(b)) * 0.5f);
            std::memcpy(target + i, &average, 2);
        }
    }
    else if (IsFloatTextureFormat(format))
    {
        for (size_t i = 0; i + 4 <= bytes; i += 4)
        {
            float a, b;
            std::memcpy(&a, target + i, 4);
            std::memcpy(&b, other + i, 4);
            const float average = (a + b) * 0.5f;
            std::memcpy(target + i, &average, 4);
        }
    }
    else
    {
        // The sum is formed as int, so 255 + 255 does not wrap, and the shift rounds down: 10 and
        // 13 give 11.
        for (size_t i = 0; i < bytes; ++i)
            target[i] = static_cast<uint8_t>((target[i] + other[i]) >> 1);
    }
}
} // namespace imagemipchain

void GenerateMipChain(uint8_t* pixels, int32_t width, int32_t height, int32_t depth, TextureFormat format)
{
    const int32_t bytes = GetBytesPerPixel(format);
    if (pixels == nullptr || bytes == 0 || !ImageView::CanImageHoldFormat(format))
        return;
    const int32_t levels = CalculateMipMapCount3D(width, height, depth);
    uint8_t* temporary = nullptr;
    uint8_t* level = pixels;
    for (int32_t i = 1; i < levels; ++i)
    {
        // Each dimension halves, rounding down, and stops at 1: 8x2 goes to 4x1, 2x1, then 1x1.
        const int32_t nextWidth = std::max(width / 2, 1), nextHeight = std::max(height / 2, 1), nextDepth = std::max(depth / 2, 1);
        const size_t sliceBytes = static_cast<size_t>(bytes) * width * height;
        const size_t nextSliceBytes = static_cast<size_t>(bytes) * nextWidth * nextHeight;
        // A depth of 0 counts as one slice, so 2D callers may pass 0 or 1.
        uint8_t* next = level + sliceBytes * std::max(depth, 1);
        if (depth < 2)
        {
            const ImageView from(width, height, width * bytes, format, level);
            ImageView to(nextWidth, nextHeight, nextWidth * bytes, format, next);
            ImageView::BlitImage(to, from, kImageBlitBilinear);
        }
        else
        {
            // One slice of the largest next level (the first) plus one pixel, for the whole chain.
            if (temporary == nullptr)
                temporary = static_cast<uint8_t*>(VORNA_MALLOC(kMemTempAlloc, nextSliceBytes + bytes));
            ImageView scratch(nextWidth, nextHeight, nextWidth * bytes, format, temporary);
            for (int32_t j = 0; j < nextDepth; ++j)
            {
                // Target slice j comes from source slices 2j and 2j + 1. Depth is at least 2 here,
                // so both exist; with an odd depth the last slice is left out, as depth 5 gives
                // two slices made from 0 to 3.
                const ImageView first(width, height, width * bytes, format, level + sliceBytes * (2 * j));
                const ImageView second(width, height, width * bytes, format, level + sliceBytes * (2 * j + 1));
                ImageView to(nextWidth, nextHeight, nextWidth * bytes, format, next + nextSliceBytes * j);
                ImageView::BlitImage(to, first, kImageBlitBilinear);
                ImageView::BlitImage(scratch, second, kImageBlitBilinear);
                // The first blit has already filled the target slice, which is averaged in place
                // with the scratch slice.
                imagemipchain::AverageSlices(next + nextSliceBytes * j, temporary, nextSliceBytes, format);
            }
        }
        level = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    if (temporary != nullptr)
        VORNA_FREE(kMemTempAlloc, temporary);
}
