/*
 * Draws the scenery's noise, stripe and gradient textures texel by texel. Each public maker checks
 * its sizes first and then passes a colour function to MakeDrawnTexture, which allocates the
 * texture, fills the top level and builds the mip chain when asked. The noise sums three octaves
 * of a hashed lattice that wraps at the texture's edge, so it tiles and the same seed gives the
 * same picture.
 */
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"

#include <cstring>

#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

namespace scenerytexturecontent
{
ColorRGBA32 Mix(ColorRGBA32 a, ColorRGBA32 b, float t)
{
    // Adding 0.5 rounds to the nearest value: from 10 to 20 at t = 0.25 gives 12.5 and is stored
    // as 13. t must stay within 0..1 so that the result fits a byte.
    auto channel = [t](uint8_t from, uint8_t to) { return uint8_t(float(from) + (float(to) - float(from)) * t + 0.5f); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

// A lattice value in [0, 1] from an integer hash of the point and the seed.
float LatticeValue(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps on overflow, which the hash relies on. The shifts below bring high
    // bits down, because only the low 16 bits are kept.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffu) / 65535.0f;
}

// Eases t with a slope of zero at 0 and 1, so that neighbouring cells meet without a visible
// crease. 0.25 becomes about 0.156, and 0.5 stays 0.5.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// One octave: the lattice of cells of the size, wrapping after `cells` cells.
float Octave(int32_t x, int32_t y, int32_t cell, int32_t cells, uint32_t seed)
{
    // x and y must lie in 0 to cell * cells - 1. With 4 cells of 16 texels, x = 56 falls in cell 3
    // halfway across, and its right neighbour wraps to cell 0, which makes the edges match.
    const int32_t cx = x / cell, cy = y / cell;
    const float fx = Smooth(float(x % cell) / float(cell)), fy = Smooth(float(y % cell) / float(cell));
    const int32_t nx = (cx + 1) % cells, ny = (cy + 1) % cells;
    const float top = LatticeValue(cx, cy, seed) + (LatticeValue(nx, cy, seed) - LatticeValue(cx, cy, seed)) * fx;
    const float bottom = LatticeValue(cx, ny, seed) + (LatticeValue(nx, ny, seed) - LatticeValue(cx, ny, seed)) * fx;
    return top + (bottom - top) * fy;
}

// A texture of the size filled by the colour function of (x, y); null (logged) when it cannot be allocated.
template<class ColorAt>
Texture2D* MakeDrawnTexture(const char* name, int32_t width, int32_t height, bool mips, ColorAt colorAt)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(name);
    ImageView level;
    // The image view is requested only after the allocation has succeeded.
    if (!texture.Allocate(width, height, kTexFormatRGBA32, mips ? kTextureAllocateMipChain : 0, 1, -1, nullptr) ||
        !texture.GetWritableImageView(0, 0, level))
    {
        ErrorString(FormatString("The texture '%s' could not be allocated.", name).c_str());
        return nullptr;
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const ColorRGBA32 color = colorAt(x, y);
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    // Comes after the fill, because the smaller levels are derived from the top one.
    if (mips)
        texture.RebuildMipMaps();
    return &texture;
}
}

float SceneryNoiseValue(int32_t x, int32_t y, int32_t size, uint32_t seed)
{
    using namespace scenerytexturecontent;
    float value = 0.0f, weight = 0.5f, total = 0.0f;
    // For size 64 the cells are 16, 8 and 4 texels wide, weighted 0.5, 0.25 and 0.125. Adding the
    // cell count to the seed gives each octave its own lattice. The size must be a multiple of 16:
    // a smaller one would make a cell 0 texels wide and divide by zero.
    for (int32_t cells = 4; cells <= 16; cells *= 2, weight *= 0.5f)
    {
        value += Octave(x, y, size / cells, cells, seed + uint32_t(cells)) * weight;
        total += weight;
    }
    // The weights add up to 0.875; dividing by them restores the full range of 0 to 1.
    return value / total;
}

Texture2D* MakeNoiseTexture(const char* name, int32_t size, ColorRGBA32 dark, ColorRGBA32 light, uint32_t seed)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32 and
    // is refused.
    if (size < 16 || (size & (size - 1)) != 0)
    {
        ErrorString(FormatString("The noise texture '%s' needs a power-of-two size of at least 16, not %d.", name, size).c_str());
        return nullptr;
    }
    return scenerytexturecontent::MakeDrawnTexture(name, size, size, true, [&](int32_t x, int32_t y) {
        return scenerytexturecontent::Mix(dark, light, SceneryNoiseValue(x, y, size, seed));
    });
}

Texture2D* MakeStripeTexture(const char* name, int32_t size, int32_t stripeWidth, ColorRGBA32 first, ColorRGBA32 second)
{
    // The size must hold whole pairs of stripes, or two stripes of one colour would meet when the
    // texture repeats. Width 8 fits 64 but not 24. Testing the width first keeps the remainder
    // from dividing by zero.
    if (stripeWidth < 1 || size < 1 || size % (stripeWidth * 2) != 0)
    {
        ErrorString(FormatString("The stripe texture '%s' cannot hold stripes of %d texels in %d.", name, stripeWidth, size).c_str());
        return nullptr;
    }
    return scenerytexturecontent::MakeDrawnTexture(name, size, size, true,
                                                   [&](int32_t x, int32_t) { return (x / stripeWidth) % 2 == 0 ? first : second; });
}

Texture2D* MakeGradientTexture(const char* name, int32_t height, ColorRGBA32 bottom, ColorRGBA32 top)
{
    // With one row, the division by height - 1 below would be by zero. From two rows on, the first
    // is exactly the bottom colour and the last exactly the top one.
    if (height < 2)
    {
        ErrorString(FormatString("The gradient texture '%s' needs at least two rows, not %d.", name, height).c_str());
        return nullptr;
    }
    Texture2D* texture = scenerytexturecontent::MakeDrawnTexture(name, 1, height, false, [&](int32_t, int32_t y) {
        return scenerytexturecontent::Mix(bottom, top, float(y) / float(height - 1));
    });
    if (texture != nullptr)
        texture->SetWrapMode(kTexWrapClamp);
    return texture;
}
