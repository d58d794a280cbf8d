// The Metal device on lavapipe, seen through the device interface: capabilities, the frame cycle,
// clears by load action, finishes after present, vertex-colour draws read back after present,
// depth states, the pipeline cache's failures, dynamic buffers rotating while the GPU is frames
// behind, and the objects native plug-ins reach.
#include <gtest/gtest.h>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDepthStencilState.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/GfxDevice/MetalPluginInterface.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

TEST_F(MetalDeviceTest, CapabilitiesNameTheVulkanDevice)
{
    const DeviceCapabilities& caps = m_Device->GetCapabilities();
    EXPECT_EQ(m_Device->GetRenderer(), GfxDeviceRenderer::Metal);
    EXPECT_NE(std::string(caps.rendererString.c_str()).find("llvmpipe"), std::string::npos) << caps.rendererString.c_str();
    EXPECT_STREQ(caps.vendorString.c_str(), "Apple");
    EXPECT_STREQ(caps.versionString.c_str(), "Metal");
    EXPECT_EQ(caps.shaderLevel, 30);
    EXPECT_EQ(caps.maxColorRenderTargets, 4);
    // Feature set 1 answers no: the ASTC formats stay off; only 4 samples.
    EXPECT_FALSE(caps.textureFormatSupported[48]);
    EXPECT_TRUE(caps.textureFormatSupported[14]);
    EXPECT_FALSE(caps.textureFormatSupported[10]);
    EXPECT_EQ(caps.msaaSampleMasks[0], 1u << 4);
}

TEST_F(MetalDeviceTest, TheDrawableIsTakenOncePerFrameNumber)
{
    EXPECT_EQ(m_FrameStarts, 1);
    m_Device->BeginFrame();
    EXPECT_EQ(m_FrameStarts, 1);
    const uint32_t frame = m_Device->GetFrameNumber();
    m_Device->PresentToScreen();
    EXPECT_EQ(m_Device->GetFrameNumber(), frame + 1);
    m_Device->BeginFrame();
    EXPECT_EQ(m_FrameStarts, 2);
    // After present the targets are the next frame's back buffer, cleared on load.
    EXPECT_EQ(m_Device->GetBoundColorSurface(0), m_Device->GetMainColorSurface());
    EXPECT_EQ(m_Device->GetBoundColorSurface(0)->loadAction, GfxLoadAction::Clear);
}

// A clear right after the targets changed draws nothing: the pass starts with clear actions.
TEST_F(MetalDeviceTest, ClearAfterSetRenderTargetsClearsByLoadAction)
{
    m_Device->GetStats().Reset();
    const float colour[4] = {0.0f, 0.5f, 1.0f, 1.0f};
    m_Device->Clear(GfxClearFlags::All, colour, 1.0f, 0);
    EXPECT_EQ(m_Device->GetStats().Counters().drawCalls, 0);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceClear");
    EXPECT_EQ(Pixel(pixels, 0, 0), (std::vector<int>{0, 128, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 63, 63), (std::vector<int>{0, 128, 255, 255}));
}

// A finish right after present, while the next frame's command buffer holds nothing yet, still
// waits for the presented frame: when it returns, that frame has completed and its clear colour
// is in the colour buffer, frame after frame.
TEST_F(MetalDeviceTest, AFinishAfterPresentWaitsForThePresentedFrame)
{
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        const float colour[4] = {float(i) / 2.0f, 1.0f - float(i) / 2.0f, 0.0f, 1.0f};
        m_Device->Clear(GfxClearFlags::All, colour, 1.0f, 0);
        const int32_t frame = int32_t(m_Device->GetFrameNumber());
        m_Device->PresentToScreen();
        m_Device->FinishCommands();
        EXPECT_GE(m_Device->GetLastCompletedFrame(), frame);
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        ASSERT_TRUE(m_Device->GetDisplay().GetMainColorTexture()->GetBytes(pixels.data(), kSize * 4, {0, 0, kSize, kSize}, 0));
        EXPECT_EQ(Pixel(pixels, 5, 5), (std::vector<int>{int(colour[0] * 255.0f + 0.5f), int(colour[1] * 255.0f + 0.5f), 0, 255}));
        m_Device->BeginFrame();
    }
}

// A constant-free vertex-colour triangle over the lower-left half: exact off the diagonal.
TEST_F(MetalDeviceTest, AVertexColourTriangleReadsBackExactlyAfterPresent)
{
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    BindPrograms();
    GfxBuffer* triangle = VertexBuffer({{-1, -1, 0.5f, {255, 0, 0, 255}}, {1, -1, 0.5f, {255, 0, 0, 255}}, {-1, 1, 0.5f, {255, 0, 0, 255}}});
    m_Device->GetStats().Reset();
    Draw(triangle, 3);
    EXPECT_EQ(m_Device->GetStats().Counters().drawCalls, 1);
    EXPECT_EQ(m_Device->GetStats().Counters().drawPrimitives, 1);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceTriangle");
    int wrong = 0;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            if (x != y && Pixel(pixels, x, y) != (x < y ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{0, 0, 0, 255}) && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    EXPECT_EQ(wrong, 0);
}

// A near red quad over everything, then a far green one over the left half and a nearer blue one
// over the right: with depth Less written, green is hidden and blue shows.
TEST_F(MetalDeviceTest, DepthStatesDecideWhichQuadShows)
{
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    BindPrograms();
    DepthStateDesc less = {1, 2};
    m_Device->SetDepthState(m_Device->CreateDepthState(less));
    auto quad = [&](float x0, float x1, float z, uint8_t r, uint8_t g, uint8_t b) {
        return VertexBuffer({{x0, -1, z, {r, g, b, 255}}, {x1, -1, z, {r, g, b, 255}}, {x0, 1, z, {r, g, b, 255}}, {x1, 1, z, {r, g, b, 255}}});
    };
    Draw(quad(-1, 1, 0.5f, 255, 0, 0), 4, kPrimitiveTriangleStrip);
    Draw(quad(-1, 0, 0.75f, 0, 255, 0), 4, kPrimitiveTriangleStrip);
    Draw(quad(0, 1, 0.25f, 0, 0, 255), 4, kPrimitiveTriangleStrip);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceDepthQuads");
    EXPECT_EQ(Pixel(pixels, 10, 32), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 50, 32), (std::vector<int>{0, 0, 255, 255}));
}

// Each new depth-stencil state is labelled with the number of states made before it; a state met
// again keeps its label.
TEST_F(MetalDeviceTest, DepthStencilStatesAreLabelledInTheOrderTheyAreMade)
{
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    BindPrograms();
    const DepthStateDesc descs[] = {{1, 2}, {0, 4}, {1, 2}};
    const char* const labels[] = {"DepthState_#0", "DepthState_#1", "DepthState_#0"};
    GfxBuffer* triangle = VertexBuffer({{-1, -1, 0.5f, {255, 0, 0, 255}}, {1, -1, 0.5f, {255, 0, 0, 255}}, {-1, 1, 0.5f, {255, 0, 0, 255}}});
    for (size_t i = 0; i < 3; ++i)
    {
        m_Device->SetDepthState(m_Device->CreateDepthState(descs[i]));
        Draw(triangle, 3);
        auto* encoder = static_cast<MetalRenderEncoder*>(m_Device->GetMetalPluginObjects()->GetRenderEncoder());
        ASSERT_NE(nullptr, encoder);
        ASSERT_NE(nullptr, encoder->GetDepthStencilState());
        EXPECT_EQ(labels[i], encoder->GetDepthStencilState()->GetLabel()) << i;
    }
    PresentAndRead(nullptr);
}

// A triangle whose front face passes the stencil test and whose back face fails it shows the
// same under either projection, except on a shell without its os81 flag, where a flipped
// projection swaps the faces.
TEST_F(MetalDeviceTest, TheShellsFlagDecidesWhetherAFlippedProjectionSwapsTheStencilFaces)
{
    ShellStateFlags& flags = GetShellStateFlags();
    const bool os81 = flags.os81;
    struct Case
    {
        bool os81, flip, swapped;
    };
    const Case cases[] = {{true, false, false}, {true, true, false}, {false, false, false}, {false, true, true}};
    bool shownUnswapped = false;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "os81 " << c.os81 << ", flipped " << c.flip);
        flags.os81 = c.os81;
        if (i > 0)
            m_Device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        m_Device->SetProjectionFlipY(c.flip);
        BindPrograms();
        // Front: always; back: never. The write mask differs per case, so no case reuses a state.
        StencilStateDesc stencil = {1, 255, uint8_t(250 + i), 8, 0, 0, 0, 1, 0, 0, 0};
        m_Device->SetStencilState(m_Device->CreateStencilState(stencil), 0);
        Draw(VertexBuffer({{-1, -1, 0.5f, {0, 255, 0, 255}}, {1, -1, 0.5f, {0, 255, 0, 255}}, {-1, 1, 0.5f, {0, 255, 0, 255}}}), 3);
        const bool shown = Pixel(PresentAndRead(nullptr), 10, 40)[1] == 255;
        if (i == 0)
            shownUnswapped = shown;
        EXPECT_EQ(shown, shownUnswapped != c.swapped);
    }
    m_Device->SetProjectionFlipY(false);
    flags.os81 = os81;
}

TEST_F(MetalDeviceTest, EqualDescriptionsShareOneHandle)
{
    BlendStateDesc blend;
    std::memset(&blend, 0, sizeof(blend));
    blend.writeMask = 15;
    blend.srcColor = blend.srcAlpha = 1;
    DeviceBlendState* first = m_Device->CreateBlendState(blend);
    EXPECT_EQ(m_Device->CreateBlendState(blend), first);
    blend.writeMask = 7;
    EXPECT_NE(m_Device->CreateBlendState(blend), first);
    StencilStateDesc stencil;
    std::memset(&stencil, 0, sizeof(stencil));
    EXPECT_EQ(m_Device->CreateStencilState(stencil), m_Device->CreateStencilState(stencil));
}

// Pipelines that cannot be made log once per key and their draws are skipped: a colour channel in
// a component format Metal has no vertex format for, and a depth texture as colour target.
TEST_F(MetalDeviceTest, AFailingPipelineLogsOnceAndIsNeverRetried)
{
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    BindPrograms();
    GfxBuffer* triangle = VertexBuffer({{-1, -1, 0.5f, {255, 0, 0, 255}}, {1, -1, 0.5f, {255, 0, 0, 255}}, {-1, 1, 0.5f, {255, 0, 0, 255}}});
    m_Layout.channels[kVertexChannelColor] = ChannelInfo{0, 12, 7, 4};
    LogRecorderForTests log;
    Draw(triangle, 3);
    Draw(triangle, 3);
    int errors = 0;
    for (const LoggedMessageForTests& entry : log.entries)
        errors += entry.type == kLogTypeError && entry.message.find("Error creating pipeline state") != std::string::npos;
    EXPECT_EQ(errors, 1);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceFailedPipeline");
    EXPECT_EQ(Pixel(pixels, 2, 60), (std::vector<int>{0, 0, 0, 255}));

    m_Device->BeginFrame();
    m_Layout.channels[kVertexChannelColor] = ChannelInfo{0, 12, 2, 4};
    RenderSurfaceBase* depthAsColour =
        m_Device->NewDepthSurface(m_Device->NewTextureId(), 8, 8, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24, RenderSurfaceFlags::None);
    RenderSurfaceSetup setup = {};
    setup.color[0] = depthAsColour;
    setup.depth = m_Device->GetMainDepthSurface();
    setup.colorCount = 1;
    setup.cubemapFace = setup.depthSlice = -1;
    m_Device->SetRenderTargets(setup);
    LogRecorderForTests second;
    BindPrograms();
    Draw(triangle, 3);
    Draw(triangle, 3);
    errors = 0;
    for (const LoggedMessageForTests& entry : second.entries)
        errors += entry.type == kLogTypeError && entry.message.find("Error creating pipeline state") != std::string::npos;
    EXPECT_EQ(errors, 1);
    m_Device->EndCurrentEncoder();
    m_Device->DeleteSurface(&depthAsColour);
}

// With completions held for four commits the GPU is four frames behind: the fifth frame's write
// comes back to the first frame's slot, finds it busy and gets a copy of it, never the buffer the
// GPU may still read.
TEST_F(MetalDeviceTest, HeldCompletionsMakeADynamicBufferRotateOntoCopies)
{
    m_Device->GetDisplay().GetCommandQueue()->HoldCompletionsForTests(4);
    GfxBuffer* buffer = m_Device->NewVertexBuffer();
    m_Buffers.push_back(buffer);
    const uint32_t words[4] = {1, 2, 3, 4};
    m_Device->WriteBufferData(buffer, GfxBufferMode::Dynamic, 0, sizeof(words), words);
    BufferMetal* metal = static_cast<BufferMetal*>(buffer);
    std::vector<const void*> seen;
    for (int frame = 0; frame < 5; ++frame)
    {
        void* first = m_Device->BeginBufferWrite(buffer, 0, sizeof(words));
        m_Device->EndBufferWrite(buffer, sizeof(words));
        // Writes within one frame share a buffer.
        EXPECT_EQ(m_Device->BeginBufferWrite(buffer, 0, sizeof(words)), first);
        m_Device->EndBufferWrite(buffer, sizeof(words));
        ASSERT_TRUE(first);
        seen.push_back(metal->GetCurrent().get());
        static_cast<uint32_t*>(first)[0] = uint32_t(100 + frame);
        m_Device->PresentToScreen();
        m_Device->BeginFrame();
    }
    // Frames 1-4 used the four slots; frame 5 came back to slot 1 while frame 1 was unfinished.
    EXPECT_NE(seen[4], seen[0]);
    EXPECT_EQ(static_cast<const uint32_t*>(metal->GetCurrent()->GetContents())[0], 104u);
    // A range past the buffer maps nothing.
    EXPECT_EQ(m_Device->BeginBufferWrite(buffer, 8, 16), nullptr);
    m_Device->GetDisplay().GetCommandQueue()->HoldCompletionsForTests(0);
}

// Native plug-ins reach the layer's own objects: the device, the frame's command buffer, the open
// encoder until the plug-in ends it, and a depth surface's texture and stencil view.
TEST_F(MetalDeviceTest, PluginObjectsAreTheLayersOwn)
{
    MetalPluginObjects* objects = m_Device->GetMetalPluginObjects();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->GetBundle(), nullptr);
    EXPECT_EQ(objects->GetDevice(), m_Device->GetDisplay().GetDevice().get());
    EXPECT_EQ(objects->GetCommandBuffer(), m_Device->GetMetalCommandBuffer().get());
    EXPECT_EQ(objects->GetRenderEncoder(), nullptr);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    EXPECT_NE(objects->GetRenderEncoder(), nullptr);
    objects->EndRenderEncoder();
    EXPECT_EQ(objects->GetRenderEncoder(), nullptr);

    RenderSurfaceBase* depth =
        m_Device->NewDepthSurface(m_Device->NewTextureId(), 8, 8, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24, RenderSurfaceFlags::None);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(objects->GetBackendSurface(depth), depth);
    auto* texture = static_cast<MetalTexture*>(objects->GetSurfaceTexture(depth));
    auto* stencil = static_cast<MetalTexture*>(objects->GetStencilTexture(depth));
    ASSERT_TRUE(texture && stencil);
    EXPECT_EQ(texture->GetPixelFormat(), MetalPixelFormat::Depth32Float);
    EXPECT_EQ(stencil->GetPixelFormat(), MetalPixelFormat::Stencil8);
    EXPECT_TRUE(stencil->SharesImageWith(*texture));
    EXPECT_EQ(objects->GetResolveTexture(depth), nullptr);
    m_Device->DeleteSurface(&depth);
}
