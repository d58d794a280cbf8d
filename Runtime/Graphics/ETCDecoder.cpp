// ETC1/ETC2 colour, EAC alpha and EAC R/RG decoding as the OpenGL ES 3.0 compressed-format annex defines
// them: individual and differential modes, the T, H and planar (gradient) modes chosen by an
// overflowing differential channel, punch-through alpha and EAC alpha.
#include "Runtime/Graphics/ETCDecoder.h"

#include <algorithm>
#include <cstring>

namespace etcdecoder
{
using BlockPixels = uint8_t[16][4]; // index y * 4 + x, bytes R, G, B, A

// A row is a sub-block's table and a column is the pixel index. The index's high bit selects the
// negative half and its low bit the larger step, so index 3 of row 0 is -8.
constexpr int kModifiers[8][4] = {
    {2, 8, -2, -8}, {5, 17, -5, -17}, {9, 29, -9, -29}, {13, 42, -13, -42},
    {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183},
};
// Distances between paint colours in the T and H modes, selected by a three-bit index.
constexpr int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// Shared by EAC alpha and the EAC R/RG channels. The three-bit pixel index selects the column: 0
// to 3 darken, 4 to 7 brighten or leave the value unchanged.
constexpr int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// Puts the first byte of the block in bits 63 to 56, the numbering used by every field position
// below. The copy allows unaligned sources, and the swap presumes a little-endian host.
inline uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap64(word);
}

// Shift counts from the lowest bit of the word. Count must stay below 32, since the mask is built
// by a 32-bit shift.
inline uint32_t Bits(uint64_t word, int shift, int count) { return static_cast<uint32_t>(word >> shift) & ((1u << count) - 1); }
inline uint8_t Clamp255(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
// Multiplying by 17 repeats the four bits in both halves of the byte: 10 becomes 170 and 15
// becomes 255.
inline int Extend4(uint32_t value) { return static_cast<int>(value * 17); }
// This and the next two widen a channel by refilling the low bits with its own top bits, so zero
// stays 0 and the maximum reaches 255. For five bits, 16 gives 128 + 4 = 132 and 31 gives 248 + 7
// = 255.
inline int Extend5(uint32_t value) { return static_cast<int>((value << 3) | (value >> 2)); }
inline int Extend6(uint32_t value) { return static_cast<int>((value << 2) | (value >> 4)); }
inline int Extend7(uint32_t value) { return static_cast<int>((value << 1) | (value >> 6)); }
// Moves the field's sign bit to bit 31 and shifts it back arithmetically, giving -4 to 3; for
// example 7 becomes -1 and 4 becomes -4.
inline int SignExtend3(uint32_t value) { return static_cast<int>(value << 29) >> 29; }

// The 2-bit index of pixel (x, y): its most significant bit in the upper half of the low word.
inline int PixelIndex(uint64_t word, int x, int y)
{
    // Indices are stored column by column although the output is row by row. Pixel (1, 2) has its
    // low bit at 6 and its high bit at 22, yet lands in out[9].
    const int bit = 4 * x + y;
    return static_cast<int>((Bits(word, 16 + bit, 1) << 1) | Bits(word, bit, 1));
}

inline void SetPixel(BlockPixels& out, int x, int y, int r, int g, int b)
{
    // Callers may pass channels outside 0 to 255, as they are clamped here. Alpha is overwritten
    // with 255, so separate alpha must be decoded after colour.
    uint8_t* p = out[y * 4 + x];
    p[0] = Clamp255(r);
    p[1] = Clamp255(g);
    p[2] = Clamp255(b);
    p[3] = 255;
}

// Clears colour as well as alpha, so a transparent pixel carries no leftover from the previous
// block in the reused buffer.
inline void SetTransparent(BlockPixels& out, int x, int y) { std::memset(out[y * 4 + x], 0, 4); }

struct Rgb
{
    int r, g, b;
};

// Individual and differential modes: two sub-blocks, each a base colour plus a table modifier.
void DecodeSubBlocks(uint64_t word, const Rgb base[2], bool transparentIndices, BlockPixels& out)
{
    // The first sub-block's table sits in the higher three bits, matching the order of base.
    const uint32_t tables[2] = {Bits(word, 37, 3), Bits(word, 34, 3)};
    const bool flip = Bits(word, 32, 1) != 0;
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            // With flip set the halves are top and bottom; otherwise they are left and right.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int index = PixelIndex(word, x, y);
            int modifier = kModifiers[tables[sub]][index];
            if (transparentIndices)
            {
                // With transparency on, index 2 becomes a hole and index 0 the plain base colour.
                // For a base of 100 and table row 2, indices 0 to 3 give 100, 129, transparent and
                // 71.
                if (index == 2)
                {
                    SetTransparent(out, x, y);
                    continue;
                }
                if (index == 0)
                    modifier = 0;
            }
            SetPixel(out, x, y, base[sub].r + modifier, base[sub].g + modifier, base[sub].b + modifier);
        }
    }
}

// T and H modes: four paint colours selected directly by the pixel index.
void DecodePaintColours(uint64_t word, const Rgb paint[4], bool transparentIndices, BlockPixels& out)
{
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            // Paint colours may lie outside 0 to 255 after a distance is added or subtracted;
            // SetPixel clamps them.
            const int index = PixelIndex(word, x, y);
            if (transparentIndices && index == 2)
                SetTransparent(out, x, y);
            else
                SetPixel(out, x, y, paint[index].r, paint[index].g, paint[index].b);
        }
    }
}

void DecodeTMode(uint64_t word, bool transparentIndices, BlockPixels& out)
{
    // Red is split around bit 58, the sign bit of the red difference. That bit and bits 61 to 63
    // serve to force the red overflow that selects this mode, so they carry no colour.
    const Rgb c1 = {Extend4((Bits(word, 59, 2) << 2) | Bits(word, 56, 2)), Extend4(Bits(word, 52, 4)), Extend4(Bits(word, 48, 4))};
    const Rgb c2 = {Extend4(Bits(word, 44, 4)), Extend4(Bits(word, 40, 4)), Extend4(Bits(word, 36, 4))};
    // Bit 33 is skipped because it is the mode or opaque flag. Bits 34 and 35 holding 2 with bit
    // 32 set give index 5, a distance of 32.
    const int d = kDistances[(Bits(word, 34, 2) << 1) | Bits(word, 32, 1)];
    // The first colour is used as it stands, and the second gives three shades. In transparent
    // blocks index 2, the unshifted second colour, is lost.
    const Rgb paint[4] = {c1, {c2.r + d, c2.g + d, c2.b + d}, c2, {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColours(word, paint, transparentIndices, out);
}

void DecodeHMode(uint64_t word, bool transparentIndices, BlockPixels& out)
{
    // The fields step over bit 63, bits 53 to 55 and bit 50, which are set so that red stays in
    // range while green overflows.
    const uint32_t r1 = Bits(word, 59, 4), g1 = (Bits(word, 56, 3) << 1) | Bits(word, 52, 1);
    const uint32_t b1 = (Bits(word, 51, 1) << 3) | Bits(word, 47, 3);
    const uint32_t r2 = Bits(word, 43, 4), g2 = Bits(word, 39, 4), b2 = Bits(word, 35, 4);
    // The lowest distance bit is not stored but implied by the order of the two colours, compared
    // as 12-bit numbers. First colour 0x800 against second 0x7FF gives 1; with bit 34 set and bit
    // 32 clear the index is 4 + 0 + 1 = 5, a distance of 32.
    const uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    const int d = kDistances[(Bits(word, 34, 1) << 2) | (Bits(word, 32, 1) << 1) | order];
    const Rgb c1 = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const Rgb c2 = {Extend4(r2), Extend4(g2), Extend4(b2)};
    // Indices 0 and 1 shade the first colour, 2 and 3 the second; neither base colour appears
    // unshifted.
    const Rgb paint[4] = {{c1.r + d, c1.g + d, c1.b + d}, {c1.r - d, c1.g - d, c1.b - d}, {c2.r + d, c2.g + d, c2.b + d},
                          {c2.r - d, c2.g - d, c2.b - d}};
    DecodePaintColours(word, paint, transparentIndices, out);
}

// Planar mode: origin, horizontal and vertical colours; every pixel is opaque.
void DecodePlanarMode(uint64_t word, BlockPixels& out)
{
    // The colours fill the low word too, where other modes keep pixel indices, so PixelIndex must
    // not be used on a planar block. The gaps between fields hold the bits that force blue to
    // overflow while red and green stay in range.
    const Rgb o = {Extend6(Bits(word, 57, 6)), Extend7((Bits(word, 56, 1) << 6) | Bits(word, 49, 6)),
                   Extend6((Bits(word, 48, 1) << 5) | (Bits(word, 43, 2) << 3) | Bits(word, 39, 3))};
    const Rgb h = {Extend6((Bits(word, 34, 5) << 1) | Bits(word, 32, 1)), Extend7(Bits(word, 25, 7)), Extend6(Bits(word, 19, 6))};
    const Rgb v = {Extend6(Bits(word, 13, 6)), Extend7(Bits(word, 6, 7)), Extend6(Bits(word, 0, 6))};
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            // The horizontal and vertical colours belong to x = 4 and y = 4, just outside the
            // block. Adding 2 rounds the division by 4: red going from 0 to 255 across gives 0,
            // 64, 128 and 191 in the top row. Slopes can overshoot, so the clamp in SetPixel is
            // needed.
            SetPixel(out, x, y, (x * (h.r - o.r) + y * (v.r - o.r) + 4 * o.r + 2) >> 2,
                     (x * (h.g - o.g) + y * (v.g - o.g) + 4 * o.g + 2) >> 2, (x * (h.b - o.b) + y * (v.b - o.b) + 4 * o.b + 2) >> 2);
        }
    }
}

// One colour block. In the punch-through variant bit 33 is the opaque flag and every block is
// read as differential; otherwise bit 33 chooses between individual and differential.
void DecodeColourBlock(uint64_t word, bool punchthrough, BlockPixels& out)
{
    const bool flagBit = Bits(word, 33, 1) != 0;
    const bool transparentIndices = punchthrough && !flagBit;
    if (!punchthrough && !flagBit)
    {
        // Individual mode stores two independent four-bit colours, with the first sub-block's
        // channel in the higher half of each byte.
        const Rgb base[2] = {{Extend4(Bits(word, 60, 4)), Extend4(Bits(word, 52, 4)), Extend4(Bits(word, 44, 4))},
                             {Extend4(Bits(word, 56, 4)), Extend4(Bits(word, 48, 4)), Extend4(Bits(word, 40, 4))}};
        DecodeSubBlocks(word, base, false, out);
        return;
    }
    const int r = static_cast<int>(Bits(word, 59, 5)), g = static_cast<int>(Bits(word, 51, 5)), b = static_cast<int>(Bits(word, 43, 5));
    // The second colour is the first plus a signed difference of -4 to 3 per channel. A sum
    // outside 0 to 31 is a mode signal, not a colour: red 30 plus 3 is 33 and selects T mode.
    const int r2 = r + SignExtend3(Bits(word, 56, 3)), g2 = g + SignExtend3(Bits(word, 48, 3)), b2 = b + SignExtend3(Bits(word, 40, 3));
    // The order of these tests is part of the format: red overflow wins over green, and green over
    // blue.
    if (r2 < 0 || r2 > 31)
        DecodeTMode(word, transparentIndices, out);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(word, transparentIndices, out);
    else if (b2 < 0 || b2 > 31)
        DecodePlanarMode(word, out);
    else
    {
        // All three sums are known to lie in 0 to 31 here, as Extend5 requires.
        const Rgb base[2] = {{Extend5(r), Extend5(g), Extend5(b)},
                             {Extend5(static_cast<uint32_t>(r2)), Extend5(static_cast<uint32_t>(g2)), Extend5(static_cast<uint32_t>(b2))}};
        DecodeSubBlocks(word, base, transparentIndices, out);
    }
}

void DecodeAlphaBlock(uint64_t word, BlockPixels& out)
{
    // Base 128 with multiplier 2, table row 0 and index 7 gives 128 + 14 * 2 = 156. A zero
    // multiplier gives every pixel the base alpha.
    const int base = static_cast<int>(Bits(word, 56, 8));
    const int multiplier = static_cast<int>(Bits(word, 52, 4));
    const int* modifiers = kAlphaModifiers[Bits(word, 48, 4)];
    for (int x = 0; x < 4; ++x)
    {
        // Three-bit indices run down each column from the top of the 48-bit field: pixel (0, 0)
        // starts at bit 45 and pixel (3, 3) at bit 0. Colour bytes are left alone.
        for (int y = 0; y < 4; ++y)
            out[y * 4 + x][3] = Clamp255(base + modifiers[Bits(word, 45 - 12 * x - 3 * y, 3)] * multiplier);
    }
}

// An EAC channel of 11 bits (base and steps scaled by 8, a zero multiplier stepping by the bare
// modifier) stored as 8: unsigned 0-255, signed as a two's-complement -127..127.
void DecodeEACChannel(uint64_t word, bool signedValues, int channel, BlockPixels& out)
{
    // The signed base of -128 is raised to -127, which keeps the range symmetric around zero.
    int base = static_cast<int>(Bits(word, 56, 8));
    if (signedValues)
        base = std::max(static_cast<int>(static_cast<int8_t>(base)), -127);
    const int multiplier = static_cast<int>(Bits(word, 52, 4));
    const int* modifiers = kAlphaModifiers[Bits(word, 48, 4)];
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            const int modifier = modifiers[Bits(word, 45 - 12 * x - 3 * y, 3)];
            const int step = multiplier == 0 ? modifier : modifier * multiplier * 8;
            uint8_t& value = out[y * 4 + x][channel];
            if (signedValues)
            {
                // Both roundings use integer division, which truncates toward zero, so the half
                // added must carry the sign of the value: 512 gives 64 and -512 gives -64. In the
                // unsigned branch, base 128 with a step of 112 gives 1140 of 2047, stored as 142.
                const int v = std::clamp(base * 8 + step, -1023, 1023);
                value = static_cast<uint8_t>(static_cast<int8_t>((v * 127 + (v < 0 ? -511 : 511)) / 1023));
            }
            else
                value = static_cast<uint8_t>((std::clamp(base * 8 + 4 + step, 0, 2047) * 255 + 1023) / 2047);
        }
    }
}

// Selects the block size and which decoders run on each half of a block.
enum class BlockKind
{
    kRGB,
    kPunchthrough,
    kRGBA,
    kEACR,
    kEACRG,
};

// Walks the blocks in row order and writes each one clipped to the destination.
void DecodeETCBlocks(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t rowLength, int32_t rows,
                     BlockKind kind, bool signedValues = false)
{
    const int blockBytes = kind == BlockKind::kRGBA || kind == BlockKind::kEACRG ? 16 : 8;
    // Partial blocks count as whole ones: a width of 5 has two blocks per row.
    const int32_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    // A negative row length is taken as 0 before the unsigned conversion; the column test below
    // then skips every block.
    const size_t pitch = static_cast<size_t>(std::max(rowLength, 0)) * 4;
    BlockPixels pixels;
    for (int32_t by = 0; by < blocksY; ++by)
    {
        // The source advances in the loop header so that skipped blocks are still stepped over.
        for (int32_t bx = 0; bx < blocksX; ++bx, source += blockBytes)
        {
            // Clipping follows the destination, not the image. With width 5 and row length 8 the
            // second block writes four columns; with row length 5 it writes one.
            const int columns = std::min(4, rowLength - bx * 4), lines = std::min(4, rows - by * 4);
            if (columns <= 0 || lines <= 0)
                continue;
            if (kind == BlockKind::kEACR || kind == BlockKind::kEACRG)
            {
                // The channel decoder writes a single byte per pixel, so the others need their
                // fixed values first. Red, and green for two channels, are filled in afterwards.
                for (uint8_t(&pixel)[4] : pixels)
                {
                    pixel[1] = pixel[2] = 0;
                    pixel[3] = signedValues ? 127 : 255;
                }
                DecodeEACChannel(ReadBigEndian64(source), signedValues, 0, pixels);
                if (kind == BlockKind::kEACRG)
                    DecodeEACChannel(ReadBigEndian64(source + 8), signedValues, 1, pixels);
            }
            else if (kind == BlockKind::kRGBA)
            {
                // Colour must come first, because it sets alpha to 255 and the alpha block then
                // replaces it.
                DecodeColourBlock(ReadBigEndian64(source + 8), false, pixels);
                DecodeAlphaBlock(ReadBigEndian64(source), pixels);
            }
            else
                DecodeColourBlock(ReadBigEndian64(source), kind == BlockKind::kPunchthrough, pixels);
            for (int y = 0; y < lines; ++y)
                std::memcpy(destination + (static_cast<size_t>(by) * 4 + y) * pitch + static_cast<size_t>(bx) * 16, pixels[y * 4], columns * 4);
        }
    }
}
} // namespace etcdecoder

// This and the decoders below receive no source length; the caller must supply every block the
// width and height imply.
void DecodeETCRGBImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationRowLength,
                       int32_t destinationRows)
{
    etcdecoder::DecodeETCBlocks(destination, source, width, height, destinationRowLength, destinationRows, etcdecoder::BlockKind::kRGB);
}

void DecodeETC2PunchthroughImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height,
                                 int32_t destinationRowLength, int32_t destinationRows)
{
    etcdecoder::DecodeETCBlocks(destination, source, width, height, destinationRowLength, destinationRows,
                                etcdecoder::BlockKind::kPunchthrough);
}

void DecodeETC2RGBAImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationRowLength,
                         int32_t destinationRows)
{
    etcdecoder::DecodeETCBlocks(destination, source, width, height, destinationRowLength, destinationRows, etcdecoder::BlockKind::kRGBA);
}

void DecodeEACImage(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationRowLength,
                    int32_t destinationRows, int32_t channels, bool signedValues)
{
    // Any channel count other than 2 is decoded as one channel.
    etcdecoder::DecodeETCBlocks(destination, source, width, height, destinationRowLength, destinationRows,
                                channels == 2 ? etcdecoder::BlockKind::kEACRG : etcdecoder::BlockKind::kEACR, signedValues);
}
