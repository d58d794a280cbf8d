// The Metal device behind the device client, unthreaded and on a render thread: the vertex-colour
// triangle drawn through the client reads back as the direct draw does, and the GL draw tests'
// textured quad, written for Metal, shows its texels as the GL device does.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/Metal/MetalRuntime.h"
#include "Runtime/GfxDevice/GfxAutoreleasePoolHooks.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

namespace metalclienttest
{
// The GL draw tests' textured quad: positions through the model-view-projection matrix, the
// texture at the interpolated coordinates.
const char* kTexturedQuadVertexSource = R"(
#pragma vorna_function xlatMtlMain vertex
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texcoord;
layout(set = 0, binding = 0) uniform VGlobals { mat4 glstate_matrix_mvp; };
layout(location = 0) out vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * vec4(position, 1.0); uv = texcoord; }
)";
const char* kTexturedQuadFragmentSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(set = 1, binding = 0) uniform texture2D _MainTex_texture;
layout(set = 1, binding = 16) uniform sampler _MainTex_sampler;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 colour;
void main() { colour = texture(sampler2D(_MainTex_texture, _MainTex_sampler), uv); }
)";

// A sheet holding one 2D texture by property name.
class OneTextureSheet : public ShaderPropertyReader
{
public:
    OneTextureSheet(const char* name, TextureID texture) : m_NameId(InternShaderPropertyName(name)), m_Texture(texture) {}
    bool FindValue(int32_t, ShaderValueKind, const float**, int32_t*, int32_t*) const override { return false; }
    bool FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension, int32_t*) const override
    {
        if (nameId != m_NameId)
            return false;
        *texture = m_Texture;
        *dimension = kTexDim2D;
        return true;
    }
    bool FindBuffer(int32_t, int32_t*, int32_t*) const override { return false; }

private:
    int32_t m_NameId;
    TextureID m_Texture;
};

// A Metal device on a headless screen of the tests' size: the device itself when `mode` is 0,
// else behind a client (threaded when `mode` is 2); null when either cannot be made.
GfxDevice* CreateTestDevice(int mode, GfxDeviceMetal*& real)
{
    std::unique_ptr<MetalHeadlessDisplay> display = MetalHeadlessDisplay::Create(kMetalTestScreenSize, kMetalTestScreenSize);
    real = display ? GfxDeviceMetal::Create(std::move(display)) : nullptr;
    if (!real || mode == 0)
        return real;
    return CreateGfxDeviceClient(GfxDeviceRenderer::Metal, mode == 2 ? kGfxCreateThreaded : 0u, real);
}

// Positions (three floats) at input 12 and a second channel at input 13, in one stream.
void PositionAndChannel(VertexChannel channel, const ChannelInfo& info, VertexInputBindings& bindings, VertexChannelLayout& layout)
{
    bindings.Init();
    bindings.Bind(kVertexChannelPosition, kVertexInputGeneric0);
    bindings.Bind(channel, kVertexInputGeneric0 + 1);
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
    layout.channels[channel] = info;
}
} // namespace metalclienttest

TEST(MetalDeviceClientTests, ATriangleDrawnThroughTheClientReadsBackExactly)
{
    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "not threaded");
        const uint32_t size = kMetalTestScreenSize;
        GfxDeviceMetal* real = nullptr;
        GfxDevice* before = CurrentGfxDeviceUnchecked();
        GfxDevice* client = metalclienttest::CreateTestDevice(threaded ? 2 : 1, real);
        ASSERT_TRUE(client);
        InstallGfxDevice(client);
        {
            GpuProgramCreationOutputs vertexOutputs, fragmentOutputs;
            GpuProgram* vertex = client->NewGpuProgram(GpuProgramType::MetalVertex, kVertexColourVertexSource, vertexOutputs);
            GpuProgram* fragment = client->NewGpuProgram(GpuProgramType::MetalFragment, kVertexColourFragmentSource, fragmentOutputs);
            ASSERT_TRUE(vertex && fragment);
            VertexInputBindings bindings;
            VertexChannelLayout layout;
            metalclienttest::PositionAndChannel(kVertexChannelColor, ChannelInfo{0, 12, 2, 4}, bindings, layout);
            RasterStateDesc raster;
            std::memset(&raster, 0, sizeof(raster));

            client->BeginFrame();
            client->SetRasterState(client->CreateRasterState(raster));
            const float black[4] = {0, 0, 0, 1};
            client->Clear(GfxClearFlags::All, black, 1.0f, 0);
            GpuProgramStageBindings programs = {};
            programs.programs[0] = vertex;
            programs.programs[1] = fragment;
            client->SetShadersMainThread(programs);
            const ColouredVertex triangle[] = {{-1, -1, 0.5f, {0, 255, 0, 255}}, {1, -1, 0.5f, {0, 255, 0, 255}}, {-1, 1, 0.5f, {0, 255, 0, 255}}};
            GfxBuffer* buffer = client->NewVertexBuffer();
            client->WriteBufferData(buffer, GfxBufferMode::Static, 0, sizeof(triangle), triangle);
            VertexStreamSource stream{buffer, sizeof(ColouredVertex), 0};
            DrawBuffersRange range = {};
            range.topology = kPrimitiveTriangles;
            range.vertexCount = 3;
            client->DrawFromBuffers(nullptr, &stream, 1, &range, 1, client->LookupVertexDeclaration(layout), bindings);
            client->EndFrame();
            client->PresentToScreen();
            // The next frame's commit waits, and frames complete in order.
            client->FinishCommands();

            // The render thread is idle: the presented drawable is still the display's current one.
            std::vector<uint8_t> pixels(size * size * 4);
            ASSERT_TRUE(real->GetDisplay().GetMainColorTexture()->GetBytes(pixels.data(), size * 4, {0, 0, size, size}, 0));
            int wrong = 0;
            for (uint32_t y = 0; y < size; ++y)
                for (uint32_t x = 0; x < size; ++x)
                {
                    const uint8_t* p = &pixels[(y * size + x) * 4];
                    const bool inside = x < y;
                    if (x != y && (p[0] != 0 || p[1] != (inside ? 255 : 0) || p[2] != 0 || p[3] != 255) && ++wrong <= 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
                }
            EXPECT_EQ(wrong, 0);
            client->FreeBuffer(buffer);
            client->DeleteGpuProgram(vertex);
            client->DeleteGpuProgram(fragment);
            client->FinishCommands();
        }
        InstallGfxDevice(before);
        // The client deletes the device it drives.
        VORNA_DELETE(client, kMemGfxDevice);
    }
}

// The 64 x 64 texture of the GL draw tests (red across, green up, blue their exclusive or),
// nearest and clamped, over the whole screen through the matrix and the sheet's texture: directly,
// through the client, and through the client on a render thread, every sampled pixel within 2 of
// its texel, as the GL device reads back.
TEST(MetalDeviceClientTests, TheGLTexturedQuadWrittenForMetalShowsItsTexels)
{
    using namespace metalclienttest;
    ASSERT_TRUE(ShaderPropertyName::IsInitialized());
    InstallDeviceTextureCodec();
    const uint32_t size = kMetalTestScreenSize;
    std::vector<uint8_t> texels(size * size * 4);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            uint8_t* p = &texels[(y * size + x) * 4];
            p[0] = uint8_t(x * 4);
            p[1] = uint8_t(y * 4);
            p[2] = uint8_t((x ^ y) * 3);
            p[3] = 255;
        }
    for (int mode : {0, 1, 2})
    {
        SCOPED_TRACE(mode == 0 ? "direct" : mode == 1 ? "client" : "threaded client");
        GfxDeviceMetal* real = nullptr;
        GfxDevice* before = CurrentGfxDeviceUnchecked();
        GfxDevice* device = CreateTestDevice(mode, real);
        ASSERT_TRUE(device);
        InstallGfxDevice(device);
        {
            GpuProgramCreationOutputs vertexOutputs, fragmentOutputs;
            GpuProgram* vertex = device->NewGpuProgram(GpuProgramType::MetalVertex, kTexturedQuadVertexSource, vertexOutputs);
            GpuProgram* fragment = device->NewGpuProgram(GpuProgramType::MetalFragment, kTexturedQuadFragmentSource, fragmentOutputs);
            ASSERT_TRUE(vertex && fragment);
            ProgramParameterSet vertexSet, fragmentSet;
            vertexSet.AddMatrixParam("glstate_matrix_mvp", 0, 0, kShaderParamFloat, 4, 4, vertexSet.AddConstantBuffer("VGlobals", 0, false), nullptr);
            vertexSet.MakeReady();
            fragmentSet.AddTextureParam("_MainTex", 0, 0, kTexDim2D, nullptr);
            fragmentSet.MakeReady();
            const TextureID texture = 11;
            OneTextureSheet sheet("_MainTex", texture);

            VertexInputBindings bindings;
            VertexChannelLayout layout;
            PositionAndChannel(kVertexChannelTexCoord0, ChannelInfo{0, 12, 0, 2}, bindings, layout);
            RasterStateDesc raster;
            std::memset(&raster, 0, sizeof(raster));
            Matrix4x4f identity;
            identity.SetIdentity();

            device->BeginFrame();
            device->CreateTexture2DWithData(texture, texels.data(), uint32_t(texels.size()), int32_t(size), int32_t(size), GfxTextureFormat::RGBA32, 1,
                GfxTextureUploadFlags::None);
            device->SetSamplerState(texture, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 0, 0.0f);
            device->SetRasterState(device->CreateRasterState(raster));
            device->SetProjectionMatrix(identity);
            device->SetViewMatrix(identity);
            device->SetWorldMatrix(identity);
            const float black[4] = {0, 0, 0, 1};
            device->Clear(GfxClearFlags::All, black, 1.0f, 0);
            GpuProgramStageParameters stages = {};
            stages.programs[0] = vertex;
            stages.programs[1] = fragment;
            stages.parameters[0] = &vertexSet;
            stages.parameters[1] = &fragmentSet;
            stages.local = &sheet;
            device->SetShadersWithParameters(stages);
            const float vertices[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
            const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
            GfxBuffer* vertexBuffer = device->NewVertexBuffer();
            device->WriteBufferData(vertexBuffer, GfxBufferMode::Static, 0, sizeof(vertices), vertices);
            GfxBuffer* indexBuffer = device->NewIndexBuffer();
            device->WriteBufferData(indexBuffer, GfxBufferMode::Static, 0, sizeof(indices), indices);
            VertexStreamSource stream{vertexBuffer, 20, 0};
            DrawBuffersRange range = {};
            range.topology = kPrimitiveTriangles;
            range.indexCount = 6;
            range.vertexCount = 4;
            // The draw is counted on the device that makes it, once the render thread is idle.
            device->FinishCommands();
            real->GetStats().Reset();
            device->DrawFromBuffers(indexBuffer, &stream, 1, &range, 1, device->LookupVertexDeclaration(layout), bindings);
            device->FinishCommands();
            const int32_t draws = real->GetStats().Counters().drawCalls;
            const int32_t frame = int32_t(real->GetFrameNumber());
            device->EndFrame();
            device->PresentToScreen();
            device->FinishCommands();
            const std::vector<uint8_t> pixels = ReadCompletedMetalFrame(*real, frame, mode == 0 ? "MetalTexturedQuadTwin" : nullptr);
            int wrong = 0;
            for (uint32_t y = 0; y < size; ++y)
                for (uint32_t x = 0; x < size; ++x)
                {
                    // The readback's first row is the top; the texture's first row is at the bottom.
                    const uint8_t* p = &pixels[((size - 1 - y) * size + x) * 4];
                    const uint8_t* t = &texels[(y * size + x) * 4];
                    for (int c = 0; c < 4; ++c)
                        if (std::abs(int(p[c]) - int(t[c])) > 2 && ++wrong <= 3)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << ": " << int(p[c]) << " for " << int(t[c]);
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(draws, 1);
            device->FreeBuffer(vertexBuffer);
            device->FreeBuffer(indexBuffer);
            device->DestroyTexture(texture);
            device->DeleteGpuProgram(vertex);
            device->DeleteGpuProgram(fragment);
            device->FinishCommands();
        }
        InstallGfxDevice(before);
        // The client deletes the device it drives.
        VORNA_DELETE(device, kMemGfxDevice);
    }
    UninstallDeviceTextureCodec();
}

// Behind a render thread every command runs inside one of the layer's autorelease pools, opened by
// the hooks the device installs; the main thread opens none, and the hooks go with the device.
TEST(MetalDeviceClientTests, TheRenderThreadRunsEachCommandInsideOneAutoreleasePool)
{
    static std::atomic<int32_t> s_Depth{-1};
    static std::atomic<bool> s_OnMainThread{true};
    static std::thread::id s_MainThread;
    s_MainThread = std::this_thread::get_id();
    GfxDeviceMetal* real = nullptr;
    GfxDevice* before = CurrentGfxDeviceUnchecked();
    GfxDevice* client = metalclienttest::CreateTestDevice(2, real);
    ASSERT_TRUE(client);
    InstallGfxDevice(client);
    EXPECT_NE(GetGfxAutoreleasePoolHooks(), nullptr);
    client->RunPluginCallback(
        [](int32_t) {
            s_Depth = MetalAutoreleasePool::GetDepth();
            s_OnMainThread = std::this_thread::get_id() == s_MainThread;
        },
        7);
    client->FinishCommands();
    EXPECT_EQ(s_Depth.load(), 1);
    EXPECT_FALSE(s_OnMainThread.load());
    EXPECT_EQ(MetalAutoreleasePool::GetDepth(), 0);
    InstallGfxDevice(before);
    VORNA_DELETE(client, kMemGfxDevice);
    EXPECT_EQ(GetGfxAutoreleasePoolHooks(), nullptr);
}
