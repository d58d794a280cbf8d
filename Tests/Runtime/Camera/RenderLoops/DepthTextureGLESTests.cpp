// A camera's depth texture on the GLES device: with depth-texture mode 1 the camera draws its
// visible opaque nodes through their caster passes into "Camera DepthTexture" (cleared to the far
// depth) and publishes it as "_CameraDepthTexture"; a transparent full-screen quad shows its red.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/RenderingCommandWriter.h"

namespace forwardlooptest
{
namespace
{
const char kShowDepthSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\n"
    "void main() { gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform highp sampler2D _CameraDepthTexture;\nout vec4 color;\n"
    "void main() { float d = texture(_CameraDepthTexture, gl_FragCoord.xy / 64.0).r; color = vec4(d, 0.0, 0.0, 1.0); }\n"
    "#endif\n";

class DepthTextureGLESTest : public ShadowSettingsGLESTest
{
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

// A seen cube leaves its depth; a shadows-only one leaves none. Of two quads with caster passes
// on a transparent shader at z 2, the one with a custom queue of 2500 leaves its depth, the one
// in queue 3000 none.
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
        EXPECT_NEAR(stored(2.0f), float(At(pixels, 60, 4)[0]), 1.0f) << c.frame << ": custom queue 2500";
        const float nearFace = stored(2.7f);
        const int32_t centre = At(pixels, 32, 32)[0];
        if (c.cubeInDepth)
            EXPECT_NEAR(nearFace, float(centre), 1.0f) << c.frame;
        else
            EXPECT_EQ(255, centre) << c.frame;
    }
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
