// Realtime shadows drawn by the forward loop on the GLES device: a cube that only casts hangs
// between the light and a plane that receives; the loop renders the light's map, binds it with
// its matrix and the shadow keywords, and the plane's shadowed variant compares against it. The
// plain variant draws white, so a keyword left off shows as a plane without a shadow.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include <string>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/ShaderTagMap.h"

namespace forwardlooptest
{
namespace
{
// The receiver's unshadowed variants: white when lit, black in the base pass under an additive light.
const char kUnshadowedSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(1.0); }\n#endif\n";
const char kReceiverUnlitSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(0.0, 0.0, 0.0, 1.0); }\n#endif\n";

// "Screenspace ShadowMap": each pixel's world position from the camera depth texture (linear
// under the orthographic camera) along its view ray, compared in the light's map.
const char kCollectorSource[] =
    "#version 300 es\n#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nuniform mat4 glstate_matrix_mvp;\nout vec3 ray;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; ray = in_NORMAL0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nprecision highp sampler2DShadow;\n"
    "uniform highp sampler2D _CameraDepthTexture;\nuniform sampler2DShadow _ShadowMapTexture;\n"
    "uniform mat4 vorna_WorldToShadow0;\nuniform mat4 vorna_CameraToWorld;\nuniform vec4 _ProjectionParams;\n"
    "in vec3 ray;\nout vec4 color;\n"
    "void main() { float d = texture(_CameraDepthTexture, gl_FragCoord.xy / 64.0).r;\n"
    "  vec4 world = vorna_CameraToWorld * vec4(ray.xy, mix(_ProjectionParams.y, _ProjectionParams.z, d), 1.0);\n"
    "  float lit = textureProj(_ShadowMapTexture, vorna_WorldToShadow0 * world); color = vec4(lit, lit, lit, 1.0); }\n"
    "#endif\n";
// The receiver's screen-space variant reads the collected texture at its pixel.
const char kScreenShadowSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D _ShadowMapTexture;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { float lit = texture(_ShadowMapTexture, gl_FragCoord.xy / 64.0).r; color = vec4(lit, lit, lit, 1.0); }\n"
    "#endif\n";

// Additive variants that show the light's colour, times the shadow in the shadowed one.
const char kLightColorSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nuniform vec4 _LightColor0;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(_LightColor0.rgb, 1.0); }\n#endif\n";
const char kShadowedLightColorSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nprecision highp sampler2DShadow;\nuniform sampler2DShadow _ShadowMapTexture;\n"
    "uniform mat4 vorna_WorldToShadow0;\nuniform vec4 _LightColor0;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { float lit = textureProj(_ShadowMapTexture, vorna_WorldToShadow0 * worldPosition);\n"
    "  color = vec4(lit * _LightColor0.rgb, 1.0); }\n#endif\n";

class ForwardShadowsGLESTest : public ShadowSettingsGLESTest
{
protected:
    // A receiving plane at z 5 over the view behind the caster cube.
    // A directional light shades in the base pass; a spot light in the additive one over black.
    void BuildScene(bool additive)
    {
        std::vector<PassDescription> passes;
        if (additive)
        {
            passes.push_back({kReceiverUnlitSource, Lumisyn::kLightModeForwardBase, false});
            PassDescription add{kUnshadowedSource, Lumisyn::kLightModeForwardAdd, false, kShadowSamplingSource, "SHADOWS_DEPTH"};
            add.additive = true;
            passes.push_back(add);
        }
        else
            passes.push_back({kUnshadowedSource, Lumisyn::kLightModeForwardBase, false, m_ScreenVariant, "SHADOWS_SCREEN"});
        // The camera's depth texture needs the plane's depth.
        passes.push_back({kUnshadowedSource, Lumisyn::kLightModeShadowCaster, false});
        Shader& receiver = NewShader(passes);
        Lumisyn::SubShader& sub = receiver.GetRuntimeShader()->GetSubShader(0);
        sub.GetPass(int32_t(passes.size()) - 1)->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId("SHADOWCASTER");
        sub.shadowCasterPass = sub.FindShadowCasterPass();
        MeshRenderer& plane = NewQuad(NewMaterial(receiver, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
        plane.SetShadowCastingMode(0);
        AddCasterCube();
    }

    std::vector<Pixel> RenderFrame(Camera& camera, const char* frameName)
    {
        RenderCamera(camera);
        return ReadBackFrame(frameName);
    }

    const char* m_ScreenVariant = kShadowSamplingSource;
};

// A parallel light keeps the caster's size.
TEST_F(ForwardShadowsGLESTest, AMainDirectionalLightShadowsThePlaneInTheBasePass)
{
    BuildScene(false);
    AddShadowedLight(kLightDirectional);
    ExpectShadowSquare(RenderFrame(NewCamera(), "ForwardShadowsDirectional"), 0.3f, "directional");
}

// With cascades on the tier the camera draws its depth texture (the shadows-only cube leaves
// none) and the light's map is collected through it into the screen-space texture the plane reads.
TEST_F(ForwardShadowsGLESTest, ACascadedDirectionalLightShadowsThePlaneThroughTheCameraDepthTexture)
{
    for (PlatformShaderSettings* tier : {&m_Graphics->m_ShaderSettings_Tier1, &m_Graphics->m_ShaderSettings_Tier2, &m_Graphics->m_ShaderSettings_Tier3})
        tier->useCascadedShadowMaps = true;
    m_Graphics->m_ScreenSpaceShadows.m_Shader = PPtr<Object>(&NewShader({{kCollectorSource, Lumisyn::kLightModeAlways, false}}));
    m_ScreenVariant = kScreenShadowSource;
    // The cascade's map covers the whole shadow distance: a short one keeps its texels small.
    SetShadowQuality(2, 8.0f, 1);
    BuildScene(false);
    const Light& light = AddShadowedLight(kLightDirectional);
    Camera& camera = NewCamera();
    // The collection put the map back in the pool: the cache keeps the collected texture.
    CachedShadowAtEvent::Watch(camera, light.GetInstanceID(), kCameraEventAfterForwardOpaque);
    ExpectShadowSquare(RenderFrame(camera, "ForwardShadowsCascadedDirectional"), 0.3f, "cascaded directional");
    EXPECT_EQ("Screenspace ShadowMap", CachedShadowAtEvent::Name());
}

// A shadowed spot and an unshadowed point light both draw the additive pass; whichever comes
// first, the point light's draw has the shadow keywords off and adds its colour in the spot's
// shadow too.
TEST_F(ForwardShadowsGLESTest, ShadowKeywordsFollowEachAdditiveLight)
{
    PassDescription add{kLightColorSource, Lumisyn::kLightModeForwardAdd, false, kShadowedLightColorSource, "SHADOWS_DEPTH"};
    add.additive = true;
    Shader& receiver = NewShader({{kReceiverUnlitSource, Lumisyn::kLightModeForwardBase, false}, add});
    NewQuad(NewMaterial(receiver, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f).SetShadowCastingMode(0);
    AddCasterCube();
    SetPixelLightCount(4);
    Light& spot = AddShadowedLight(kLightSpot);
    Light& point = AddLight(kLightPoint, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1), 20.0f);
    Camera& camera = NewCamera();
    struct Case
    {
        float spot;
        float point;
    };
    for (const Case& c : {Case{0.5f, 0.25f}, Case{0.25f, 0.5f}})
    {
        spot.GetWritableLightData().m_Color = ColorRGBAf(c.spot, c.spot, c.spot, 1);
        spot.RefreshLightData();
        point.GetWritableLightData().m_Color = ColorRGBAf(c.point, c.point, c.point, 1);
        point.RefreshLightData();
        const std::vector<Pixel> pixels = RenderFrame(camera, "ForwardShadowsTwoAdditiveLights");
        EXPECT_NEAR((c.spot + c.point) * 255.0f, float(At(pixels, 2, 2)[0]), 2.0f) << c.spot << " / " << c.point << ": both lights";
        EXPECT_NEAR(c.point * 255.0f, float(At(pixels, 32, 32)[0]), 2.0f) << c.spot << " / " << c.point << ": in the spot's shadow";
    }
}

// From the spot's apex the cube's near face (z 2.7) casts the shadow.
TEST_F(ForwardShadowsGLESTest, ASpotLightShadowsThePlaneInTheAdditivePass)
{
    BuildScene(true);
    AddShadowedLight(kLightSpot);
    SetPixelLightCount(4);
    ExpectShadowSquare(RenderFrame(NewCamera(), "ForwardShadowsSpot"), 0.3f * 5.0f / 2.7f, "spot");
}
// A light the camera's cache already holds is not rendered again (no caster is drawn): its
// cached map, cleared to the nearest depth so every lookup is in shadow, and its matrix are what
// the plane samples.
TEST_F(ForwardShadowsGLESTest, ALightFoundInTheCameraCacheSamplesTheCachedMap)
{
    BuildScene(false);
    const Light& light = AddShadowedLight(kLightDirectional);
    Camera& camera = NewCamera();
    CachedShadowMap cached;
    cached.shadowMap = GetTemporaryRenderTexturePool().Acquire(64, 64, kDepthFormat24, kRTFormatShadowMap, 0, 0, 0, 1);
    ASSERT_NE(nullptr, cached.shadowMap);
    RenderTexture::SetActive(cached.shadowMap, 0, -1, 0, 0);
    const float black[4] = {0, 0, 0, 0};
    m_Device->Clear(GfxClearFlags::Depth, black, 0.0f, 0);
    // The view's plane into the map's square at depth 0.5.
    cached.worldToShadow[0].SetIdentity();
    cached.worldToShadow[0].SetTranslate(Vector3f(0.5f, 0.5f, 0.5f));
    cached.worldToShadow[0].Get(0, 0) = cached.worldToShadow[0].Get(1, 1) = 0.5f;
    cached.worldToShadow[0].Get(2, 2) = 0.0f;
    cached.cascadeCount = 1;
    camera.GetShadowMapCache().Store(cached, light.GetInstanceID());
    m_Device->GetStats().Reset();
    const std::vector<Pixel> pixels = RenderFrame(camera, "ForwardShadowsCached");
    EXPECT_EQ(0, m_Device->GetStats().Counters().shadowCasters) << "the caster cube was drawn into a map";
    ASSERT_EQ(size_t(m_Width * m_Height), pixels.size());
    int32_t lit = 0;
    for (const Pixel& pixel : pixels)
        lit += pixel[0] != 0;
    EXPECT_EQ(0, lit) << "centre " << int(At(pixels, 32, 32)[0]) << ", corner " << int(At(pixels, 2, 2)[0]);
}
} // namespace
} // namespace forwardlooptest
