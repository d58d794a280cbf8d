// The Metal device's built-in shaders: clears inside an open pass (a quad at the far clip depth
// that clears only what it is asked to, stencil to 0, and gives the draws after it their
// programs, states and constants back) and the final blit of a texture over a whole surface.
#include <gtest/gtest.h>

#include <array>

#include "Runtime/GfxDevice/metal/MetalFinalBlit.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

namespace
{
class MetalBuiltinShaderTest : public MetalDeviceTest
{
protected:
    GfxBuffer* Quad(float x0, float x1, float y0, float y1, float z, std::array<uint8_t, 4> colour)
    {
        const uint8_t r = colour[0], g = colour[1], b = colour[2], a = colour[3];
        return VertexBuffer({{x0, y0, z, {r, g, b, a}}, {x1, y0, z, {r, g, b, a}}, {x0, y1, z, {r, g, b, a}}, {x1, y1, z, {r, g, b, a}}});
    }
    void SetStencil(bool enabled, uint8_t compare, uint8_t pass, int32_t reference)
    {
        StencilStateDesc stencil;
        std::memset(&stencil, 0, sizeof(stencil));
        stencil.enabled = enabled ? 1 : 0;
        stencil.readMask = stencil.writeMask = 255;
        stencil.frontCompare = stencil.backCompare = compare;
        stencil.frontPass = stencil.backPass = pass;
        m_Device->SetStencilState(m_Device->CreateStencilState(stencil), reference);
    }
};
} // namespace

// The left half gets depth 0.5 and stencil 1, then the clear runs inside the pass. A far blue
// quad with depth Less and a white top half drawn where stencil is 1 (no depth test) show what
// the clear kept: quadrants top-left, bottom-left, top-right, bottom-right, rows top first.
TEST_F(MetalBuiltinShaderTest, AClearInsideAPassClearsOnlyWhatItIsAsked)
{
    struct Case
    {
        const char* png;
        GfxClearFlags flags;
        std::vector<int> quadrants[4];
    };
    const std::vector<int> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Case cases[] = {
        {"MetalClearQuadColour", GfxClearFlags::Color, {white, red, blue, blue}},
        {"MetalClearQuadDepthStencil", GfxClearFlags::Depth | GfxClearFlags::Stencil, {blue, blue, blue, blue}},
        {"MetalClearQuadAll", GfxClearFlags::All, {blue, blue, blue, blue}},
        {"MetalClearQuadStencil", GfxClearFlags::Stencil, {green, green, blue, blue}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.png);
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        BindPrograms();
        const DepthStateDesc less = {1, 2}, off = {0, 0};
        m_Device->SetDepthState(m_Device->CreateDepthState(less));
        SetStencil(true, 8, 2, 1);
        Draw(Quad(-1, 0, -1, 1, 0.5f, {0, 255, 0, 255}), 4, kPrimitiveTriangleStrip);
        m_Device->GetStats().Reset();
        // Asks for depth 0 and stencil 5: inside a pass the quad clears to the far depth and 0.
        const float red4[4] = {1, 0, 0, 1};
        m_Device->Clear(c.flags, red4, 0.0f, 5);
        EXPECT_EQ(m_Device->GetStats().Counters().drawCalls, 1);
        SetStencil(false, 8, 0, 0);
        Draw(Quad(-1, 1, -1, 1, 0.75f, {0, 0, 255, 255}), 4, kPrimitiveTriangleStrip);
        m_Device->SetDepthState(m_Device->CreateDepthState(off));
        SetStencil(true, 3, 0, 1);
        Draw(Quad(-1, 1, 0, 1, 0.1f, {255, 255, 255, 255}), 4, kPrimitiveTriangleStrip);
        SetStencil(false, 8, 0, 0);
        const std::vector<uint8_t> pixels = PresentAndRead(c.png);
        EXPECT_EQ(Pixel(pixels, kSize / 4, kSize / 4), c.quadrants[0]);
        EXPECT_EQ(Pixel(pixels, kSize / 4, 3 * kSize / 4), c.quadrants[1]);
        EXPECT_EQ(Pixel(pixels, 3 * kSize / 4, kSize / 4), c.quadrants[2]);
        EXPECT_EQ(Pixel(pixels, 3 * kSize / 4, 3 * kSize / 4), c.quadrants[3]);
        m_Device->BeginFrame();
    }
}

// A render texture drawn red over its top half on green is blitted onto the back buffer upright;
// a blit prepared for a surface without storage has no pipeline state and draws nothing.
TEST_F(MetalBuiltinShaderTest, TheFinalBlitCopiesARenderTextureUpright)
{
    const TextureID id = m_Device->NewTextureId();
    RenderSurfaceBase* target =
        m_Device->NewColorSurface(id, kSize, kSize, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
    ASSERT_TRUE(target);
    RenderSurfaceSetup setup = {};
    setup.color[0] = target;
    setup.colorCount = 1;
    setup.cubemapFace = setup.depthSlice = -1;
    m_Device->SetRenderTargets(setup);
    const float green[4] = {0, 1, 0, 1};
    m_Device->Clear(GfxClearFlags::Color, green, 1.0f, 0);
    BindPrograms();
    Draw(Quad(-1, 1, 0, 1, 0.5f, {255, 0, 0, 255}), 4, kPrimitiveTriangleStrip);

    MetalFinalBlit blit;
    ASSERT_TRUE(blit.Prepare(*m_Device, m_Device->GetMainColorSurface()));
    blit.Draw(*m_Device, id);
    std::vector<uint8_t> pixels = PresentAndRead("MetalFinalBlit");
    EXPECT_EQ(Pixel(pixels, kSize / 2, kSize / 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, kSize / 2, 3 * kSize / 4), (std::vector<int>{0, 255, 0, 255}));

    m_Device->BeginFrame();
    const float blue[4] = {0, 0, 1, 1};
    m_Device->Clear(GfxClearFlags::Color, blue, 1.0f, 0);
    RenderSurfaceBase* empty = m_Device->NewColorSurface(
        m_Device->NewTextureId(), kSize, kSize, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::NoStorage);
    EXPECT_TRUE(blit.Prepare(*m_Device, empty));
    blit.Draw(*m_Device, id);
    pixels = PresentAndRead("MetalFinalBlitWithoutPipeline");
    EXPECT_EQ(Pixel(pixels, kSize / 2, kSize / 4), (std::vector<int>{0, 0, 255, 255}));
    m_Device->DeleteSurface(&empty);
    m_Device->DeleteSurface(&target);
}
