/*
 * Checks a texture's CPU-side pixels: allocation limits, fill, mip counts, reads and writes by
 * pixel and by rectangle, bilinear samples, read-back and copies to an image. Tests take a texture
 * from the shared fixture, allocate it, act on it and compare either pixels or the exact log
 * lines. A GraphicsOutputCapture has to exist before the calls whose messages are compared, and
 * their order matters, since whole lists are matched. Allocating again on the same texture
 * replaces its size and format, which several tests use to move from one case to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GraphicsTestSupport.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "TextureTestSupport.h"

namespace
{
using Texture2DPixels = TextureTest;

// The largest accepted side is 16384: one more is refused here, and exactly that many succeeds at
// the end. Each refusal logs one line, in call order.
TEST_F(Texture2DPixels, AllocateKeepsToItsLimits)
{
    Texture2D* texture = NewTexture();
    {
        GraphicsOutputCapture capture;
        EXPECT_FALSE(texture->Allocate(16385, 1, kTexFormatARGB32, 0, 1, -1, nullptr));
        EXPECT_FALSE(texture->Allocate(-1, 1, kTexFormatARGB32, 0, 1, -1, nullptr));
        EXPECT_FALSE(texture->Allocate(4, 4, 24, 0, 1, -1, nullptr));
        EXPECT_EQ((std::vector<std::string>{"Texture has out of range width / height", "Texture has out of range width / height",
                                            "TextureFormat is invalid!"}),
                  capture.Logs());
    }
    // Refused allocations leave the texture as it was, with no data and a width of 0.
    EXPECT_EQ(nullptr, texture->GetTextureData());
    EXPECT_EQ(0, texture->GetDataWidth());
    EXPECT_TRUE(texture->Allocate(16384, 1, kTexFormatARGB32, 0, 1, -1, nullptr));
    EXPECT_EQ(16384, texture->GetDataWidth());
}

TEST_F(Texture2DPixels, NewPixelsAreFilledUnlessAskedNotTo)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    const SharedTextureData* data = texture->GetTextureData();
    ASSERT_NE(nullptr, data);
    // 16 pixels and the spare pixel after them.
    ASSERT_EQ(68u, data->GetDataSize());
    // The spare pixel carries the fill byte as well, so the whole block is compared.
    EXPECT_TRUE(std::all_of(data->GetData(), data->GetData() + data->GetDataSize(), [](uint8_t b) { return b == 0xCD; }));
}

TEST_F(Texture2DPixels, MipCountsFollowTheFlagsAndTheGPUSize)
{
    // Under this setting a mip chain needs power-of-two sides, so 100 x 60 grows to 128 x 64 on
    // the GPU and has 8 levels, from 128 down to 1. Without mips the GPU size stays at 100.
    SetNpotSupport(1);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(100, 60, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
    EXPECT_EQ(128, texture->GetGPUWidth());
    EXPECT_EQ(64, texture->GetGPUHeight());
    EXPECT_EQ(8, texture->GetMipCount());
    EXPECT_FALSE(texture->IsPowerOfTwoSized());
    ASSERT_TRUE(texture->Allocate(100, 60, kTexFormatRGBA32, 0, 1, -1, nullptr));
    EXPECT_EQ(100, texture->GetGPUWidth());
    EXPECT_EQ(1, texture->GetMipCount());
    // With 40 in place of -1 the texture has one level, although the mip flag is set and a side of
    // 64 would otherwise give seven.
    ASSERT_TRUE(texture->Allocate(64, 64, kTexFormatRGBA32, kTextureAllocateMipChain, 1, 40, nullptr));
    EXPECT_EQ(1, texture->GetMipCount());
}

// Pixel data is copied on write: while someone else holds a reference, SetPixel must move the
// texture to a fresh copy that keeps the earlier pixels.
TEST_F(Texture2DPixels, DataHeldByTheDeviceIsNeverWrittenByASetPixel)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(2, 2, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    SharedTextureData* retained = const_cast<SharedTextureData*>(texture->GetTextureData());
    // This extra reference plays the device's part. It also keeps the old block alive for the
    // comparison after the texture has let go of it, and is given back at the end.
    retained->AddRef();
    const std::vector<uint8_t> before(retained->GetData(), retained->GetData() + retained->GetDataSize());
    texture->SetPixel(0, 1, 1, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(before, std::vector<uint8_t>(retained->GetData(), retained->GetData() + retained->GetDataSize()));
    EXPECT_NE(retained, texture->GetTextureData());
    EXPECT_EQ(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), texture->GetPixel(0, 1, 1));
    EXPECT_EQ(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), texture->GetPixel(0, 0, 0));
    retained->Release(kMemTexture);
}

TEST_F(Texture2DPixels, MissingPixelDataIsReportedOncePerTextAndObject)
{
    Texture2D* texture = NewTexture();
    texture->SetName("empty");
    GraphicsOutputCapture capture;
    EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), texture->GetPixel(0, 0, 0));
    texture->GetPixel(0, 0, 0);
    // Turning readability off changes the reason for the refusal, so a second text is due. Four
    // failing reads therefore give two lines, one for each text.
    texture->SetIsReadable(false);
    texture->GetPixel(0, 0, 0);
    texture->GetPixel(0, 0, 0);
    ASSERT_EQ(2u, capture.Logs().size());
    EXPECT_EQ("Texture 'empty' has no data", capture.Logs()[0]);
    EXPECT_EQ("Texture 'empty' is not readable, the texture memory can not be accessed from scripts. You can make the "
              "texture readable in the Texture Import Settings.",
              capture.Logs()[1]);
}

TEST_F(Texture2DPixels, RefusedOperationsSayWhy)
{
    Texture2D* texture = NewTexture();
    ColorRGBAf colors[4];
    GraphicsOutputCapture capture;
    // An empty block succeeds before any test, even without data.
    EXPECT_TRUE(texture->GetPixels(0, 0, 0, 5, 0, colors, 0));
    EXPECT_TRUE(capture.Logs().empty());

    // A compressed format, so the pixel calls below are refused. The bytes are saved to show that
    // neither SetPixel changes them, and GetPixel answers white.
    ASSERT_TRUE(texture->Allocate(8, 8, kTexFormatDXT5, 0, 1, -1, nullptr));
    const std::vector<uint8_t> before(texture->GetTextureData()->GetData(),
                                      texture->GetTextureData()->GetData() + texture->GetTextureData()->GetDataSize());
    texture->SetPixel(0, 1, 1, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    // Level 1 does not exist in a texture with one level, and that message wins over the one about
    // the format.
    texture->SetPixel(1, 1, 1, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(before, std::vector<uint8_t>(texture->GetTextureData()->GetData(),
                                           texture->GetTextureData()->GetData() + texture->GetTextureData()->GetDataSize()));
    EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), texture->GetPixel(0, 0, 0));

    // A plain format from here on, so the next three refusals come from the arguments: level 3 of
    // one, a destination column of 8 in a width of 8, and a negative width.
    ASSERT_TRUE(texture->Allocate(8, 8, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->SetPixels(0, 0, 2, 2, 4, colors, 3, 0);
    texture->ReadPixels(0, 0, 0, 4, 4, 8, 0, false, false);
    texture->ReadPixels(0, 0, 0, -1, 4, 0, 0, false, false);
    EXPECT_EQ((std::vector<std::string>{
                  "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats",
                  "SetPixel called on an undefined image (valid values are 0 - 0",
                  "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or "
                  "one of supported compressed formats.",
                  "Invalid mip level", "Trying to read pixels out of bounds", "Negative read pixels rectangle width|height"}),
              capture.Logs());
}

TEST_F(Texture2DPixels, RectanglesRoundTripThroughEveryLevel)
{
    Texture2D* texture = NewTexture();
    // Level 1 of an 8 x 4 texture is 4 x 2, which is the 8 pixels written and read below.
    ASSERT_TRUE(texture->Allocate(8, 4, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr));
    std::vector<ColorRGBAf> colors;
    for (int32_t i = 0; i < 8; ++i)
        colors.push_back(ColorRGBAf(float(i) / 255.0f, 1.0f, 0.0f, 1.0f));
    texture->SetPixels(0, 0, 4, 2, int32_t(colors.size()), colors.data(), 1, 0);
    std::vector<ColorRGBAf> read(8);
    ASSERT_TRUE(texture->GetPixels(0, 0, 4, 2, 1, read.data(), 0));
    EXPECT_EQ(colors, read);
    std::vector<ColorRGBA32> read32(8);
    ASSERT_TRUE(texture->GetPixelsRect32(0, 0, 4, 2, 1, read32.data(), 0));
    EXPECT_EQ(ColorRGBA32(7, 255, 0, 255), read32[7]);
    std::vector<ColorRGBA32> all(8);
    // A count of 7 is too small for the level's 8 pixels, and the call is refused.
    EXPECT_FALSE(texture->GetPixels32(1, all.data(), 7));
    ASSERT_TRUE(texture->GetPixels32(1, all.data(), 8));
    EXPECT_EQ(read32, all);
}

TEST_F(Texture2DPixels, BilinearSamplesHitPixelsExactlyAndWrapOrClampAtTheEdge)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 1, kTexFormatRGBA32, 0, 1, -1, nullptr));
    const ColorRGBAf colors[4] = {ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f),
                                  ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f)};
    texture->SetPixels(0, 0, 4, 1, 4, colors, 0, 0);
    EXPECT_EQ(colors[0], texture->GetPixelBilinear(0, 0.0f, 0.0f));
    // Samples have no half-pixel offset: 0.125 * 4 is 0.5, halfway between pixels 0 and 1, so red
    // is 0.5. A coordinate of 1.0 wraps round to pixel 0 by default and stays on pixel 3 when
    // clamped.
    EXPECT_EQ(ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f), texture->GetPixelBilinear(0, 0.5f / 4.0f, 0.0f));
    EXPECT_EQ(colors[0], texture->GetPixelBilinear(0, 1.0f, 0.0f));
    texture->SetWrapMode(kTexWrapClamp);
    EXPECT_EQ(colors[3], texture->GetPixelBilinear(0, 1.0f, 0.0f));
}

TEST_F(Texture2DPixels, ReadPixelsClipsFlipsAndRebuildsMips)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->Allocate(4, 4, kTexFormatARGB32, kTextureAllocateMipChain, 1, -1, nullptr));
    // The test device answers read-backs with this one colour.
    m_Device.readBackColor = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    // x -1 takes one column off the width; the rectangle is cut at the texture's right edge.
    texture->ReadPixels(0, -1, 0, 9, 2, 2, 1, true, true);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            // A width of 9 loses one column to x -1 and is then cut to the 2 columns right of x 2.
            // Columns 2 and 3 of rows 1 and 2 are written, and the rest keeps the fill byte.
            const bool written = x >= 2 && y >= 1 && y < 3;
            const ColorRGBAf pixel = texture->GetPixel(0, x, y);
            EXPECT_EQ(written ? 1.0f : float(0xCD) / 255.0f, pixel.r) << x << "," << y;
        }
    ColorRGBA32 level2;
    ASSERT_TRUE(texture->GetPixelsRect32(0, 0, 1, 1, 2, &level2, 0));
    // The single pixel of level 2 can only differ from the fill if the mips were rebuilt, since
    // the written pixels have a green of 0.
    EXPECT_NE(0xCD, level2.g);
}

TEST_F(Texture2DPixels, CopyToImageNeedsPixels)
{
    Texture2D* texture = NewTexture();
    Image image(2, 2, kTexFormatRGBA32);
    GraphicsOutputCapture capture;
    EXPECT_FALSE(texture->CopyToImage(image, 0, false, 0));
    EXPECT_EQ((std::vector<std::string>{"Texture is not accessible."}), capture.Logs());
    ASSERT_TRUE(texture->Allocate(1, 1, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture->SetPixel(0, 0, 0, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(texture->CopyToImage(image, 0, false, 0));
    ColorRGBA32 corner;
    // The 1 x 1 source is stretched over the 2 x 2 image, so its far corner has the colour too,
    // converted from ARGB to RGBA.
    ImageView::ReadPixel32(image, 1, 1, corner);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), corner);
}
} // namespace
