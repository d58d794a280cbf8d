// Textures on the Metal device through the device interface: a textured quad behind a nearer
// vertex-colour one, region updates, and formats the device has no storage for.
#include <gtest/gtest.h>

#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

namespace
{
// Samples texture unit 0 at the vertex colour's red and green (0 or 1 from the bytes).
const char* kTexturedFragmentSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(set = 1, binding = 0) uniform texture2D mainTex_texture;
layout(set = 1, binding = 16) uniform sampler mainTex_sampler;
layout(location = 0) in vec4 vColour;
layout(location = 0) out vec4 colour;
void main() { colour = texture(sampler2D(mainTex_texture, mainTex_sampler), vColour.xy); }
)";

const TextureID kTexture = 7;

// Texels bottom row first: red, green / blue, white.
const uint8_t kTexels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

class MetalDeviceTextureTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        GpuProgramCreationOutputs outputs;
        m_Textured = m_Device->NewGpuProgram(GpuProgramType::MetalFragment, kTexturedFragmentSource, outputs);
        ASSERT_TRUE(m_Textured && m_Textured->IsSupported());
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        DepthStateDesc less = {1, 2};
        m_Device->SetDepthState(m_Device->CreateDepthState(less));
    }
    void TearDown() override
    {
        if (m_Device)
            m_Device->DeleteGpuProgram(m_Textured);
        MetalDeviceTest::TearDown();
    }
    // The vertex-colour programs, or the textured fragment program over the same vertex program.
    void BindStages(bool textured)
    {
        GpuProgramStageBindings bindings = {};
        bindings.programs[0] = m_Vertex;
        bindings.programs[1] = textured ? m_Textured : m_Fragment;
        m_Device->BindProgramsOnDeviceThread(bindings);
    }
    // A quad from x0 to x1 at depth z; its colour's red and green run 0..255 across and up.
    GfxBuffer* Quad(float x0, float x1, float z, uint8_t blue = 0)
    {
        return VertexBuffer({{x0, -1, z, {0, 0, blue, 255}}, {x1, -1, z, {255, 0, blue, 255}}, {x0, 1, z, {0, 255, blue, 255}},
            {x1, 1, z, {255, 255, blue, 255}}});
    }
    void DrawTexturedQuad()
    {
        m_Device->CreateTexture2DWithData(kTexture, kTexels, sizeof(kTexels), 2, 2, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
        m_Device->SetSamplerState(kTexture, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 1, 0.0f);
        const GfxTextureBinding binding{0, 0, kTexture};
        m_Device->BindTexture(ShaderStage::Fragment, 1, &binding);
        BindStages(true);
        Draw(Quad(-1, 1, 0.5f), 4, kPrimitiveTriangleStrip);
    }

    GpuProgram* m_Textured = nullptr;
};
} // namespace

// A near magenta quad over the right quarter, then the 2x2 texture stretched over everything
// behind it: each quadrant of the left three quarters shows one texel, the right quarter magenta.
TEST_F(MetalDeviceTextureTest, ATexturedQuadShowsItsTexelsWhereTheDepthTestPasses)
{
    BindStages(false);
    Draw(VertexBuffer({{0.5f, -1, 0.25f, {255, 0, 255, 255}}, {1, -1, 0.25f, {255, 0, 255, 255}},
             {0.5f, 1, 0.25f, {255, 0, 255, 255}}, {1, 1, 0.25f, {255, 0, 255, 255}}}),
        4, kPrimitiveTriangleStrip);
    DrawTexturedQuad();
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceTexturedQuad");
    EXPECT_EQ(Pixel(pixels, 8, 56), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 40, 56), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 8, 8), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 40, 8), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 8), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 56), (std::vector<int>{255, 0, 255, 255}));
}

// A region update after the texture was drawn reaches the next frame's draw.
TEST_F(MetalDeviceTextureTest, ARegionUpdateReachesTheNextDraw)
{
    DrawTexturedQuad();
    PresentAndRead("MetalDeviceTexturedQuadBeforeUpdate");
    const uint8_t yellow[] = {255, 255, 0, 255};
    m_Device->UpdateTextureRegion2D(kTexture, 0, 1, 0, 1, 1, yellow, sizeof(yellow), GfxTextureFormat::RGBA32);
    m_Device->BeginFrame();
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    const GfxTextureBinding binding{0, 0, kTexture};
    m_Device->BindTexture(ShaderStage::Fragment, 1, &binding);
    BindStages(true);
    Draw(Quad(-1, 1, 0.5f), 4, kPrimitiveTriangleStrip);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceTexturedQuadUpdated");
    EXPECT_EQ(Pixel(pixels, 8, 56), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 56), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 8), (std::vector<int>{255, 255, 255, 255}));
}

// The 8-bit formats kept as RGBA8 sample as their channels say.
TEST_F(MetalDeviceTextureTest, EightBitFormatsSampleAsTheirChannels)
{
    struct Case
    {
        GfxTextureFormat format;
        std::vector<uint8_t> texel;
        std::vector<int> sampled;
    };
    const Case cases[] = {
        {GfxTextureFormat::Alpha8, {200}, {0, 0, 0, 200}},
        {GfxTextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}},
        {GfxTextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {GfxTextureFormat::ARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}},
        {GfxTextureFormat::BGRA32, {30, 20, 10, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases)
    {
        m_Device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        m_Device->CreateTexture2DWithData(kTexture, c.texel.data(), uint32_t(c.texel.size()), 1, 1, c.format, 1, GfxTextureUploadFlags::Always);
        const GfxTextureBinding binding{0, 0, kTexture};
        m_Device->BindTexture(ShaderStage::Fragment, 1, &binding);
        BindStages(true);
        Draw(Quad(-1, 1, 0.5f), 4, kPrimitiveTriangleStrip);
        EXPECT_EQ(Pixel(PresentAndRead("MetalDeviceTextureFormat"), 32, 32), c.sampled) << "format " << int(c.format);
    }
}

// A format without storage is logged at its first upload only and leaves the id without a texture.
TEST_F(MetalDeviceTextureTest, AFormatWithoutStorageIsRefusedAndLoggedOnce)
{
    LogRecorderForTests first;
    m_Device->CreateTexture2DWithData(kTexture, kTexels, sizeof(kTexels), 2, 2, GfxTextureFormat::DXT1, 1, GfxTextureUploadFlags::Always);
    ASSERT_FALSE(first.entries.empty());
    EXPECT_NE(first.entries[0].message.find("texture format 10 has no storage"), std::string::npos);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(kTexture), nullptr);
    LogRecorderForTests second;
    m_Device->CreateTexture2DWithData(kTexture, kTexels, sizeof(kTexels), 2, 2, GfxTextureFormat::DXT1, 1, GfxTextureUploadFlags::Always);
    EXPECT_TRUE(second.entries.empty());
    EXPECT_EQ(m_Device->GetNativeTexturePointer(kTexture), nullptr);
}
