// Textures on the Metal device through the device interface: a textured quad behind a nearer
// vertex-colour one, region updates, the formats as they sample, and formats it cannot store.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/TextureCodec.h"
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

// Samples a cube map towards +x on the left half of the quad and towards -z on the right.
const char* kCubeFragmentSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(set = 1, binding = 0) uniform textureCube cubeTex_texture;
layout(set = 1, binding = 16) uniform sampler cubeTex_sampler;
layout(location = 0) in vec4 vColour;
layout(location = 0) out vec4 colour;
void main()
{
    vec3 direction = vColour.x < 0.5 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 0.0, -1.0);
    colour = texture(samplerCube(cubeTex_texture, cubeTex_sampler), direction);
}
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
    // The fragment program over the vertex-colour vertex program.
    void BindStages(GpuProgram* fragment)
    {
        GpuProgramStageBindings bindings = {};
        bindings.programs[0] = m_Vertex;
        bindings.programs[1] = fragment;
        m_Device->BindProgramsOnDeviceThread(bindings);
    }
    // A quad from x0 to x1 at depth z; its colour's red and green run 0..255 across and up.
    GfxBuffer* Quad(float x0, float x1, float z, uint8_t blue = 0)
    {
        return VertexBuffer({{x0, -1, z, {0, 0, blue, 255}}, {x1, -1, z, {255, 0, blue, 255}}, {x0, 1, z, {0, 255, blue, 255}},
            {x1, 1, z, {255, 255, blue, 255}}});
    }
    // The texture on unit 1 and a quad over the whole target drawn with the fragment program (the
    // textured one when none is named) over the vertex-colour vertex program.
    void DrawQuadSampling(TextureID texture, GpuProgram* fragment = nullptr)
    {
        const GfxTextureBinding binding{0, 0, texture};
        m_Device->BindTexture(ShaderStage::Fragment, 1, &binding);
        BindStages(fragment != nullptr ? fragment : m_Textured);
        Draw(Quad(-1, 1, 0.5f), 4, kPrimitiveTriangleStrip);
    }
    // The main colour and depth surfaces bound again, cleared to black and the far plane.
    void BindClearedBackBuffer()
    {
        RenderSurfaceSetup back = {};
        back.color[0] = m_Device->GetMainColorSurface();
        back.depth = m_Device->GetMainDepthSurface();
        back.colorCount = 1;
        back.cubemapFace = back.depthSlice = -1;
        m_Device->SetRenderTargets(back);
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    }
    void DrawTexturedQuad()
    {
        m_Device->CreateTexture2DWithData(kTexture, kTexels, sizeof(kTexels), 2, 2, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
        m_Device->SetSamplerState(kTexture, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 1, 0.0f);
        DrawQuadSampling(kTexture);
    }

    GpuProgram* m_Textured = nullptr;
};
} // namespace

// A near magenta quad over the right quarter, then the 2x2 texture stretched over everything
// behind it: each quadrant of the left three quarters shows one texel, the right quarter magenta.
TEST_F(MetalDeviceTextureTest, ATexturedQuadShowsItsTexelsWhereTheDepthTestPasses)
{
    BindStages(m_Fragment);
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
    DrawQuadSampling(kTexture);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceTexturedQuadUpdated");
    EXPECT_EQ(Pixel(pixels, 8, 56), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 56), (std::vector<int>{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 8), (std::vector<int>{255, 255, 255, 255}));
}

// Each format samples as its channels say, the packed and one-channel ones through their image
// format and swizzle, the compressed ones (one uniform block each) as the codec decodes them while
// the texture keeps its claimed pixel format.
TEST_F(MetalDeviceTextureTest, FormatsSampleAsTheirChannels)
{
    struct Case
    {
        GfxTextureFormat format;
        std::vector<uint8_t> texel;
        // Empty: what the codec decodes the block to.
        std::vector<int> sampled;
        MetalPixelFormat stored;
    };
    const std::vector<uint8_t> etc2Block{0xAA, 0x55, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00};
    // A void-extent block: one colour of four 16-bit channels.
    // EAC: base 128 stepping by -48 (11-bit 980), and base 64 stepping by +16 (528 signed, 532
    // unsigned); signed values sample as twice their unsigned bytes.
    const std::vector<uint8_t> eacLow{0x80, 0x20, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> eacHigh{0x40, 0x10, 0x92, 0x49, 0x24, 0x92, 0x49, 0x24};
    std::vector<uint8_t> eacPair = eacLow;
    eacPair.insert(eacPair.end(), eacHigh.begin(), eacHigh.end());
    const std::vector<uint8_t> astcBlock{0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x80, 0x80, 0xFF, 0xFF};
    const Case cases[] = {
        {GfxTextureFormat::Alpha8, {200}, {0, 0, 0, 200}, MetalPixelFormat::A8Unorm},
        {GfxTextureFormat::RGB24, {10, 20, 30}, {10, 20, 30, 255}, MetalPixelFormat::RGBA8Unorm},
        {GfxTextureFormat::BGR24, {30, 20, 10}, {10, 20, 30, 255}, MetalPixelFormat::RGBA8Unorm},
        {GfxTextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}, MetalPixelFormat::RGBA8Unorm},
        {GfxTextureFormat::ARGB32, {40, 10, 20, 30}, {10, 20, 30, 40}, MetalPixelFormat::RGBA8Unorm},
        {GfxTextureFormat::BGRA32, {30, 20, 10, 40}, {10, 20, 30, 40}, MetalPixelFormat::BGRA8Unorm},
        {GfxTextureFormat::RGB565, {0x00, 0xF8}, {255, 0, 0, 255}, MetalPixelFormat::B5G6R5Unorm},
        {GfxTextureFormat::RGBA4444, {0x0F, 0xF8}, {255, 136, 0, 255}, MetalPixelFormat::ABGR4Unorm},
        {GfxTextureFormat::ARGB4444, {0x80, 0xFF}, {255, 136, 0, 255}, MetalPixelFormat::ABGR4Unorm},
        {GfxTextureFormat::R16, {0xFF, 0xFF}, {255, 0, 0, 255}, MetalPixelFormat::R16Unorm},
        {GfxTextureFormat::RHalf, {0x00, 0x3C}, {255, 0, 0, 255}, MetalPixelFormat::R16Float},
        {GfxTextureFormat::RGHalf, {0x00, 0x3C, 0x00, 0x3C}, {255, 255, 0, 255}, MetalPixelFormat::RG16Float},
        {GfxTextureFormat::RGBAHalf, {0, 0, 0x00, 0x3C, 0, 0, 0x00, 0x3C}, {0, 255, 0, 255}, MetalPixelFormat::RGBA16Float},
        {GfxTextureFormat::RFloat, {0x00, 0x00, 0x80, 0x3F}, {255, 0, 0, 255}, MetalPixelFormat::R32Float},
        {GfxTextureFormat::ETC2_RGB, etc2Block, {}, MetalPixelFormat::ETC2_RGB8},
        {GfxTextureFormat::EAC_R, eacLow, {122, 0, 0, 255}, MetalPixelFormat::EAC_R11Unorm},
        {GfxTextureFormat::EAC_R, eacHigh, {66, 0, 0, 255}, MetalPixelFormat::EAC_R11Unorm},
        {GfxTextureFormat::EAC_R_SIGNED, eacHigh, {133, 0, 0, 255}, MetalPixelFormat::EAC_R11Snorm},
        {GfxTextureFormat::EAC_RG, eacPair, {122, 66, 0, 255}, MetalPixelFormat::EAC_RG11Unorm},
        {GfxTextureFormat::EAC_RG_SIGNED, eacPair, {0, 133, 0, 255}, MetalPixelFormat::EAC_RG11Snorm},
        {GfxTextureFormat::ASTC_RGB_4x4, astcBlock, {}, MetalPixelFormat::ASTC_4x4_LDR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.format));
        m_Device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        const int32_t size = GetTextureCodec()->isCompressed(int32_t(c.format)) ? 4 : 1;
        m_Device->CreateTexture2DWithData(kTexture, c.texel.data(), uint32_t(c.texel.size()), size, size, c.format, 1, GfxTextureUploadFlags::Always);
        const MetalTexture* texture = static_cast<const MetalTexture*>(m_Device->GetNativeTexturePointer(kTexture));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetPixelFormat(), c.stored);
        std::vector<int> expected = c.sampled;
        if (expected.empty())
        {
            std::vector<uint8_t> decoded(4 * 4 * 4);
            ASSERT_TRUE(GetTextureCodec()->decompress(int32_t(c.format), 4, 4, c.texel.data(), uint32_t(c.texel.size()), decoded.data()));
            expected.assign(decoded.begin(), decoded.begin() + 4);
        }
        DrawQuadSampling(kTexture);
        EXPECT_EQ(Pixel(PresentAndRead("MetalDeviceTextureFormat"), 32, 32), expected);
    }
}

// A format that cannot be stored is logged at its first upload only and leaves the id without a
// texture: one without a Metal pixel format, and a compressed one the codec cannot decode.
TEST_F(MetalDeviceTextureTest, AFormatThatCannotBeStoredIsRefusedAndLoggedOnce)
{
    struct Case
    {
        GfxTextureFormat format;
        const char* logged;
    };
    const Case cases[] = {{GfxTextureFormat::RGBFloat, "texture format 23 has no Metal pixel format"},
                          {GfxTextureFormat::DXT1, "texture format 10 could not be converted or written"}};
    std::vector<uint8_t> data(64, 0);
    for (const Case& c : cases)
    {
        LogRecorderForTests first;
        m_Device->CreateTexture2DWithData(kTexture, data.data(), uint32_t(data.size()), 4, 4, c.format, 1, GfxTextureUploadFlags::Always);
        bool logged = false;
        for (const LoggedMessageForTests& entry : first.entries)
            logged = logged || entry.message.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << c.logged;
        EXPECT_EQ(m_Device->GetNativeTexturePointer(kTexture), nullptr);
        LogRecorderForTests second;
        m_Device->CreateTexture2DWithData(kTexture, data.data(), uint32_t(data.size()), 4, 4, c.format, 1, GfxTextureUploadFlags::Always);
        for (const LoggedMessageForTests& entry : second.entries)
            EXPECT_EQ(entry.message.find("texture format"), std::string::npos) << entry.message;
        EXPECT_EQ(m_Device->GetNativeTexturePointer(kTexture), nullptr);
    }
}

// A cube map samples its faces by direction: +x is face 0, -z face 5.
TEST_F(MetalDeviceTextureTest, ACubeMapSamplesTheFaceItsDirectionMeets)
{
    GpuProgramCreationOutputs outputs;
    GpuProgram* cubeProgram = m_Device->NewGpuProgram(GpuProgramType::MetalFragment, kCubeFragmentSource, outputs);
    ASSERT_TRUE(cubeProgram && cubeProgram->IsSupported());
    std::vector<uint8_t> faces;
    for (uint8_t face = 0; face < 6; ++face)
        faces.insert(faces.end(), {uint8_t(40 * face), uint8_t(200 - 30 * face), 0, 255});
    m_Device->CreateCubemapWithData(kTexture, faces.data(), uint32_t(faces.size()), 1, GfxTextureFormat::RGBA32, 1, GfxTextureUploadFlags::Always);
    DrawQuadSampling(kTexture, cubeProgram);
    const std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceCubeMap");
    EXPECT_EQ(Pixel(pixels, 8, 32), (std::vector<int>{0, 200, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 56, 32), (std::vector<int>{200, 50, 0, 255}));
    m_Device->DeleteGpuProgram(cubeProgram);
}

// A render texture a draw sampled stays on its unit after that draw; the next pass into it lets
// it go, so that pass's untextured draw draws without an error, and the back buffer's textured
// draw afterwards samples what it drew.
TEST_F(MetalDeviceTextureTest, APassIntoATextureLeftOnAUnitDrawsWithoutAnError)
{
    const TextureID id = m_Device->NewTextureId();
    RenderSurfaceBase* target =
        m_Device->NewColorSurface(id, 8, 8, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
    ASSERT_TRUE(target);
    m_Device->SetSamplerState(id, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 1, 0.0f);
    DrawQuadSampling(id);

    LogRecorderForTests log;
    RenderSurfaceSetup setup = {};
    setup.color[0] = target;
    setup.colorCount = 1;
    setup.cubemapFace = setup.depthSlice = -1;
    m_Device->SetRenderTargets(setup);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::Color, black, 1.0f, 0);
    BindStages(m_Fragment);
    Draw(VertexBuffer({{-1, -1, 0.5f, {255, 0, 255, 255}}, {1, -1, 0.5f, {255, 0, 255, 255}}, {-1, 1, 0.5f, {255, 0, 255, 255}},
             {1, 1, 0.5f, {255, 0, 255, 255}}}),
        4, kPrimitiveTriangleStrip);
    EXPECT_EQ(std::vector<std::string>{}, log.Messages());

    BindClearedBackBuffer();
    DrawQuadSampling(id);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceTextureLetGoByItsPass");
    EXPECT_EQ(Pixel(pixels, 32, 32), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(std::vector<std::string>{}, log.Messages());
}

// A shadow map is compared on sampling: a depth 0.5 drawn over its left half (the pass as large as
// its depth surface), the rest cleared to 1, then read by a shadow lookup at 0.75 across the back
// buffer: 0 (in shadow) on the left, 1 on the right.
TEST_F(MetalDeviceTextureTest, AShadowMapIsComparedOnSampling)
{
    static const char* const kShadowLookupSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(set = 1, binding = 0) uniform texture2D shadowTex_texture;
layout(set = 1, binding = 16) uniform sampler shadowTex_sampler;
layout(location = 0) in vec4 vColour;
layout(location = 0) out vec4 colour;
void main() { colour = vec4(vec3(texture(sampler2DShadow(shadowTex_texture, shadowTex_sampler), vec3(vColour.xy, 0.75))), 1.0); }
)";
    GpuProgramCreationOutputs outputs;
    GpuProgram* lookup = m_Device->NewGpuProgram(GpuProgramType::MetalFragment, kShadowLookupSource, outputs);
    ASSERT_TRUE(lookup && lookup->IsSupported());
    const TextureID id = m_Device->NewTextureId();
    RenderSurfaceBase* map = m_Device->NewDepthSurface(id, 16, 16, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24, RenderSurfaceFlags::ShadowMap);
    ASSERT_TRUE(map);
    RenderSurfaceSetup setup = {};
    setup.depth = map;
    setup.cubemapFace = setup.depthSlice = -1;
    m_Device->SetRenderTargets(setup);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::Depth, black, 1.0f, 0);
    BindStages(m_Fragment);
    Draw(Quad(-1, 0, 0.5f), 4, kPrimitiveTriangleStrip);

    BindClearedBackBuffer();
    m_Device->SetSamplerState(id, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 1, 0.0f);
    DrawQuadSampling(id, lookup);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceShadowMapCompared");
    EXPECT_EQ(Pixel(pixels, 8, 32), (std::vector<int>{0, 0, 0, 255})) << "the left half is nearer than 0.75";
    EXPECT_EQ(Pixel(pixels, 56, 32), (std::vector<int>{255, 255, 255, 255})) << "the right half is cleared to 1";
    m_Device->DeleteGpuProgram(lookup);
}
