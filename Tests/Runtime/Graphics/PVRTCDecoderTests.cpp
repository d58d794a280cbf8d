#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/PVRTCDecoder.h"

namespace
{
constexpr uint32_t kOpaqueRedA = 0x8000u | (31u << 10);
constexpr uint32_t kOpaqueGreenB = 0x80000000u | (31u << 21);

struct PvrtcImage
{
    int32_t width, height;
    bool twoBits;
    std::vector<uint8_t> data;

    PvrtcImage(int32_t w, int32_t h, bool two) : width(w), height(h), twoBits(two), data(GetPVRTCDataSize(w, h, two)) {}

    // Sets the word at Morton index `index`.
    void SetWord(size_t index, uint32_t modulation, uint32_t colour)
    {
        std::memcpy(&data[8 * index], &modulation, 4);
        std::memcpy(&data[8 * index + 4], &colour, 4);
    }
    void SetAllWords(uint32_t modulation, uint32_t colour)
    {
        for (size_t i = 0; i < data.size() / 8; ++i)
            SetWord(i, modulation, colour);
    }

    std::vector<std::array<int, 4>> Decode() const
    {
        std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
        DecodePVRTCImage(out.data(), data.data(), width, height, twoBits, width, height);
        std::vector<std::array<int, 4>> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]};
        return pixels;
    }
};

using Rgba = std::array<int, 4>;
} // namespace

TEST(PVRTCDecoder, SmallImagesReadTheTwoWordMinimumGrid)
{
    EXPECT_EQ(GetPVRTCDataSize(4, 4, false), 32u);
    EXPECT_EQ(GetPVRTCDataSize(1, 1, true), 32u);
    EXPECT_EQ(GetPVRTCDataSize(32, 8, true), 4u * 2u * 8u);
    EXPECT_EQ(GetPVRTCDataSize(16, 32, false), 4u * 8u * 8u);
    // Sides that are not powers of two: a 3 x 3 grid's Morton order reaches word 12 of a 4 x 4 one,
    // so the 72 bytes a 12 x 12 image's size gives are refused instead of read past.
    EXPECT_EQ(GetPVRTCDataSize(12, 12, false), 4u * 4u * 8u);
    EXPECT_EQ(GetPVRTCDataSize(24, 8, true), 4u * 2u * 8u);

    // 4x4 at 4 bits per pixel: the 32 bytes of a 2x2 grid, 16 pixels written and nothing after.
    PvrtcImage image(4, 4, false);
    ASSERT_EQ(image.data.size(), 32u);
    // Modulation values per pixel (2 bits, row by row): row 0 all 0, row 1 all 1, row 2 all 2, row 3 all 3.
    image.SetAllWords(0xFFAA5500u, kOpaqueRedA | kOpaqueGreenB);
    std::vector<uint8_t> out(4 * 4 * 4 + 32, 0xEE);
    DecodePVRTCImage(out.data(), image.data.data(), 4, 4, false, 4, 4);
    // Mode flag clear: weights 0, 3, 5, 8 of 8 toward colour B.
    const Rgba rows[4] = {{255, 0, 0, 255}, {159, 95, 0, 255}, {95, 159, 0, 255}, {0, 255, 0, 255}};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((Rgba{out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]}), rows[i / 4]) << i;
    for (size_t i = 64; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xEE) << i;
}

TEST(PVRTCDecoder, ModeFlagGivesPunchthroughAtValueTwo)
{
    PvrtcImage image(8, 8, false);
    // Pixel (1, 2) of every word has value 2, its neighbour (2, 2) value 1, (3, 2) value 3.
    const uint32_t modulation = (2u << (2 * (2 * 4 + 1))) | (1u << (2 * (2 * 4 + 2))) | (3u << (2 * (2 * 4 + 3)));
    image.SetAllWords(modulation, kOpaqueRedA | kOpaqueGreenB | 1u);
    const auto pixels = image.Decode();
    EXPECT_EQ(pixels[2 * 8 + 1], (Rgba{127, 127, 0, 0}));
    EXPECT_EQ(pixels[2 * 8 + 2], (Rgba{127, 127, 0, 255}));
    EXPECT_EQ(pixels[2 * 8 + 3], (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixels[0], (Rgba{255, 0, 0, 255}));
}

TEST(PVRTCDecoder, TranslucentColoursWidenTheirChannels)
{
    PvrtcImage image(8, 8, false);
    // Colour A translucent: alpha 7 of 3 bits, red 15, green 8, blue 5 of 3 bits.
    image.SetAllWords(0, (7u << 12) | (15u << 8) | (8u << 4) | (5u << 1));
    const auto pixels = image.Decode();
    // Red 15 -> 31 of 5 -> 255; green 8 -> 17 of 5 -> 140; blue 5 -> 22 of 5 -> 181; alpha 14 of 4 -> 238.
    for (const Rgba& p : pixels)
        ASSERT_EQ(p, (Rgba{255, 140, 181, 238}));
}

TEST(PVRTCDecoder, ColoursInterpolateBilinearlyAndWrap)
{
    // A 2x2 grid (Morton index = y | x << 1): only word (0, 0) is red, the others black.
    PvrtcImage image(8, 8, false);
    image.SetAllWords(0, 0x8000u | 0x80000000u);
    image.SetWord(0, 0, kOpaqueRedA | 0x80000000u);
    const auto pixels = image.Decode();
    auto red = [&](int x, int y) { return pixels[y * 8 + x][0]; };
    EXPECT_EQ(red(2, 2), 255); // the word's centre
    EXPECT_EQ(red(4, 2), 127); // half way to the right neighbour
    EXPECT_EQ(red(2, 4), 127);
    EXPECT_EQ(red(4, 4), 63);
    EXPECT_EQ(red(0, 0), 63); // wrapped: a quarter of word (0, 0) from the far corner
    EXPECT_EQ(red(6, 6), 0);
    EXPECT_EQ(red(0, 2), 127);
}

TEST(PVRTCDecoder, WordsAreReadInMortonOrder)
{
    // 16x8 at 4 bits per pixel: a 4x2 grid; one interleaved bit, then x's high bit above.
    PvrtcImage image(16, 8, false);
    for (uint32_t y = 0; y < 2; ++y)
    {
        for (uint32_t x = 0; x < 4; ++x)
        {
            const uint32_t index = (y & 1) | ((x & 1) << 1) | ((x >> 1) << 2);
            const uint32_t r = x * 7 + y * 3 + 1;
            image.SetWord(index, 0, 0x8000u | (r << 10));
        }
    }
    const auto pixels = image.Decode();
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            const int r = x * 7 + y * 3 + 1;
            EXPECT_EQ(pixels[(4 * y + 2) * 16 + 4 * x + 2][0], (r << 3) | (r >> 2)) << x << "," << y;
        }
    }
}

TEST(PVRTCDecoder, TwoBitModulationModes)
{
    const uint32_t colours = kOpaqueRedA | kOpaqueGreenB;
    // One bit per pixel (flag clear): the lower two rows of each word weigh 8, the upper two 0.
    PvrtcImage direct(16, 8, true);
    direct.SetAllWords(0x0000FFFFu, colours);
    const auto plain = direct.Decode();
    for (int i = 0; i < 16 * 8; ++i)
        ASSERT_EQ(plain[i], ((i / 16) % 4 < 2 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255})) << i;

    // Flag set: stored values on a checkerboard, here 3 at (2, 0) of every word and 0 elsewhere.
    const uint32_t storedAt20 = 3u << 2;
    PvrtcImage both(16, 8, true);
    both.SetAllWords(storedAt20, colours | 1u);
    const auto averaged = both.Decode();
    EXPECT_EQ(averaged[2], (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(averaged[0], (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(averaged[1], (Rgba{191, 63, 0, 255})); // (0 + 8 + 0 + 0 + 2) / 4 = 2

    // Bit 0 set with bit 20 clear: horizontal neighbours only.
    PvrtcImage horizontal(16, 8, true);
    horizontal.SetAllWords(storedAt20 | 1u, colours | 1u);
    EXPECT_EQ(horizontal.Decode()[1], (Rgba{127, 127, 0, 255})); // (0 + 8 + 1) / 2 = 4

    // Bit 20 set: vertical neighbours only, both 0 here.
    PvrtcImage vertical(16, 8, true);
    vertical.SetAllWords(storedAt20 | 1u | (1u << 20), colours | 1u);
    EXPECT_EQ(vertical.Decode()[1], (Rgba{255, 0, 0, 255}));
}
