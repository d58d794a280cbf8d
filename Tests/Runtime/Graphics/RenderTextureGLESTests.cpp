// Render textures on the GLES device over llvmpipe: rendered into and read back, a cleared back
// buffer grabbed into one reads back the clear colour exactly, and a property sheet applied over
// the bound program changes what it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/Graphics/InstalledGLESDeviceTest.h"

namespace
{
// The VERTEX and FRAGMENT defines choose which main is compiled, while _Tint stands outside both
// blocks and so belongs to either stage. Positions pass through untransformed, so the test's
// vertices are already in clip space, and the fragment colour is the uniform alone, which makes a
// covered pixel a direct reading of its value.
const char kTintSource[] =
    "#version 300 es\n"
    "uniform vec4 _Tint;\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "out vec4 color;\nvoid main() { color = _Tint; }\n"
    "#endif\n";

class RenderTextureGLESTest : public InstalledGLESDeviceTest
{
protected:
    // The order matters: the textures are destroyed and the back buffer is made active while the
    // device is still up, and the base class tears down last.
    void TearDown() override
    {
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        InstalledGLESDeviceTest::TearDown();
    }
    RenderTexture* NewRenderTexture(int32_t width, int32_t height)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Textures.push_back(texture);
        return texture;
    }
    // The device's native pointer carries the GL texture name as an integer, not an address, hence
    // the cast through uintptr_t. Reading by that name does not depend on which render texture is
    // active.
    glestest::Texel TexelOf(const RenderTexture& texture, int32_t x, int32_t y)
    {
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(texture.GetMainTextureID());
        return glestest::ReadTexel(name, kTexDim2D, -1, x, y);
    }

    // Filled by NewRenderTexture and destroyed in TearDown, so a test must not destroy one of
    // these textures itself.
    std::vector<RenderTexture*> m_Textures;
};

TEST_F(RenderTextureGLESTest, ATextureRenderedIntoReadsBackAndTheBackBufferBecomesActiveAgain)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    // Nothing has called Create at this point; activation creates the surfaces on demand, which
    // the next check confirms.
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0, 0));
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture, RenderTexture::GetActive(0));
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    m_Device->Clear(GfxClearFlags::Color, green, 1.0f, 0);
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
    // Components of 0 and 1 map to 0 and 255 with no rounding, so the comparison can be exact.
    EXPECT_EQ((glestest::Texel{0, 255, 0, 255}), TexelOf(*texture, 40, 12));
}

TEST_F(RenderTextureGLESTest, AClearedBackBufferGrabbedIntoARenderTextureReadsBackTheClearColourExactly)
{
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    // These values land on whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. No
    // tolerance is needed below.
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    m_Device->Clear(GfxClearFlags::Color, color, 1.0f, 0);
    RenderTexture* texture = NewRenderTexture(32, 32);
    // The rectangle starts 8 pixels left of the screen and is wider than the texture. Clipping
    // brings it to x 0 and width 32, so the grab covers the whole texture.
    texture->GrabPixels(-8, 0, 40, 32);
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(1, m_Device->GetStats().Counters().frameBufferGrabs);
    // Both ends of the diagonal and one inner texel are read, so a grab that was shifted or cut
    // short would show at an edge.
    for (int32_t at : {0, 17, 31})
        EXPECT_EQ((glestest::Texel{51, 102, 153, 255}), TexelOf(*texture, at, at)) << at;
}
TEST_F(RenderTextureGLESTest, APropertySheetAppliedOverTheBoundProgramSetsItsValues)
{
    RenderTexture* target = NewRenderTexture(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
    RasterStateDesc raster{};
    m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = m_Device->NewGpuProgram(GpuProgramType::GlslES30, kTintSource, outputs);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported()) << glestest::Console();

    // Bound with no values: the tint is zero until the sheet brings one.
    ShaderPropertySheet empty(kMemTempAlloc);
    const ShaderPropertySheetReader emptyReader(empty);
    dynamic_array<uint8_t> parameters(kMemTempAlloc);
    ApplyGpuProgramParameters(*outputs.parameters, &emptyReader, nullptr, m_Device->GetBuiltinParamValues(), parameters,
                              0, nullptr, nullptr);
    GpuProgramStageBindings bindings{};
    bindings.programs[0] = program;
    // The pointer is taken only after ApplyGpuProgramParameters has filled the array, since
    // growing the array could move its storage. The array must also stay alive and unresized while
    // the bindings use it.
    bindings.parameterBuffers[0] = parameters.data();
    m_Device->BindProgramsOnDeviceThread(bindings);
    // The empty sheet holds no _Tint, so the colour read at the end can come only from the second
    // sheet.
    m_Device->ApplyPropertySheetCopy(empty);
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(ShaderPropertyName::Find("_Tint"), Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    m_Device->ApplyPropertySheetCopy(sheet);

    // Four clip-space corners and two triangles sharing the diagonal from 0 to 2 cover the whole
    // target, so any texel would do for the reading. Both triangles wind the same way.
    const float vertices[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    GfxBuffer* vertexBuffer = m_Device->NewVertexBuffer();
    m_Device->WriteBufferData(vertexBuffer, GfxBufferMode::Static, 0, sizeof(vertices), vertices);
    GfxBuffer* indexBuffer = m_Device->NewIndexBuffer();
    m_Device->WriteBufferData(indexBuffer, GfxBufferMode::Static, 0, sizeof(indices), indices);
    // The stride of 12 is the three floats of one position.
    VertexStreamSource stream{vertexBuffer, 12, 0};
    VertexChannelLayout layout;
    // Zeroing first leaves position as the only channel described, with 3 components. The shader's
    // input is a vec4, and GL fills the absent w with 1, so no perspective divide changes the
    // corners.
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
    DrawBuffersRange range{};
    range.topology = kPrimitiveTriangles;
    range.indexCount = 6;
    range.vertexCount = 4;
    m_Device->DrawFromBuffers(indexBuffer, &stream, 1, &range, 1, m_Device->LookupVertexDeclaration(layout),
                              *outputs.inputBindings);
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    // Scaled by 255 the sheet's values are 63.75, 127.5, 191.25 and 255, which round to these
    // bytes. EXPECT rather than ASSERT lets a mismatch still reach the frees below.
    EXPECT_EQ((glestest::Texel{64, 128, 191, 255}), TexelOf(*target, 8, 8));
    m_Device->FreeBuffer(vertexBuffer);
    m_Device->FreeBuffer(indexBuffer);
    m_Device->DeleteGpuProgram(program);
}
} // namespace
