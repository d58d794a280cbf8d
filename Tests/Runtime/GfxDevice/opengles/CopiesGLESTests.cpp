// Texture copies and readback on llvmpipe: copies counted at call level, a cleared 64 x 64
// target read back into screenshot buffers and into images of other formats and widths.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace
{
// Checks that pixels read back from a bound 64 x 64 target land in the right place and format, and
// that texture copies issue the expected GL calls. The fixture leaves a target bound with a known
// clear colour and a red square, so the readback tests compare fixed bytes at computed positions.
// The copy test swaps the device's glCopyImageSubData pointer for a forwarder that records its
// arguments in one shared record. The real pointer has to be saved there before the swap and put
// back afterwards.
struct CopyImageCalls
{
    int count = 0;
    // These describe the most recent call only. Level starts at -1 because 0 is a real mip level.
    GLint lastLevel = -1, lastWidth = 0, lastHeight = 0;
    // Called without a null check, so it has to be filled in before CountedCopyImageSubData is
    // installed.
    decltype(&::glCopyImageSubData) real = nullptr;
};
// The counter is installed as a plain function pointer and can't carry state of its own, so the
// record lives in a function static that both it and the test reach.
CopyImageCalls& CopyCalls()
{
    static CopyImageCalls s_Calls;
    return s_Calls;
}
// The parameter list has to match glCopyImageSubData exactly, because the address is assigned to
// that pointer. Only the source level is kept, not the destination level h.
void CountedCopyImageSubData(GLuint a, GLenum b, GLint level, GLint c, GLint d, GLint e, GLuint f, GLenum g, GLint h,
                             GLint i, GLint j, GLint k, GLsizei width, GLsizei height, GLsizei depth)
{
    CopyImageCalls& calls = CopyCalls();
    ++calls.count;
    calls.lastLevel = level;
    calls.lastWidth = width;
    calls.lastHeight = height;
    // Forwarding keeps the copy real, so GL errors from bad arguments still reach glGetError.
    calls.real(a, b, level, c, d, e, f, g, h, i, j, k, width, height, depth);
}

class GLESCopiesTest : public GLESTextureTest
{
protected:
    void SetUp() override
    {
        GLESTextureTest::SetUp();
        // These values are whole steps of an 8-bit channel: 0.2 * 255 = 51, 0.4 * 255 = 102 and
        // 0.6 * 255 = 153. The tests can therefore compare bytes for equality.
        const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        m_Target = BindClearedTarget(64, color);
        // A 16 x 16 red square at (8, 8).
        Device().SetScissorRect(GfxRectInt{8, 8, 16, 16});
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        // The scissor limits this clear to x and y from 8 to 23; the rest keeps the first colour.
        Device().Clear(GfxClearFlags::Color, red, 1.0f, 0);
        Device().DisableScissor();
    }
    // The default target is made current first, so the surface being deleted is no longer the
    // active one. The base class goes last because the device is still needed here.
    void TearDown() override
    {
        Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        Device().DeleteSurface(&m_Target);
        GLESTextureTest::TearDown();
    }
    RenderSurfaceBase* m_Target = nullptr;
};

TEST_F(GLESCopiesTest, ReadbackConvertsIntoAnRGB24ImageOfAnotherWidthAndRefusesARectangleThatDoesNotFit)
{
    // 0xEE is 238, a value that neither the clear colour nor the red square produces, so an
    // untouched byte can be told from a written one.
    std::vector<uint8_t> pixels(40 * 3 * 20, 0xEE);
    ImageReference image(ImageView(40, 20, 40 * 3, kTexFormatRGB24, pixels.data()));
    // Takes 32 x 16 pixels from target (4, 4) to image (8, 2). Columns 8 to 39 are filled, which
    // ends exactly at the image's right edge: 8 + 32 = 40.
    ASSERT_TRUE(Device().ReadPixelsToImage(image, 4, 4, 32, 16, 8, 2));
    // Image (8 + i, 2 + j) holds target (4 + i, 4 + j).
    auto at = [&](int x, int y) { return &pixels[(size_t)(y * 40 + x) * 3]; };
    EXPECT_EQ(51, at(8, 2)[0]);
    EXPECT_EQ(102, at(8, 2)[1]);
    EXPECT_EQ(153, at(8, 2)[2]);
    // Image (14, 8) holds target (10, 10), inside the red square.
    EXPECT_EQ(255, at(8 + 6, 2 + 6)[0]);
    EXPECT_EQ(0, at(8 + 6, 2 + 6)[1]);
    EXPECT_EQ(0xEE, at(7, 2)[0]);
    EXPECT_EQ(0xEE, at(8, 1)[0]);
    // x = 40 is one past the row, so this addresses pixel (0, 3). A row written too long would
    // spill into it.
    EXPECT_EQ(0xEE, at(8 + 32, 2)[0]);

    // Past the right or the top edge, or negative: nothing is written.
    std::fill(pixels.begin(), pixels.end(), 0xEE);
    // 9 + 32 = 41 is one column more than the image has; in the next call 5 + 16 = 21 is one row
    // too many.
    EXPECT_FALSE(Device().ReadPixelsToImage(image, 0, 0, 32, 16, 9, 0));
    EXPECT_FALSE(Device().ReadPixelsToImage(image, 0, 0, 32, 16, 0, 5));
    EXPECT_FALSE(Device().ReadPixelsToImage(image, 0, 0, 32, 16, -1, 0));
    // The assertion leaves the test at the first changed byte instead of reporting up to 2400 of
    // them.
    for (uint8_t byte : pixels)
        ASSERT_EQ(0xEE, byte);

    // An RGBA32 image of the read width is read straight into.
    std::vector<uint8_t> rgba(64 * 64 * 4, 0);
    ImageReference full(ImageView(64, 64, 64 * 4, kTexFormatRGBA32, rgba.data()));
    ASSERT_TRUE(Device().ReadPixelsToImage(full, 0, 0, 64, 64, 0, 0));
    // Pixel (9, 9) is one step inside the red square; its byte offset is (9 * 64 + 9) * 4 = 2340.
    EXPECT_EQ((glestest::Texel{255, 0, 0, 255}), (glestest::Texel{rgba[(9 * 64 + 9) * 4], rgba[(9 * 64 + 9) * 4 + 1],
                                                                   rgba[(9 * 64 + 9) * 4 + 2], rgba[(9 * 64 + 9) * 4 + 3]}));
    EXPECT_EQ(51, rgba[0]);
}

TEST_F(GLESCopiesTest, ReadbackFillsHalfAndFloatImagesThroughTheConversion)
{
    for (const TextureFormat format : {kTexFormatRGBAHalf, kTexFormatRGBAFloat, kTexFormatARGBFloat})
    {
        SCOPED_TRACE(format);
        // Four channels of 2 bytes for half, or of 4 bytes for either float format.
        const int32_t pixelSize = format == kTexFormatRGBAHalf ? 8 : 16;
        std::vector<uint8_t> pixels((size_t)48 * 20 * pixelSize, 0);
        ImageReference image(ImageView(48, 20, 48 * pixelSize, format, pixels.data()));
        ASSERT_TRUE(Device().ReadPixelsToImage(image, 4, 4, 32, 16, 2, 1));
        ColorRGBAf color;
        // Image (2, 1) holds target (4, 4), outside the square. ReadPixel returns named channels,
        // so the same checks serve the RGBA and ARGB orders.
        ImageView::ReadPixel(image, 2, 1, color);
        // The target holds 8 bits per channel, so one step of 1/255 is the tolerance.
        EXPECT_NEAR(0.2f, color.r, 1.0f / 255.0f);
        EXPECT_NEAR(0.4f, color.g, 1.0f / 255.0f);
        EXPECT_NEAR(0.6f, color.b, 1.0f / 255.0f);
        EXPECT_NEAR(1.0f, color.a, 1.0f / 255.0f);
        // Target (10, 10) is in the red square: image (8, 7).
        ImageView::ReadPixel(image, 8, 7, color);
        EXPECT_NEAR(1.0f, color.r, 1.0f / 255.0f);
        EXPECT_NEAR(0.0f, color.g, 1.0f / 255.0f);
    }
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST_F(GLESCopiesTest, AMultisampledTargetIsReadBackThroughAResolvedTemporary)
{
    RenderSurfaceBase* multisampled =
        Device().NewColorSurface(NewTexture(), 64, 64, 4, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
    ASSERT_EQ(4, multisampled->sampleCount);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    BindCleared(multisampled, green);
    // Taken after the target was bound and cleared, so the later comparison shows only what the
    // readback itself leaves behind.
    const size_t framebuffers = Device().GetFramebuffer().GetCachedFramebufferCount();
    std::vector<uint8_t> rgba(64 * 64 * 4, 0);
    ImageReference image(ImageView(64, 64, 64 * 4, kTexFormatRGBA32, rgba.data()));
    ASSERT_TRUE(Device().ReadPixelsToImage(image, 0, 0, 64, 64, 0, 0));
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    EXPECT_EQ((glestest::Texel{0, 255, 0, 255}), (glestest::Texel{rgba[(40 * 64 + 12) * 4], rgba[(40 * 64 + 12) * 4 + 1],
                                                                   rgba[(40 * 64 + 12) * 4 + 2], rgba[(40 * 64 + 12) * 4 + 3]}));
    // The temporary and its frame buffer are gone; the multisampled target stays bound.
    EXPECT_EQ(framebuffers, Device().GetFramebuffer().GetCachedFramebufferCount());
    EXPECT_EQ(multisampled, Device().GetBoundColorSurface(0));
    // The surface is still bound at this point and must not be the current target when it is
    // deleted.
    Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
    Device().DeleteSurface(&multisampled);
}

TEST_F(GLESCopiesTest, AScreenshotReadsTheBoundTargetAndFailsForEmptyOrOutsideRectangles)
{
    std::vector<uint8_t> buffer(64 * 64 * 4, 0);
    // No surface is passed: the pixels come from the target that SetUp left bound.
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, 64, 64, buffer.data()));
    EXPECT_EQ(51, buffer[0]);
    EXPECT_EQ(255, buffer[(8 * 64 + 8) * 4]);
    EXPECT_FALSE(Device().CaptureScreenshot(0, 0, 0, 64, buffer.data()));
    // 1 + 64 = 65 passes the right edge of the target. The call after it asks for 65 rows, while
    // the buffer has room for 64.
    EXPECT_FALSE(Device().CaptureScreenshot(1, 0, 64, 64, buffer.data()));
    EXPECT_FALSE(Device().CaptureScreenshot(0, 0, 64, 65, buffer.data()));
}

TEST_F(GLESCopiesTest, CopiesIssueOneCallPerElementAndMipAndRefuseMissingOrMismatchedTextures)
{
    ASSERT_TRUE(GLES::GetCapsGLES().hasCopyImage);
    const int32_t size = 16;
    // Six faces, each with mips of 16, 8 and 4 pixels: 6 * 336 * 4 = 8064 bytes.
    std::vector<uint8_t> faces(6 * (16 * 16 + 8 * 8 + 4 * 4) * 4, 0x80);
    const TextureID source = NewTexture();
    const TextureID destination = NewTexture();
    Device().CreateCubemapWithData(source, faces.data(), (uint32_t)faces.size(), size, GfxTextureFormat(kTexFormatRGBA32), 3, GfxTextureUploadFlags::None);
    Device().CreateCubemapWithData(destination, faces.data(), (uint32_t)faces.size(), size, GfxTextureFormat(kTexFormatRGBA32), 3, GfxTextureUploadFlags::None);
    CopyCalls() = CopyImageCalls{};
    // Saved before the swap on the next line. In the other order the record would hold the counter
    // itself, which would then call itself without end.
    CopyCalls().real = Api().glCopyImageSubData;
    Api().glCopyImageSubData = &CountedCopyImageSubData;
    Device().CopyTexture(source, destination);
    // Six faces times three mips. The last call is for the smallest mip, level 2, whose width is
    // 16 >> 2 = 4.
    EXPECT_EQ(18, CopyCalls().count);
    EXPECT_EQ(2, CopyCalls().lastLevel);
    EXPECT_EQ(4, CopyCalls().lastWidth);

    std::vector<uint8_t> wide(256 * 64 * 4 * 2, 0x40);
    const TextureID wideTexture = NewTexture();
    const TextureID wideCopy = NewTexture();
    Device().CreateTexture2DWithData(wideTexture, wide.data(), (uint32_t)wide.size(), 256, 64, GfxTextureFormat(kTexFormatRGBA32), 3, GfxTextureUploadFlags::None);
    Device().CreateTexture2DWithData(wideCopy, wide.data(), (uint32_t)wide.size(), 256, 64, GfxTextureFormat(kTexFormatRGBA32), 3, GfxTextureUploadFlags::None);
    // Only the count is reset; clearing the whole record would lose the real function pointer.
    CopyCalls().count = 0;
    Device().CopyTextureElement(wideTexture, 0, 2, wideCopy, 0, 2);
    EXPECT_EQ(1, CopyCalls().count);
    // Mip 2 of 256 x 64 is 64 x 16. The unequal sides would reveal swapped width and height.
    EXPECT_EQ(64, CopyCalls().lastWidth);
    EXPECT_EQ(16, CopyCalls().lastHeight);

    glestest::LogLines logs;
    std::vector<uint8_t> half(8 * 8 * 8, 0);
    const TextureID halfTexture = NewTexture();
    Device().CreateTexture2DWithData(halfTexture, half.data(), (uint32_t)half.size(), 8, 8, GfxTextureFormat(kTexFormatRGBAHalf), 1, GfxTextureUploadFlags::None);
    CopyCalls().count = 0;
    // RGBA32 has 4 bytes per pixel and RGBAHalf has 8, so the formats can't be copied into each
    // other. The two calls after it pass id 0 as source and then as destination.
    Device().CopyTexture(wideTexture, halfTexture);
    Device().CopyTexture(0, wideTexture);
    Device().CopyTexture(wideTexture, 0);
    Api().glCopyImageSubData = CopyCalls().real;
    // Each refusal has to come before any GL copy call, not from a GL error after it.
    EXPECT_EQ(0, CopyCalls().count);
    EXPECT_TRUE(logs.Contains("can only copy between same texture format groups"));
    EXPECT_TRUE(logs.Contains("blockSize=4 ; dst="));
    EXPECT_TRUE(logs.Contains("could not find source GL texture object"));
    EXPECT_TRUE(logs.Contains("could not find destination GL texture object"));
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}
}

namespace
{
TEST_F(GLESCopiesTest, AFourTimesMultisampledTargetResolvesIntoATextureAndDepthSurfacesAreRefused)
{
    RenderSurfaceBase* multisampled =
        Device().NewColorSurface(NewTexture(), 64, 64, 4, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
    RenderSurfaceBase* resolved =
        Device().NewColorSurface(NewTexture(), 64, 64, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
    RenderSurfaceBase* depth = Device().NewDepthSurface(0, 64, 64, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24, RenderSurfaceFlags::None);
    // Without multisampling there would be nothing to resolve, so the test stops here.
    ASSERT_GT(GLES::GetCapsGLES().maxSamples, 1);
    EXPECT_EQ(4, multisampled->sampleCount);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    BindCleared(multisampled, green);
    Device().ResolveMultisampledColor(multisampled, resolved);
    // Read from the destination texture by its GL name, so the result doesn't depend on which
    // target is bound.
    EXPECT_EQ((glestest::Texel{0, 255, 0, 255}),
              glestest::ReadTexel(NameOf(resolved->textureID), kTexDim2D, -1, 40, 12));

    glestest::LogLines logs;
    // A depth surface as source is refused with a log line.
    Device().ResolveMultisampledColor(depth, resolved);
    EXPECT_TRUE(logs.Contains("RenderTexture: Resolving non-color surfaces."));
    Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
    // The loop deletes through a copy of each pointer, so the three variables above must not be
    // used after it.
    for (RenderSurfaceBase* surface : {multisampled, resolved, depth})
        Device().DeleteSurface(&surface);
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}
}
