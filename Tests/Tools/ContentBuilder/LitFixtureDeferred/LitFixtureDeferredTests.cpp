// The lit fixture's cube on its floor through the deferred shading path in the player: no device
// reports the path and a pass tagged Deferred is dropped at load on such a device, so the suite
// turns the capability on as the engine's graphics start, before the shaders load. The content's
// lit shader fills the geometry buffer's four targets, the deferred reflections run over it, the
// graphics settings' deferred-shading shader draws each light through its built volume or a quad
// and composes the lighting target, and the frame matches the one the same camera draws forward.
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathTest.h"

#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathDepthNormals.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathShadowsAndCookies.h"

namespace
{
using namespace litfixturetest;

// 8-bit albedo, 10-bit normals and the lighting target's 10-bit exp2(-light) against the forward
// passes' floats.
constexpr int32_t kPathTolerance = 4;

void TurnDeferredShadingOn()
{
    CurrentGfxDevice()->GetMutableCapabilities().supportsDeferredShading = true;
}

class LitFixtureDeferred : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Register(&TurnDeferredShadingOn);
        const bool started = s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit", litfixture::kScreenSize, litfixture::kScreenSize,
                                           {"-scene", kLitFixtureDeferredScene});
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Unregister(&TurnDeferredShadingOn);
        ASSERT_TRUE(started) << "the content builder could not build the lit fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static inline litfixture::FixtureSuite s_Suite;
};
} // namespace

// The sun alone, then with a point light on the floor beside the cube (the built sphere), then
// with a spot light over the floor (the built pyramid); the reflections' composite ran each frame.
TEST_F(LitFixtureDeferred, EachLightsFrameMatchesTheForwardFrame)
{
    ASSERT_TRUE(GetDeviceCapabilities().supportsDeferredShading);
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ASSERT_EQ(Camera::kRenderingPathDeferredShading, camera->GetRenderingPath());
    ExpectEachLightsFrameMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixtureDeferred", "LitFixtureDeferredForward",
                                                kPathTolerance);
    for (const char* name : {"icosphere.fbx", "icosahedron.fbx", "pyramid.fbx"})
    {
        const Mesh* built = dynamic_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::kClassID, name));
        ASSERT_NE(nullptr, built) << name;
        EXPECT_EQ(built, GetDeferredLightVolumeMesh(name)) << name;
    }
    const ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
    EXPECT_GE(globals.FindIndex(kShaderPropTexture, ShaderPropertyName::Find("_CameraReflectionsTexture")), 0);
}

// With HDR (forced like the path) the camera's own target is the lighting target: the geometry
// pass writes albedo x ambient into it, the lights add into it and no final pass runs. Anti-aliasing
// off, the forward camera draws with HDR too, and the frames match within the tolerance.
TEST_F(LitFixtureDeferred, WithHDREachLightsFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    DeviceCapabilities& caps = CurrentGfxDevice()->GetMutableCapabilities();
    caps.supportsHDRWithDeferredShading = true;
    QualitySettings& quality = GetQualitySettings();
    int32_t& antiAliasing = quality.m_QualitySettings[quality.GetQualityLevel()].antiAliasing;
    const int32_t saved = antiAliasing;
    antiAliasing = 0;
    camera->SetHDR(true);
    s_Suite.Player().RunFrame();
    EXPECT_TRUE(camera->GetUsingHDR());
    ExpectEachLightsFrameMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixtureDeferredHDR", "LitFixtureDeferredForwardHDR",
                                                kPathTolerance);
    camera->SetHDR(false);
    antiAliasing = saved;
    caps.supportsHDRWithDeferredShading = false;
}

// The path's depth-normals texture comes from its depth copy and the geometry buffer's normals
// through the combine shader; the forward camera's from the graphics settings' depth-normals shader.
TEST_F(LitFixtureDeferred, TheDepthNormalsTextureMatchesTheForwardOne)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ExpectTheDepthNormalsTextureMatchesTheForwardOne(s_Suite.Player(), *camera, "LitFixtureDeferred");
}

// The sun's shadow collected on the screen from the camera's depth and the light's map, read by the
// light pass; the forward lit pass reads the map itself.
TEST_F(LitFixtureDeferred, WithTheSunsShadowTheFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ExpectTheSunsShadowMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixtureDeferred", kPathTolerance);
}

// A cookie's alpha over its light's space, read by the light pass as by the forward additive pass.
TEST_F(LitFixtureDeferred, EachCookiedLightsFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ExpectEachCookiedLightMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixtureDeferred", kPathTolerance);
}
