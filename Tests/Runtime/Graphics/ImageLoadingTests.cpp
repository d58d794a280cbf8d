/*
 * Checks how encoded images become textures and how rectangles of pixels are read from and written
 * to image memory. The loading tests make textures through the shared fixture and look at the
 * device's recorded uploads to see what was sent, in which format and how often. Bytes that cannot
 * be decoded still give a usable texture holding the placeholder. The rectangle tests need no
 * texture: they work on plain byte arrays and compare the logged messages in order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "TextureTestSupport.h"

namespace
{
using ImageLoading = TextureTest;

// The ASSERT on the pixel data ends only this helper, not the calling test. The 192 bytes compared
// are 8 * 8 pixels of 3 bytes.
void ExpectPlaceholder(const Texture2D& texture)
{
    ASSERT_NE(nullptr, texture.GetTextureData());
    EXPECT_EQ(8, texture.GetDataWidth());
    EXPECT_EQ(8, texture.GetDataHeight());
    EXPECT_EQ(kTexFormatRGB24, texture.GetTextureData()->GetFormat());
    EXPECT_EQ(0, std::memcmp(GetPlaceholderImagePixels(), texture.GetTextureData()->GetData(), 192));
}

TEST_F(ImageLoading, ThePlaceholderIsARedQuestionMarkOnWhite)
{
    const uint8_t* pixels = GetPlaceholderImagePixels();
    // White and red both have full red, so the green byte tells them apart: it is 0 only in red
    // pixels.
    auto red = [pixels](int x, int y) { return pixels[(y * 8 + x) * 3 + 1] == 0; };
    // Row 0 is the bottom row, so the dot of the question mark comes first. The empty row 2
    // separates it from the stroke, and row 7 is the top of the curve.
    EXPECT_TRUE(red(3, 0) && red(4, 0) && !red(2, 0) && !red(5, 0));
    for (int x = 0; x < 8; ++x)
        EXPECT_FALSE(red(x, 2));
    EXPECT_TRUE(red(2, 7) && red(5, 7) && !red(1, 7) && !red(6, 7));
    EXPECT_EQ(255, pixels[0]);
}

TEST_F(ImageLoading, BytesThatDoNotDecodeLeaveThePlaceholderAndUpload)
{
    std::vector<uint8_t> png = MakeTestPng(TestPngDescription{2, 2, 2, 8, std::vector<uint8_t>(12, 9), {}, {}, 0.0});
    // Starts with the first four bytes of the PNG signature and then breaks off into other data.
    std::vector<uint8_t> broken = {0x89, 0x50, 0x4E, 0x47, 0x00, 0x11, 0x22};
    std::vector<uint8_t> shifted = png;
    // A complete PNG with one byte in front of it. The signature is expected at the very start and
    // is not searched for.
    shifted.insert(shifted.begin(), 0x00);
    std::vector<uint8_t> truncatedJpeg = {0xFF, 0xD8, 0xFF};
    for (const std::vector<uint8_t>* bytes : {&broken, &shifted, &truncatedJpeg})
    {
        Texture2D* texture = NewTexture();
        m_Device.uploads.clear();
        // Loading returns true although nothing was decoded, so the result alone does not tell
        // whether the image was good.
        EXPECT_TRUE(LoadImageIntoTexture(*texture, bytes->data(), bytes->size(), false, false));
        ExpectPlaceholder(*texture);
        // The list was emptied just before the load, so this one upload is the placeholder's.
        ASSERT_EQ(1u, m_Device.uploads.size());
        EXPECT_EQ(texture->GetMainTextureID(), m_Device.uploads[0].texture);
    }
    Texture2D* empty = NewTexture();
    EXPECT_TRUE(LoadImageIntoTexture(*empty, nullptr, 0, false, false));
    ExpectPlaceholder(*empty);
}

TEST_F(ImageLoading, PngEncodedTexturesLoadBackUnchanged)
{
    // Makes compression possible on this device, so that an uncompressed result comes from the
    // loader and not from a missing capability.
    m_Device.MutableCaps().textureFormatSupported[kTexFormatDXT5] = true;
    Texture2D* source = NewTexture();
    ASSERT_TRUE(source->Allocate(3, 2, kTexFormatARGB32, 0, 1, -1, nullptr));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            source->SetPixel(0, x, y, ColorRGBAf(float(x) / 3.0f, float(y) / 2.0f, 0.25f, 0.5f));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(source->EncodeToPNG(bytes));

    Texture2D* loaded = NewTexture();
    // Compression is asked for and the device reports S3TC; the texture still loads uncompressed.
    ASSERT_TRUE(LoadImageIntoTexture(*loaded, bytes.data(), bytes.size(), true, true));
    EXPECT_FALSE(loaded->IsReadable());
    // The source texture was only allocated and written in memory, so the single upload is the
    // loaded texture's.
    ASSERT_EQ(1u, m_Device.uploads.size());
    const TextureRecordingDevice::Upload& upload = m_Device.uploads[0];
    EXPECT_EQ(kTexFormatARGB32, upload.format);
    EXPECT_EQ(3, upload.width);
    // 3 * 2 pixels of 4 bytes make 24. The comparison is exact, so the PNG round trip must keep
    // alpha and row order too.
    const std::vector<uint8_t> expected(source->GetTextureData()->GetData(), source->GetTextureData()->GetData() + 24);
    EXPECT_EQ(expected, upload.bytes);
    // Non-readable: the pixels went with the upload.
    EXPECT_EQ(nullptr, loaded->GetTextureData());
}

TEST_F(ImageLoading, JpegLoadsIntoRGB24KeepingTheMipChain)
{
    Texture2D* source = NewTexture();
    ASSERT_TRUE(source->Allocate(8, 8, kTexFormatRGB24, 0, 1, -1, nullptr));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The argument 1 selects JPEG, with quality 75.
    ASSERT_TRUE(source->EncodeTo(bytes, 1, 75));
    Texture2D* loaded = NewTexture();
    // Starts with another size and format and a mip chain. Loading replaces the first two but
    // keeps the chain, which for 8 by 8 has the levels 8, 4, 2 and 1.
    ASSERT_TRUE(loaded->Allocate(2, 2, kTexFormatARGB32, kTextureAllocateMipChain, 1, -1, nullptr));
    ASSERT_TRUE(LoadImageIntoTexture(*loaded, bytes.data(), bytes.size(), false, false));
    EXPECT_EQ(kTexFormatRGB24, loaded->GetTextureData()->GetFormat());
    EXPECT_EQ(4, loaded->GetMipCount());
    // The source pixels were never set, so they still hold the fill value 0xCD, about 0.80. The
    // tolerance allows for JPEG loss.
    EXPECT_NEAR(0xCD / 255.0f, loaded->GetPixel(0, 3, 3).r, 0.05f);
}

TEST_F(ImageLoading, CompressedTexturesCannotBeEncoded)
{
    Texture2D* texture = NewTexture();
    // A block-compressed format has no single pixels for the encoder to read, so encoding returns
    // false and logs the formats it takes.
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatETC_RGB4, 0, 1, -1, nullptr));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    GraphicsOutputCapture capture;
    EXPECT_FALSE(texture->EncodeToPNG(bytes));
    EXPECT_EQ(
        (std::vector<std::string>{"Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"}),
        capture.Logs());
}

TEST_F(ImageLoading, DownloadedTexturesLoadOffTheRegistryAndUploadWhenFinished)
{
    std::vector<uint8_t> png = MakeTestPng(TestPngDescription{2, 2, 2, 8, std::vector<uint8_t>(12, 200), {}, {}, 0.0});
    // At this point the texture has no instance ID and nothing has gone to the device. Both follow
    // in FinishTextureDownload, which must run before the texture can be found by ID.
    Texture2D* texture = CreateTextureForDownload(png.data(), png.size(), false);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(0, texture->GetInstanceID());
    EXPECT_TRUE(m_Device.uploads.empty());
    FinishTextureDownload(*texture);
    EXPECT_NE(0, texture->GetInstanceID());
    EXPECT_EQ(texture, Object::IDToPointer(texture->GetInstanceID()));
    EXPECT_FALSE(m_Device.uploads.empty());
    // This texture did not come from NewTexture, so it is added to the fixture's list by hand.
    m_Objects.push_back(texture);
}

// Several tests can apply to one rectangle and the last one decides the message. With x -1 and y
// -2 the message is about y; with x -1 and width 6 it is about the right edge, as -1 + 6 = 5 > 4.
TEST(ImagePixelRectangles, BoundsMessagesKeepTheLastTestThatApplies)
{
    uint8_t pixels[4 * 4 * 4] = {};
    ColorRGBAf colors[16];
    GraphicsOutputCapture capture;
    EXPECT_FALSE(GetImagePixels(pixels, 4, 4, kTexFormatRGBA32, -1, -2, 2, 2, colors));
    EXPECT_FALSE(GetImagePixels(pixels, 4, 4, kTexFormatRGBA32, -1, 0, 6, 2, colors));
    EXPECT_FALSE(GetImagePixels(pixels, 4, 4, kTexFormatRGBA32, 0, 0, 0, 2, colors));
    // The rectangle lies outside, but 3 colours for 2 * 2 pixels are also too few, and the array
    // size is the message that remains.
    EXPECT_FALSE(SetImagePixels(pixels, 4, 4, kTexFormatRGBA32, 9, 9, 2, 2, 3, colors));
    // Width 0 and the array size lose to the format, which is tested later still.
    EXPECT_FALSE(SetImagePixels(pixels, 4, 4, kTexFormatETC_RGB4, 0, 0, 0, 2, 3, colors));
    // Here the array is large enough and the format fits, so the bounds message is left: 3 + 2 >
    // 4.
    EXPECT_FALSE(SetImagePixels(pixels, 4, 4, kTexFormatRGBA32, 3, 0, 2, 2, 4, colors));
    EXPECT_FALSE(GetImagePixels(pixels, 4, 4, kTexFormatDXT1, 0, 0, 4, 4, colors));
    EXPECT_EQ((std::vector<std::string>{
                  "Texture rectangle is out of bounds (-2 < 0)", "Texture rectangle is out of bounds (-1 + 6 > 4)",
                  "Width and height must be positive", "Array size must be at least width*height",
                  "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats",
                  "Texture rectangle is out of bounds",
                  "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or "
                  "one of supported compressed formats."}),
              capture.Logs());
}

TEST(ImagePixelRectangles, CompressedReadsDecodeTheCoveringBlocks)
{
    // ETC1 blocks in differential mode with zero deltas: each block a flat colour from its base.
    const int32_t width = 8, height = 8;
    std::vector<uint8_t> blocks(4 * 8);
    for (int32_t block = 0; block < 4; ++block)
    {
        uint8_t* b = blocks.data() + block * 8;
        // The upper five bits are the base colour, 0, 6, 12 or 18 by block, and the lower three
        // are the delta, left at 0.
        const uint8_t base = uint8_t((block * 6) << 3);
        // Bit 1 of the fourth byte selects differential mode. The index bytes stay 0, so all
        // pixels of a block get the same modifier.
        b[0] = base, b[1] = base, b[2] = base, b[3] = 0x02;
    }
    const ColorRGBAf single = GetImagePixel(blocks.data(), width, height, kTexFormatETC_RGB4, true, 5, 6);
    ColorRGBAf rectangle[4];
    // The rectangle starts at (4, 5), so element 2 is pixel (4, 6). It lies in the same flat block
    // as (5, 6) and must have the same colour, though the two are read by different functions.
    ASSERT_TRUE(GetImagePixels(blocks.data(), width, height, kTexFormatETC_RGB4, 4, 5, 2, 2, rectangle));
    EXPECT_EQ(single, rectangle[2]);
    // Pixel (0, 0) lies in another block, which shows that the block is chosen by position.
    const ColorRGBAf otherBlock = GetImagePixel(blocks.data(), width, height, kTexFormatETC_RGB4, true, 0, 0);
    EXPECT_NE(single.r, otherBlock.r);

    // PVRTC reads only whole levels.
    std::vector<uint8_t> pvrtc(CalculateCompressedImageSize(8, 8, kTexFormatPVRTC_RGB4), 0);
    ColorRGBAf whole[64];
    GraphicsOutputCapture capture;
    EXPECT_TRUE(GetImagePixels(pvrtc.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 8, 8, whole));
    EXPECT_FALSE(GetImagePixels(pvrtc.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 4, 4, whole));
    // Only the refused 4 by 4 read logs a message; the whole level is read without one.
    EXPECT_EQ(1u, capture.Logs().size());
}
} // namespace
