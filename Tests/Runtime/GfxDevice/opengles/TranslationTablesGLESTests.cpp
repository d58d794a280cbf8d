// The per-context tables on llvmpipe: the GL format records and the maps into them, and the
// render-texture probe deciding by the framebuffer GL builds.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// Checks the tables a device builds for its context: which GL record an engine, render-texture or
// depth format leads to, and the way back from a GL internal format. The second test has
// render-texture formats probed through a framebuffer, then replaces the status check so that a
// format which passed is refused. Expected flags and indices hold for the fixture's driver, since
// records depend on what the context offers.
TEST_F(GLESDeviceTest, TheFormatTablesMapEngineFormatsToGLRecords)
{
    const TranslationTablesGLES& tables = Api().GetTables();
    struct Case
    {
        int32_t index;
        uint32_t internalFormat, externalFormat, type, flags, swizzle, bytes;
    };
    // llvmpipe at ES 3.0: texture storage, sRGB, packed depth-stencil, BGRA by swizzle.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {3, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kFormatGLESTextureStorage, 4, 4},
        {4, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, kFormatGLESTextureStorage, 4, 4},
        {7, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, kFormatGLESTextureStorage, 6, 4},
        {13, GL_R8, GL_RED, GL_UNSIGNED_BYTE, kFormatGLESTextureStorage, 7, 1},
        {21, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, kFormatGLESTextureStorage | kFormatGLESHalf, 4, 8},
        {31, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
         kFormatGLESTextureStorage | kFormatGLESDepth | kFormatGLESStencil, 4, 3},
        // DXT's sRGB forms come with the NV sRGB formats (or S3TC on desktop), which the ES driver lacks.
        {35, 0x83F0, 0, 0, kFormatGLESCompressed | kFormatGLESTextureStorage, 3, 8},
        {51, GL_COMPRESSED_SRGB8_ETC2, 0, 0, kFormatGLESCompressed | kFormatGLESBlock4x4 | kFormatGLESTextureStorage, 3,
         16},
        {73, 0x93DD, 0, 0, kFormatGLESCompressed | kFormatGLESTextureStorage, 4, 16},
    };
    // Every field is compared because records can differ in just one: 3 and 7 share formats, type,
    // flags and size, and only their swizzles, 4 and 6, tell them apart.
    for (const Case& c : cases)
    {
        const FormatDescGLES& f = tables.Format(c.index);
        EXPECT_EQ(c.internalFormat, f.internalFormat) << c.index;
        EXPECT_EQ(c.externalFormat, f.externalFormat) << c.index;
        EXPECT_EQ(c.type, f.type) << c.index;
        EXPECT_EQ(c.flags, f.flags) << c.index;
        EXPECT_EQ(c.swizzle, f.swizzle) << c.index;
        EXPECT_EQ(c.bytes, f.blockSize) << c.index;
    }
    // An index without a record reads as zero, like index 0.
    EXPECT_EQ(0u, tables.Format(74).internalFormat);

    // The flag asks for the sRGB record: format 4 leads to 3 (GL_RGBA8) or to 4 (GL_SRGB8_ALPHA8).
    // Format 10 gets the linear record 35 even with the flag, as this driver has no sRGB form of
    // it.
    EXPECT_EQ(3, tables.TextureFormatIndex(4, false));
    EXPECT_EQ(4, tables.TextureFormatIndex(4, true));
    EXPECT_EQ(35, tables.TextureFormatIndex(10, true));
    EXPECT_EQ(58, tables.TextureFormatIndex(41, true));
    // A texture format without a record maps to the empty index 0, whereas the render-texture map
    // below answers kGLESNoFormatIndex; callers must test for the right one.
    EXPECT_EQ(0, tables.TextureFormatIndex(62, false));
    EXPECT_EQ(3, tables.RenderTextureFormatIndex(0, false));
    EXPECT_EQ(kGLESNoFormatIndex, tables.RenderTextureFormatIndex(21, false));
    EXPECT_EQ(26, tables.RenderTextureFormatIndex(22, false));
    EXPECT_EQ(31, tables.DepthFormatIndex(2));
    EXPECT_EQ((uint32_t)GL_HALF_FLOAT, tables.VertexComponentType(1));
    EXPECT_EQ((uint32_t)GL_DRAW_FRAMEBUFFER, tables.FramebufferTarget(0));
    EXPECT_EQ((uint32_t)GL_TEXTURE_2D_ARRAY, tables.TextureTarget(kTexDim2DArray));
    EXPECT_EQ(kGLESUnsupported, tables.TextureTarget(kTexDimAny));

    // Records 3 and 7 both store GL_RGBA8, and the way back gives 3, so a swizzled format doesn't
    // return to its own record.
    EXPECT_EQ(3, GLES::FormatIndexFromInternalFormat(GL_RGBA8));
    EXPECT_EQ(31, GLES::FormatIndexFromInternalFormat(GL_DEPTH24_STENCIL8));
    EXPECT_EQ(73, GLES::FormatIndexFromInternalFormat(0x93DD));
    EXPECT_EQ(3, GLES::FormatIndexFromInternalFormat(GL_COMPRESSED_SRGB8_ETC2));
}

// Kept at namespace scope because the replacement has the plain GL signature and no argument to
// carry it; it must be set before the swap.
decltype(&::glCheckFramebufferStatus) s_RealCheckFramebufferStatus = nullptr;
GLenum IncompleteFramebufferStatus(GLenum target)
{
    // The real check still runs and its answer is dropped, so only the status seen by the probe
    // changes.
    s_RealCheckFramebufferStatus(target);
    return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
}

// Format 11 is probed twice with nothing but the status changed, so the second answer shows that
// the framebuffer check decides, not the format number or a remembered result.
TEST_F(GLESDeviceTest, ARenderTextureFormatIsSupportedOnlyWhenItsFramebufferIsComplete)
{
    ApiGLES& api = Api();
    EXPECT_TRUE(GLES::TestRenderTextureFormat(api, 11));
    EXPECT_TRUE(GLES::TestRenderTextureFormat(api, 22));
    // The format with no GL record.
    EXPECT_FALSE(GLES::TestRenderTextureFormat(api, 21));
    s_RealCheckFramebufferStatus = api.glCheckFramebufferStatus;
    api.glCheckFramebufferStatus = &IncompleteFramebufferStatus;
    EXPECT_FALSE(GLES::TestRenderTextureFormat(api, 11));
    api.glCheckFramebufferStatus = s_RealCheckFramebufferStatus;
    // Both bindings must read 0 even after the refused probe, or later drawing could end up in the
    // probe's target.
    EXPECT_EQ(0u, api.GetFramebufferBinding(0));
    EXPECT_EQ(0u, api.GetBoundTexture(0));
}
}
