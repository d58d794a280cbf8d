// Copies of the bound frame into render-texture surfaces on llvmpipe: from the back buffer
// (no texture: GL's copy), from a texture target (the copy program) and from a 4x multisampled
// target (resolved first); the depth copy; the back-buffer records.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace
{
// Copies a rectangle of the bound frame into a render texture and checks where its pixels land,
// for the back buffer, a texture target and a multisampled target as source. A test binds a
// source, clears it with a red square at a known place, copies with an offset and reads the
// destination texture by its GL name. The square's edges show whether the offset was applied
// exactly. Surfaces made by the tests stay in m_Surfaces until TearDown.
class GLESFrameCopiesTest : public GLESTextureTest
{
protected:
    // Switches to the default target before deleting, so that none of the surfaces is still the
    // active one.
    void TearDown() override
    {
        Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        for (RenderSurfaceBase*& surface : m_Surfaces)
            Device().DeleteSurface(&surface);
        GLESTextureTest::TearDown();
    }
    // The surface stays owned by m_Surfaces; callers must not delete it.
    RenderSurfaceBase* NewTarget(int32_t size, int32_t samples = 1)
    {
        m_Surfaces.push_back(
            Device().NewColorSurface(NewTexture(), size, size, samples, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None));
        return m_Surfaces.back();
    }
    void Bind(RenderSurfaceBase* color, RenderSurfaceBase* depth = nullptr)
    {
        RenderSurfaceSetup setup;
        // Zeroes the colour slots and flags that aren't set below.
        std::memset(&setup, 0, sizeof(setup));
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = 1;
        // Set after the memset, because 0 would select the first cube face.
        setup.cubemapFace = -1;
        Device().SetRenderTargets(setup);
        // The viewport follows the surface's size, so a smaller or larger target is covered whole.
        Device().SetViewport(GfxRectInt{0, 0, color->width, color->height});
    }
    // The whole bound target in one colour, then a 4 x 4 red square at (4, 4).
    void ClearWithSquare(const float color[4])
    {
        Device().Clear(GfxClearFlags::Color, color, 1.0f, 0);
        Device().SetScissorRect(GfxRectInt{4, 4, 4, 4});
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        // The scissor confines this clear to pixels 4 to 7 in both directions.
        Device().Clear(GfxClearFlags::Color, red, 1.0f, 0);
        Device().DisableScissor();
    }
    glestest::Texel TexelOf(const RenderSurfaceBase* surface, int32_t x, int32_t y)
    {
        return glestest::ReadTexel(NameOf(surface->textureID), kTexDim2D, -1, x, y);
    }
    std::vector<RenderSurfaceBase*> m_Surfaces;
};

// kClearColor in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153. The two constants have
// to change together.
const glestest::Texel kClearTexel = {51, 102, 153, 255};
const glestest::Texel kRedTexel = {255, 0, 0, 255};
const float kClearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};

TEST_F(GLESFrameCopiesTest, TheClearedBackBufferCopiesIntoATextureExactly)
{
    Bind(Device().GetMainColorSurface(), Device().GetMainDepthSurface());
    ASSERT_NE(nullptr, Device().GetMainColorSurface());
    EXPECT_TRUE(Device().GetMainColorSurface()->isBackBuffer);
    ClearWithSquare(kClearColor);
    RenderSurfaceBase* destination = NewTarget(16);
    ASSERT_TRUE(Device().CopyFrameToRenderTexture(destination, nullptr, 2, 2, 16, 16));
    // Destination (i, j) holds frame (2 + i, 2 + j): the square starts at (2, 2).
    EXPECT_EQ(kClearTexel, TexelOf(destination, 0, 0));
    EXPECT_EQ(kRedTexel, TexelOf(destination, 2, 2));
    // (5, 5) is frame (7, 7), the square's last pixel; (6, 6) is frame (8, 8), the first one past
    // it.
    EXPECT_EQ(kRedTexel, TexelOf(destination, 5, 5));
    EXPECT_EQ(kClearTexel, TexelOf(destination, 6, 6));
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST_F(GLESFrameCopiesTest, ATextureTargetIsDrawnIntoTheDestinationAndNullOrBackBufferDestinationsCopyNothing)
{
    RenderSurfaceBase* source = NewTarget(32);
    Bind(source);
    ClearWithSquare(kClearColor);
    RenderSurfaceBase* destination = NewTarget(8);
    ASSERT_TRUE(Device().CopyFrameToRenderTexture(destination, nullptr, 3, 3, 8, 8));
    EXPECT_EQ(kClearTexel, TexelOf(destination, 0, 0));
    // With an offset of 3 the square from 4 to 7 lands on 1 to 4, so the checks at 0, 1, 4 and 5
    // sit on both sides of its edges.
    EXPECT_EQ(kRedTexel, TexelOf(destination, 1, 1));
    EXPECT_EQ(kRedTexel, TexelOf(destination, 4, 4));
    EXPECT_EQ(kClearTexel, TexelOf(destination, 5, 5));
    // The source stays the bound target.
    EXPECT_EQ(source, Device().GetBoundColorSurface(0));

    // Refused by return value alone: no GL error may be left behind.
    EXPECT_FALSE(Device().CopyFrameToRenderTexture(nullptr, nullptr, 0, 0, 8, 8));
    EXPECT_FALSE(Device().CopyFrameToRenderTexture(Device().GetMainColorSurface(), nullptr, 0, 0, 8, 8));
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST_F(GLESFrameCopiesTest, AMultisampledTargetIsResolvedBeforeTheCopy)
{
    ASSERT_GT(GLES::GetCapsGLES().maxSamples, 1);
    RenderSurfaceBase* source = NewTarget(32, 4);
    Bind(source);
    ClearWithSquare(kClearColor);
    RenderSurfaceBase* destination = NewTarget(16);
    ASSERT_TRUE(Device().CopyFrameToRenderTexture(destination, nullptr, 0, 0, 16, 16));
    EXPECT_EQ(kClearTexel, TexelOf(destination, 0, 0));
    // No offset here, so the square stays at 4 to 7 and (8, 8) is the first pixel after it.
    EXPECT_EQ(kRedTexel, TexelOf(destination, 4, 4));
    EXPECT_EQ(kClearTexel, TexelOf(destination, 8, 8));
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}
} // namespace
