/*
 * Checks the texture format tables and the arithmetic built on them: bytes per pixel, predicates,
 * image and mip chain sizes, channel layouts, block copies and float conversion. A table of
 * expected facts drives the test of the ids, while sizes are checked with worked examples.
 * Conversions of integer formats are compared with a small reference written here, which uses only
 * the bits, shift and mask in each layout. The layouts themselves are checked separately, so a
 * wrong mask shows up there rather than being hidden by a reference that shares it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// The rows are filled by position, so the order of these fields must match the order of the values
// below. The last field is the size in bytes of a 1 x 1 image, which shows the smallest storage a
// format can take.
struct FormatFacts
{
    TextureFormat id;
    int32_t bytesPerPixel;
    bool alpha, valid, compressed;
    int32_t blockSize, minimumSize;
    uint32_t size1x1;
};

// One row per id 0-63 and 1000.
const std::vector<FormatFacts>& AllFormatFacts()
{
    // Built once, on the first call, and shared by reference afterwards.
    static const std::vector<FormatFacts> facts = [] {
        std::vector<FormatFacts> rows = {
            {0, 0, false, false, false, 1, 1, 0},    {1, 1, true, true, false, 1, 1, 1},       {2, 2, true, true, false, 1, 1, 2},
            {3, 3, false, true, false, 1, 1, 3},     {4, 4, true, true, false, 1, 1, 4},       {5, 4, true, true, false, 1, 1, 4},
            {6, 16, true, true, false, 1, 1, 16},    {7, 2, false, true, false, 1, 1, 2},      {8, 3, false, true, false, 1, 1, 3},
            {9, 2, true, true, false, 1, 1, 2},      {10, 0, false, true, true, 4, 4, 8},      {11, 0, true, true, true, 4, 4, 16},
            {12, 0, true, true, true, 4, 4, 16},     {13, 2, true, true, false, 1, 1, 2},      {14, 4, true, true, false, 1, 1, 4},
            {15, 2, false, true, false, 1, 1, 2},    {16, 4, false, true, false, 1, 1, 4},     {17, 8, true, true, false, 1, 1, 8},
            {18, 4, false, true, false, 1, 1, 4},    {19, 8, false, true, false, 1, 1, 8},     {20, 16, true, true, false, 1, 1, 16},
            {21, 2, false, true, false, 1, 1, 2},    {22, 0, false, true, false, 1, 1, 0},     {23, 12, false, false, false, 1, 1, 12},
            {28, 0, false, false, true, 4, 1, 0},    {29, 0, false, false, true, 4, 1, 0},     {30, 0, false, true, true, 1, 16, 32},
            {31, 0, true, true, true, 1, 16, 32},    {32, 0, false, true, true, 1, 8, 32},     {33, 0, true, true, true, 1, 8, 32},
            {34, 0, false, true, true, 4, 4, 8},     {35, 0, false, true, true, 4, 4, 8},      {36, 0, true, true, true, 4, 4, 16},
            {41, 0, false, true, true, 4, 4, 8},     {42, 0, false, true, true, 4, 4, 8},      {43, 0, false, true, true, 4, 4, 16},
            {44, 0, false, true, true, 4, 4, 16},    {45, 0, false, true, true, 4, 4, 8},      {46, 0, true, true, true, 4, 4, 8},
            {47, 0, true, true, true, 4, 4, 16},     {60, 0, false, true, false, 1, 8, 8},     {61, 0, true, true, false, 1, 8, 16},
            {62, 0, false, false, false, 1, 1, 0},   {63, 0, false, false, false, 1, 1, 0},    {1000, 4, false, false, false, 1, 1, 4},
        };
        // Ids in the gaps between formats: they have no size, fail every predicate and still
        // answer 1 for block and minimum size.
        for (TextureFormat id : {24, 25, 26, 27, 37, 38, 39, 40})
            rows.push_back({id, 0, false, false, false, 1, 1, 0});
        // The twelve ASTC ids, where alpha starts at 54. They report a block size of 1, yet a
        // single pixel takes a whole 16-byte block.
        for (TextureFormat id = 48; id <= 59; ++id)
            rows.push_back({id, 0, id >= 54, true, true, 1, 1, 16});
        return rows;
    }();
    return facts;
}
} // namespace

TEST(TextureFormat, EveryIdAnswersItsSizesAndPredicates)
{
    // 64 ids from 0 to 63 and the one at 1000: a row left out of the table fails here instead of
    // going untested.
    ASSERT_EQ(AllFormatFacts().size(), 65u);
    for (const FormatFacts& f : AllFormatFacts())
    {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(GetBytesPerPixel(f.id), f.bytesPerPixel);
        // A row of three pixels. Formats without a whole number of bytes per pixel have 0 here, so
        // their row size is 0 too.
        EXPECT_EQ(GetRowBytesForFormat(3, f.id), 3u * f.bytesPerPixel);
        EXPECT_EQ(HasAlphaTextureFormat(f.id), f.alpha);
        EXPECT_EQ(IsValidTextureFormat(f.id), f.valid);
        EXPECT_EQ(IsAnyCompressedTextureFormat(f.id), f.compressed);
        EXPECT_EQ(GetTextureFormatBlockSize(f.id), f.blockSize);
        EXPECT_EQ(GetTextureFormatMinimumSize(f.id), f.minimumSize);
        EXPECT_EQ(CalculateCompressedImageSize(1, 1, f.id), f.size1x1);
        // Zero and negative sides must give 0, not a huge unsigned product.
        for (int32_t side : {0, -3})
        {
            EXPECT_EQ(CalculateCompressedImageSize(side, 8, f.id), 0u);
            EXPECT_EQ(CalculateCompressedImageSize(8, side, f.id), 0u);
        }
        EXPECT_EQ(CalculateMipChainSize(0, 16, f.id, 5), 0u);
        EXPECT_EQ(IsHalfTextureFormat(f.id), f.id >= 15 && f.id <= 17);
        EXPECT_EQ(IsFloatTextureFormat(f.id), f.id == 6 || f.id == 18 || f.id == 19 || f.id == 20 || f.id == 23);
    }
    EXPECT_EQ(GetImageTrailingBytes(), 16u);
}

// Sides are rounded up to whole blocks: 5 x 5 in 4 x 4 blocks is 2 x 2 blocks of 16 bytes, or 64,
// while in 5 x 5 blocks it is a single one. PVRTC raises small sides to its minimum instead, so a
// width of 4 counts as 16 at 2 bits per pixel. Crunch has no size that follows from its sides, and
// the answer is 0.
TEST(TextureFormat, CompressedImageSizesFollowTheBlockRules)
{
    EXPECT_EQ(CalculateCompressedImageSize(5, 5, kTexFormatASTC_RGB_4x4), 64u);
    EXPECT_EQ(CalculateCompressedImageSize(5, 5, kTexFormatASTC_RGB_5x5), 16u);
    EXPECT_EQ(CalculateCompressedImageSize(10, 10, kTexFormatASTC_RGBA_6x6), 64u);
    EXPECT_EQ(CalculateCompressedImageSize(13, 12, kTexFormatASTC_RGBA_12x12), 32u);
    EXPECT_EQ(CalculateCompressedImageSize(5, 9, kTexFormatDXT1), 2u * 3u * 8u);
    EXPECT_EQ(CalculateCompressedImageSize(5, 9, kTexFormatATC_RGBA8), 2u * 3u * 16u);
    EXPECT_EQ(CalculateCompressedImageSize(32, 16, kTexFormatPVRTC_RGB2), 32u * 16u * 2u / 8u);
    EXPECT_EQ(CalculateCompressedImageSize(4, 32, kTexFormatPVRTC_RGBA2), 16u * 2u * 32u / 8u);
    EXPECT_EQ(CalculateCompressedImageSize(16, 4, kTexFormatPVRTC_RGB4), 16u * 4u * 8u / 8u);
    EXPECT_EQ(CalculateCompressedImageSize(8, 8, kTexFormatETC2_RGB), 32u);
    EXPECT_EQ(CalculateCompressedImageSize(8, 8, kTexFormatETC2_RGBA8), 64u);
    EXPECT_EQ(CalculateCompressedImageSize(3, 5, kTexFormatPacked16), 30u);
    EXPECT_EQ(CalculateCompressedImageSize(3, 5, kTexFormatRGBAFloat), 3u * 5u * 16u);
    EXPECT_EQ(CalculateCompressedImageSize(64, 64, kTexFormatCrunch28), 0u);
}

// The longest side decides the count, rounded down to a power of two: 257 gives 9 levels just as
// 256 does, and 16 x 64 x 4 gives 7. With all sides 0 there are no levels.
TEST(TextureFormat, MipCountsAndChainSizes)
{
    EXPECT_EQ(CalculateMipMapCount3D(256, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount3D(257, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount3D(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipMapCount3D(16, 64, 4), 7);
    // Sides stop at 1 as they halve: 4, 2 and 1 pixels of 4 bytes make 28.
    EXPECT_EQ(CalculateMipChainSize(4, 1, kTexFormatRGBA32, 3), 28u);
    // 8x8 DXT5: 64 + 16 + 16 + 16.
    EXPECT_EQ(CalculateFullMipChainSize(8, 8, kTexFormatDXT5), 112u);
    EXPECT_EQ(CalculateFullMipChainSize(4, 2, kTexFormatRGB24), (8u + 2u + 1u) * 3u);
}

TEST(TextureFormat, LayoutsDescribeTheirPixels)
{
    const TextureFormatLayout& rgba = GetTextureFormatLayout(kTexFormatRGBA32);
    // Formats without a layout, and unknown ids, get the very same RGBA32 entry, hence the
    // comparison of addresses. A caller must ask HasTextureFormatLayout to tell a real layout from
    // this fallback.
    EXPECT_EQ(&GetTextureFormatLayout(kTexFormatPacked16), &rgba);
    EXPECT_EQ(&GetTextureFormatLayout(kTexFormatDXT1), &rgba);
    EXPECT_EQ(&GetTextureFormatLayout(77), &rgba);
    EXPECT_FALSE(HasTextureFormatLayout(kTexFormatPacked16));
    EXPECT_FALSE(HasTextureFormatLayout(kTexFormatR16));

    const TextureFormatLayout& rgb565 = GetTextureFormatLayout(kTexFormatRGB565);
    EXPECT_EQ(rgb565.kind, kTexFormatLayoutInteger);
    EXPECT_EQ(rgb565.green.bits, 6);
    EXPECT_EQ(rgb565.green.shift, 5);
    const TextureFormatLayout& argbFloat = GetTextureFormatLayout(kTexFormatARGBFloat);
    EXPECT_EQ(argbFloat.kind, kTexFormatLayoutFloat);
    EXPECT_EQ(argbFloat.alpha.shift, 0);
    EXPECT_EQ(argbFloat.blue.mask, 8);
    EXPECT_EQ(GetTextureFormatLayout(kTexFormatRGHalf).kind, kTexFormatLayoutHalf);

    // Every integer row's masks are its bit counts at its shifts, and the layout's byte count
    // is the format's.
    for (TextureFormat id : {1, 2, 3, 4, 5, 7, 8, 13, 14, 1000})
    {
        SCOPED_TRACE(id);
        const TextureFormatLayout& layout = GetTextureFormatLayout(id);
        EXPECT_TRUE(HasTextureFormatLayout(id));
        EXPECT_EQ(layout.bytesPerPixel, GetBytesPerPixel(id));
        // Green in RGB565 has 6 bits at shift 5, so its mask must be 63 << 5, or 0x7E0. A channel
        // the format lacks has a mask of 0. The cast compares the masks as plain bits, even with
        // the top bit set.
        for (const TextureFormatChannel* c : {&layout.alpha, &layout.red, &layout.green, &layout.blue})
            EXPECT_EQ(static_cast<uint32_t>(c->mask), c->bits == 0 ? 0u : ((1u << c->bits) - 1) << c->shift);
    }
}

TEST(TextureFormat, ConvertCompressedBlocksWidensRowsAndZeroFills)
{
    // A 4x8 DXT1 image (1 x 2 blocks of 8 bytes) into 12x12 (3 x 3 blocks).
    uint8_t source[16];
    // Source bytes run from 1 to 16, so a 0 in the destination can only come from the zero fill.
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    uint8_t destination[72];
    std::fill(std::begin(destination), std::end(destination), 0xAB);
    ConvertCompressedBlocks(kTexFormatDXT1, source, 4, 8, destination, 12, 12, true);
    for (int i = 0; i < 72; ++i)
    {
        // A destination row is 3 blocks of 8 bytes, or 24, while a source row is a single block.
        // Byte 24 is therefore row 1, column 0, and must hold 9, the first byte of the second
        // source block.
        const int row = i / 24, column = i % 24;
        const uint8_t expected = row < 2 && column < 8 ? static_cast<uint8_t>(row * 8 + column + 1) : 0;
        EXPECT_EQ(destination[i], expected) << i;
    }

    // Without zero fill the rest stays; ASTC 5x5 blocks of 16 bytes.
    uint8_t astc[16] = {};
    // 10 x 10 pixels are 2 x 2 blocks of 16 bytes. Only the first block is copied, and the other
    // 48 bytes must keep 0xAB.
    uint8_t wide[64];
    std::fill(std::begin(wide), std::end(wide), 0xAB);
    ConvertCompressedBlocks(kTexFormatASTC_RGB_5x5, astc, 5, 5, wide, 10, 10, false);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(wide[i], i < 16 ? 0 : 0xAB) << i;
}

TEST(TextureFormat, RenderTextureFormatPredicates)
{
    // Every id in the range is compared with each list, so a format wrongly included fails as well
    // as one left out. Depth formats 1 and 3 belong to the first two lists.
    for (int32_t id = 0; id <= 22; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(IsDepthRenderTextureFormat(id), id == 1 || id == 3);
        EXPECT_EQ(IsHalfOrDepthRenderTextureFormat(id), id == 1 || id == 2 || id == 3 || id == 13 || id == 15);
        EXPECT_EQ(IsFloatRenderTextureFormat(id), id == 11 || id == 12 || id == 14);
    }
}

namespace
{
// The per-channel rule every integer layout follows: a field over the largest value of its bits
// (1 for a channel the format lacks), and back, clamped to [0, 1] (NaN as 0) and rounded.
float ReferenceRead(const TextureFormatChannel& ch, uint32_t word)
{
    // For a 6-bit field at shift 5, the word 0x0400 gives 32 / 63, about 0.508. A missing channel
    // reads as 1, which makes formats without alpha opaque.
    return ch.bits == 0 ? 1.0f : float((word & uint32_t(ch.mask)) >> ch.shift) / float((1u << ch.bits) - 1);
}

uint32_t ReferenceField(const TextureFormatChannel& ch, float value)
{
    // NaN fails the first comparison and becomes 0, so it never reaches the integer cast, where
    // the result would be undefined.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    // Adding a half rounds to nearest: 0.5 in 6 bits is 31.5 + 0.5, so the field is 32 before the
    // shift. A missing channel adds no bits.
    return ch.bits == 0 ? 0u : uint32_t(clamped * float((1u << ch.bits) - 1) + 0.5f) << ch.shift;
}
} // namespace

// Every integer layout's pixels read as floats and written back from floats (fractions, values
// outside [0, 1], NaN) exactly as the per-channel rule gives them.
TEST(TextureFormat, IntegerPixelsConvertToAndFromFloatsByTheChannelRule)
{
    // Counts the formats really tested, because the loop skips those without an integer layout and
    // would otherwise pass even if it skipped them all.
    int32_t checked = 0;
    for (int32_t id = 0; id < 64; ++id)
    {
        const TextureFormat format = TextureFormat(id);
        if (!HasTextureFormatLayout(format) || GetTextureFormatLayout(format).kind != kTexFormatLayoutInteger)
            continue;
        ++checked;
        const TextureFormatLayout& layout = GetTextureFormatLayout(format);
        const TextureFormatChannel* channels[4] = {&layout.red, &layout.green, &layout.blue, &layout.alpha};
        // Nine is not a multiple of 4 or 8, so a converter that works in groups of pixels also has
        // a remainder to handle.
        constexpr int32_t kPixels = 9;
        std::vector<uint8_t> bytes(size_t(kPixels) * size_t(layout.bytesPerPixel));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 37 + 11 + id);
        std::vector<float> read(kPixels * 4);
        ReadPixelsAsFloats(format, bytes.data(), kPixels, read.data());
        for (int32_t p = 0; p < kPixels; ++p)
        {
            // Starts at zero because the copy fills only the format's own bytes; a 2-byte pixel
            // must not pick up stray upper bits.
            uint32_t word = 0;
            std::memcpy(&word, bytes.data() + p * layout.bytesPerPixel, size_t(layout.bytesPerPixel));
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(ReferenceRead(*channels[c], word), read[size_t(p * 4 + c)]) << "format " << id << " pixel " << p << " channel " << c;
        }
        const float values[] = {0.0f, 1.0f, 0.5f, 0.25f, 0.3333f, -0.2f, 1.7f, std::nanf(""), 0.999f, 0.001f, 0.75f, 0.6f};
        std::vector<float> floats(kPixels * 4);
        for (size_t i = 0; i < floats.size(); ++i)
            floats[i] = values[(i * 5 + size_t(id)) % std::size(values)];
        // The filler makes a byte that the conversion fails to write show up as a mismatch.
        std::vector<uint8_t> written(bytes.size(), 0xCD);
        WritePixelsFromFloats(format, floats.data(), kPixels, written.data());
        for (int32_t p = 0; p < kPixels; ++p)
        {
            uint32_t expected = 0;
            for (int c = 0; c < 4; ++c)
                expected |= ReferenceField(*channels[c], floats[size_t(p * 4 + c)]);
            uint32_t word = 0;
            std::memcpy(&word, written.data() + p * layout.bytesPerPixel, size_t(layout.bytesPerPixel));
            // The expected word is cut to the pixel's size, 0xFFFF for two bytes. Four bytes are a
            // case of their own because shifting a 32-bit value by 32 is undefined.
            EXPECT_EQ(expected & (layout.bytesPerPixel == 4 ? 0xFFFFFFFFu : (1u << (8 * layout.bytesPerPixel)) - 1u), word)
                << "format " << id << " pixel " << p;
        }
    }
    EXPECT_GE(checked, 8);
}
