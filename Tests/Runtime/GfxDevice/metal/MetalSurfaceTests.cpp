// Render surfaces and readback on the Metal device: surface textures by dimension, mips and
// samples, multisample resolves by store action, screenshots and pixel reads from the bottom
// rows with their rectangles clipped, frame copies into render textures, and depth copies.
#include <gtest/gtest.h>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalNativeSurfaces.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

namespace
{
class MetalSurfaceTest : public MetalDeviceTest
{
protected:
    void TearDown() override
    {
        if (m_Device)
        {
            m_Device->EndCurrentEncoder();
            for (RenderSurfaceBase*& surface : m_Surfaces)
                m_Device->DeleteSurface(&surface);
        }
        MetalDeviceTest::TearDown();
    }
    RenderSurfaceBase* Colour(int32_t width, int32_t height, GfxRenderTextureFormat format = GfxRenderTextureFormat::ARGB32, int32_t samples = 1,
        TextureDimension dimension = TextureDimension::Tex2D, int32_t slices = 1, RenderSurfaceFlags flags = RenderSurfaceFlags::None)
    {
        RenderSurfaceBase* surface = m_Device->NewColorSurface(m_Device->NewTextureId(), width, height, samples, slices, dimension, format, flags);
        m_Surfaces.push_back(surface);
        return surface;
    }
    void Target(RenderSurfaceBase* colour, int32_t face = -1)
    {
        RenderSurfaceSetup setup = {};
        setup.color[0] = colour;
        setup.colorCount = 1;
        setup.cubemapFace = face;
        setup.depthSlice = -1;
        m_Device->SetRenderTargets(setup);
    }
    // Red over the lower half of the target, on black.
    void DrawRedLowerHalf()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        BindPrograms();
        const uint8_t red[4] = {255, 0, 0, 255};
        Draw(VertexBuffer({{-1, -1, 0.5f, {red[0], red[1], red[2], red[3]}}, {1, -1, 0.5f, {255, 0, 0, 255}},
                 {-1, 0, 0.5f, {255, 0, 0, 255}}, {1, 0, 0.5f, {255, 0, 0, 255}}}),
            4, kPrimitiveTriangleStrip);
    }
    std::vector<uint8_t> Texel(TextureID id, uint32_t x, uint32_t y, uint32_t slice = 0, uint32_t level = 0)
    {
        m_Device->FinishCommands();
        std::vector<uint8_t> texel(4);
        std::shared_ptr<MetalTexture> texture = m_Device->FindTexture(id);
        EXPECT_TRUE(texture && texture->GetBytes(texel.data(), 4, {x, y, 1, 1}, level, slice));
        return texel;
    }

    std::vector<RenderSurfaceBase*> m_Surfaces;
};

const std::vector<uint8_t> kRed{255, 0, 0, 255};
const std::vector<uint8_t> kBlack{0, 0, 0, 255};
} // namespace

// Dimensions, mip chains and sample counts become the textures' shapes; formats without a
// Metal format leave the surface without storage.
TEST_F(MetalSurfaceTest, SurfacesGetTexturesOfTheirShape)
{
    RenderSurfaceBase* array = Colour(16, 16, GfxRenderTextureFormat::ARGB32, 1, TextureDimension::Tex2DArray, 6);
    ASSERT_TRUE(m_Device->FindTexture(array->textureID));
    EXPECT_EQ(m_Device->FindTexture(array->textureID)->GetTextureType(), MetalTextureType::Type2DArray);
    EXPECT_EQ(m_Device->FindTexture(array->textureID)->GetSliceCount(), 6u);
    RenderSurfaceBase* cube = Colour(16, 16, GfxRenderTextureFormat::ARGB32, 1, TextureDimension::Cube);
    EXPECT_EQ(m_Device->FindTexture(cube->textureID)->GetTextureType(), MetalTextureType::TypeCube);
    RenderSurfaceBase* mipped = Colour(256, 128, GfxRenderTextureFormat::ARGB32, 1, TextureDimension::Tex2D, 1, RenderSurfaceFlags::MipMapped);
    EXPECT_EQ(m_Device->FindTexture(mipped->textureID)->GetMipmapLevelCount(), 9u);
    RenderSurfaceBase* eight = Colour(16, 16, GfxRenderTextureFormat::ARGB32, 8);
    EXPECT_EQ(AsMetalSurface(eight)->textures->texture->GetSampleCount(), 4u);
    for (GfxRenderTextureFormat format : {GfxRenderTextureFormat::Depth, GfxRenderTextureFormat::ShadowMap, GfxRenderTextureFormat(10),
             GfxRenderTextureFormat(21)})
        EXPECT_TRUE(Colour(16, 16, format)->HasFlag(RenderSurfaceFlags::NoStorage)) << int(format);

    // A cube face and a mip level are drawn into on their own.
    Target(cube, 3);
    const float green[4] = {0, 1, 0, 1};
    m_Device->Clear(GfxClearFlags::Color, green, 1.0f, 0);
    m_Device->EndCurrentEncoder();
    EXPECT_EQ(Texel(cube->textureID, 8, 8, 3), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_NE(Texel(cube->textureID, 8, 8, 2), (std::vector<uint8_t>{0, 255, 0, 255}));
}

// A 4x target's samples reach its resolve texture when the pass ends; in resolved state it draws
// into the resolve texture itself; a resolve into another surface makes it show the samples.
TEST_F(MetalSurfaceTest, MultisampledContentsAppearInTheResolveTexture)
{
    RenderSurfaceBase* target = Colour(kSize, kSize, GfxRenderTextureFormat::ARGB32, 4);
    Target(target);
    DrawRedLowerHalf();
    m_Device->EndCurrentEncoder();
    EXPECT_EQ(Texel(target->textureID, 8, kSize - 8), kRed);
    EXPECT_EQ(Texel(target->textureID, 8, 8), kBlack);

    RenderSurfaceBase* copy = Colour(kSize, kSize);
    m_Device->ResolveMultisampledColor(target, copy);
    EXPECT_EQ(Texel(copy->textureID, 8, kSize - 8), kRed);

    m_Device->SetSurfaceFlagsBackend(target, kMetalSurfaceResolved, ~kMetalSurfaceResolved);
    Target(target);
    const float blue[4] = {0, 0, 1, 1};
    m_Device->Clear(GfxClearFlags::Color, blue, 1.0f, 0);
    m_Device->EndCurrentEncoder();
    EXPECT_EQ(Texel(target->textureID, 8, 8), (std::vector<uint8_t>{0, 0, 255, 255}));
}

// 10 x 10 pixels at (0, 0) come from the bottom rows, bottom row first; a rectangle across the
// edge writes only what lies inside, and one wholly outside is refused.
TEST_F(MetalSurfaceTest, ScreenshotsReadTheBottomRowsAndClipTheirRectangle)
{
    DrawRedLowerHalf();
    std::vector<uint8_t> pixels(10 * 10 * 4, 7);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 10, 10, pixels.data()));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), kRed);
    EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()), kRed);
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, kSize - 10, 10, 10, pixels.data()));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), kBlack);

    // The rectangle from (-5, 28): its left half is outside; rows 0-3 red, 4 and up black.
    std::fill(pixels.begin(), pixels.end(), 7);
    ASSERT_TRUE(m_Device->CaptureScreenshot(-5, kSize / 2 - 4, 10, 10, pixels.data()));
    auto at = [&](int x, int y) { return std::vector<uint8_t>(&pixels[(y * 10 + x) * 4], &pixels[(y * 10 + x) * 4 + 4]); };
    EXPECT_EQ(at(4, 0), (std::vector<uint8_t>{7, 7, 7, 7}));
    EXPECT_EQ(at(5, 0), kRed);
    EXPECT_EQ(at(9, 3), kRed);
    EXPECT_EQ(at(5, 4), kBlack);
    EXPECT_FALSE(m_Device->CaptureScreenshot(kSize, 0, 10, 10, pixels.data()));
    // Drawing goes on after a readback, on the contents read.
    Draw(VertexBuffer({{-1, 0, 0.5f, {0, 255, 0, 255}}, {1, 0, 0.5f, {0, 255, 0, 255}}, {-1, 1, 0.5f, {0, 255, 0, 255}},
             {1, 1, 0.5f, {0, 255, 0, 255}}}),
        4, kPrimitiveTriangleStrip);
    const std::vector<uint8_t> frame = PresentAndRead("MetalScreenshotThenDraw");
    EXPECT_EQ(Pixel(frame, 8, 8), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(frame, 8, kSize - 8), (std::vector<int>{255, 0, 0, 255}));
}

// Pixels go into an RGB24 image at the destination; a rectangle past the image's edge is refused
// and writes nothing.
TEST_F(MetalSurfaceTest, PixelsReadIntoAnImageAtTheirDestination)
{
    DrawRedLowerHalf();
    std::vector<uint8_t> pixels(40 * 20 * 3, 0xEE);
    ImageReference image(ImageView(40, 20, 40 * 3, kTexFormatRGB24, pixels.data()));
    ASSERT_TRUE(m_Device->ReadPixelsToImage(image, 0, kSize / 2 - 4, 16, 8, 8, 2));
    auto at = [&](int x, int y) { return std::vector<uint8_t>(&pixels[(y * 40 + x) * 3], &pixels[(y * 40 + x) * 3 + 3]); };
    EXPECT_EQ(at(8, 2), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(at(8, 6), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(at(7, 2), (std::vector<uint8_t>{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(at(24, 2), (std::vector<uint8_t>{0xEE, 0xEE, 0xEE}));
    std::fill(pixels.begin(), pixels.end(), 0xEE);
    EXPECT_FALSE(m_Device->ReadPixelsToImage(image, 0, 0, 16, 8, 30, 0));
    EXPECT_FALSE(m_Device->ReadPixelsToImage(image, 0, 0, 16, 8, 0, -1));
    for (uint8_t byte : pixels)
        ASSERT_EQ(byte, 0xEE);
}

// The frame's lower half copied into render textures: the same format by a GPU copy, half floats
// through the CPU converted to the destination's format.
TEST_F(MetalSurfaceTest, TheFrameCopiesIntoRenderTexturesOfAnyFormat)
{
    DrawRedLowerHalf();
    RenderSurfaceBase* same = Colour(8, 8);
    RenderSurfaceBase* half = Colour(8, 8, GfxRenderTextureFormat::ARGBHalf);
    ASSERT_TRUE(m_Device->CopyFrameToRenderTexture(same, nullptr, 0, 0, 8, 8));
    EXPECT_EQ(Texel(same->textureID, 4, 4), kRed);
    ASSERT_TRUE(m_Device->CopyFrameToRenderTexture(half, nullptr, 0, 0, 8, 8));
    m_Device->FinishCommands();
    uint16_t texel[4] = {};
    ASSERT_TRUE(m_Device->FindTexture(half->textureID)->GetBytes(texel, 8, {4, 4, 1, 1}, 0));
    EXPECT_EQ(texel[0], 0x3C00);
    EXPECT_EQ(texel[1], 0);
    EXPECT_EQ(texel[3], 0x3C00);
    EXPECT_FALSE(m_Device->CopyFrameToRenderTexture(same, nullptr, kSize, kSize, 8, 8));
}

// The depth a draw leaves in a target's depth surface is copied into another depth surface's
// texture: 0.5 under the quad over the lower half, the cleared 1 above it.
TEST_F(MetalSurfaceTest, DepthCopiesIntoAnotherDepthTexture)
{
    RenderSurfaceBase* colour = Colour(kSize, kSize);
    RenderSurfaceBase* depth = m_Device->NewDepthSurface(m_Device->NewTextureId(), kSize, kSize, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth16,
        RenderSurfaceFlags::None);
    RenderSurfaceBase* copy = m_Device->NewDepthSurface(m_Device->NewTextureId(), kSize, kSize, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth16,
        RenderSurfaceFlags::None);
    m_Surfaces.push_back(depth);
    m_Surfaces.push_back(copy);
    ASSERT_TRUE(MetalSurfaceHasTexture(depth) && MetalSurfaceHasTexture(copy));
    RenderSurfaceSetup setup = {};
    setup.color[0] = colour;
    setup.colorCount = 1;
    setup.depth = depth;
    setup.cubemapFace = -1;
    setup.depthSlice = -1;
    m_Device->SetRenderTargets(setup);
    DepthStateDesc less = {1, 2};
    m_Device->SetDepthState(m_Device->CreateDepthState(less));
    DrawRedLowerHalf();
    m_Device->CopyDepthToTexture(depth, copy->textureID);
    m_Device->FinishCommands();
    std::shared_ptr<MetalTexture> copied = m_Device->FindTexture(copy->textureID);
    ASSERT_TRUE(copied);
    float lower = 0, upper = 0;
    EXPECT_TRUE(copied->GetBytes(&lower, 4, {8, kSize - 8, 1, 1}, 0));
    EXPECT_TRUE(copied->GetBytes(&upper, 4, {8, 8, 1, 1}, 0));
    EXPECT_FLOAT_EQ(lower, 0.5f);
    EXPECT_FLOAT_EQ(upper, 1.0f);
    // The colour target drawn into before the copy still holds the draw.
    EXPECT_EQ(Texel(colour->textureID, 8, kSize - 8), kRed);
}

// Labels reach the layer objects: an id's texture, a multisampled surface's texture and its
// resolve texture ("<label> resolved"), a depth surface's stencil view, a buffer, and a program.
TEST_F(MetalSurfaceTest, DebugLabelsNameTheLayerObjects)
{
    RenderSurfaceBase* colour = Colour(8, 8, GfxRenderTextureFormat::ARGB32, 4);
    m_Device->SetSurfaceDebugLabel(colour, "Bloom");
    const MetalSurfaceTextures& colourTextures = *AsMetalSurface(colour)->textures;
    EXPECT_EQ(colourTextures.texture->GetLabel(), "Bloom");
    EXPECT_EQ(colourTextures.resolveTexture->GetLabel(), "Bloom resolved");
    m_Device->SetTextureDebugLabel(colour->textureID, "Sampled bloom");
    EXPECT_EQ(colourTextures.resolveTexture->GetLabel(), "Sampled bloom");

    RenderSurfaceBase* depth = m_Device->NewDepthSurface(m_Device->NewTextureId(), 8, 8, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24,
        RenderSurfaceFlags::None);
    m_Surfaces.push_back(depth);
    m_Device->SetSurfaceDebugLabel(depth, "Shadow");
    EXPECT_EQ(AsMetalSurface(depth)->textures->texture->GetLabel(), "Shadow");
    EXPECT_EQ(AsMetalSurface(depth)->textures->stencilTexture->GetLabel(), "Shadow");

    GfxBuffer* buffer = VertexBuffer({{0, 0, 0, {0, 0, 0, 255}}});
    m_Device->SetBufferDebugLabel(buffer, "Terrain");
    EXPECT_EQ(static_cast<BufferMetal*>(buffer)->GetCurrent()->GetLabel(), "Terrain");
    m_Device->SetGpuProgramDebugLabel(m_Fragment, "Vertex colour");
    EXPECT_EQ(static_cast<GpuProgramMetal*>(m_Fragment)->GetDebugName(), "Vertex colour");
    // An id without a texture takes no label and nothing breaks.
    m_Device->SetTextureDebugLabel(9999, "Nothing");
}

// A render texture asking for automatic mips has them when a pass into it ends: red over half of
// level 0 becomes half red in the 1 x 1 level, on a cube's drawn face too.
TEST_F(MetalSurfaceTest, AutomaticMipsFollowThePassIntoTheirSurface)
{
    struct Case
    {
        TextureDimension dimension;
        int32_t face;
    };
    const Case cases[] = {{TextureDimension::Tex2D, -1}, {TextureDimension::Cube, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.dimension));
        RenderSurfaceBase* surface = Colour(8, 8, GfxRenderTextureFormat::ARGB32, 1, c.dimension, 1,
            RenderSurfaceFlags::MipMapped | RenderSurfaceFlags::GenerateMips);
        Target(surface, c.face);
        DrawRedLowerHalf();
        const std::vector<uint8_t> smallest = Texel(surface->textureID, 0, 0, uint32_t(std::max(0, c.face)), 3);
        EXPECT_NEAR(smallest[0], 128, 8);
        EXPECT_EQ(int(smallest[1]), 0);
        EXPECT_EQ(int(smallest[3]), 255);
    }
}

// A layer texture made outside the engine, under an id and wrapped as a surface: a clear of the
// surface lands in the texture and the id samples it; a depth texture gets its stencil view;
// sample counts are clamped; an empty surface has no storage; an id without a texture is refused.
TEST_F(MetalSurfaceTest, NativeTexturesAreWrappedAsIdsAndSurfaces)
{
    MetalTextureDescriptor descriptor;
    descriptor.width = descriptor.height = 16;
    std::shared_ptr<MetalTexture> colour = m_Device->GetDisplay().GetDevice()->NewTexture(descriptor);
    descriptor.pixelFormat = MetalPixelFormat::Depth32Float;
    std::shared_ptr<MetalTexture> depth = m_Device->GetDisplay().GetDevice()->NewTexture(descriptor);
    ASSERT_TRUE(colour && depth);

    const TextureID id = RegisterNativeMetalTexture(*m_Device, 0, colour.get());
    EXPECT_NE(id, 0);
    EXPECT_EQ(m_Device->FindTexture(id), colour);
    EXPECT_EQ(RegisterNativeMetalTexture(*m_Device, id, colour.get()), id);
    EXPECT_EQ(RegisterNativeMetalTexture(*m_Device, 0, nullptr), 0);
    const TextureID depthId = RegisterNativeMetalTexture(*m_Device, 0, depth.get());

    RenderSurfaceBase* surface = InitMetalSurfaceForNativeTexture(*m_Device, nullptr, true, int32_t(TextureDimension::Tex2D), id, 0, {16, 16, 1, 0, false});
    ASSERT_TRUE(surface);
    m_Surfaces.push_back(surface);
    EXPECT_EQ(surface->textureID, id);
    EXPECT_EQ(surface->sampleCount, 1);
    EXPECT_EQ(GfxDeviceMetal::GetSurfaceTexture(surface), colour);
    Target(surface);
    const float green[4] = {0, 1, 0, 1};
    m_Device->Clear(GfxClearFlags::Color, green, 1.0f, 0);
    m_Device->EndCurrentEncoder();
    EXPECT_EQ(Texel(id, 3, 12), (std::vector<uint8_t>{0, 255, 0, 255}));

    // The record is reused in place; the id keeps its texture.
    for (const auto& [asked, clamped] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 2}, {8, 4}})
    {
        EXPECT_EQ(InitMetalSurfaceForNativeTexture(*m_Device, surface, true, int32_t(TextureDimension::Tex2D), id, 0, {16, 16, 1, asked, true}), surface);
        EXPECT_EQ(surface->sampleCount, clamped);
        EXPECT_EQ(surface->isBackBuffer, 1);
    }
    EXPECT_EQ(m_Device->FindTexture(id), colour);

    RenderSurfaceBase* depthSurface = InitMetalSurfaceForNativeTexture(*m_Device, nullptr, false, int32_t(TextureDimension::Tex2D), depthId, 0, {16, 16, 1, 1, false});
    ASSERT_TRUE(depthSurface);
    m_Surfaces.push_back(depthSurface);
    const MetalSurfaceTextures* textures = AsMetalSurface(depthSurface)->textures;
    ASSERT_TRUE(textures && textures->stencilTexture);
    EXPECT_EQ(textures->stencilTexture->GetPixelFormat(), MetalPixelFormat::Stencil8);

    RenderSurfaceBase* empty = InitMetalSurfaceForNativeTexture(*m_Device, nullptr, true, int32_t(TextureDimension::Cube), 0, ToBits(RenderSurfaceFlags::NoStorage), {32, 8, 1, 4, true});
    ASSERT_TRUE(empty);
    m_Surfaces.push_back(empty);
    EXPECT_EQ(empty->flags, 64u);
    EXPECT_EQ(empty->sampleCount, 1);
    EXPECT_EQ(empty->dimension, int32_t(TextureDimension::Tex2D));
    EXPECT_EQ(empty->width, 32);
    EXPECT_FALSE(MetalSurfaceHasTexture(empty));

    LogRecorderForTests log;
    EXPECT_EQ(InitMetalSurfaceForNativeTexture(*m_Device, nullptr, true, int32_t(TextureDimension::Tex2D), 999, 0, {16, 16, 1, 1, false}), nullptr);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].message.find("no texture"), std::string::npos);
    m_Device->DestroyTexture(id);
    m_Device->DestroyTexture(depthId);
}
