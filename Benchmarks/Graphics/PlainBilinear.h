// The plain form of the blitter's shrinking bilinear sampling for formats of four byte channels:
// 16.16 steps from half a step less half a pixel, 8-bit weights, neighbours clamped to the edge.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Graphics/Image.h"

inline void PlainBilinearFourBytes(const ImageView& source, ImageView& destination)
{
    const int32_t stepX = int32_t((int64_t(source.GetWidth()) << 16) / destination.GetWidth());
    const int32_t stepY = int32_t((int64_t(source.GetHeight()) << 16) / destination.GetHeight());
    const int32_t lastX = source.GetWidth() - 1, lastY = source.GetHeight() - 1;
    for (int32_t y = 0, positionY = stepY / 2 - 32768; y < destination.GetHeight(); ++y, positionY += stepY)
    {
        const int32_t y0 = std::min(positionY >> 16, lastY), y1 = std::min(y0 + 1, lastY);
        const uint8_t* top = source.GetRowPtr(y0);
        const uint8_t* bottom = source.GetRowPtr(y1);
        const uint32_t wy = uint32_t(positionY & 0xFFFF) >> 8;
        uint8_t* out = destination.GetRowPtr(y);
        for (int32_t x = 0, positionX = stepX / 2 - 32768; x < destination.GetWidth(); ++x, positionX += stepX)
        {
            const int32_t x0 = std::min(positionX >> 16, lastX), x1 = std::min(x0 + 1, lastX);
            const uint32_t wx = uint32_t(positionX & 0xFFFF) >> 8;
            for (int32_t c = 0; c < 4; ++c)
            {
                const uint32_t upper = (top[x0 * 4 + c] * (256 - wx) + top[x1 * 4 + c] * wx) >> 8;
                const uint32_t lower = (bottom[x0 * 4 + c] * (256 - wx) + bottom[x1 * 4 + c] * wx) >> 8;
                out[x * 4 + c] = uint8_t((upper * (256 - wy) + lower * wy) >> 8);
            }
        }
    }
}
