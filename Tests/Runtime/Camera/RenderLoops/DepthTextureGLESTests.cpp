// A camera's depth textures on the GLES device: with depth-texture mode 1 the camera draws its
// visible opaque nodes through their caster passes into "Camera DepthTexture" (cleared to the far
// depth) and publishes it as "_CameraDepthTexture"; with mode 2 it draws every node through the
// depth-normals shader's sub-shader for its "RenderType" into "Camera DepthNormalsTexture"
// (cleared to (0.5, 0.5, 1, 1)). A transparent full-screen quad shows the texture.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace forwardlooptest
{
namespace
{
const char kShowDepthSource[] =
    WORLD_GEOMETRY_VERTEX
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform highp sampler2D _CameraDepthTexture;\nout vec4 color;\n"
    "void main() { float d = texture(_CameraDepthTexture, gl_FragCoord.xy / 64.0).r; color = vec4(d, 0.0, 0.0, 1.0); }\n"
    "#endif\n";

const char kShowDepthNormalsSource[] =
    WORLD_GEOMETRY_VERTEX
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform sampler2D _CameraDepthNormalsTexture;\nout vec4 color;\n"
    "void main() { color = vec4(texture(_CameraDepthNormalsTexture, gl_FragCoord.xy / 64.0).rgb, 1.0); }\n"
    "#endif\n";

// Half a green each: both passes together give full green.
const char kHalfGreenSource[] =
    WORLD_GEOMETRY_VERTEX
    "#ifdef FRAGMENT\n"
    "precision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0, 0.5, 0.0, 1.0); }\n"
    "#endif\n";

class DepthTextureGLESTest : public ShadowSettingsGLESTest
{
protected:
    // The depth-normals shader of two half-green passes for "Opaque".
    void SetDepthNormalsShader()
    {
        PassDescription second{kHalfGreenSource, Lumisyn::kLightModeAlways, false};
        second.additive = true;
        Shader& depthNormals = Tagged(NewShader({{kHalfGreenSource, Lumisyn::kLightModeAlways, false}, second}), "Opaque");
        // Drawn without a material of its own, it needs the device states parsed shaders get.
        depthNormals.GetRuntimeShader()->EnsureDeviceStates(0, nullptr, nullptr);
        m_Graphics->m_DepthNormals.m_Shader = PPtr<Object>(&depthNormals);
    }
    // The camera's last culled opaque records added to the textures as a deferred path adds
    // them, the depth texture with its own buffer.
    void AddOpaqueRecordsToCameraTextures(Camera& camera, RenderTexture* depth, RenderTexture* depthNormals, bool skipDepthTexture)
    {
        CameraRenderLoopState& state = camera.GetRenderLoopState();
        CameraCullingResult& result = const_cast<CameraCullingResult&>(*camera.GetLastCullingResult());
        RenderLoopContext* context = RenderLoopContext::Create(camera, GetSharedRendererScene(result), state);
        context->SetupCameraData(state, false, false);
        context->BuildSortRecords(nullptr, -1);
        context->AddObjectsToCameraTextures(depth, depthNormals, context->opaqueRecords, true, skipDepthTexture, false,
                                            *GetGlobalShaderPassContext());
        state.ReleaseFrameResources();
    }
    // The shader's sub-shader says what it renders as.
    Shader& Tagged(Shader& shader, const char* renderType)
    {
        shader.GetRuntimeShader()->GetSubShader(0).tags[ShaderTagMap::GetTagId("RenderType")] = ShaderTagMap::GetTagId(renderType);
        return shader;
    }
};

// What a plug-in callback of the depth-texture events sees: its event, the active target's name
// and whether the depth texture is published yet.
std::vector<std::string>& SeenAtDepthEvents()
{
    static std::vector<std::string> s_Seen;
    return s_Seen;
}
void RecordDepthEvent(int32_t event)
{
    const RenderTexture* active = RenderTexture::GetActive(0);
    const bool published = GetGlobalShaderPassContext()->properties.FindIndex(
                               kShaderPropTexture, ShaderPropertyName::Find("_CameraDepthTexture")) >= 0;
    SeenAtDepthEvents().push_back(std::to_string(event) + " " + (active != nullptr ? active->GetName() : "none") +
                                  (published ? " published" : ""));
}

// The depth buffer of the depth-normals texture, seen at the event before its pass (-1: that
// texture is not active).
int32_t& SeenDepthNormalsDepthFormat()
{
    static int32_t s_Format = -1;
    return s_Format;
}
void RecordDepthNormalsDepthFormat(int32_t)
{
    const RenderTexture* active = RenderTexture::GetActive(0);
    const bool ours = active != nullptr && std::string(active->GetName()) == "Camera DepthNormalsTexture";
    SeenDepthNormalsDepthFormat() = ours ? active->GetDepthFormat() : -1;
}

// A seen cube leaves its depth; a shadows-only one leaves none. Of two quads with caster passes
// on a transparent shader at z 2, the one with a custom queue of 2500 leaves its depth, the one
// in queue 3000 none; an opaque quad whose shader has no caster pass leaves none either, one
// whose sub-shader has none but its shader has leaves its depth.
TEST_F(DepthTextureGLESTest, TheDepthTextureHoldsTheSeenOpaqueNodesOnly)
{
    struct Case
    {
        uint32_t castingMode;
        const char* frame;
        bool cubeInDepth;
    };
    PassDescription show{kShowDepthSource, Lumisyn::kLightModeAlways, true};
    show.fullScreen = true;
    NewQuad(NewMaterial(NewShader({show}, kQueueFirstTransparent), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    MeshRenderer& cube = AddCasterCube(1);
    Shader& transparentCaster = NewCasterShader(3000);
    NewQuad(NewMaterial(transparentCaster, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, -0.5f, -0.5f, 2.0f);
    Material& lastOpaque = NewMaterial(transparentCaster, nullptr, Vector4f(1, 1, 1, 1));
    lastOpaque.SetRenderQueue(kQueueLastOpaque);
    NewQuad(lastOpaque, 0.5f, -1.0f, 1.0f, -0.5f, 2.0f);
    NewQuad(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, 0.5f,
            -0.5f, 1.0f, 2.0f);
    // A sub-shader without a caster pass of its own draws the shader's first one.
    Shader& fallback = NewCasterShader();
    fallback.PostLoad();
    fallback.GetRuntimeShader()->GetSubShader(0).shadowCasterPass = -1;
    NewQuad(NewMaterial(fallback, nullptr, Vector4f(1, 1, 1, 1)), 0.5f, 0.5f, 1.0f, 1.0f, 2.0f);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
    // A near far plane spreads the depths over the red channel.
    camera.SetFarClipPlane(10.0f);
    for (const Case& c : {Case{1, "DepthTextureCube", true}, Case{3, "DepthTextureShadowsOnlyCube", false}})
    {
        cube.SetShadowCastingMode(c.castingMode);
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBackFrame(c.frame);
        EXPECT_EQ(255, At(pixels, 32, 4)[0]) << c.frame << ": the background is at the far depth";
        // The orthographic view stores depths linearly between the clip planes.
        const float n = camera.GetNearClipPlane();
        const auto stored = [&](float z) { return (z - n) / (camera.GetFarClipPlane() - n) * 255.0f; };
        EXPECT_EQ(255, At(pixels, 4, 4)[0]) << c.frame << ": queue 3000";
        EXPECT_EQ(255, At(pixels, 4, 60)[0]) << c.frame << ": no caster pass";
        EXPECT_NEAR(stored(2.0f), float(At(pixels, 60, 4)[0]), 1.0f) << c.frame << ": custom queue 2500";
        EXPECT_NEAR(stored(2.0f), float(At(pixels, 60, 60)[0]), 1.0f) << c.frame << ": the shader's caster pass";
        const float nearFace = stored(2.7f);
        const int32_t centre = At(pixels, 32, 32)[0];
        if (c.cubeInDepth)
            EXPECT_NEAR(nearFace, float(centre), 1.0f) << c.frame;
        else
            EXPECT_EQ(255, centre) << c.frame;
    }
}
// The depth job draws the casters' directional hard-shadow variant with a zero shadow bias: that
// variant writes depth 0.25 plus the bias (0.5 before the render), the plain one the quad's own
// depth (red near 0 under the far plane of 1000).
TEST_F(DepthTextureGLESTest, CastersDrawTheirHardShadowVariantWithoutBias)
{
    static const char kKeyedDepthSource[] = WORLD_GEOMETRY_VERTEX
        "#ifdef FRAGMENT\nprecision highp float;\nuniform vec4 vorna_LightShadowBias;\nout vec4 color;\n"
        "void main() { color = vec4(0.0); gl_FragDepth = 0.25 + vorna_LightShadowBias.x; }\n#endif\n";
    PassDescription show{kShowDepthSource, Lumisyn::kLightModeAlways, true};
    show.fullScreen = true;
    NewQuad(NewMaterial(NewShader({show}, kQueueFirstTransparent), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    Shader& caster = NewCasterShader(-1, kKeyedDepthSource, "SHADOWS_DEPTH");
    NewQuad(NewMaterial(caster, nullptr, Vector4f(1, 1, 1, 1)), -0.5f, -0.5f, 0.5f, 0.5f, 2.0f);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
    SetBuiltinVector(*m_Device, kShaderVecLightShadowBias, 0.5f, 0.0f, 0.0f, 0.0f);
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("DepthTextureHardShadowVariant");
    EXPECT_NEAR(0.25f * 255.0f, float(At(pixels, 32, 32)[0]), 1.0f);
    EXPECT_EQ(255, At(pixels, 2, 2)[0]);
}

// The depth-normals shader has a sub-shader for "Opaque" only, of two passes that each add half
// a green. A seen and a shadows-only cube of an opaque shader and a quad of a queue-3000 shader
// tagged "Opaque" are drawn with both passes; a quad tagged "Other" is not drawn.
TEST_F(DepthTextureGLESTest, TheDepthNormalsTextureHoldsEveryNodeWithAMatchingSubShader)
{
    PassDescription show{kShowDepthNormalsSource, Lumisyn::kLightModeAlways, true};
    show.fullScreen = true;
    NewQuad(NewMaterial(NewShader({show}, kQueueFirstTransparent), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    SetDepthNormalsShader();
    MeshRenderer& cube = NewCube(NewMaterial(Tagged(NewCasterShader(), "Opaque"), nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0, 0, 3), 0.3f);
    NewQuad(NewMaterial(Tagged(NewCasterShader(3000), "Opaque"), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, -0.5f, -0.5f, 2.0f);
    NewQuad(NewMaterial(Tagged(NewCasterShader(), "Other"), nullptr, Vector4f(1, 1, 1, 1)), 0.5f, -1.0f, 1.0f, -0.5f, 2.0f);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    const Pixel green{0, 255, 0, 255};
    for (const uint32_t casting : {1u, 3u})
    {
        cube.SetShadowCastingMode(casting);
        const std::string frame = casting == 1 ? "DepthNormalsCube" : "DepthNormalsShadowsOnlyCube";
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBackFrame(frame.c_str());
        EXPECT_EQ(green, At(pixels, 32, 32)) << frame << ": the cube";
        EXPECT_EQ(green, At(pixels, 4, 4)) << frame << ": queue 3000 tagged Opaque";
        for (const Pixel& background : {At(pixels, 32, 4), At(pixels, 60, 4)})
        {
            EXPECT_NEAR(128, background[0], 1) << frame;
            EXPECT_NEAR(128, background[1], 1) << frame;
            EXPECT_EQ(255, background[2]) << frame;
        }
    }
}
// Records a deferred path drew forward are added to the textures it reports: the cube's record
// goes into the depth-normals texture; the forward path reports no depth texture, which adds
// nothing.
TEST_F(DepthTextureGLESTest, RecordsAreAddedToTheReportedCameraTexturesOnly)
{
    SetDepthNormalsShader();
    NewCube(NewMaterial(Tagged(NewCasterShader(), "Opaque"), nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0, 0, 3), 0.3f);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    RenderCamera(camera);
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* depth = pool.Acquire(64, 64, kDepthFormat24, kRTFormatDepth, 0, 0, 0, 1);
    RenderTexture* normals = pool.Acquire(64, 64, kDepthFormatNone, kRTFormatARGB32, 0, 0, 0, 1);
    ASSERT_NE(nullptr, depth);
    ASSERT_NE(nullptr, normals);
    for (const bool reported : {false, true})
    {
        RenderTexture::SetActive(normals, 0, -1, 0, 0);
        const float blue[4] = {0, 0, 1, 1};
        m_Device->Clear(GfxClearFlags::All, blue, 1.0f, 0);
        AddOpaqueRecordsToCameraTextures(camera, reported ? depth : nullptr, normals, true);
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(normals->GetMainTextureID());
        const Pixel centre = glestest::ReadTexel(name, kTexDim2D, -1, 32, 32);
        EXPECT_EQ(reported ? (Pixel{0, 255, 0, 255}) : (Pixel{0, 0, 255, 255}), centre) << reported;
        EXPECT_EQ((Pixel{0, 0, 255, 255}), glestest::ReadTexel(name, kTexDim2D, -1, 4, 4)) << reported;
    }
    pool.Release(depth);
    pool.Release(normals);
}

// A depth texture a deferred path reports with its own buffer gets the opaque records' depths
// through their caster passes on a device that can sample depth buffers; a camera without
// depth-texture mode 1 adds none. The camera then shows the texture without making its own.
TEST_F(DepthTextureGLESTest, RecordsAreAddedToAReportedDepthTextureOnlyInDepthMode)
{
    PassDescription show{kShowDepthSource, Lumisyn::kLightModeAlways, true};
    show.fullScreen = true;
    NewQuad(NewMaterial(NewShader({show}, kQueueFirstTransparent), nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    AddCasterCube(1);
    Camera& camera = NewCamera();
    camera.SetFarClipPlane(10.0f);
    RenderTexture* depth = GetTemporaryRenderTexturePool().Acquire(64, 64, kDepthFormat24, kRTFormatDepth, 0, 0, 0, 1);
    ASSERT_NE(nullptr, depth);
    ShaderPassContext& global = *GetGlobalShaderPassContext();
    for (const uint32_t mode : {uint32_t(Camera::kDepthTextureDepth), 0u})
    {
        camera.SetDepthTextureMode(mode);
        RenderCamera(camera);
        RenderTexture::SetActive(depth, 0, -1, 0, 0);
        const float white[4] = {1, 1, 1, 1};
        m_Device->Clear(GfxClearFlags::All, white, 1.0f, 0);
        // The device's capability that permits the addition, which this device leaves unset.
        bool& sampleable = const_cast<DeviceCapabilities&>(m_Device->GetCapabilities()).depthBufferSampleable;
        sampleable = true;
        AddOpaqueRecordsToCameraTextures(camera, depth, nullptr, false);
        sampleable = false;

        camera.SetDepthTextureMode(0);
        static const ShaderPropertyName s_Depth("_CameraDepthTexture");
        global.properties.SetTextureId(s_Depth.id, depth->GetTextureID(), kTexDim2D);
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBackFrame(mode != 0 ? "DepthTextureReportedCube" : "DepthTextureReportedNoMode");
        EXPECT_EQ(255, At(pixels, 4, 4)[0]) << mode;
        const float n = camera.GetNearClipPlane();
        const float nearFace = (2.7f - n) / (camera.GetFarClipPlane() - n) * 255.0f;
        EXPECT_NEAR(mode != 0 ? nearFace : 255.0f, float(At(pixels, 32, 32)[0]), 1.0f) << mode;
    }
    GetTemporaryRenderTexturePool().Release(depth);
}

// The player settings' 16-bit depth buffer reaches the depth-normals texture; without the
// setting it has a 24-bit one.
TEST_F(DepthTextureGLESTest, TheDepthNormalsTextureTakesThePlayersDepthBufferSize)
{
    SetDepthNormalsShader();
    NewCube(NewMaterial(Tagged(NewCasterShader(), "Opaque"), nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0, 0, 3), 0.3f);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
    RenderingCommandWriter(*buffer).RunPluginCallback(&RecordDepthNormalsDepthFormat, 0);
    camera.GetCommandBuffers().Add(kCameraEventBeforeDepthNormalsTexture, buffer);
    CameraServices& services = GetCameraServices();
    bool (*const previous)() = services.getPlayerUses16BitDepthBuffer;
    struct Case
    {
        bool (*uses16Bit)();
        int32_t depthFormat;
    };
    for (const Case& c : {Case{nullptr, kDepthFormat24}, Case{[] { return false; }, kDepthFormat24}, Case{[] { return true; }, kDepthFormat16}})
    {
        services.getPlayerUses16BitDepthBuffer = c.uses16Bit;
        SeenDepthNormalsDepthFormat() = -1;
        RenderCamera(camera);
        EXPECT_EQ(c.depthFormat, SeenDepthNormalsDepthFormat());
    }
    services.getPlayerUses16BitDepthBuffer = previous;
    buffer->Release();
}

TEST_F(DepthTextureGLESTest, TheDepthTextureEventsRunAroundItsPassWithTheTextureActive)
{
    AddCasterCube(1);
    Camera& camera = NewCamera();
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
    RenderingCommandBuffer* buffers[2] = {new RenderingCommandBuffer(), new RenderingCommandBuffer()};
    for (int32_t event : {kCameraEventBeforeDepthTexture, kCameraEventAfterDepthTexture})
    {
        RenderingCommandWriter(*buffers[event]).RunPluginCallback(&RecordDepthEvent, event);
        camera.GetCommandBuffers().Add(event, buffers[event]);
    }
    SeenAtDepthEvents().clear();
    RenderCamera(camera);
    EXPECT_EQ((std::vector<std::string>{"0 Camera DepthTexture", "1 Camera DepthTexture published"}), SeenAtDepthEvents());
    for (RenderingCommandBuffer* buffer : buffers)
        buffer->Release();
}
} // namespace
} // namespace forwardlooptest
