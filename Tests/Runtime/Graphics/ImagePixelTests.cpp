/*
 * Checks how one pixel becomes a colour and back, and how floats narrow to half floats. The read
 * tests put raw bytes behind a one-pixel ImageView, which borrows the memory, and compare the
 * results of ReadPixel and ReadPixel32 with a table. The write tests go the other way: SetPixel
 * stores a colour and the raw words are copied out of the Image. Multi-byte expectations assume a
 * little-endian host. A refused access shows as an unchanged value plus the messages a
 * GraphicsOutputCapture holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "GraphicsTestSupport.h"
#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Graphics/Image.h"

namespace
{
// Reads the first pixel as a T. The image must hold at least sizeof(T) bytes; memcpy avoids
// aliasing trouble with the byte buffer.
template<typename T>
T PixelAs(const Image& image)
{
    T value;
    std::memcpy(&value, image.GetImageData(), sizeof(T));
    return value;
}

const char* const kReadError =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";
const char* const kWriteError = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
} // namespace

TEST(ImagePixels, ReadRulesPerFormat)
{
    // Bytes are in memory order. Channels a format lacks read as 1, so RGB24 gets alpha 255 and
    // Alpha8 gets white. Narrow fields widen by repeating their bits: 4-bit 2 becomes 0x22 = 34,
    // 5-bit 17 becomes 136 | 4 = 140.
    const struct
    {
        TextureFormat format;
        std::vector<uint8_t> bytes;
        ColorRGBAf expected;
        ColorRGBA32 expected32;
    } cases[] = {
        {kTexFormatAlpha8, {128}, {1, 1, 1, 128 / 255.0f}, {255, 255, 255, 128}},
        {kTexFormatRGB24, {10, 20, 30}, {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1}, {10, 20, 30, 255}},
        {kTexFormatBGR24, {10, 20, 30}, {30 / 255.0f, 20 / 255.0f, 10 / 255.0f, 1}, {30, 20, 10, 255}},
        {kTexFormatARGB32, {1, 2, 3, 4}, {2 / 255.0f, 3 / 255.0f, 4 / 255.0f, 1 / 255.0f}, {2, 3, 4, 1}},
        {kTexFormatBGRA32, {1, 2, 3, 4}, {3 / 255.0f, 2 / 255.0f, 1 / 255.0f, 4 / 255.0f}, {3, 2, 1, 4}},
        // ARGB4444 word 0x1234: A 1, R 2, G 3, B 4.
        {kTexFormatARGB4444, {0x34, 0x12}, {2 / 15.0f, 3 / 15.0f, 4 / 15.0f, 1 / 15.0f}, {34, 51, 68, 17}},
        {kTexFormatRGBA4444, {0x34, 0x12}, {1 / 15.0f, 2 / 15.0f, 3 / 15.0f, 4 / 15.0f}, {17, 34, 51, 68}},
        // RGB565 word: R 17, G 40, B 5.
        {kTexFormatRGB565, {static_cast<uint8_t>((40 << 5 | 5) & 0xFF), static_cast<uint8_t>((17 << 11 | 40 << 5) >> 8)},
         {17 / 31.0f, 40 / 63.0f, 5 / 31.0f, 1},
         {(17 << 3) | (17 >> 2), (40 << 2) | (40 >> 4), (5 << 3) | (5 >> 2), 255}},
        // Half 0x3800 = 0.5, 0xC000 = -2.
        {kTexFormatRGHalf, {0x00, 0x38, 0x00, 0xC0}, {0.5f, -2, 1, 1}, {128, 0, 255, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        // The table is const, so the view gets a writable copy, which must outlive it.
        std::vector<uint8_t> bytes = c.bytes;
        const ImageView view(1, 1, static_cast<int32_t>(bytes.size()), c.format, bytes.data());
        ColorRGBAf color;
        ImageView::ReadPixel(view, 0, 0, color);
        EXPECT_FLOAT_EQ(color.r, c.expected.r);
        EXPECT_FLOAT_EQ(color.g, c.expected.g);
        EXPECT_FLOAT_EQ(color.b, c.expected.b);
        EXPECT_FLOAT_EQ(color.a, c.expected.a);
        ColorRGBA32 color32;
        // The byte result is clamped where the float one is not: the half -2 reads as -2 above but
        // as 0 here, and 0.5 becomes 128.
        ImageView::ReadPixel32(view, 0, 0, color32);
        EXPECT_EQ(color32, c.expected32);
    }

    // Memory order is A, R, G, B, so the leading 0.25 must end up in alpha. The 2.0 shows that
    // float reads are not clamped.
    float argbFloat[4] = {0.25f, 0.5f, 0.75f, 2.0f};
    ColorRGBAf color;
    ImageView::ReadPixel(ImageView(1, 1, 16, kTexFormatARGBFloat, argbFloat), 0, 0, color);
    EXPECT_EQ(color, ColorRGBAf(0.5f, 0.75f, 2.0f, 0.25f));
    float rgbFloat[3] = {-1.0f, 0.0f, 3.0f};
    ImageView::ReadPixel(ImageView(1, 1, 12, kTexFormatRGBFloat, rgbFloat), 0, 0, color);
    EXPECT_EQ(color, ColorRGBAf(-1.0f, 0.0f, 3.0f, 1.0f));
}

TEST(ImagePixels, FormatsWithoutRulesLogAndLeaveTheResult)
{
    uint8_t bytes[4] = {1, 2, 3, 4};
    const ColorRGBAf untouched(9, 9, 9, 9);
    // ABGR32 has a write rule, tested below, but no read rule.
    for (TextureFormat format : {kTexFormatPacked16, kTexFormatABGR32})
    {
        GraphicsOutputCapture capture;
        ColorRGBAf color = untouched;
        ImageView::ReadPixel(ImageView(1, 1, 4, format, bytes), 0, 0, color);
        EXPECT_EQ(color, untouched);
        ASSERT_EQ(capture.Logs().size(), 1u);
        EXPECT_EQ(capture.Logs()[0], kReadError);
    }
    {
        // Outside the image.
        GraphicsOutputCapture capture;
        ColorRGBAf color = untouched;
        // x = 1 is the first column past a one-pixel row; the next read tries a negative y. Both
        // are refused with one message apiece, not clamped.
        ImageView::ReadPixel(ImageView(1, 1, 4, kTexFormatRGBA32, bytes), 1, 0, color);
        EXPECT_EQ(color, untouched);
        ColorRGBA32 color32(7, 7, 7, 7);
        ImageView::ReadPixel32(ImageView(1, 1, 4, kTexFormatRGBA32, bytes), 0, -1, color32);
        EXPECT_EQ(color32, ColorRGBA32(7, 7, 7, 7));
        EXPECT_EQ(capture.Logs().size(), 2u);
    }
    GraphicsOutputCapture capture;
    ImageView packed(1, 1, 2, kTexFormatPacked16, bytes);
    // The colour is all zero, so a stray write would turn the first byte from 1 into 0.
    ImageView::SetPixel(packed, 0, 0, true, ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ(bytes[0], 1);
    ASSERT_EQ(capture.Logs().size(), 1u);
    EXPECT_EQ(capture.Logs()[0], kWriteError);
}

TEST(ImagePixels, WriteRulesPerFormat)
{
    // One channel above the range, one below, one in the middle and one at the top, so clamping
    // and rounding both show.
    const ColorRGBAf color(1.2f, -0.5f, 0.5f, 1.0f);
    auto write = [&](TextureFormat format) {
        Image image(1, 1, format);
        // A non-zero background exposes bits that SetPixel fails to overwrite.
        std::memset(image.GetImageData(), 0x77, GetBytesPerPixel(format));
        ImageView::SetPixel(image, 0, 0, true, color);
        return image;
    };
    // Red clamps to 31, green to 0, and blue is 0.5 x 31 + 0.5 = 16.
    EXPECT_EQ(PixelAs<uint16_t>(write(kTexFormatRGB565)), 0xF800 | (0 << 5) | 16);
    // Bytes FF 00 80 FF in R, G, B, A order; the first byte is the lowest of the word.
    EXPECT_EQ(PixelAs<uint32_t>(write(kTexFormatRGBA32)), 0xFF80'00FFu);
    EXPECT_EQ(PixelAs<uint32_t>(write(kTexFormatARGB32)), 0x8000'FFFFu);
    EXPECT_EQ(PixelAs<uint32_t>(write(kTexFormatABGR32)), 0xFF00'80FFu);
    // Alpha8 writes alpha only; 4-bit fields use v x 15 + 0.5.
    EXPECT_EQ(PixelAs<uint8_t>(write(kTexFormatAlpha8)), 255);
    EXPECT_EQ(PixelAs<uint16_t>(write(kTexFormatARGB4444)), 0xFF08);
    EXPECT_EQ(PixelAs<uint16_t>(write(kTexFormatRGBA4444)), 0xF08F);
    const Image half = write(kTexFormatRGBAHalf);
    uint16_t halves[4];
    std::memcpy(halves, half.GetImageData(), 8);
    EXPECT_EQ(halves[0], 0x3CCC); // 1.2 truncated
    EXPECT_EQ(halves[1], 0xB800);
    EXPECT_EQ(halves[2], 0x3800);
    EXPECT_EQ(halves[3], 0x3C00);
    // Float formats, like the half one above, store 1.2 and -0.5 unclamped; here alpha comes
    // first.
    const Image argbFloat = write(kTexFormatARGBFloat);
    float floats[4];
    std::memcpy(floats, argbFloat.GetImageData(), 16);
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[1], 1.2f);
    EXPECT_EQ(floats[2], -0.5f);
    EXPECT_EQ(floats[3], 0.5f);
}

TEST(ImagePixels, SetPixelClampsOrWrapsCoordinates)
{
    Image image(3, 2, kTexFormatAlpha8);
    // Wrapping is a true modulo, unlike the % operator on negatives: x = -7 in width 3 gives 2, y
    // = -3 in height 2 gives 1. Clamping takes (5, 9) to the last pixel, (2, 1).
    const struct
    {
        int32_t x, y;
        bool clamp;
        int32_t expectedX, expectedY;
    } cases[] = {
        {-1, 0, true, 0, 0}, {5, 9, true, 2, 1}, {-1, 0, false, 2, 0}, {4, -3, false, 1, 1}, {-7, 2, false, 2, 0},
    };
    for (const auto& c : cases)
    {
        // Clears all six pixels so that a 255 left by an earlier case cannot satisfy this one.
        std::memset(image.GetImageData(), 0, 6);
        ImageView::SetPixel(image, c.x, c.y, c.clamp, ColorRGBAf(0, 0, 0, 1));
        EXPECT_EQ(image.GetRowPtr(c.expectedY)[c.expectedX], 255) << c.x << "," << c.y << " clamp " << c.clamp;
    }
}

TEST(FloatToHalf, TruncatesAndKeepsSpecialValues)
{
    // 65504 is the largest finite half and 2^-24 the smallest subnormal. Larger values become
    // infinity and smaller ones zero, with the sign kept in both cases.
    const struct
    {
        float value;
        uint16_t half;
    } cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {1.0f + 1.0f / 2048.0f, 0x3C00}, // below the half's precision: dropped, not rounded
        {65504.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {-1e10f, 0xFC00},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -25), 0x0000},
        {-std::ldexp(1.0f, -26), 0x8000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
        // An exponent of all ones means infinity or NaN. Other halves widen to float exactly, so
        // the way back must give the same bits.
        if ((c.half & 0x7C00) != 0x7C00)
        {
            EXPECT_EQ(FloatToHalf(HalfToFloat(c.half)), c.half);
        }
    }
    // Every NaN stays NaN, also one whose payload lies only in the dropped bits.
    uint32_t bits = 0x7F800001u;
    // Only the lowest mantissa bit is set. Narrowing drops the low 13 bits, which would leave a
    // zero mantissa, that is infinity, unless the conversion forces a bit.
    float quietlyLow;
    std::memcpy(&quietlyLow, &bits, 4);
    for (float nan : {std::numeric_limits<float>::quiet_NaN(), quietlyLow})
    {
        const uint16_t half = FloatToHalf(nan);
        EXPECT_EQ(half & 0x7C00, 0x7C00);
        EXPECT_NE(half & 0x3FF, 0);
    }
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    // Subnormal halves are the mantissa times 2^-24; 0x03FF is the largest of them.
    EXPECT_EQ(HalfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    EXPECT_EQ(HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
}
