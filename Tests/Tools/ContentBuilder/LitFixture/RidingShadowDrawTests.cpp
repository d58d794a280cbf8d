// The sun's shadow in Area1 of the game's own content, through the game's own chase camera at the
// run's start, in this process on OpenGLES 3 and on Metal, at each of the data folder's quality
// levels; and Metal's frames against the GLES ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/PlatformClock.h"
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
// A channel of a Metal frame may differ from the GLES one by this much (the lit fixture's
// screenshots, the backend comparison, agree within it).
constexpr int32_t kBackendTolerance = 2;
// The share of pixels past it: a few edge pixels of the bike's thin parts and of the shadow's
// soft rim fall apart between the two rasterizers.
constexpr double kEdgeShare = 0.002;

struct DeviceCase
{
    const char* name;
    std::vector<std::string> switches;
    GfxDeviceRenderer renderer;
};
// GLES, then Metal direct (the two the comparison reads), then Metal behind its render thread.
const DeviceCase kDeviceCases[] = {{"", {}, GfxDeviceRenderer::OpenGLES3x},
                                   {"Metal", {"-graphics-api", "metal", "-force-gfx-direct"}, GfxDeviceRenderer::Metal},
                                   {"MetalThreaded", {"-graphics-api", "metal", "-force-gfx-client", "-force-gfx-mt"}, GfxDeviceRenderer::Metal}};

struct LevelCase
{
    int32_t level;
    const char* name;
    bool shadows;
};
const LevelCase kLevelCases[] = {{0, "Fast", false}, {1, "Good", true}, {2, "Beautiful", true}};
constexpr size_t kLevelCount = sizeof(kLevelCases) / sizeof(kLevelCases[0]);

// The darkest of the track points the sun throws the column over the bike's frame onto (the
// frame, the rider's legs and body), and the darkest of the same points a metre back along the run.
struct ShadowProbe
{
    int32_t under;
    int32_t away;
};

class RidingShadowDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH, nullptr);
        ASSERT_FALSE(s_Folder.empty()) << "the game's content could not be built";
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        if (!s_Folder.empty())
            std::filesystem::remove_all(s_Folder, ignored);
    }
    void SetUp() override { ASSERT_FALSE(s_Folder.empty()); }
    void TearDown() override
    {
        m_Player.reset();
        SetPlatformClock(nullptr);
    }

    // The player on the device, on Area1 at the run's start (the load, the scripts' start and the
    // scene's fade from white). On the virtual clock, as the player's -virtual-clock has it, so
    // that both devices draw the same moment of the scene.
    bool Start(const DeviceCase& device)
    {
        m_Player.reset();
        SetPlatformClock(&ShellVirtualSeconds);
        m_Player = std::make_unique<litfixture::InProcessPlayer>(s_Folder, kWidth, kHeight, device.switches);
        if (!m_Player->IsRunning())
            return false;
        EXPECT_EQ(device.renderer, CurrentGfxDevice()->GetRenderer());
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::DataFolder::kAreaScenes[0]).Get());
        return RunFramesAndRead(90);
    }
    bool RunFramesAndRead(int32_t frames)
    {
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            m_Player->RunFrame();
            ShellAdvanceVirtualSeconds(1.0 / 60.0);
        }
        return m_Player->ReadBackBuffer(m_Pixels);
    }
    // The levels' shadows show; the frame of each level with the sun's shadows is kept.
    void ExpectTheSunsShadowAtEachLevel(const std::string& device, std::vector<uint8_t> frames[kLevelCount]);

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

    static inline std::string s_Folder;
    std::unique_ptr<litfixture::InProcessPlayer> m_Player;
    std::vector<uint8_t> m_Pixels;
};

// The bike and its rider, thrown down the sun onto the track's top (y 0), land where their shadow
// is: at the levels with shadows that dirt is darker than in the same frame drawn with the sun's
// shadows off, and the dirt a metre away reads the same in both; at "Fast" the sun's shadows
// change nothing.
void RidingShadowDraw::ExpectTheSunsShadowAtEachLevel(const std::string& device, std::vector<uint8_t> frames[kLevelCount])
{
    QualitySettings& quality = GetQualitySettings();
    const int32_t started = quality.GetQualityLevel();
    EXPECT_EQ(1, started) << "the data folder starts on \"Good\"";
    GameObject* bike = Find(GameNames::Bike::kBikeModel);
    GameObject* sun = Find(GameNames::Scenery::kSun);
    GameObject* eye = Find(kMainCameraName);
    ASSERT_TRUE(bike != nullptr && sun != nullptr && eye != nullptr);
    Light& light = *sun->QueryComponent<Light>();
    const int32_t sunShadows = light.GetLightData().m_Shadows.m_Type;
    EXPECT_NE(0, sunShadows) << "the sun casts shadows";
    const Camera& camera = *eye->QueryComponent<Camera>();
    auto probe = [&](const std::string& frameName) {
        EXPECT_TRUE(RunFramesAndRead(3));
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
    for (size_t i = 0; i < kLevelCount; ++i)
    {
        const LevelCase& c = kLevelCases[i];
        SCOPED_TRACE(c.name);
        quality.SetQualityLevel(c.level, false);
        ASSERT_STREQ(c.name, quality.GetCurrent().name.c_str());
        const ShadowProbe shadowed = probe("RidingShadow" + device + c.name);
        frames[i] = m_Pixels;
        setSunShadows(0);
        const ShadowProbe plain = probe("RidingShadowOff" + device + c.name);
        setSunShadows(sunShadows);
        EXPECT_GT(plain.away, 300) << "the track a metre away is lit";
        EXPECT_NEAR(float(shadowed.away), float(plain.away), 0.03f * float(plain.away)) << "the track a metre away";
        if (c.shadows)
            EXPECT_LT(float(shadowed.under), 0.85f * float(plain.under)) << "the track under the shadow is darker";
        else
            EXPECT_NEAR(float(shadowed.under), float(plain.under), 0.03f * float(plain.under)) << "no level's shadow";
    }
    quality.SetQualityLevel(started, false);
}

TEST_F(RidingShadowDraw, OnEachDeviceTheSunThrowsTheBikeAndRidersShadowOntoTheTrackAtTheLevelsWithShadows)
{
    for (const DeviceCase& device : kDeviceCases)
    {
        SCOPED_TRACE(device.name[0] != '\0' ? device.name : "OpenGLES 3");
        ASSERT_TRUE(Start(device));
        std::vector<uint8_t> frames[kLevelCount];
        ExpectTheSunsShadowAtEachLevel(device.name, frames);
        m_Player.reset();
    }
}

// Metal's Area1 frame at each level, the sun's shadow with it, is the GLES one within the backend
// tolerance but for the rasterizers' edge pixels.
TEST_F(RidingShadowDraw, MetalsFrameAtEachLevelMatchesTheGLESOne)
{
    std::vector<uint8_t> frames[2][kLevelCount];
    for (size_t d = 0; d < 2; ++d)
    {
        ASSERT_TRUE(Start(kDeviceCases[d]));
        ExpectTheSunsShadowAtEachLevel(std::string("Compared") + kDeviceCases[d].name, frames[d]);
        m_Player.reset();
    }
    for (size_t i = 0; i < kLevelCount; ++i)
    {
        SCOPED_TRACE(kLevelCases[i].name);
        const std::vector<uint8_t>& gles = frames[0][i];
        const std::vector<uint8_t>& metal = frames[1][i];
        ASSERT_EQ(size_t(kWidth) * kHeight * 4, gles.size());
        ASSERT_EQ(gles.size(), metal.size());
        size_t apart = 0;
        int32_t largest = 0;
        for (size_t p = 0; p < gles.size(); p += 4)
        {
            int32_t worst = 0;
            for (size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int32_t(gles[p + c]) - int32_t(metal[p + c])));
            apart += worst > kBackendTolerance;
            largest = std::max(largest, worst);
        }
        EXPECT_LE(double(apart), kEdgeShare * double(kWidth) * double(kHeight)) << apart << " pixels differ by more than "
                                                                                << kBackendTolerance << ", the most by " << largest;
    }
}
}
}
