/*
 * Rebuilds a full normal map in place, for RGBA32 images only, from one that keeps x in alpha and
 * y in green.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Image.h"

void DecodePackedNormalMap(ImageView& image)
{
    if (!image.HasData() || image.GetFormat() != kTexFormatRGBA32)
        return;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* pixel = image.GetRowPtr(y);
        for (int32_t x = 0; x < image.GetWidth(); ++x, pixel += 4)
        {
            // Stored: x in alpha, y in green.
            const float nx = pixel[3] / 255.0f * 2.0f - 1.0f;
            const float ny = pixel[1] / 255.0f * 2.0f - 1.0f;
            const float zSquared = 1.0f - nx * nx - ny * ny;
            // Red must take x before alpha is overwritten with 255.
            pixel[0] = pixel[3];
            // An x, y pair longer than 1 gives 0.
            pixel[2] = zSquared < 0.0f ? 0 : static_cast<uint8_t>(std::min(255, static_cast<int>(std::sqrt(zSquared) * 255.0f)));
            pixel[3] = 255;
        }
    }
}
