// The sun's shadow in Area1 of the game's own content, through the game's own chase camera at the
// run's start, in this process on OpenGLES 3, at each of the data folder's quality levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"

namespace ridingshadowtest
{
namespace
{
// The game's screen at half size.
constexpr int32_t kWidth = 568;
constexpr int32_t kHeight = 320;

class RidingShadowDraw : public testing::Test
{
protected:
    static void SetUpTestSuite() { StartOn({}); }
    static void StartOn(const std::vector<std::string>& switches)
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, kWidth, kHeight, switches)) << "the game's content could not be built";
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::DataFolder::kAreaScenes[0]).Get());
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }
    // The levels' shadows show unless the device draws none.
    void ExpectTheSunsShadowAtEachLevel(const std::string& device, bool deviceDrawsShadows);

    static GameObject* Find(const char* name)
    {
        Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
        return VornaEngine::Object::OperatorBool(found.Get())
                   ? static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(found.Get())))
                   : nullptr;
    }
    // Brightness of the frame (bottom row first) at a world point: the sum of its channels over a
    // 3 x 3 box.
    int32_t BrightnessAt(const Camera& camera, const Vector3f& world) const
    {
        const Vector3f viewport = camera.WorldToViewportPoint(world);
        const int32_t cx = int32_t(viewport.x * kWidth), cy = int32_t(viewport.y * kHeight);
        int32_t sum = 0;
        for (int32_t y = cy - 1; y <= cy + 1; ++y)
            for (int32_t x = cx - 1; x <= cx + 1; ++x)
            {
                const uint8_t* pixel = m_Pixels.data() + (size_t(std::clamp(y, 0, kHeight - 1)) * kWidth + size_t(std::clamp(x, 0, kWidth - 1))) * 4;
                sum += pixel[0] + pixel[1] + pixel[2];
            }
        return sum / 9;
    }

    static inline litfixture::FixtureSuite s_Suite;
    std::vector<uint8_t> m_Pixels;
};

struct LevelCase
{
    int32_t level;
    const char* name;
    bool shadows;
};
const LevelCase kLevelCases[] = {{0, "Fast", false}, {1, "Good", true}, {2, "Beautiful", true}};

// The darkest of the track points the sun throws the column over the bike's frame onto (the
// frame, the rider's legs and body), and the darkest of the same points a metre back along the run.
struct ShadowProbe
{
    int32_t under;
    int32_t away;
};

// The bike and its rider, thrown down the sun onto the track's top (y 0), land where their shadow
// is: at the levels with shadows that dirt is darker than in the same frame drawn with the sun's
// shadows off, and the dirt a metre away reads the same in both; at "Fast" the sun's shadows
// change nothing.
void RidingShadowDraw::ExpectTheSunsShadowAtEachLevel(const std::string& device, bool deviceDrawsShadows)
{
    QualitySettings& quality = GetQualitySettings();
    const int32_t started = quality.GetQualityLevel();
    EXPECT_EQ(1, started) << "the data folder starts on \"Good\"";
    // The load, the scripts' start and the scene's fade from white.
    ASSERT_TRUE(s_Suite.RunFramesAndRead(90, m_Pixels));
    GameObject* bike = Find(GameNames::Bike::kBikeModel);
    GameObject* sun = Find(GameNames::Scenery::kSun);
    GameObject* eye = Find(kMainCameraName);
    ASSERT_TRUE(bike != nullptr && sun != nullptr && eye != nullptr);
    Light& light = *sun->QueryComponent<Light>();
    const int32_t sunShadows = light.GetLightData().m_Shadows.m_Type;
    EXPECT_NE(0, sunShadows) << "the sun casts shadows";
    const Camera& camera = *eye->QueryComponent<Camera>();
    auto probe = [&](const std::string& frameName) {
        EXPECT_TRUE(s_Suite.RunFramesAndRead(3, m_Pixels));
        EXPECT_TRUE(WriteFramePNG(frameName, kWidth, kHeight, m_Pixels));
        const Vector3f frame = bike->QueryComponent<Transform>()->GetPosition();
        const Vector3f down = sun->QueryComponent<Transform>()->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_LT(down.y, -0.1f) << "the sun shines down";
        ShadowProbe found{3 * 255, 3 * 255};
        for (float height = 0.0f; height <= 1.2f; height += 0.1f)
        {
            const Vector3f above = frame + Vector3f(0.0f, height, 0.0f);
            const Vector3f onTrack = above + down * (-above.y / down.y);
            found.under = std::min(found.under, BrightnessAt(camera, onTrack));
            found.away = std::min(found.away, BrightnessAt(camera, onTrack - Vector3f(1.0f, 0.0f, 0.0f)));
        }
        return found;
    };
    auto setSunShadows = [&](int32_t type) {
        light.GetWritableLightData().m_Shadows.m_Type = type;
        light.RefreshLightData();
    };
    for (const LevelCase& c : kLevelCases)
    {
        SCOPED_TRACE(c.name);
        quality.SetQualityLevel(c.level, false);
        ASSERT_STREQ(c.name, quality.GetCurrent().name.c_str());
        const ShadowProbe shadowed = probe("RidingShadow" + device + c.name);
        setSunShadows(0);
        const ShadowProbe plain = probe("RidingShadowOff" + device + c.name);
        setSunShadows(sunShadows);
        EXPECT_GT(plain.away, 300) << "the track a metre away is lit";
        EXPECT_NEAR(float(shadowed.away), float(plain.away), 0.03f * float(plain.away)) << "the track a metre away";
        if (c.shadows && deviceDrawsShadows)
            EXPECT_LT(float(shadowed.under), 0.85f * float(plain.under)) << "the track under the shadow is darker";
        else
            EXPECT_NEAR(float(shadowed.under), float(plain.under), 0.03f * float(plain.under)) << "no level's shadow";
    }
    quality.SetQualityLevel(started, false);
}

TEST_F(RidingShadowDraw, TheSunThrowsTheBikeAndRidersShadowOntoTheTrackAtTheLevelsWithShadows)
{
    ExpectTheSunsShadowAtEachLevel("", true);
}

// On the Metal device, which draws no realtime shadows yet, the sun's shadows change nothing at
// any level.
class RidingShadowDrawMetal : public RidingShadowDraw
{
protected:
    static void SetUpTestSuite() { StartOn({"-graphics-api", "metal", "-force-gfx-direct"}); }
};

TEST_F(RidingShadowDrawMetal, TheSunsShadowsChangeNothingAtAnyLevel)
{
    ExpectTheSunsShadowAtEachLevel("Metal", false);
}
}
}
