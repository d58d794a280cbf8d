// Realtime shadows drawn by the forward loop on the GLES device: a cube that only casts hangs
// between the light and a plane that receives; the loop renders the light's map, binds it with
// its matrix and the shadow keywords, and the plane's shadowed variant compares against it. The
// plain variant draws white, so a keyword left off shows as a plane without a shadow.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include "Runtime/Camera/Cameras/ShadowMapCache.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"


namespace forwardlooptest
{
namespace
{
// The receiver's unshadowed variants: white when lit, black in the base pass under an additive light.
const char kUnshadowedSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(1.0); }\n#endif\n";
const char kUnlitSource[] = SHADOW_RECEIVER_VERTEX
    "#ifdef FRAGMENT\nprecision highp float;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { color = vec4(0.0, 0.0, 0.0, 1.0); }\n#endif\n";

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
            passes.push_back({kUnlitSource, Lumisyn::kLightModeForwardBase, false});
            PassDescription add{kUnshadowedSource, Lumisyn::kLightModeForwardAdd, false, kShadowSamplingSource, "SHADOWS_DEPTH"};
            add.additive = true;
            passes.push_back(add);
        }
        else
            passes.push_back({kUnshadowedSource, Lumisyn::kLightModeForwardBase, false, kShadowSamplingSource, "SHADOWS_SCREEN"});
        Shader& receiver = NewShader(passes);
        MeshRenderer& plane = NewQuad(NewMaterial(receiver, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
        plane.SetShadowCastingMode(0);
        AddCasterCube();
    }

    std::vector<Pixel> RenderFrame(Camera& camera, const char* frameName)
    {
        RenderCamera(camera);
        return ReadBackFrame(frameName);
    }
};

// A parallel light keeps the caster's size.
TEST_F(ForwardShadowsGLESTest, AMainDirectionalLightShadowsThePlaneInTheBasePass)
{
    BuildScene(false);
    AddShadowedLight(kLightDirectional);
    ExpectShadowSquare(RenderFrame(NewCamera(), "ForwardShadowsDirectional"), 0.3f, "directional");
}

// From the spot's apex the cube's near face (z 2.7) casts the shadow.
TEST_F(ForwardShadowsGLESTest, ASpotLightShadowsThePlaneInTheAdditivePass)
{
    BuildScene(true);
    AddShadowedLight(kLightSpot);
    SetPixelLightCount(4);
    ExpectShadowSquare(RenderFrame(NewCamera(), "ForwardShadowsSpot"), 0.3f * 5.0f / 2.7f, "spot");
}
// A light the camera's cache already holds is not rendered again: its cached map, cleared to the
// nearest depth so every lookup is in shadow, and its matrix are what the plane samples.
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
    const std::vector<Pixel> pixels = RenderFrame(camera, "ForwardShadowsCached");
    ASSERT_EQ(size_t(m_Width * m_Height), pixels.size());
    int32_t lit = 0;
    for (const Pixel& pixel : pixels)
        lit += pixel[0] != 0;
    EXPECT_EQ(0, lit) << "centre " << int(At(pixels, 32, 32)[0]) << ", corner " << int(At(pixels, 2, 2)[0]);
}
} // namespace
} // namespace forwardlooptest
