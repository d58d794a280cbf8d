// The settings' slow motion as a ride meets it, on the game's own build played in this process on
// the player's virtual clock (one frame every 1/60 s) at half the game's screen: Area1 ridden with
// the ride button held from the start to the finish, the rider's place and the engine's time scale
// read every frame, once with the settings' switch on and once with it off (the switch's
// preference, which the scene reads as it starts). The frame in the launch ramp's slowed air is
// written as a PNG under frames/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Classes/Input/TouchInput.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/GameSuiteForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace slowmotionride
{
constexpr int32_t kWidth = 568;
constexpr int32_t kHeight = 320;
// The ride button, in points of this screen from the top left.
constexpr ShellTouchPoint kRideButton{242.0, 125.0};
constexpr const ridingcourses::Layout& kArea1 = ridingcourses::kLayouts[0];
constexpr int32_t kLaunchPiece = 4;
static_assert(kArea1.pieces[kLaunchPiece].kind == ridingcourses::PieceKind::kLaunch);
// Where the launch ramp's face ends: the bike's frame reaches the zone there.
constexpr float kLip = kArea1.pieces[kLaunchPiece].x + kArea1.pieces[kLaunchPiece].length;
// The slow motion's lowest time scale.
constexpr float kMinimum = 0.4f;

struct Sample
{
    float x;
    float scale;
};

struct Ride
{
    std::vector<Sample> samples;
    bool finished = false;
    // The first frame at the lowest time scale, drawn.
    std::vector<uint8_t> slowest;
};

class SlowMotionRide : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(litfixture::StartGameWithTouches(s_Suite, s_Touches, VORNA_CONTENT_BUILDER_PATH, kWidth, kHeight))
            << "the game's content could not be built";
        s_On = RideArea1(true);
        s_Off = RideArea1(false);
    }
    static void TearDownTestSuite()
    {
        litfixture::StopGame(s_Suite);
        s_On = s_Off = Ride();
    }

    static void Touch(int32_t phase)
    {
        s_Touches.Report(0, phase, kRideButton, ShellVirtualSeconds());
        s_Touches.Flush();
    }
    static void Frame(bool drawn) { litfixture::RunGameFrame(s_Suite, drawn); }
    static float RiderX()
    {
        Managed::Ref<VornaEngine::GameObject> rider = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
        return VornaEngine::Object::OperatorBool(rider.Get()) ? rider->GetTransform()->GetPosition().x : -1.0f;
    }

    // Area1 from its start to its finish with the switch as given.
    static Ride RideArea1(bool switchOn)
    {
        const Managed::Ref<System::String> key = System::String::New(GameNames::Settings::kSlowMotionPreference);
        VornaEngine::PlayerPrefs::SetIntChecked(key.Get(), switchOn ? 1 : 0);
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::DataFolder::kAreaScenes[0]).Get());
        for (int32_t n = 0; n < 20; ++n)
            Frame(false);
        Ride ride;
        Touch(kShellTouchBegan);
        bool slowestKept = false;
        for (int32_t n = 0; n < 2400 && !ride.finished; ++n)
        {
            // Drawn once the scale has come within a frame's fall of the minimum.
            const float scale = VornaEngine::Time::GetTimeScale();
            const bool drawn = !slowestKept && scale < kMinimum + 0.02f;
            Frame(drawn);
            ride.samples.push_back({RiderX(), VornaEngine::Time::GetTimeScale()});
            if (drawn && ride.samples.back().scale <= kMinimum)
            {
                s_Suite.Player().ReadBackBuffer(ride.slowest);
                slowestKept = true;
            }
            ride.finished = ride.samples.back().x > kArea1.finishX;
        }
        Touch(kShellTouchEnded);
        VornaEngine::PlayerPrefs::DeleteKey(key.Get());
        return ride;
    }

    static inline litfixture::FixtureSuite s_Suite;
    static inline ShellTouchTracker s_Touches;
    static inline Ride s_On, s_Off;
};

// With the switch on, time runs at full speed up to the launch ramp's lip, falls to the slow
// motion's minimum in the air after it, and is back at full speed well before the finish.
TEST_F(SlowMotionRide, WithTheSwitchOnTimeSlowsOverTheLaunchRampsAirAndComesBack)
{
    ASSERT_TRUE(s_On.finished) << "the ride never reached the finish";
    float lowest = 1.0f, lowestAt = 0.0f, firstSlowAt = -1.0f, lastSlowAt = -1.0f;
    for (const Sample& sample : s_On.samples)
    {
        if (sample.scale < 1.0f)
        {
            firstSlowAt = firstSlowAt < 0.0f ? sample.x : firstSlowAt;
            lastSlowAt = sample.x;
        }
        if (sample.scale < lowest)
        {
            lowest = sample.scale;
            lowestAt = sample.x;
        }
        EXPECT_GE(sample.scale, kMinimum) << "at " << sample.x;
    }
    EXPECT_FLOAT_EQ(kMinimum, lowest);
    // The bike's frame reaches the zone, a metre wide about the lip, as the bike leaves the ramp.
    EXPECT_GT(firstSlowAt, kLip - 1.5f);
    EXPECT_LT(firstSlowAt, kLip + 1.0f);
    EXPECT_GT(lowestAt, kLip);
    EXPECT_LT(lastSlowAt, kArea1.finishX - 2.0f);
    EXPECT_EQ(1.0f, s_On.samples.back().scale);
    ASSERT_FALSE(s_On.slowest.empty()) << "no frame drawn at the slowest";
    EXPECT_TRUE(WriteFramePNG("SlowMotionRide-slowest", kWidth, kHeight, s_On.slowest));
}

// With the switch off, time runs at full speed the whole ride.
TEST_F(SlowMotionRide, WithTheSwitchOffTimeRunsAtFullSpeedTheWholeRide)
{
    ASSERT_TRUE(s_Off.finished) << "the ride never reached the finish";
    for (const Sample& sample : s_Off.samples)
        ASSERT_EQ(1.0f, sample.scale) << "at " << sample.x;
}
} // namespace slowmotionride
