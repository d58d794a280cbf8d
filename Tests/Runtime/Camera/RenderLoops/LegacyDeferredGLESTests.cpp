// The light pre-pass path on the GLES device: a perspective camera keeps the path, the base pass
// writes its normals, every light multiplies its colour into the light buffer, and the final pass
// draws the object's colour times the buffer; the background keeps the camera's clear colour.
#include "Tests/Runtime/Camera/RenderLoops/DeferredPathFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include <string>

#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"


namespace forwardlooptest
{
namespace
{
const char kNormalsSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\n"
    "void main() { color = vec4(0.5, 0.5, 0.0, 1.0); }\n#endif\n";
// The tint times the light buffer at the pixel (the buffer may be smaller than the target).
const char kFinalSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D _LightBuffer;\nuniform vec4 _Color;\nout vec4 color;\n"
    "void main() { color = _Color * texture(_LightBuffer, gl_FragCoord.xy / 64.0); }\n#endif\n";

// The camera's depth texture as red, over the whole target.
const char kShowDepthSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nuniform highp sampler2D _CameraDepthTexture;\nout vec4 color;\n"
    "void main() { color = vec4(texture(_CameraDepthTexture, gl_FragCoord.xy / 64.0).r, 0.0, 0.0, 1.0); }\n#endif\n";
// Green over the left half only: the right half keeps the clear value.
const char kCombineSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\n"
    "void main() { if (gl_FragCoord.x >= 32.0) discard; color = vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\n";

class LegacyDeferredGLESTest : public DeferredPathGLESTest
{
protected:
    void SetUp() override
    {
        DeferredPathGLESTest::SetUp();
        PassDescription light{kDeferredLightColorSource, Lumisyn::kLightModeAlways, false};
        light.fullScreen = true;
        light.multiply = true;
        PassDescription lightHDR = light;
        lightHDR.multiply = false;
        lightHDR.additive = true;
        m_Graphics->m_LegacyDeferred.m_Shader = PPtr<Object>(&NewShader({light, lightHDR}));
    }

    // A quad in the view drawn by the path's two passes.
    MeshRenderer& AddPrepassQuad(const Vector4f& color, float x0 = -1.0f, float x1 = 1.0f)
    {
        Shader& shader = NewShader({{kNormalsSource, Lumisyn::kLightModePrepassBase, false}, {kFinalSource, Lumisyn::kLightModePrepassFinal, false}});
        return NewQuad(NewMaterial(shader, nullptr, color), x0, -1.0f, x1, 1.0f, 5.0f);
    }
};

TEST_F(LegacyDeferredGLESTest, TheFinalPassReadsTheLightBufferTheLightsMultipliedTheirColourInto)
{
    AddPrepassQuad(Vector4f(0.8f, 0.6f, 1.0f, 1.0f));
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    ASSERT_EQ(Camera::kRenderingPathDeferredLighting, camera.GetRenderingPath());
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBackFrame("LegacyDeferredNoLights");
    // Without lights the stand-in buffer is white: the quad keeps its colour exactly.
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 153, 255)) << Describe(At(pixels, 32, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));

    AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    RenderCamera(camera);
    pixels = ReadBackFrame("LegacyDeferredOneLight");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 77, 64)) << Describe(At(pixels, 32, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));
}
// The stencil keeps a light off the layer it leaves out, and an object with only a forward pass
// is drawn by the forward loop after the path.
TEST_F(LegacyDeferredGLESTest, ALightSkipsTheLayerItExcludesAndForwardObjectsAreLeftOver)
{
    AddPrepassQuad(Vector4f(0.8f, 0.6f, 1.0f, 1.0f), -1.0f, 0.0f);
    MeshRenderer& excluded = AddPrepassQuad(Vector4f(0.8f, 0.6f, 1.0f, 1.0f), 0.0f, 1.0f);
    excluded.GetGameObject().SetLayer(5);
    Texture2D& white = NewTexture(1, 1, {Pixel{255, 255, 255, 255}});
    NewQuad(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), &white, Vector4f(0, 1, 0, 1)), -0.5f, 1.2f, 0.5f,
            1.6f, 5.0f);
    Light& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    light.GetWritableLightData().m_CullingMask.m_Bits = ~(1u << 5);
    light.RefreshLightData();
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("LegacyDeferredExcludedLayer");
    EXPECT_TRUE(NearRGB(At(pixels, 26, 32), 204, 77, 64)) << Describe(At(pixels, 26, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 38, 32), 204, 153, 255)) << Describe(At(pixels, 38, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 32, 47), 0, 255, 0)) << Describe(At(pixels, 32, 47));
}

// A point light draws its volume (here a cube around the unit sphere, standing in for the built-in
// spheres) scaled by its range: the quad is lit inside the volume's outline only.
TEST_F(LegacyDeferredGLESTest, APointLightLightsTheQuadInsideItsVolumeOnly)
{
    AddPrepassQuad(Vector4f(0.8f, 0.6f, 1.0f, 1.0f), -3.0f, 3.0f);
    UseCubeLightVolumes();
    EXPECT_FALSE(SetDeferredLightVolumeMesh("cube.fbx", nullptr));
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    AddLight(kLightPoint, Vector3f(1.0f, 0.0f, 4.5f), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), 0.6f);
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBackFrame("LegacyDeferredPointLight");
    // The light sits about 12 pixels right of the middle; its volume spans about 8 pixels.
    EXPECT_TRUE(NearRGB(At(pixels, 44, 32), 204, 77, 64)) << Describe(At(pixels, 44, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 20, 32), 204, 153, 255)) << Describe(At(pixels, 20, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));
}

// With HDR the stand-in buffer is black, and the lights add into a buffer cleared to black (the
// shader's second pass), so one light gives what it multiplies into white without HDR.
TEST_F(LegacyDeferredGLESTest, WithHDRTheStandInIsBlackAndLightsAddIntoABlackBuffer)
{
    AddPrepassQuad(Vector4f(0.8f, 0.6f, 1.0f, 1.0f));
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    camera.SetHDR(true);
    KeepBuiltinTexturesAt(camera, kCameraEventAfterFinalPass);
    RenderCamera(camera);
    ASSERT_TRUE(camera.GetUsingHDR());
    ASSERT_NE(nullptr, s_Kept[kBuiltinLightBuffer]);
    EXPECT_EQ(std::string("Fake Light Buffer"), s_Kept[kBuiltinLightBuffer]->GetName());
    std::vector<Pixel> pixels = ReadBackFrame("LegacyDeferredHDRNoLights");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 0, 0, 0)) << Describe(At(pixels, 32, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 2, 2), 51, 102, 153)) << Describe(At(pixels, 2, 2));

    AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    RenderCamera(camera);
    ASSERT_NE(nullptr, s_Kept[kBuiltinLightBuffer]);
    EXPECT_EQ(std::string("Light Buffer"), s_Kept[kBuiltinLightBuffer]->GetName());
    EXPECT_NE(int32_t(kRTFormatARGB32), s_Kept[kBuiltinLightBuffer]->GetColorFormat());
    pixels = ReadBackFrame("LegacyDeferredHDROneLight");
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), 204, 77, 64)) << Describe(At(pixels, 32, 32));
    camera.GetCommandBuffers().RemoveAll();
}

// The depth texture of the path: on ES 3 a copy of the depth buffer ("Deferred Depth"), on ES 2
// the base passes drawn again into one of their own, with the left-over objects' depth in it;
// transparent objects read it either way.
TEST_F(LegacyDeferredGLESTest, TheDepthTextureIsACopyOnES3AndTheBasePassesOwnOnES2)
{
    AddPrepassQuad(Vector4f(1, 1, 1, 1));
    // Left over for the forward loop (it has only a caster pass), nearer, above the quad: the
    // path draws it into the depth buffer before the depth texture is made.
    NewQuad(NewMaterial(NewShadowCasterShader(m_Scene), nullptr, Vector4f(1, 1, 1, 1)), -0.3f, 0.72f, 0.3f, 0.96f, 3.0f);
    PassDescription show{kShowDepthSource, Lumisyn::kLightModeAlways, false};
    show.fullScreen = true;
    NewQuad(NewMaterial(NewShader({show}, 3000), nullptr, Vector4f(1, 1, 1, 1)), -4.0f, -4.0f, 4.0f, 4.0f, 2.0f);
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
    KeepBuiltinTexturesAt(camera, kCameraEventAfterForwardAlpha);
    DeviceCapabilities& caps = m_Device->GetMutableCapabilities();
    const GfxDeviceRenderer renderer = caps.renderer;
    struct Case
    {
        GfxDeviceRenderer renderer;
        int32_t slot;
        const char* name;
    };
    for (const Case& c : {Case{GfxDeviceRenderer::OpenGLES3x, kBuiltinDeferredDepth, "Deferred Depth"},
                          Case{GfxDeviceRenderer::OpenGLES20, kBuiltinBasePassDepth, "Deferred BasePassDepth"}})
    {
        caps.renderer = c.renderer;
        RenderCamera(camera);
        caps.renderer = renderer;
        ASSERT_NE(nullptr, s_Kept[c.slot]) << c.name;
        EXPECT_EQ(std::string(c.name), s_Kept[c.slot]->GetName());
        EXPECT_EQ(nullptr, s_Kept[c.slot == kBuiltinDeferredDepth ? kBuiltinBasePassDepth : kBuiltinDeferredDepth]) << c.name;
        const std::vector<Pixel> pixels = ReadBackFrame(c.slot == kBuiltinDeferredDepth ? "LegacyDeferredDepthCopy" : "LegacyDeferredDepthOwn");
        // The quad's depth in the middle, the far plane around it, the nearer left-over above.
        EXPECT_GT(At(pixels, 32, 32)[0], 200) << c.name;
        EXPECT_LT(At(pixels, 32, 32)[0], 252) << c.name;
        EXPECT_EQ(255, At(pixels, 2, 2)[0]) << c.name;
        EXPECT_LT(At(pixels, 32, 47)[0], At(pixels, 32, 32)[0]) << c.name;
    }
    camera.GetCommandBuffers().RemoveAll();
}

// The depth-normals texture is cleared to (0.5, 0.5, 1, 1) before the combine pass, so what the
// pass leaves keeps that; without the combine shader there is none.
TEST_F(LegacyDeferredGLESTest, TheDepthNormalsTextureIsTheCombinePassOverItsClearValue)
{
    AddPrepassQuad(Vector4f(1, 1, 1, 1));
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    KeepBuiltinTexturesAt(camera, kCameraEventAfterForwardAlpha);
    RenderCamera(camera);
    EXPECT_EQ(nullptr, s_Kept[kBuiltinDepthNormals]);

    PassDescription combine{kCombineSource, Lumisyn::kLightModeAlways, false};
    combine.fullScreen = true;
    m_Mapper->AddShader(&NewShader({combine}), "Hidden/Internal-CombineDepthNormals");
    RenderCamera(camera);
    ASSERT_NE(nullptr, s_Kept[kBuiltinDepthNormals]);
    EXPECT_EQ(std::string("Camera DepthNormals"), s_Kept[kBuiltinDepthNormals]->GetName());
    const std::vector<Pixel> pixels = ReadBackFrame("LegacyDeferredDepthNormals", s_Kept[kBuiltinDepthNormals]);
    EXPECT_TRUE(NearRGB(At(pixels, 8, 32), 0, 255, 0)) << Describe(At(pixels, 8, 32));
    EXPECT_TRUE(NearRGB(At(pixels, 56, 32), 128, 128, 255)) << Describe(At(pixels, 56, 32));
    camera.GetCommandBuffers().RemoveAll();
}
// A shadowed spot light's map is rendered for the light pass (its caster drawn into it); the
// camera's cache keeps it for the objects the forward loop draws after the path only when one of
// them receives shadows, else it goes back to the pool after the light.
TEST_F(LegacyDeferredGLESTest, AShadowedLightsMapIsKeptForForwardReceiversOnly)
{
    ShadowBuildSettings build;
    build.Install();
    SetShadowQuality(2, 40.0f, 1);
    AddPrepassQuad(Vector4f(1, 1, 1, 1));
    MeshRenderer& caster = NewCube(NewMaterial(NewShadowCasterShader(m_Scene), nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0, 0, 3), 0.3f);
    caster.SetShadowCastingMode(3);
    Light& light = AddLight(kLightSpot, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1), 20.0f);
    light.GetWritableLightData().m_Shadows.m_Type = 1;
    light.GetWritableLightData().m_SpotAngle = 120.0f;
    light.RefreshLightData();
    Camera& camera = NewDeferredCamera(Camera::kRenderingPathDeferredLighting);
    CachedShadowAtEvent::Watch(camera, light.GetInstanceID(), kCameraEventAfterLighting);
    for (const bool forwardReceiver : {false, true})
    {
        if (forwardReceiver)
            NewQuad(NewMaterial(NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}}), nullptr, Vector4f(0, 1, 0, 1)), -0.5f,
                    1.2f, 0.5f, 1.6f, 4.0f);
        m_Device->GetStats().Reset();
        RenderCamera(camera);
        EXPECT_GT(m_Device->GetStats().Counters().shadowCasters, 0) << forwardReceiver;
        EXPECT_EQ(forwardReceiver ? "Shadowmap" : "none", CachedShadowAtEvent::Name()) << forwardReceiver;
    }
    camera.GetCommandBuffers().RemoveAll();
    build.Restore();
}
} // namespace
} // namespace forwardlooptest
