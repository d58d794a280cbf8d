// Command buffers at camera events on llvmpipe: a buffer that clears a temporary, draws a quad
// mesh into it and blits it to the camera's target leaves that image, the camera's targets back
// and its temporary returned; failed lookups report once and change no target; a buffer that
// only clears restores nothing; built-in type 2 without a camera target is the back buffer; a
// released temporary is still found.
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/PngFilesForTests.h"

namespace commandbuffertest
{
namespace
{
using forwardlooptest::ForwardLoopGLESTest;
using forwardlooptest::PassDescription;
using forwardlooptest::Pixel;
using forwardlooptest::kUnlitSource;

// The writer takes the flags as a plain integer, so the two are combined once here.
constexpr uint32_t kClearColorDepth = uint32_t(GfxClearFlags::Color | GfxClearFlags::Depth);

bool Near(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    // One step of tolerance per channel absorbs rounding: 0.25 of 255 is 63.75 and may be read
    // back as 63 or 64. Alpha is not compared.
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}

// The fixture keeps one reference to each buffer it attaches, so a test can still inspect a buffer
// after its camera has let go of it.
class CommandBufferGLESTest : public ForwardLoopGLESTest
{
protected:
    void TearDown() override
    {
        // Only the fixture's own references are dropped here. A buffer that is still attached
        // lives on through its camera until the base fixture tears the scene down.
        for (RenderingCommandBuffer* buffer : m_Buffers)
            buffer->Release();
        ForwardLoopGLESTest::TearDown();
    }
    // A buffer attached to the camera's event; the camera holds the second reference.
    RenderingCommandWriter Attach(Camera& camera, int32_t event, const char* name)
    {
        auto* buffer = new RenderingCommandBuffer();
        // Keeps the first reference, which TearDown releases. Tests also reach the latest buffer
        // through the back of this list.
        m_Buffers.push_back(buffer);
        camera.GetCommandBuffers().Add(event, buffer);
        // The writer appends to the buffer it was given, so the returned writer can be used once
        // and dropped while its commands stay in the buffer.
        RenderingCommandWriter writer(*buffer);
        writer.SetName(name);
        return writer;
    }
    Material& Unlit(const Vector4f& color)
    {
        // The texture is a single white texel, so the material's colour alone decides what is
        // drawn.
        return NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), &NewTexture(1, 1, {Pixel{255, 255, 255, 255}}),
                           color);
    }
    Material& FullScreenCopy()
    {
        PassDescription pass{kUnlitSource, Lumisyn::kLightModeAlways, false};
        pass.fullScreen = true;
        // No texture is set, since the blit supplies its source, and the white colour leaves the
        // copied image unchanged.
        return NewMaterial(NewShader({pass}), nullptr, Vector4f(1, 1, 1, 1));
    }

    // A square render texture of the format, destroyed with the scene.
    RenderTexture& NewRenderTexture(int32_t size, int32_t format)
    {
        auto& texture = *static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(&texture);
        texture.Reset();
        texture.SetWidth(size);
        texture.SetHeight(size);
        texture.SetColorFormat(format);
        texture.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return texture;
    }
    // The buffer run outside a camera's render, into the fixture's target.
    void RunOutsideARender(RenderingCommandBuffer& buffer)
    {
        // The active target is also what the buffer has to restore, so tests compare it with
        // m_Target afterwards.
        RenderTexture::SetActive(m_Target, 0, -1, 0, 0);
        RenderNodeQueue queue(kMemTempJobAlloc);
        ShaderPassContext& context = *GetGlobalShaderPassContext();
        // Prepare and Execute must be given the same queue, which has to live until Execute
        // returns. The temporaries are released last, once no command can still use them.
        buffer.PrepareExecution(context, queue);
        buffer.Execute(context, queue);
        buffer.ReleaseTemporaries();
    }

    std::vector<RenderingCommandBuffer*> m_Buffers;
};

// The device at context level 3, where procedural draws reach GL.
class CommandBufferComputeGLESTest : public CommandBufferGLESTest
{
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which starts the device from it.
        m_ShellAPI = 4;
        CommandBufferGLESTest::SetUp();
    }
};

// A triangle over the whole target from the vertex index alone, in the material's colour.
const char kFullScreenFromVertexIds[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "void main() { vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform vec4 _Color;\nout vec4 color;\nvoid main() { color = _Color; }\n"
    "#endif\n";

// The callback is a plain function that receives only its event number, so the result goes through
// a global. -1 means that it has not run.
int32_t s_PluginEvent = -1;
void RecordPluginEvent(int32_t event)
{
    s_PluginEvent = event;
}

TEST_F(CommandBufferGLESTest, AQuadDrawnIntoATemporaryAndBlittedReachesTheCameraTarget)
{
    const int32_t temporary = ShaderPropertyName::Find("_CommandTemporary");
    Material& red = Unlit(Vector4f(1, 0, 0, 1));
    // The quad spans x from -1 to 0, which is only the left half of the view, so the right half
    // keeps the clear colour.
    Mesh& quad = m_Scene.NewQuadMesh(-1.0f, -1.0f, 0.0f, 1.0f, 5.0f);
    Material& copy = FullScreenCopy();
    Camera& camera = NewCamera();
    RenderingCommandWriter writer = Attach(camera, kCameraEventAfterEverything, "Quad Via Temporary");
    // The temporary has to be acquired before any command names it. The buffer does not release it
    // itself, which leaves that to the end of the render.
    writer.AcquireTemporaryTexture(temporary, 64, 64, kRTFormatARGB32, kDepthFormat24, 0, 0, 1);
    writer.SetRenderTarget(TemporaryTarget(temporary), 0, -1, 0);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    writer.ClearRenderTarget(kClearColorDepth, blue, 1.0f, 0);
    // Sub-mesh 0 with pass -1, which draws every pass of the material.
    writer.DrawMesh(Matrix4x4f::identity, quad.GetInstanceID(), red.GetInstanceID(), 0, -1, nullptr);
    // Until this command the image exists only in the temporary; the camera's target receives it
    // here.
    writer.Blit(TemporaryTarget(temporary), BuiltinTarget(kBuiltinTargetCameraTarget), copy.GetInstanceID(), -1);
    RenderingCommandBuffer& buffer = *m_Buffers.back();

    LogRecorderForTests log;
    RenderCamera(camera);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    const std::vector<Pixel> pixels = ReadBack();
    // The PNG writer takes a flat run of bytes, so the pixels are joined channel by channel.
    std::vector<uint8_t> frame;
    for (const Pixel& pixel : pixels)
        frame.insert(frame.end(), pixel.begin(), pixel.end());
    EXPECT_TRUE(WriteFramePNG("CommandBufferQuadViaTemporary", m_Width, m_Height, frame));
    // Column 16 lies in the left half, where the quad is. Column 48 lies to its right and must
    // show the temporary's blue clear, so the whole image was copied and not just the quad.
    EXPECT_TRUE(Near(At(pixels, 16, 32), 255, 0, 0)) << int(At(pixels, 16, 32)[0]) << " " << int(At(pixels, 16, 32)[2]);
    EXPECT_TRUE(Near(At(pixels, 48, 32), 0, 0, 255)) << int(At(pixels, 48, 32)[0]) << " " << int(At(pixels, 48, 32)[2]);
    // After the render the temporary went back to the pool and the material snapshots were released.
    EXPECT_TRUE(buffer.GetTemporaries().empty());
    EXPECT_EQ(0u, buffer.GetRetainedMaterialCount());
}

// A renderer the camera does not cull in, drawn by a buffer with each pass choice of an additive
// two-pass material: -1 adds both, 1 one, 3 reports once and draws nothing.
TEST_F(CommandBufferGLESTest, DrawRendererDrawsTheChosenPassesOfTheActiveSubShader)
{
    PassDescription pass{kUnlitSource, Lumisyn::kLightModeAlways, false};
    pass.fullScreen = true;
    pass.additive = true;
    // Each additive pass adds 0.25 of red. Two give 0.5, or about 128 of 255, and one gives about
    // 64.
    Material& quarterRed = NewMaterial(NewShader({pass, pass}), &NewTexture(1, 1, {Pixel{255, 255, 255, 255}}), Vector4f(0.25f, 0, 0, 1));
    MeshRenderer& quad = NewQuad(quarterRed, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    struct Case
    {
        int32_t pass;
        int32_t red;
        const char* message;
    };
    const Case cases[] = {
        {-1, 128, nullptr},
        {1, 64, nullptr},
        {3, 0, "RenderingCommandBuffer: invalid pass index 3 in DrawRenderer"},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        // A culling mask of 0 keeps the quad out of the camera's own rendering, so any red in the
        // image comes from the buffer.
        camera.SetCullingMask(0);
        Attach(camera, kCameraEventAfterEverything, "Passes").DrawRenderer(quad.GetInstanceID(), quarterRed.GetInstanceID(), 0, c.pass);
        // The invalid pass is reported only once per message, so the memory of earlier reports is
        // cleared to let this case's message through.
        ClearLogMessageOnce();
        LogRecorderForTests log;
        RenderCamera(camera);
        const std::vector<std::string> expected = c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(expected, log.Messages()) << c.pass;
        const Pixel centre = At(ReadBack(), 32, 32);
        EXPECT_TRUE(Near(centre, c.red, 0, 0)) << c.pass << ": " << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
        // The cameras of earlier cases stay in the scene, so their buffers are detached. The
        // fixture's own references keep the buffers alive until TearDown.
        camera.GetCommandBuffers().RemoveAll();
    }
}

// Execution outside a render: the caller's targets against what each buffer does to them.
TEST_F(CommandBufferGLESTest, TargetsComeBackOnlyWhenACommandChangedThemAndFailedLookupsChangeNone)
{
    GfxDevice& device = *CurrentGfxDevice();
    RenderTexture& other = *static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(&other);
    other.Reset();
    other.SetWidth(16);
    other.SetHeight(16);
    other.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    // The name is registered so that the error can print it, but no command ever acquires a
    // texture under it.
    const int32_t missing = ShaderPropertyName::Find("_NeverAcquired");
    const int32_t released = ShaderPropertyName::Find("_ReleasedEarly");
    struct Case
    {
        const char* name;
        // Receives the buffer as well as the writer, because one case overwrites bytes that were
        // already recorded.
        std::function<void(RenderingCommandBuffer&, RenderingCommandWriter&)> write;
        const char* message;
        // Set and restored: two; a buffer that binds nothing: none.
        int32_t targetChanges;
    };
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const Case cases[] = {
        {"Clear Only", [&](RenderingCommandBuffer&, RenderingCommandWriter& w) { w.ClearRenderTarget(kClearColorDepth, grey, 1.0f, 0); }, nullptr, 0},
        {"Sets A Target", [&](RenderingCommandBuffer&, RenderingCommandWriter& w) { w.SetRenderTarget(TargetByInstanceID(other.GetInstanceID()), 0, -1, 0); },
         nullptr, 2},
        {"Released Temporary",
         [&](RenderingCommandBuffer&, RenderingCommandWriter& w) {
             // Acquired and released before it is used as a target: the lookup must still succeed,
             // with no message and the usual two target changes.
             w.AcquireTemporaryTexture(released, 16, 16, kRTFormatARGB32, kDepthFormatNone, 0, 0, 1);
             w.ReleaseTemporaryTexture(released);
             w.SetRenderTarget(TemporaryTarget(released), 0, -1, 0);
         },
         nullptr, 2},
        {"Camera Target Of No Camera", [&](RenderingCommandBuffer&, RenderingCommandWriter& w) { w.SetRenderTarget(BuiltinTarget(kBuiltinTargetCameraTarget), 0, -1, 0); },
         nullptr, 2},
        {"Missing Temporary", [&](RenderingCommandBuffer&, RenderingCommandWriter& w) { w.SetRenderTarget(TemporaryTarget(missing), 0, -1, 0); },
         "CommandBuffer: temporary render texture _NeverAcquired not found while executing Missing Temporary (SetRenderTarget)", 0},
        {"Missing Builtin", [&](RenderingCommandBuffer&, RenderingCommandWriter& w) { w.SetRenderTarget(BuiltinTarget(5), 0, -1, 0); },
         "CommandBuffer: built-in render texture type 5 not found while executing Missing Builtin (SetRenderTarget)", 0},
        {"Unknown After Clear",
         [&](RenderingCommandBuffer& b, RenderingCommandWriter& w) {
             w.ClearRenderTarget(kClearColorDepth, grey, 1.0f, 0);
             // A placeholder command whose type is overwritten below, so its argument does not
             // matter.
             w.ReleaseTemporaryTexture(1);
             // One past the last command type, so no command has it. The expected message spells
             // the number out as 19, so adding a command type means changing that text too.
             const int32_t unknown = kRenderCommandTypeCount;
             // The clear command fills the first 32 bytes: its type, the flags, four colour
             // floats, depth and stencil at 4 bytes each. Offset 32 is therefore the type of the
             // command after it.
             std::memcpy(b.GetStreamData() + 32, &unknown, 4);
             // Execution stops at the unknown command, so this target is never set and the case
             // expects no target changes.
             w.SetRenderTarget(TargetByInstanceID(other.GetInstanceID()), 0, -1, 0);
         },
         "Unknown RenderingCommandBuffer command: 19 (previous command: 7) in Unknown After Clear", 0},
    };
    for (const Case& c : cases)
    {
        RenderTexture::SetActive(m_Target, 0, -1, 0, 0);
        RenderingCommandBuffer buffer;
        RenderingCommandWriter writer(buffer);
        writer.SetName(c.name);
        c.write(buffer, writer);
        RenderNodeQueue queue(kMemTempJobAlloc);
        ShaderPassContext& context = *GetGlobalShaderPassContext();
        // Read after the caller's target is bound, so that only the buffer's own changes are
        // counted.
        const int32_t changesBefore = device.GetStats().Counters().renderTargetChanges;
        // Reports are made once per message, so without this a message already given earlier in
        // the run would be missing from the log.
        ClearLogMessageOnce();
        LogRecorderForTests log;
        buffer.PrepareExecution(context, queue);
        buffer.Execute(context, queue);
        buffer.ReleaseTemporaries();
        const std::vector<std::string> expected = c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(expected, log.Messages()) << c.name;
        // Checked for every case: the caller's target is active again whether the buffer changed
        // it, failed to find its target or stopped early.
        EXPECT_EQ(m_Target, RenderTexture::GetActive(0)) << c.name;
        EXPECT_FALSE(context.commandBufferFlag) << c.name;
        // Setting a target costs one change and putting the caller's back costs another, which
        // makes the two. A failed lookup costs nothing because there is nothing to restore.
        EXPECT_EQ(c.targetChanges, device.GetStats().Counters().renderTargetChanges - changesBefore) << c.name;
    }
}
TEST_F(CommandBufferComputeGLESTest, ProceduralDrawsReachTheDeviceDirectlyAndThroughAnArgumentBuffer)
{
    GfxDevice& device = *CurrentGfxDevice();
    GfxDeviceCompute* compute = device.GetCompute();
    // Everything below goes through this interface, so the test stops here if the device does not
    // offer it.
    ASSERT_NE(nullptr, compute);
    // The shader needs no vertex buffer. Vertex ids 0, 1 and 2 give p as (0,0), (2,0) and (0,2),
    // which puts the corners at (-1,-1), (3,-1) and (-1,3), a triangle that covers the whole
    // target.
    Material& green = NewMaterial(NewShader({{kFullScreenFromVertexIds, Lumisyn::kLightModeAlways, false}}), nullptr,
                                  Vector4f(0, 1, 0, 1));
    // Vertex count 3, one instance, first vertex and instance 0.
    const uint32_t arguments = device.NewComputeBufferId();
    const uint32_t words[4] = {3, 1, 0, 0};
    // Four elements of 4 bytes, filled from words at creation.
    compute->NewComputeBuffer(arguments, 4, 4, words, 0x100);
    const struct
    {
        const char* name;
        std::function<void(RenderingCommandWriter&)> write;
    } kCases[] = {
        {"DrawProcedural",
         [&](RenderingCommandWriter& w) { w.DrawProcedural(Matrix4x4f::identity, green.GetInstanceID(), 0, kPrimitiveTriangles, 3, 1, nullptr); }},
        {"DrawProceduralIndirect",
         [&](RenderingCommandWriter& w) {
             // Takes its vertex and instance counts from the buffer at offset 0, where they equal
             // those of the direct draw, so both cases must give the same image.
             w.DrawProceduralIndirect(Matrix4x4f::identity, green.GetInstanceID(), 0, kPrimitiveTriangles, arguments, 0, nullptr);
         }},
    };
    for (const auto& c : kCases)
    {
        RenderingCommandBuffer buffer;
        RenderingCommandWriter writer(buffer);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Clearing to black in each case keeps the green of the first draw from passing for the
        // second.
        writer.ClearRenderTarget(kClearColorDepth, black, 1.0f, 0);
        c.write(writer);
        LogRecorderForTests log;
        RunOutsideARender(buffer);
        EXPECT_TRUE(log.Messages().empty()) << c.name;
        const std::vector<Pixel> pixels = ReadBack();
        // Two opposite corners of the target, which are both green only if the triangle covers all
        // of it.
        EXPECT_TRUE(Near(At(pixels, 1, 1), 0, 255, 0) && Near(At(pixels, 62, 62), 0, 255, 0))
            << c.name << ": " << int(At(pixels, 1, 1)[1]) << ", " << int(At(pixels, 62, 62)[1]);
    }
    // The buffer is deleted while its ID is still reserved; only then can the ID be handed back.
    compute->DeleteComputeBuffer(arguments);
    device.ReleaseComputeBufferId(arguments);
}

TEST_F(CommandBufferGLESTest, TwoColourTargetsAreClearedTogetherAndTheTargetBeforeComesBack)
{
    RenderTexture& first = NewRenderTexture(16, kRTFormatARGB32);
    RenderTexture& second = NewRenderTexture(16, kRTFormatARGB32);
    // Created up front, so a device that cannot make them stops the test here instead of giving
    // misleading texels below.
    ASSERT_TRUE(first.Create() && second.Create());
    RenderingCommandBuffer buffer;
    RenderingCommandWriter writer(buffer);
    const RenderTargetRef colors[2] = {TargetByInstanceID(first.GetInstanceID()), TargetByInstanceID(second.GetInstanceID())};
    // Two colour targets, with the depth taken from the first texture.
    writer.SetMultipleRenderTargets(2, colors, TargetByInstanceID(first.GetInstanceID()), 0, -1, 0);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // A single clear command has to reach both colour targets; depth is left alone.
    writer.ClearRenderTarget(uint32_t(GfxClearFlags::Color), red, 1.0f, 0);
    LogRecorderForTests log;
    RunOutsideARender(buffer);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(m_Target, RenderTexture::GetActive(0));
    for (RenderTexture* texture : {&first, &second})
    {
        // On this device the native texture pointer is the GL texture name itself, so it can be
        // cast back and read directly.
        const GLuint name = GLuint(uintptr_t(m_Device->GetNativeTexturePointer(texture->GetMainTextureID())));
        // Texel (8, 8) is in the middle of the 16 by 16 texture.
        const Pixel texel = glestest::ReadTexel(name, kTexDim2D, -1, 8, 8);
        EXPECT_TRUE(Near(texel, 255, 0, 0)) << (texture == &first ? "first" : "second") << " " << int(texel[0]) << "," << int(texel[1]);
    }
}

TEST_F(CommandBufferGLESTest, OfTwoShadowMapsOnlyTheLastOneGetsItsSamplingAndFilterBack)
{
    RenderTexture& first = NewRenderTexture(16, kRTFormatShadowMap);
    RenderTexture& last = NewRenderTexture(16, kRTFormatShadowMap);
    RenderTexture& colour = NewRenderTexture(16, kRTFormatARGB32);
    for (RenderTexture* texture : {&first, &last, &colour})
        texture->SetFilterMode(1);
    RenderingCommandBuffer buffer;
    RenderingCommandWriter writer(buffer);
    writer.SetShadowMapSampling(TargetByInstanceID(first.GetInstanceID()), 1);
    // Placed between the two shadow maps to show that a colour texture is passed over without
    // disturbing either of them.
    writer.SetShadowMapSampling(TargetByInstanceID(colour.GetInstanceID()), 1);
    // The buffer remembers one map to restore, so changing this one makes it forget the first,
    // which keeps its new sampling and filter after the run.
    writer.SetShadowMapSampling(TargetByInstanceID(last.GetInstanceID()), 1);
    RunOutsideARender(buffer);
    const struct
    {
        const char* name;
        // A reference, so the loop reads the texture's state after the run and not a copy made
        // earlier.
        const RenderTexture& texture;
        int32_t mode;
        int32_t filter;
    } kExpected[] = {{"first map: raw sampling, point filtered", first, 1, 0},
                     {"not a shadow map: untouched", colour, 2, 1},
                     {"last map: put back", last, 0, 1}};
    for (const auto& e : kExpected)
    {
        EXPECT_EQ(e.mode, e.texture.GetShadowSamplingMode()) << e.name;
        EXPECT_EQ(e.filter, e.texture.GetSettings().m_FilterMode) << e.name;
    }
}

TEST_F(CommandBufferGLESTest, APluginCallbackRunsWithItsEvent)
{
    RenderingCommandBuffer buffer;
    // The writer is a temporary, but the recorded command stays in the buffer.
    RenderingCommandWriter(buffer).RunPluginCallback(&RecordPluginEvent, 42);
    // Reset after recording and before running, so that 42 can only come from the execution. A
    // callback that ran during recording would have been wiped out here.
    s_PluginEvent = -1;
    RunOutsideARender(buffer);
    EXPECT_EQ(42, s_PluginEvent);
}
} // namespace
} // namespace commandbuffertest
