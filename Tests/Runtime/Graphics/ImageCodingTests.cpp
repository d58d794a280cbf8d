/*
 * Checks PNG and JPEG decoding and encoding in memory, using hand-built PNG files and gradients
 * that the encoders write. A decode goes through one helper that opens the file, sizes the buffer
 * from the decoder and reads the pixels; the decoder stays with the test, which then asks it for
 * size and failure state. Decoded rows come top first while images store the bottom row first, so
 * vertical positions are reversed between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "TextureTestSupport.h"

namespace
{
// Decodes the whole file into rows of bytesPerPixel, top row first (no flip).
template<class Decoder>
std::vector<uint8_t> DecodeImage(const std::vector<uint8_t>& file, TextureFormat format, int32_t bytesPerPixel, Decoder& decoder)
{
    // The file is opened first because the width and height used below come from its header. If
    // that fails with a size of 0 the buffer is empty and ReadPixels is still called, so tests can
    // look at the decoder's state afterwards.
    decoder.InitFromMemory(file.data(), file.size());
    std::vector<uint8_t> pixels(size_t(decoder.GetWidth()) * decoder.GetHeight() * bytesPerPixel);
    decoder.ReadPixels(pixels.data(), size_t(decoder.GetWidth()) * bytesPerPixel, 0, format);
    return pixels;
}

// Red follows x and green follows y at 4 per pixel, so a swapped axis or flipped image shows in
// the colours. Sides up to 64 fit in a byte, since 63 * 4 = 252.
std::vector<uint8_t> EncodeGradient(bool jpeg, int32_t width, int32_t height)
{
    Image image(width, height, kTexFormatRGB24);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = image.GetRowPtr(y) + x * 3;
            pixel[0] = uint8_t(x * 4), pixel[1] = uint8_t(y * 4), pixel[2] = 128;
        }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // EXPECT is used because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(jpeg ? EncodeImageToJPG(image, bytes, 90) : EncodeImageToPNG(image, bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(PngCoding, PaletteWithTransparencyDecodesToARGB32)
{
    TestPngDescription description;
    description.width = 2;
    description.colorType = 3;
    description.rows = {0, 1};
    description.palette = {10, 20, 30, 40, 50, 60};
    // The palette has two entries but only one alpha. Entry 0 gets 128 and entry 1, which has none
    // listed, decodes as opaque.
    description.transparency = {128};
    PngDecoder decoder;
    const std::vector<uint8_t> pixels = DecodeImage(MakeTestPng(description), kTexFormatARGB32, 4, decoder);
    EXPECT_EQ((std::vector<uint8_t>{128, 10, 20, 30, 255, 40, 50, 60}), pixels);
}

TEST(PngCoding, SixteenBitGreyBecomesOpaqueReplicatedBytes)
{
    TestPngDescription description;
    description.width = 2;
    description.colorType = 0;
    description.bitDepth = 16;
    // Two samples of two bytes, high byte first. Only the high byte survives, so 0x1234 becomes
    // 0x12 in all three colours.
    description.rows = {0x12, 0x34, 0xAB, 0xCD};
    PngDecoder decoder;
    const std::vector<uint8_t> pixels = DecodeImage(MakeTestPng(description), kTexFormatRGBA32, 4, decoder);
    EXPECT_EQ((std::vector<uint8_t>{0x12, 0x12, 0x12, 255, 0xAB, 0xAB, 0xAB, 255}), pixels);
}

TEST(PngCoding, GammaChunkConvertsToScreenGamma2)
{
    TestPngDescription description;
    description.colorType = 2;
    description.rows = {128, 64, 255};
    // The exponent becomes 1 / ((1 / 2.2) * 2) = 1.1, which darkens the middle values: 128 goes to
    // about 119.5, while 255 stays.
    description.gamma = 1.0 / 2.2;
    PngDecoder decoder;
    const std::vector<uint8_t> pixels = DecodeImage(MakeTestPng(description), kTexFormatBGRA32, 4, decoder);
    const auto corrected = [](int value) { return std::pow(value / 255.0, 1.0 / ((1.0 / 2.2) * 2.0)) * 255.0; };
    EXPECT_NEAR(corrected(255), pixels[0], 1.0);
    EXPECT_NEAR(corrected(64), pixels[1], 1.0);
    EXPECT_NEAR(corrected(128), pixels[2], 1.0);
    // Guards against a decoder that ignores the chunk and returns the stored value.
    EXPECT_NE(128, pixels[2]);
    EXPECT_EQ(255, pixels[3]);
}

TEST(PngCoding, TruncatedDataFailsWithReadError)
{
    std::vector<uint8_t> file = EncodeGradient(false, 32, 32);
    // Half of the file still holds the header, so opening works and the failure comes while the
    // rows are read.
    file.resize(file.size() / 2);
    GraphicsOutputCapture capture;
    PngDecoder decoder;
    DecodeImage(file, kTexFormatRGBA32, 4, decoder);
    EXPECT_TRUE(decoder.HasFailed());
    // A failed read also resets the size, so a caller cannot go on with the size from the header.
    EXPECT_EQ(0u, decoder.GetWidth());
    EXPECT_EQ(0u, decoder.GetHeight());
    EXPECT_EQ("Read Error", decoder.GetErrorText());
}

TEST(PngCoding, EncoderWritesTheTopRowFirstInTheFormatsChannels)
{
    Image image(2, 2, kTexFormatARGB4444);
    // Row 1 is the top row of this image. The colours use only 0 and 1, which 4-bit channels hold
    // exactly, so the values can be compared without a tolerance.
    ImageView::SetPixel(image, 0, 1, true, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    ImageView::SetPixel(image, 0, 0, true, ColorRGBAf(0.0f, 0.0f, 1.0f, 0.0f));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(image, bytes));
    // Colour type byte of the header: 6 (RGB with alpha) for a format with alpha.
    EXPECT_EQ(6, bytes[25]);
    PngDecoder decoder;
    const std::vector<uint8_t> pixels =
        DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), kTexFormatRGBA32, 4, decoder);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4));
    // Byte 8 starts the second decoded row, the image's bottom row. Only column 0 was set, so
    // column 1 is not checked.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 0}), std::vector<uint8_t>(pixels.begin() + 8, pixels.begin() + 12));

    Image opaque(1, 1, kTexFormatRGB565);
    // Emptied so that byte 25 is read from the second file. It follows the 8-byte signature, the
    // chunk's length and type, the width, the height and the bit depth.
    bytes.clear();
    ASSERT_TRUE(EncodeImageToPNG(opaque, bytes));
    EXPECT_EQ(2, bytes[25]);
}

TEST(JpegCoding, RoundTripKeepsTheImageCloseAndTopRowFirst)
{
    const std::vector<uint8_t> file = EncodeGradient(true, 16, 8);
    JpegDecoder decoder;
    const std::vector<uint8_t> pixels = DecodeImage(file, kTexFormatRGB24, 3, decoder);
    ASSERT_EQ(16u, decoder.GetWidth());
    ASSERT_EQ(8u, decoder.GetHeight());
    // Decoded row 0 is the image's top row (y 7 gives green 28).
    EXPECT_NEAR(28, pixels[1], 6);
    EXPECT_NEAR(128, pixels[2], 6);
    // The last column has red 15 * 4 = 60. JPEG is lossy, hence the tolerance of 6.
    EXPECT_NEAR(4 * 15, pixels[15 * 3], 6);
}

TEST(JpegCoding, ExtendedFormatsAndRefusedOnes)
{
    const std::vector<uint8_t> file = EncodeGradient(true, 8, 8);
    JpegDecoder argb;
    const std::vector<uint8_t> pixels = DecodeImage(file, kTexFormatARGB32, 4, argb);
    EXPECT_FALSE(argb.HasFailed());
    // JPEG stores no alpha, so the first byte of an ARGB32 pixel is filled with 255.
    EXPECT_EQ(255, pixels[0]);
    JpegDecoder refused;
    // RGB565 is refused as an output format, and the decoder then reports failure with a size of
    // 0.
    DecodeImage(file, kTexFormatRGB565, 2, refused);
    EXPECT_TRUE(refused.HasFailed());
    EXPECT_EQ(0u, refused.GetWidth());
    EXPECT_EQ(0u, refused.GetHeight());
}

TEST(JpegCoding, TruncatedAfterTheHeaderStillDecodes)
{
    std::vector<uint8_t> file = EncodeGradient(true, 64, 64);
    // Two thirds of the file keeps the header and loses part of the image data. Unlike a PNG cut
    // short, this counts as decoded and keeps its size.
    file.resize(file.size() * 2 / 3);
    JpegDecoder decoder;
    DecodeImage(file, kTexFormatRGB24, 3, decoder);
    EXPECT_FALSE(decoder.HasFailed());
    EXPECT_EQ(64u, decoder.GetWidth());
}

TEST(JpegCoding, GarbageFailsWithoutEndingTheProcess)
{
    // A start of image marker followed by bytes that form no valid header. The decoder must report
    // this with a text and return to its caller.
    const std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03};
    GraphicsOutputCapture capture;
    JpegDecoder decoder;
    DecodeImage(file, kTexFormatRGB24, 3, decoder);
    EXPECT_TRUE(decoder.HasFailed());
    EXPECT_FALSE(decoder.GetErrorText().empty());
    // No bytes at all fail at once.
    JpegDecoder empty;
    empty.InitFromMemory(nullptr, 0);
    EXPECT_TRUE(empty.HasFailed());
}
} // namespace
