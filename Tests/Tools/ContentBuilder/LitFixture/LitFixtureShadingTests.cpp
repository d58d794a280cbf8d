// The lit fixture's lighting and fog on GLES, frame by frame in the player: under its one
// directional light the cube is the frame's one draw; a point light in range over the cube adds
// exactly one draw (the additive pass) that brightens the top face it reaches, and taking the
// light away leaves the frame as it was, and the same light with a shorter range brightens it
// less (its light fades to nothing at its range); linear fog turned on in the render settings pulls the
// faces toward the fog colour while the cleared background stays exact.
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace litfixtureshading
{
using namespace litfixturetest;

// Inside texel (0, 0) of the top face, and in the background, on the 64 x 64 screen.
constexpr int32_t kTopFaceX = 27, kTopFaceY = 36;
constexpr int32_t kBackgroundX = 4, kBackgroundY = 4;

// The device's draw calls of the frame so far, read when the camera has drawn the scene.
int32_t s_SceneDraws = -1;
void CountSceneDraws()
{
    s_SceneDraws = CurrentGfxDevice()->GetStats().Counters().drawCalls;
}

class LitFixtureShading : public LitFixtureDraw
{
protected:
    void SetUp() override
    {
        LitFixtureDraw::SetUp();
        GetEngineCallbackRegistry().renderObject.Register(&CountSceneDraws);
    }
    void TearDown() override { GetEngineCallbackRegistry().renderObject.Unregister(&CountSceneDraws); }
    // One frame; the scene's draw calls and the back buffer.
    int32_t DrawFrame(std::vector<uint8_t>& pixels)
    {
        s_SceneDraws = -1;
        s_Player->RunFrame();
        EXPECT_TRUE(s_Player->ReadBackBuffer(pixels));
        return s_SceneDraws;
    }
    // A white point light of the range 1.5 above the cube, on a game object of its own that the
    // case destroys; null when the light could not be added.
    static Light* AddPointLightAbove(float range)
    {
        GameObject* holder = CreateGameObject("Fixture Point Light");
        holder->QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 1.5f, 0.0f));
        auto* light = static_cast<Light*>(AddComponentByClassID(*holder, Light::kClassID));
        if (light == nullptr)
            return nullptr;
        light->GetWritableLightData().m_Type = kLightPoint;
        light->GetWritableLightData().m_Range = range;
        light->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        light->SetIntensity(1.0f);
        return light;
    }
};

int32_t Sum(const Rgba& color)
{
    return color.r + color.g + color.b;
}

TEST_F(LitFixtureShading, APointLightInRangeAddsOneAdditiveDrawThatBrightensTheTopFace)
{
    std::vector<uint8_t> pixels;
    const int32_t baseDraws = DrawFrame(pixels);
    EXPECT_EQ(1, baseDraws) << "the cube's base pass alone: no additive pass without extra lights";
    const Rgba unlit = PixelAt(pixels, kTopFaceX, kTopFaceY);

    Light* light = AddPointLightAbove(3.0f);
    ASSERT_NE(nullptr, light);
    const int32_t litDraws = DrawFrame(pixels);
    const Rgba lit = PixelAt(pixels, kTopFaceX, kTopFaceY);
    DestroyObjectHighLevel(&light->GetGameObject());
    EXPECT_EQ(baseDraws + 1, litDraws);
    EXPECT_GT(Sum(lit), Sum(unlit));

    EXPECT_EQ(baseDraws, DrawFrame(pixels));
    EXPECT_TRUE(Matches(unlit, PixelAt(pixels, kTopFaceX, kTopFaceY), 0));
}

// The additive pass fades a point light with the distance over its range: the same light with a
// range that barely reaches the top face adds less there than one that reaches well past it.
TEST_F(LitFixtureShading, APointLightsBrighteningFadesWithItsRange)
{
    std::vector<uint8_t> pixels;
    DrawFrame(pixels);
    const Rgba unlit = PixelAt(pixels, kTopFaceX, kTopFaceY);
    const float ranges[2] = {1.2f, 6.0f};
    Light* light = AddPointLightAbove(ranges[0]);
    ASSERT_NE(nullptr, light);
    int32_t sums[2] = {};
    for (int32_t k = 0; k < 2; ++k)
    {
        light->GetWritableLightData().m_Range = ranges[k];
        DrawFrame(pixels);
        sums[k] = Sum(PixelAt(pixels, kTopFaceX, kTopFaceY));
    }
    DestroyObjectHighLevel(&light->GetGameObject());
    EXPECT_GE(sums[0], Sum(unlit));
    EXPECT_GT(sums[1], sums[0] + 30) << "range " << ranges[0] << ": " << sums[0] << ", range " << ranges[1] << ": " << sums[1];
}

TEST_F(LitFixtureShading, LinearFogPullsTheFacesTowardTheFogColourAndLeavesTheBackground)
{
    std::vector<uint8_t> pixels;
    DrawFrame(pixels);
    const Rgba clear = PixelAt(pixels, kTopFaceX, kTopFaceY);
    const Rgba background = PixelAt(pixels, kBackgroundX, kBackgroundY);

    RenderSettings* settings = GetRenderSettings();
    ASSERT_NE(nullptr, settings);
    const ColorRGBAf previousColor = settings->GetFogColor();
    const int32_t previousMode = settings->GetFogMode();
    const float previousStart = settings->GetLinearFogStart(), previousEnd = settings->GetLinearFogEnd();
    // White fog that starts at the camera and is complete well behind the cube.
    settings->SetFogColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    settings->SetFogMode(RenderSettings::kFogLinear);
    settings->SetLinearFogStart(0.0f);
    settings->SetLinearFogEnd(8.0f);
    settings->SetFog(true);
    DrawFrame(pixels);
    const Rgba fogged = PixelAt(pixels, kTopFaceX, kTopFaceY);
    const Rgba foggedBackground = PixelAt(pixels, kBackgroundX, kBackgroundY);
    settings->SetFog(false);
    settings->SetFogColor(previousColor);
    settings->SetFogMode(previousMode);
    settings->SetLinearFogStart(previousStart);
    settings->SetLinearFogEnd(previousEnd);

    EXPECT_GT(fogged.r, clear.r);
    EXPECT_GT(fogged.g, clear.g);
    EXPECT_GT(fogged.b, clear.b);
    EXPECT_TRUE(Matches(background, foggedBackground, 0));
    DrawFrame(pixels);
    EXPECT_TRUE(Matches(clear, PixelAt(pixels, kTopFaceX, kTopFaceY), 0));
}
} // namespace litfixtureshading
