// The lit fixture's cube on its floor through the light pre-pass path in the player: the content's
// lit shader draws its normals and its final pass, the graphics settings' light shader draws each
// light through its built volume (the point light's sphere, the spot light's pyramid) or a quad
// (the sun), and the frame matches the one the same camera draws forward with the same lights.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace
{
using namespace litfixturetest;

// 8-bit normals and the light buffer's 8-bit exp2(-light) against the forward passes' floats.
constexpr int32_t kPathTolerance = 4;

int32_t s_SceneDraws = -1;
void CountSceneDraws()
{
    s_SceneDraws = CurrentGfxDevice()->GetStats().Counters().drawCalls;
}

struct ExtraLight
{
    const char* name;
    LightType type;
    Vector3f position;
    float pitchDegrees;
    float range;
    float spotAngle;
};
const ExtraLight kExtraLights[] = {
    {"Sun", kLightDirectional, Vector3f(0, 0, 0), 0.0f, 0.0f, 0.0f},
    {"Point", kLightPoint, Vector3f(0.9f, -0.1f, -0.6f), 0.0f, 1.6f, 0.0f},
    {"Spot", kLightSpot, Vector3f(-0.6f, 1.6f, -0.6f), 90.0f, 4.0f, 70.0f},
};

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
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        GetEngineCallbackRegistry().renderObject.Register(&CountSceneDraws);
    }
    void TearDown() override { GetEngineCallbackRegistry().renderObject.Unregister(&CountSceneDraws); }

    // A frame of the camera on the path; the scene's draw calls.
    static int32_t DrawFrame(Camera& camera, int32_t path, std::vector<uint8_t>& pixels)
    {
        camera.SetRenderingPath(path);
        s_SceneDraws = -1;
        s_Suite.Player().RunFrame();
        EXPECT_TRUE(s_Suite.Player().ReadBackBuffer(pixels));
        camera.SetRenderingPath(Camera::kRenderingPathDeferredLighting);
        return s_SceneDraws;
    }

    static inline litfixture::FixtureSuite s_Suite;
};

Light* AddExtraLight(const ExtraLight& extra)
{
    GameObject* holder = CreateGameObject((std::string("Fixture ") + extra.name + " Light").c_str());
    holder->QueryComponent<Transform>()->SetPosition(extra.position);
    holder->QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(extra.pitchDegrees * 3.14159265f / 180.0f, 0.0f, 0.0f)));
    auto* light = static_cast<Light*>(AddComponentByClassID(*holder, Light::kClassID));
    if (light == nullptr)
        return nullptr;
    light->GetWritableLightData().m_Type = extra.type;
    light->GetWritableLightData().m_Range = extra.range;
    light->GetWritableLightData().m_SpotAngle = extra.spotAngle;
    light->SetColor(ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f));
    light->SetIntensity(1.0f);
    return light;
}
} // namespace

// The sun alone, then with a point light on the floor beside the cube, then with a spot light
// over the floor: each pre-pass frame is the forward frame within the tolerance, the path drew
// more than the forward loop's one draw a renderer (its base and final passes and the lights),
// and the extra light brightens the frame beyond the sun's.
TEST_F(LitFixturePrePass, EachLightsFrameMatchesTheForwardFrame)
{
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    ASSERT_EQ(Camera::kRenderingPathDeferredLighting, camera->GetRenderingPath());
    // The start-up's frames first.
    for (int32_t frame = 0; frame < 2; ++frame)
        s_Suite.Player().RunFrame();
    std::vector<uint8_t> sunOnly;
    for (const ExtraLight& extra : kExtraLights)
    {
        Light* light = extra.type == kLightDirectional ? nullptr : AddExtraLight(extra);
        ASSERT_TRUE(extra.type == kLightDirectional || light != nullptr) << extra.name;
        std::vector<uint8_t> prepass, forward;
        const int32_t prepassDraws = DrawFrame(*camera, Camera::kRenderingPathDeferredLighting, prepass);
        const int32_t forwardDraws = DrawFrame(*camera, Camera::kRenderingPathForward, forward);
        if (light != nullptr)
            DestroyObjectHighLevel(&light->GetGameObject());
        EXPECT_TRUE(WriteFramePNG(std::string("LitFixturePrePass") + extra.name, kScreenSize, kScreenSize, prepass));
        EXPECT_TRUE(WriteFramePNG(std::string("LitFixtureForward") + extra.name, kScreenSize, kScreenSize, forward));
        EXPECT_GT(prepassDraws, forwardDraws) << extra.name;
        // The pixel that differs most, reported with both colours.
        int32_t worst = 0, worstX = 0, worstY = 0, lit = 0, brightened = 0;
        for (int32_t y = 0; y < kScreenSize; ++y)
            for (int32_t x = 0; x < kScreenSize; ++x)
            {
                const Rgba a = PixelAt(prepass, x, y), b = PixelAt(forward, x, y);
                const int32_t difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (difference > worst)
                    worst = difference, worstX = x, worstY = y;
                lit += a.r + a.g + a.b > 60 ? 1 : 0;
                if (!sunOnly.empty())
                {
                    const Rgba sun = PixelAt(sunOnly, x, y);
                    brightened += a.r + a.g + a.b > sun.r + sun.g + sun.b + 30 ? 1 : 0;
                }
            }
        EXPECT_TRUE(Matches(PixelAt(forward, worstX, worstY), PixelAt(prepass, worstX, worstY), kPathTolerance))
            << extra.name << ": the forward pixel against the pre-pass one at (" << worstX << ", " << worstY << ")";
        EXPECT_GT(lit, kScreenSize * kScreenSize / 8) << extra.name << ": the frame is dark";
        if (sunOnly.empty())
            sunOnly = prepass;
        else
            EXPECT_GT(brightened, 20) << extra.name << ": the light brightens nothing";
    }
}
