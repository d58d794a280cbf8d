/*
 * Checks scaling between images of different size and format, mip chain generation and the
 * unpacking of normal maps. BlitImage in resample mode and ResampleImage read a source view and
 * write into a destination whose size and format are already set. GenerateMipChain and
 * DecodePackedNormalMap work in place on the caller's memory. Filler bytes such as 0xEE stand
 * behind the expected output to reveal writes past its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageResample.h"

TEST(ImageResample, ModeThreeConvertsThroughAWorkingFormat)
{
    // ARGB4444 -> RGB565 of another size: both sides go through ARGB32.
    Image source(4, 4, kTexFormatARGB4444);
    for (int i = 0; i < 16; ++i)
    {
        // Alpha 15, red 15, green and blue 0. With a single colour the filter weights cannot
        // matter, so the result must be exactly 31 << 11 = 0xF800.
        const uint16_t red = 0xFF00;
        std::memcpy(source.GetImageData() + 2 * i, &red, 2);
    }
    Image destination(2, 3, kTexFormatRGB565);
    std::memset(destination.GetImageData(), 0, 12);
    ImageView::BlitImage(destination, source, kImageBlitResample);
    for (int i = 0; i < 6; ++i)
    {
        uint16_t word;
        std::memcpy(&word, destination.GetImageData() + 2 * i, 2);
        EXPECT_EQ(word, 0xF800) << i;
    }

    // Two half formats have no working format: nothing happens.
    Image rgHalf(3, 3, kTexFormatRGHalf);
    // The destination is filled with 0x44 and the source with 0, so a blit that did run would show
    // in the first byte.
    std::memset(rgHalf.GetImageData(), 0x44, 36);
    Image rHalf(2, 2, kTexFormatRHalf);
    std::memset(rHalf.GetImageData(), 0, 8);
    ImageView::BlitImage(rgHalf, rHalf, kImageBlitResample);
    EXPECT_EQ(rgHalf.GetImageData()[0], 0x44);
}

TEST(ImageResample, SameSizeIsAPlainConversion)
{
    uint8_t rgb[3] = {10, 20, 30};
    Image bgra(1, 1, kTexFormatBGRA32);
    ImageView::BlitImage(bgra, ImageView(1, 1, 3, kTexFormatRGB24, rgb), kImageBlitResample);
    EXPECT_EQ(std::vector<int>(bgra.GetImageData(), bgra.GetImageData() + 4), (std::vector<int>{30, 20, 10, 255}));
}

TEST(ImageResample, SRGBFiltersInLinearLightButNotAlpha)
{
    uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
    const ImageView source(2, 1, 6, kTexFormatRGB24, blackWhite);
    Image linear(1, 1, kTexFormatRGB24), srgb(1, 1, kTexFormatRGB24);
    ResampleImage(source, linear, false);
    ResampleImage(source, srgb, true);
    EXPECT_NEAR(linear.GetImageData()[0], 128, 2);
    // Half of full linear light encodes to about 188 in sRGB, some 60 above the plain average of
    // 128; the margin of 40 leaves room for rounding.
    EXPECT_GT(srgb.GetImageData()[0], linear.GetImageData()[0] + 40);

    uint8_t alphas[2] = {0, 255};
    const ImageView alphaSource(2, 1, 2, kTexFormatAlpha8, alphas);
    Image alphaLinear(1, 1, kTexFormatAlpha8), alphaSRGB(1, 1, kTexFormatAlpha8);
    ResampleImage(alphaSource, alphaLinear, false);
    ResampleImage(alphaSource, alphaSRGB, true);
    EXPECT_EQ(alphaLinear.GetImageData()[0], alphaSRGB.GetImageData()[0]);

    // Enlarging a float image keeps a flat colour flat.
    float flat[4 * 4];
    for (int i = 0; i < 16; ++i)
        flat[i] = i % 4 == 3 ? 1.0f : 0.25f;
    Image bigger(5, 3, kTexFormatRGBAFloat);
    ResampleImage(ImageView(2, 2, 32, kTexFormatRGBAFloat, flat), bigger, false);
    float out[4];
    // Takes the last pixel of the last row. Filter weights that do not add up to one would shift
    // the flat colour here.
    std::memcpy(out, bigger.GetRowPtr(2) + 16 * 4, 16);
    EXPECT_NEAR(out[0], 0.25f, 1e-5f);
    EXPECT_NEAR(out[3], 1.0f, 1e-5f);
}

TEST(ImageMipChain, FillsEveryLevelFromTheOneBefore)
{
    // 4x2 Alpha8, then 2x1 and 1x1 behind it.
    std::vector<uint8_t> chain = {0, 40, 80, 120, 20, 60, 100, 140, 0xEE, 0xEE, 0xEE, 0xEE};
    // Levels lie back to back without padding: 30 = (0 + 40 + 20 + 60) / 4 and 110 = (80 + 120 +
    // 100 + 140) / 4, then 70 = (30 + 110) / 2. The last byte is past the chain and must survive.
    GenerateMipChain(chain.data(), 4, 2, 1, kTexFormatAlpha8);
    EXPECT_EQ(std::vector<int>(chain.begin() + 8, chain.end()), (std::vector<int>{30, 110, 70, 0xEE}));
    EXPECT_EQ(chain[0], 0);

    std::vector<uint8_t> single = {5, 0xEE};
    // A 1x1 base has no further level, so nothing may be written behind it.
    GenerateMipChain(single.data(), 1, 1, 1, kTexFormatAlpha8);
    EXPECT_EQ(single, (std::vector<uint8_t>{5, 0xEE}));
}

TEST(ImageMipChain, VolumesAverageSlicePairs)
{
    std::vector<uint8_t> volume = {0, 10, 20, 30, 100, 110, 120, 130, 0xEE, 0xEE};
    GenerateMipChain(volume.data(), 2, 2, 2, kTexFormatAlpha8);
    // The slices average to 15 and 115, and the single pixel of the next level is their mean, 65.
    EXPECT_EQ(volume[8], (15 + 115) >> 1);
    EXPECT_EQ(volume[9], 0xEE);

    const uint16_t slices[3] = {FloatToHalf(1.0f), FloatToHalf(2.0f), 0xEEEE};
    std::vector<uint16_t> halves(slices, slices + 3);
    GenerateMipChain(reinterpret_cast<uint8_t*>(halves.data()), 1, 1, 2, kTexFormatRHalf);
    EXPECT_EQ(halves[2], FloatToHalf(1.5f));
}

TEST(PackedNormalMap, UnpacksXFromAlpha)
{
    uint8_t pixels[8] = {0, 128, 0, 128, 0, 255, 0, 255};
    ImageView view(2, 1, 8, kTexFormatRGBA32, pixels);
    // Red is taken from alpha, green stays and alpha becomes 255. Blue is rebuilt from the other
    // two: 254 where x and y are almost zero, 0 where they already exceed unit length.
    DecodePackedNormalMap(view);
    EXPECT_EQ(std::vector<int>(pixels, pixels + 8), (std::vector<int>{128, 128, 254, 255, 255, 255, 0, 255}));

    uint8_t other[4] = {1, 2, 3, 4};
    ImageView argb(1, 1, 4, kTexFormatARGB32, other);
    // The ARGB32 view is expected to be left alone.
    DecodePackedNormalMap(argb);
    EXPECT_EQ(other[0], 1);
}
