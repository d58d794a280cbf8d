#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageBlitter.h"

namespace
{
Image MakeAlpha8(int32_t width, int32_t height, std::initializer_list<int> values)
{
    Image image(width, height, kTexFormatAlpha8);
    int i = 0;
    for (int v : values)
        image.GetImageData()[i++] = static_cast<uint8_t>(v);
    return image;
}

std::vector<int> Alpha8Values(const Image& image)
{
    std::vector<int> values;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < image.GetWidth(); ++x)
            values.push_back(image.GetRowPtr(y)[x]);
    }
    return values;
}

std::vector<int> BlitAlpha8(const Image& source, int32_t width, int32_t height, int32_t mode)
{
    Image destination(width, height, kTexFormatAlpha8);
    std::memset(destination.GetImageData(), 0xEE, static_cast<size_t>(width) * height);
    ImageBlitter::Blit(source, destination, mode);
    return Alpha8Values(destination);
}
} // namespace

TEST(ImageBlitter, ConvertsBetweenLayouts)
{
    // ARGB4444 (A 15, R 0, G 10, B 5) -> RGB565 through 8-bit channels: G 170 -> 42, B 85 -> 10.
    uint16_t argb4444 = 0xF0A5;
    Image rgb565(1, 1, kTexFormatRGB565);
    ImageBlitter::Blit(ImageView(1, 1, 2, kTexFormatARGB4444, &argb4444), rgb565, kImageBlitConvert);
    uint16_t word;
    std::memcpy(&word, rgb565.GetImageData(), 2);
    EXPECT_EQ(word, (42 << 5) | 10);

    // Float to bytes clamps and rounds; bytes to half and back through floats.
    float floats[4] = {0.5f, 2.0f, -1.0f, 0.25f};
    Image bytes(1, 1, kTexFormatRGBA32);
    ImageBlitter::Blit(ImageView(1, 1, 16, kTexFormatRGBAFloat, floats), bytes, kImageBlitConvert);
    EXPECT_EQ(std::vector<int>(bytes.GetImageData(), bytes.GetImageData() + 4), (std::vector<int>{128, 255, 0, 64}));
    Image half(1, 1, kTexFormatRGBAHalf);
    ImageBlitter::Blit(ImageView(1, 1, 16, kTexFormatRGBAFloat, floats), half, kImageBlitConvert);
    uint16_t halves[4];
    std::memcpy(halves, half.GetImageData(), 8);
    EXPECT_EQ(halves[0], FloatToHalf(0.5f));
    EXPECT_EQ(halves[2], FloatToHalf(-1.0f));

    // Mode 0 converts only the overlapping lower-left pixels.
    const Image source = MakeAlpha8(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(BlitAlpha8(source, 2, 3, kImageBlitConvert), (std::vector<int>{1, 2, 4, 5, 0xEE, 0xEE}));
}

TEST(ImageBlitter, NearestSamplesInFixedPoint)
{
    const Image source = MakeAlpha8(4, 1, {10, 20, 30, 40});
    EXPECT_EQ(BlitAlpha8(source, 3, 1, kImageBlitNearest), (std::vector<int>{10, 20, 40}));
    // Step 2/5 in 16.16 puts the middle sample just below 1.
    const Image pair = MakeAlpha8(2, 1, {1, 9});
    EXPECT_EQ(BlitAlpha8(pair, 5, 1, kImageBlitNearest), (std::vector<int>{1, 1, 1, 9, 9}));
    EXPECT_EQ(BlitAlpha8(pair, 2, 2, kImageBlitNearest), (std::vector<int>{1, 9, 1, 9}));

    // Between formats the sampled pixels are converted.
    Image rgba(2, 1, kTexFormatRGBA32);
    ImageBlitter::Blit(MakeAlpha8(4, 1, {10, 20, 30, 40}), rgba, kImageBlitNearest);
    EXPECT_EQ(rgba.GetImageData()[3], 20);
    EXPECT_EQ(rgba.GetImageData()[7], 40);
}

TEST(ImageBlitter, BilinearShrinksFromHalfStepsAndEnlargesCornerToCorner)
{
    const Image source = MakeAlpha8(4, 1, {0, 100, 200, 240});
    EXPECT_EQ(BlitAlpha8(source, 2, 1, kImageBlitBilinear), (std::vector<int>{50, 220}));
    const Image pair = MakeAlpha8(2, 1, {0, 255});
    EXPECT_EQ(BlitAlpha8(pair, 5, 1, kImageBlitBilinear), (std::vector<int>{0, 64, 128, 191, 255}));
    const Image column = MakeAlpha8(1, 2, {0, 255});
    EXPECT_EQ(BlitAlpha8(column, 1, 3, kImageBlitBilinear), (std::vector<int>{0, 128, 255}));

    // A float format filters into itself.
    float values[2] = {1.0f, 3.0f};
    Image wide(3, 1, kTexFormatRFloat);
    ImageBlitter::Blit(ImageView(2, 1, 8, kTexFormatRFloat, values), wide, kImageBlitBilinear);
    float out[3];
    std::memcpy(out, wide.GetImageData(), 12);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.0f);
    EXPECT_EQ(out[2], 3.0f);
}

TEST(ImageBlitter, RefusedConversionsLogAndLeaveTheDestination)
{
    float values[8] = {};
    Image half(3, 3, kTexFormatRGBAHalf);
    std::memset(half.GetImageData(), 0x11, 72);
    {
        GraphicsOutputCapture capture;
        ImageBlitter::Blit(ImageView(2, 1, 32, kTexFormatRGBAFloat, values), half, kImageBlitBilinear);
        ASSERT_EQ(capture.Logs().size(), 1u);
        EXPECT_EQ(capture.Logs()[0], "Bilinear floating-point blitter is not supported for different pixel formats");
    }
    EXPECT_EQ(half.GetImageData()[0], 0x11);

    // Packed16 has no channel layout: only copies into itself.
    uint16_t packed[4] = {1, 2, 3, 4};
    Image rgba(2, 2, kTexFormatRGBA32);
    std::memset(rgba.GetImageData(), 0x22, 16);
    {
        GraphicsOutputCapture capture;
        ImageBlitter::Blit(ImageView(2, 2, 4, kTexFormatPacked16, packed), rgba, kImageBlitConvert);
        EXPECT_EQ(capture.Logs().size(), 1u);
    }
    EXPECT_EQ(rgba.GetImageData()[0], 0x22);
    Image copy(2, 2, kTexFormatPacked16);
    ImageBlitter::Blit(ImageView(2, 2, 4, kTexFormatPacked16, packed), copy, kImageBlitNearest);
    EXPECT_EQ(std::memcmp(copy.GetImageData(), packed, 8), 0);
}

TEST(ImageBlitter, ClearSetsTheChosenChannels)
{
    Image rgba(2, 1, kTexFormatRGBA32);
    const uint8_t start[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(rgba.GetImageData(), start, 8);
    ImageBlitter::Clear(rgba, ColorRGBA32(10, 20, 30, 40), kImageClearColor);
    EXPECT_EQ(std::vector<int>(rgba.GetImageData(), rgba.GetImageData() + 8), (std::vector<int>{10, 20, 30, 4, 10, 20, 30, 8}));
    ImageBlitter::Clear(rgba, ColorRGBA32(0, 0, 0, 99), kImageClearAlpha);
    EXPECT_EQ(rgba.GetImageData()[3], 99);
    EXPECT_EQ(rgba.GetImageData()[0], 10);

    Image rgb565(1, 1, kTexFormatRGB565);
    ImageBlitter::Clear(rgb565, ColorRGBA32(255, 128, 0, 0), kImageClearAll);
    uint16_t word;
    std::memcpy(&word, rgb565.GetImageData(), 2);
    EXPECT_EQ(word, 0xF800 | (32 << 5));

    Image floats(1, 1, kTexFormatRGBAFloat);
    std::memset(floats.GetImageData(), 0x33, 16);
    GraphicsOutputCapture capture;
    ImageView::ClearImage(floats, ColorRGBA32(1, 1, 1, 1), kImageClearAll);
    ASSERT_EQ(capture.Logs().size(), 1u);
    EXPECT_EQ(capture.Logs()[0], "Clearing float images not supported in player");
    EXPECT_EQ(floats.GetImageData()[0], 0x33);
}

TEST(ImageBlitter, BlitImageNeedsPixelsOnBothSidesAndAKnownMode)
{
    const Image source = MakeAlpha8(2, 1, {1, 2});
    Image destination = MakeAlpha8(2, 1, {7, 7});
    ImageView none;
    ImageView::BlitImage(destination, none, kImageBlitConvert);
    ImageView::BlitImage(none, source, kImageBlitConvert);
    ImageView::BlitImage(destination, source, 4);
    EXPECT_EQ(Alpha8Values(destination), (std::vector<int>{7, 7}));
    ImageView::BlitImage(destination, source, kImageBlitBilinear);
    EXPECT_EQ(Alpha8Values(destination), (std::vector<int>{1, 2}));
}
