// The riding scenes' menus played from level to level in the real player over the game's own
// build, headless on the virtual clock, tapping the buttons at their places on the game screen
// (GameNames::RunMenu): area 1's level 1 ridden to its finish, the results' next-level button,
// level 2 started from its level-start screen and ridden to its finish, the results' level-list
// button and the level list's back button to the title; and a retry after a finish that rides the
// course to its finish again. Each run keeps a picture of every screen it passes (drawn only
// there) under "frames/" for a person to look at, and checks on it the buttons that lead on and
// back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace runmenuplayertests
{
using namespace playerbinary;
namespace Menu = GameNames::RunMenu;
namespace Ride = GameNames::RidingScene;

// A quarter-size screen: the pictures stay readable for a person, and only the kept frames (and
// the two before each) are drawn.
constexpr int32_t kDivisor = 4;
// The frames run as fast as they are made; the bound only guards against a hang.
constexpr int kTimeoutMilliseconds = 360000;
// The level list's back button, at its upper left.
constexpr float kLevelListBackX = 76.0f;
constexpr float kLevelListBackY = 46.0f;

// Frames at 60 a second (the title's frame-rate script; every frame a 60th of a second on the
// virtual clock): area 1's tile, level 1's entry and the ride button held, as the play-through
// taps them. Holding the ride button from the start, a ride reaches the finish and saves the
// level 908 frames after the press; the results panel and its column are up about 80 frames on.
constexpr int kTileTap = 60;
constexpr int kEntryTap = 300;
constexpr int kFirstRide = 600;
constexpr int kRideHeld = 1150;
constexpr int kFirstResults = 1840;

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

class RunMenuPlayer : public GameContentSuite<testing::Test>
{
protected:
    void SetUp() override { ASSERT_TRUE(s_Built); }

    // The player through the events, keeping the pictures of the frames; its output.
    std::string Play(const std::string& events, int frames, const std::vector<int>& pictures)
    {
        const std::string file = m_Pictures.Path() + "/events.txt";
        std::ofstream(file) << events;
        std::string list;
        for (int frame : pictures)
            list += (list.empty() ? "" : ",") + std::to_string(frame);
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-screen", GameScreenArgument(kDivisor), "-frames",
                                                                                             std::to_string(frames), "-events", file,
                                                                                             "-screenshot-frames", list, "-screenshot-dir",
                                                                                             m_Pictures.Path()})),
                                kTimeoutMilliseconds, &output))
            << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
        return output;
    }
    // The picture of the frame, kept under frames/ by the screen's name; false when it is missing.
    bool Keep(int frame, const std::string& screen)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", frame);
        int32_t width = 0, height = 0;
        bool alpha = false;
        m_Pixels.clear();
        if (!DecodePNG(m_Pictures.Path() + name, width, height, alpha, m_Pixels))
            return false;
        m_Width = width;
        std::error_code error;
        std::filesystem::create_directories("frames", error);
        std::filesystem::copy_file(m_Pictures.Path() + name, "frames/RunMenuPlayer-" + screen + ".png", std::filesystem::copy_options::overwrite_existing,
                                   error);
        return true;
    }
    // The kept picture's pixel at a point of the full-size game screen.
    Rgb At(int x, int y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y / kDivisor) * m_Width + x / kDivisor) * 4;
        return Rgb{p[0], p[1], p[2]};
    }
    // A button of the side panel's column at the height: the button's body (not the scene) under
    // its label's left end, of the colour family the test names.
    static bool IsGreen(const Rgb& c) { return c.g > c.r + 30 && c.g > c.b + 30; }
    static bool IsBlue(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g + 20; }
    static bool IsSlate(const Rgb& c) { return c.b >= c.r && c.b >= c.g && c.r < 90 && c.b < 120; }
    Rgb Column(int y) const { return At(Menu::kColumnCentreX - 100, y); }

    // The ride button pressed at the frame and held until the other.
    static std::string Ride(int from, int to)
    {
        return TouchLine(from, 2, "began", Ride::kRideButtonCentreX, Ride::kRideButtonCentreY, kDivisor) +
               TouchLine(to, 2, "ended", Ride::kRideButtonCentreX, Ride::kRideButtonCentreY, kDivisor);
    }
    static std::string Tap(int frame, float x, float y) { return TapLines(frame, 3, x, y, kDivisor); }
    static std::string ToLevelOne()
    {
        return TapLines(kTileTap, 0, GameNames::TitleScene::kAreaTile1ScreenX, GameNames::TitleScene::kAreaTile1ScreenY, kDivisor) +
               TapLines(kEntryTap, 1, GameNames::LevelListScene::kFirstEntryCentreX, GameNames::LevelListScene::kFirstEntryCentreY, kDivisor) +
               Ride(kFirstRide, kFirstRide + kRideHeld);
    }

    TemporaryFolder m_Home;
    ScopedHome m_ScopedHome{m_Home.Path()};
    TemporaryFolder m_Pictures;
    std::vector<uint8_t> m_Pixels;
    int32_t m_Width = 0;
};

// Level 1's results offer the retry (green), the next level (open now that the area's first run is
// saved), the level list and the title; the next level loads level 2's own course through the
// loading scene, whose level-start screen offers the continue button (blue) that starts the ride
// beside the level list and the title; level 2's results again; the level list button leaves for
// the level list through the loading scene, and its back button for the title. Both levels are
// saved, and the finished-run counter counts the two runs.
TEST_F(RunMenuPlayer, NextLevelRidesLevelTwoToItsFinishAndTheLevelListLeadsBackToTheTitle)
{
    constexpr int kNextTap = 1850;
    constexpr int kLevelStart = 2050;
    constexpr int kContinueTap = 2100;
    constexpr int kSecondRide = 2150;
    // Level 2's course is its own, longer than level 1's: its held ride is saved about 100 frames
    // later (the two levels' scripted rides, LevelRides/Area1.events and Area1_2.events).
    constexpr int kLevelTwoLonger = 110;
    constexpr int kSecondResults = kSecondRide + kFirstResults - kFirstRide + kLevelTwoLonger;
    constexpr int kLevelsTap = kSecondResults + 10;
    constexpr int kLevelList = kLevelsTap + 150;
    constexpr int kBackTap = kLevelList + 20;
    constexpr int kTitle = kBackTap + 100;
    const std::string output =
        Play(ToLevelOne() + Tap(kNextTap, Menu::kColumnCentreX, Menu::kNextLevelCentreY) + Tap(kContinueTap, Menu::kColumnCentreX, Menu::kContinueCentreY) +
                 Ride(kSecondRide, kSecondRide + kRideHeld) + Tap(kLevelsTap, Menu::kColumnCentreX, Menu::kLevelListCentreY) +
                 Tap(kBackTap, kLevelListBackX, kLevelListBackY),
             kTitle + 1, {kFirstResults, kLevelStart, kSecondResults, kLevelList, kTitle});
    namespace Scenes = GameNames::Scenes;
    const std::string area = SceneLoadedLine(GameNames::DataFolder::kAreaScenes[0]);
    const std::string levelTwo = SceneLoadedLine(GameNames::DataFolder::kLevelScenes[0][1]);
    const std::string loading = SceneLoadedLine(Scenes::kLoading);
    EXPECT_TRUE(LinesInOrder(output, {SceneLoadedLine(Scenes::kTitle), loading, SceneLoadedLine(Scenes::kLevelList), loading, area, loading, levelTwo, loading,
                                      SceneLoadedLine(Scenes::kLevelList), SceneLoadedLine(Scenes::kTitle)}))
        << output;
    for (int level : {1, 2})
        for (const std::string& key : LevelCompletionKeys(1, level))
            EXPECT_EQ(1, CloudMirrorValue(m_Home.Path(), key)) << key;
    EXPECT_EQ(2, CloudMirrorValue(m_Home.Path(), GameNames::RunEnd::kFinishedRunsKey));

    for (const auto& [frame, screen] : {std::pair{kFirstResults, "Level1Results"}, std::pair{kSecondResults, "Level2Results"}})
    {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(Keep(frame, screen));
        const Rgb retry = Column(Menu::kRetryCentreY);
        EXPECT_TRUE(IsGreen(retry)) << retry.r << " " << retry.g << " " << retry.b;
        for (int y : {Menu::kNextLevelCentreY, Menu::kLevelListCentreY, Menu::kTitleCentreY})
        {
            const Rgb button = Column(y);
            EXPECT_TRUE(IsSlate(button)) << y << ": " << button.r << " " << button.g << " " << button.b;
        }
    }
    ASSERT_TRUE(Keep(kLevelStart, "Level2Start"));
    const Rgb start = Column(Menu::kContinueCentreY);
    EXPECT_TRUE(IsBlue(start)) << start.r << " " << start.g << " " << start.b;
    for (int y : {Menu::kLevelListCentreY, Menu::kTitleCentreY})
        EXPECT_TRUE(IsSlate(Column(y))) << y;
    EXPECT_TRUE(Keep(kLevelList, "LevelList"));
    EXPECT_TRUE(Keep(kTitle, "Title"));
}

// After level 1's finish the retry starts a clean run: the rider waits at the start under the
// chase camera with the riding controls (the ride button's orange disc), and the retried ride
// goes on past the frames where a run left armed at the finish would have ended it, to the
// course's finish, whose results offer the retry again, and their title button leaves for the
// title through the loading scene. The finished-run counter counts the two runs ridden.
TEST_F(RunMenuPlayer, RetryAfterAFinishRidesTheCourseToItsFinishAgain)
{
    constexpr int kRetryTap = kFirstResults + 10;
    constexpr int kWaiting = kRetryTap + 80;
    constexpr int kSecondRide = kWaiting + 10;
    constexpr int kRiding = kSecondRide + 400;
    constexpr int kSecondResults = kSecondRide + kFirstResults - kFirstRide;
    constexpr int kTitleTap = kSecondResults + 10;
    constexpr int kTitle = kTitleTap + 100;
    const std::string output = Play(ToLevelOne() + Tap(kRetryTap, Menu::kColumnCentreX, Menu::kRetryCentreY) + Ride(kSecondRide, kSecondRide + kRideHeld) +
                                        Tap(kTitleTap, Menu::kColumnCentreX, Menu::kTitleCentreY),
                                    kTitle + 1, {kFirstResults, kWaiting, kRiding, kSecondResults, kTitle});
    EXPECT_EQ(2, CloudMirrorValue(m_Home.Path(), GameNames::RunEnd::kFinishedRunsKey));
    // The title button leaves through the loading scene; area 1 loaded once.
    namespace Scenes = GameNames::Scenes;
    const std::string area = SceneLoadedLine(GameNames::DataFolder::kAreaScenes[0]);
    EXPECT_EQ(1u, CountOf(output, area)) << output;
    EXPECT_TRUE(LinesInOrder(output, {area, SceneLoadedLine(Scenes::kLoading), SceneLoadedLine(Scenes::kTitle)})) << output;
    EXPECT_TRUE(Keep(kTitle, "RetryThenTitle"));

    ASSERT_TRUE(Keep(kFirstResults, "RetryResults"));
    EXPECT_TRUE(IsGreen(Column(Menu::kRetryCentreY)));
    for (const auto& [frame, screen] : {std::pair{kWaiting, "RetryWaitingAtTheStart"}, std::pair{kRiding, "RetryRiding"}})
    {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(Keep(frame, screen));
        // The ride button's orange: the controls are up, as they are only while the run goes on
        // (a run's end takes them away for its panels).
        const Rgb button = At(Ride::kRideButtonCentreX - 60, Ride::kRideButtonCentreY);
        EXPECT_TRUE(button.r > 200 && button.g > 80 && button.g < 170 && button.b < 90) << button.r << " " << button.g << " " << button.b;
    }
    // Waiting at the start the chase camera looks along the track: its dirt below the bike, whose
    // wheels stand on it, in the screen's middle (a camera left where the finish put it would show
    // the grass beside it).
    ASSERT_TRUE(Keep(kWaiting, "RetryWaitingAtTheStart"));
    const Rgb track = At(GameNames::DataFolder::kScreenWidth / 2, 540);
    EXPECT_TRUE(track.r > track.g && track.g > track.b && track.r - track.b > 30) << track.r << " " << track.g << " " << track.b;
    ASSERT_TRUE(Keep(kSecondResults, "RetryResultsAgain"));
    const Rgb retry = Column(Menu::kRetryCentreY);
    EXPECT_TRUE(IsGreen(retry)) << retry.r << " " << retry.g << " " << retry.b;
}
}
