// The lit fixture's cube on its floor through the light pre-pass path in the player: the content's
// lit shader draws its normals and its final pass, the graphics settings' light shader draws each
// light through its built volume (the point light's sphere, the spot light's pyramid) or a quad
// (the sun), and the frame matches the one the same camera draws forward with the same lights.
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathTest.h"

#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathDepthNormals.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePathShadowsAndCookies.h"

namespace
{
using namespace litfixturetest;

// 8-bit normals and the light buffer's 8-bit exp2(-light) against the forward passes' floats.
constexpr int32_t kPathTolerance = 4;

class LitFixturePrePass : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit", litfixture::kScreenSize, litfixture::kScreenSize,
                                  {"-scene", kLitFixturePrePassScene}))
            << "the content builder could not build the lit fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static inline litfixture::FixtureSuite s_Suite;
};
} // namespace

// The sun alone, then with a point light on the floor beside the cube, then with a spot light
// over the floor.
TEST_F(LitFixturePrePass, EachLightsFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ASSERT_EQ(Camera::kRenderingPathDeferredLighting, camera->GetRenderingPath());
    ExpectEachLightsFrameMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixturePrePass", "LitFixtureForward", kPathTolerance);
}

// With HDR the light buffer holds the light itself (added, not multiplied in as exp2(-light)).
// Anti-aliasing on, the forward camera draws without HDR (the path keeps it); off, both draw with
// it. Either way the pre-pass frame is the forward one within the tolerance, at the objects' edges
// too.
TEST_F(LitFixturePrePass, WithHDREachLightsFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    QualitySettings& quality = GetQualitySettings();
    int32_t& antiAliasing = quality.m_QualitySettings[quality.GetQualityLevel()].antiAliasing;
    const int32_t saved = antiAliasing;
    camera->SetHDR(true);
    for (const int32_t samples : {2, 0})
    {
        antiAliasing = samples;
        s_Suite.Player().RunFrame();
        EXPECT_TRUE(camera->GetUsingHDR()) << samples;
        camera->SetRenderingPath(Camera::kRenderingPathForward);
        s_Suite.Player().RunFrame();
        EXPECT_EQ(samples == 0, camera->GetUsingHDR()) << samples;
        camera->SetRenderingPath(Camera::kRenderingPathDeferredLighting);
        const std::string suffix = samples == 0 ? "HDR" : "HDRAntiAliased";
        ExpectEachLightsFrameMatchesTheForwardFrame(s_Suite.Player(), *camera, ("LitFixturePrePass" + suffix).c_str(),
                                                    ("LitFixtureForward" + suffix).c_str(), kPathTolerance);
    }
    antiAliasing = saved;
    camera->SetHDR(false);
}

// The path's depth-normals texture comes from its depth and normals textures through the combine
// shader; the forward camera's from the graphics settings' depth-normals shader.
TEST_F(LitFixturePrePass, TheDepthNormalsTextureMatchesTheForwardOne)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ExpectTheDepthNormalsTextureMatchesTheForwardOne(s_Suite.Player(), *camera, "LitFixturePrePass");
}

// The sun's shadow collected on the screen from the camera's depth and the light's map, read by the
// light pass; the forward lit pass reads the map itself.
TEST_F(LitFixturePrePass, WithTheSunsShadowTheFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ExpectTheSunsShadowMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixturePrePass", kPathTolerance);
}

// A cookie's alpha over its light's space, read by the light pass as by the forward additive pass.
TEST_F(LitFixturePrePass, EachCookiedLightsFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ExpectEachCookiedLightMatchesTheForwardFrame(s_Suite.Player(), *camera, "LitFixturePrePass", kPathTolerance);
}
