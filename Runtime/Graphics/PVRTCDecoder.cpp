// PVRTC version 1 decoding after the published reference decoder. Each pixel blends two colours,
// A and B, each interpolated bilinearly from the four words whose centres surround the pixel
// (wrapping at the grid edges), by the pixel's modulation weight out of 8.
#include "Runtime/Graphics/PVRTCDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace pvrtcdecoder
{
struct Word
{
    int colourA[4]; // R, G, B (5 bits) and A (4 bits)
    int colourB[4];
    uint32_t modulation;
    // 4 bits per pixel: the modulation-mode flag. 2 bits per pixel: 0 one bit per pixel,
    // 1 interpolate from four neighbours, 2 horizontally, 3 vertically.
    int mode;
};

inline int32_t Wrap(int32_t value, int32_t size)
{
    return value >= 0 && value < size ? value : ((value % size) + size) % size;
}

struct Grid
{
    const Word* words;
    int32_t wordsX, wordsY;
    int32_t blockWidth; // 8 (2 bits per pixel) or 4
    int32_t blockShift; // log2 of blockWidth
    int32_t pixelsX, pixelsY;
    bool twoBits;

    const Word& At(int32_t x, int32_t y) const { return words[Wrap(y, wordsY) * wordsX + Wrap(x, wordsX)]; }
};

constexpr int kWeights[4] = {0, 3, 5, 8};

inline int32_t GridWords(int32_t size, int32_t block) { return std::max(size / block, 2); }

// Morton order: y on the even bits and x on the odd ones over the smaller side's bits, the
// larger side's remaining bits above.
[[gnu::always_inline]] inline uint32_t MortonIndex(uint32_t sizeX, uint32_t sizeY, uint32_t x, uint32_t y)
{
    const uint32_t smaller = std::min(sizeX, sizeY);
    uint32_t rest = sizeY < sizeX ? x : y;
    uint32_t index = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift)
    {
        if (y & bit)
            index |= 1u << (2 * shift);
        if (x & bit)
            index |= 2u << (2 * shift);
    }
    return index | ((rest >> shift) << (2 * shift));
}

[[gnu::always_inline]] inline void DecodeColourA(uint32_t data, int out[4])
{
    if (data & 0x8000)
    {
        out[0] = (data >> 10) & 0x1F;
        out[1] = (data >> 5) & 0x1F;
        out[2] = (data & 0x1E) | ((data & 0x1E) >> 4);
        out[3] = 0xF;
    }
    else
    {
        out[0] = ((data & 0xF00) >> 7) | ((data & 0xF00) >> 11);
        out[1] = ((data & 0xF0) >> 3) | ((data & 0xF0) >> 7);
        out[2] = ((data & 0xE) << 1) | ((data & 0xE) >> 2);
        out[3] = (data & 0x7000) >> 11;
    }
}

[[gnu::always_inline]] inline void DecodeColourB(uint32_t data, int out[4])
{
    if (data & 0x80000000u)
    {
        out[0] = (data >> 26) & 0x1F;
        out[1] = (data >> 21) & 0x1F;
        out[2] = (data >> 16) & 0x1F;
        out[3] = 0xF;
    }
    else
    {
        out[0] = ((data & 0xF000000) >> 23) | ((data & 0xF000000) >> 27);
        out[1] = ((data & 0xF00000) >> 19) | ((data & 0xF00000) >> 23);
        out[2] = ((data & 0xF0000) >> 15) | ((data & 0xF0000) >> 19);
        out[3] = (data & 0x70000000) >> 27;
    }
}

[[gnu::always_inline]] inline Word DecodeWord(const uint8_t* bytes, bool twoBits)
{
    uint32_t halves[2];
    std::memcpy(halves, bytes, sizeof(halves));
    Word word;
    word.modulation = halves[0];
    word.mode = static_cast<int>(halves[1] & 1);
    DecodeColourA(halves[1], word.colourA);
    DecodeColourB(halves[1], word.colourB);
    if (twoBits && word.mode != 0)
    {
        // Bit 0 of the first stored value chooses one-direction interpolation, whose direction
        // the low bit of the centre value (bit 20) tells; both low bits then copy their high bit.
        uint32_t bits = word.modulation;
        if (bits & 1)
        {
            word.mode = (bits & (1u << 20)) ? 3 : 2;
            bits = (bits & ~(1u << 20)) | ((bits >> 1) & (1u << 20));
        }
        word.modulation = (bits & ~1u) | ((bits >> 1) & 1u);
    }
    return word;
}

// The 2-bit value a pixel stores (for one bit per pixel: 0 or 3).
[[gnu::always_inline]] inline int StoredValue(const Grid& grid, int32_t px, int32_t py)
{
    px = Wrap(px, grid.pixelsX);
    py = Wrap(py, grid.pixelsY);
    const Word& word = grid.words[(py >> 2) * grid.wordsX + (px >> grid.blockShift)];
    const int lx = px & (grid.blockWidth - 1), ly = py & 3;
    if (grid.twoBits && word.mode == 0)
        return ((word.modulation >> (ly * 8 + lx)) & 1) ? 3 : 0;
    const int slot = grid.twoBits ? ly * 4 + lx / 2 : ly * 4 + lx;
    return static_cast<int>((word.modulation >> (2 * slot)) & 3);
}

// The pixel's weight out of 8; punchthrough is set where the pixel's alpha becomes 0.
[[gnu::always_inline]] inline int ModulationWeight(const Grid& grid, int32_t px, int32_t py, bool& punchthrough)
{
    punchthrough = false;
    const Word& word = grid.At(px >> grid.blockShift, py >> 2);
    const int value = StoredValue(grid, px, py);
    if (!grid.twoBits)
    {
        if (word.mode == 0)
            return kWeights[value];
        punchthrough = value == 2;
        return value == 0 ? 0 : (value == 3 ? 8 : 4);
    }
    if (word.mode == 0 || ((px ^ py) & 1) == 0)
        return kWeights[value];
    const int left = kWeights[StoredValue(grid, px - 1, py)], right = kWeights[StoredValue(grid, px + 1, py)];
    const int down = kWeights[StoredValue(grid, px, py - 1)], up = kWeights[StoredValue(grid, px, py + 1)];
    if (word.mode == 1)
        return (left + right + down + up + 2) / 4;
    if (word.mode == 2)
        return (left + right + 1) / 2;
    return (down + up + 1) / 2;
}

// The four words whose centres surround one quad of pixels: the quad starts at the centre of p
// (q to its right, r above, s diagonal) and spans one block.
struct Quad
{
    const Word *p, *q, *r, *s;
};

// Colours A and B of the pixel at (lx, ly) inside the quad, bilinear and widened to 8 bits.
[[gnu::always_inline]] inline void InterpolateColours(const Grid& grid, const Quad& quad, int32_t lx, int32_t ly, int colourA[4], int colourB[4])
{
    const int32_t w = grid.blockWidth, h = 4;
    const int wp = (w - lx) * (h - ly), wq = lx * (h - ly), wr = (w - lx) * ly, ws = lx * ly;
    // The sums carry a scale of w * h (32 or 16) over the 5-bit colour and 4-bit alpha values.
    const int colourShift = grid.twoBits ? 7 : 6;
    const int alphaShift = grid.twoBits ? 5 : 4;
    for (int c = 0; c < 4; ++c)
    {
        const int a = quad.p->colourA[c] * wp + quad.q->colourA[c] * wq + quad.r->colourA[c] * wr + quad.s->colourA[c] * ws;
        const int b = quad.p->colourB[c] * wp + quad.q->colourB[c] * wq + quad.r->colourB[c] * wr + quad.s->colourB[c] * ws;
        if (c < 3)
        {
            colourA[c] = (a >> colourShift) + (a >> (colourShift - 5));
            colourB[c] = (b >> colourShift) + (b >> (colourShift - 5));
        }
        else
        {
            colourA[c] = (a >> alphaShift) + (a >> (alphaShift - 4));
            colourB[c] = (b >> alphaShift) + (b >> (alphaShift - 4));
        }
    }
}

[[gnu::always_inline]] inline void DecodePixel(const Grid& grid, const Quad& quad, int32_t px, int32_t py, int32_t lx, int32_t ly, uint8_t* out)
{
    int a[4], b[4];
    InterpolateColours(grid, quad, lx, ly, a, b);
    bool punchthrough;
    const int weight = ModulationWeight(grid, px, py, punchthrough);
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint8_t>((a[c] * (8 - weight) + b[c] * weight) / 8);
    out[3] = punchthrough ? 0 : static_cast<uint8_t>((a[3] * (8 - weight) + b[3] * weight) / 8);
}
} // namespace pvrtcdecoder

uint32_t GetPVRTCDataSize(int32_t width, int32_t height, bool twoBitsPerPixel)
{
    using pvrtcdecoder::GridWords;
    // Morton order spreads a grid whose sides are not powers of two over the words of the power-of-
    // two grid around it (a 3 x 3 grid's last word is word 12), so that grid's words are read.
    const auto span = [](int32_t words) { return std::bit_ceil(static_cast<uint32_t>(words)); };
    return span(GridWords(width, twoBitsPerPixel ? 8 : 4)) * span(GridWords(height, 4)) * 8;
}

void DecodePVRTCImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, bool twoBitsPerPixel,
                      int32_t destinationRowLength, int32_t destinationRows)
{
    using namespace pvrtcdecoder;
    const int32_t columns = std::min(width, destinationRowLength), rows = std::min(height, destinationRows);
    if (columns <= 0 || rows <= 0)
        return;
    Grid grid;
    grid.twoBits = twoBitsPerPixel;
    grid.blockWidth = twoBitsPerPixel ? 8 : 4;
    grid.blockShift = twoBitsPerPixel ? 3 : 2;
    grid.wordsX = GridWords(width, grid.blockWidth);
    grid.wordsY = GridWords(height, 4);
    grid.pixelsX = grid.wordsX * grid.blockWidth;
    grid.pixelsY = grid.wordsY * 4;
    Word* words = static_cast<Word*>(VORNA_MALLOC(kMemTempAlloc, sizeof(Word) * grid.wordsX * grid.wordsY));
    for (int32_t y = 0; y < grid.wordsY; ++y)
    {
        for (int32_t x = 0; x < grid.wordsX; ++x)
            words[y * grid.wordsX + x] = DecodeWord(source + 8 * static_cast<size_t>(MortonIndex(grid.wordsX, grid.wordsY, x, y)), twoBitsPerPixel);
    }
    grid.words = words;

    // Quad by quad: quad (wx, wy) covers the pixels from the centre of word (wx, wy) on, so the
    // first quads start half a block before the image.
    const int32_t w = grid.blockWidth;
    for (int32_t wy = -1; wy * 4 + 2 < rows; ++wy)
    {
        const int32_t y0 = wy * 4 + 2;
        for (int32_t wx = -1; wx * w + w / 2 < columns; ++wx)
        {
            const int32_t x0 = wx * w + w / 2;
            const Quad quad = {&grid.At(wx, wy), &grid.At(wx + 1, wy), &grid.At(wx, wy + 1), &grid.At(wx + 1, wy + 1)};
            for (int32_t py = std::max(y0, 0); py < std::min(y0 + 4, rows); ++py)
            {
                uint8_t* out = destination + static_cast<size_t>(py) * destinationRowLength * 4;
                for (int32_t px = std::max(x0, 0); px < std::min(x0 + w, columns); ++px)
                    DecodePixel(grid, quad, px, py, px - x0, py - y0, out + 4 * px);
            }
        }
    }
    VORNA_FREE(kMemTempAlloc, words);
}
