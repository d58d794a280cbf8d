// The real player started on each riding scene of the game's own build (the four training scenes
// ride their guided lessons instead, TrainingGuidePlayerTests) with the ride button held
// from the 30th frame: the rider rides that scene's own course over every piece to its finish and
// its run-out, which completes the first level of the scene's area (an area scene's own when no
// menu chose a level, else the first area's); the cloud-prefs mirror then holds that level's
// completion challenge, its finished flag and (areas 1 to 4) the area's key, and no line reports
// an exception, an error or a warning. The runs use an eighth-size screen (the UI and the touch
// scale with it; llvmpipe's fragment work, most of a run's time, falls with the area) on the
// virtual clock: the frames themselves are checked by the riding read-back suite. A scripted
// combo off the first area's launch ramp completes that level's combo and chain challenges.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace ridingcoursesplayertests
{
using namespace playerbinary;

constexpr int32_t kScreenDivisor = 8;
// The headless player draws 30 frames a second; a held ride covers the course at 7 to 15 m/s,
// and the level is saved once the rider has landed and stopped on the run-out.
constexpr float kFramesPerMetre = 3.2f;
constexpr int32_t kFramesAfterTheFinish = 300;

// The scene's area number, 1 for a scene that is not an area's.
int32_t AreaOf(const std::string& scene)
{
    for (int32_t i = 0; i < 6; ++i)
        if (scene == GameNames::DataFolder::kAreaScenes[i])
            return i + 1;
    return 1;
}

class RidingCoursesPlayer : public GameContentSuite<::testing::TestWithParam<const char*>>
{
};

TEST_P(RidingCoursesPlayer, HoldingTheRideButtonRidesTheScenesCourseToItsFinishAndCompletesALevel)
{
    namespace Scene = GameNames::RidingScene;
    ASSERT_TRUE(s_Built);
    const char* scene = GetParam();
    const int32_t area = AreaOf(scene);
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(scene);
    ASSERT_NE(nullptr, layout);
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string events = home.Path() + "/events.txt";
    std::ofstream(events) << TouchLine(30, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kScreenDivisor);
    const int32_t frames = int32_t(layout->finishX * kFramesPerMetre) + kFramesAfterTheFinish;
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, {"-scene", scene, "-screen", GameScreenArgument(kScreenDivisor), "-frames", std::to_string(frames), "-events", events}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    // The completion challenge and the finished flag; the area's key opens the rest of its list in
    // areas 1 to 4 alone.
    const std::vector<std::string> keys = LevelCompletionKeys(area, 1);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(i + 1 < keys.size() || area <= 4 ? 1 : 0, CloudMirrorValue(home.Path(), keys[i])) << scene << ": " << keys[i] << " in:\n" << output;
}

// The first area's first level asks for a superman and a nothing in one combo (its third
// challenge) and two tricks chained in one combo (its fourth). Held from the 30th frame, the ride
// is let go on the run-up a few metres before the launch ramp (held in the air, the pedalling
// pulls the bike down); the stick is pulled back before the ramp's top, so the superman starts at
// take-off, and pushed forward once the superman is over for the nothing, and the ride is held
// again after the landing to the finish. Both challenges are then stored with the finish, the
// first area's key and no error; the frame high in the launch's air is kept under "frames/".
TEST_F(RidingCoursesPlayer, TwoTricksInTheLaunchRampsAirCompleteTheFirstLevelsComboAndChain)
{
    namespace Scene = GameNames::RidingScene;
    ASSERT_TRUE(s_Built);
    constexpr int32_t kDivisor = 2;
    constexpr int32_t kRelease = 392, kSuperman = 408, kNothing = 428, kStickHeld = 9, kRegain = 460, kInTheAir = 424;
    constexpr float kPull = 60.0f;
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string events = home.Path() + "/events.txt";
    const float stickX = float(Scene::kTrickStickCentreX), stickY = float(Scene::kTrickStickCentreY);
    std::string script = TouchLine(30, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor) +
                         TouchLine(kRelease, 0, "ended", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
    for (const auto& [frame, dx] : {std::pair<int32_t, float>{kSuperman, -kPull}, std::pair<int32_t, float>{kNothing, kPull}})
        script += TouchLine(frame, 1, "began", stickX, stickY, kDivisor) + TouchLine(frame + 1, 1, "moved", stickX + dx, stickY, kDivisor) +
                  TouchLine(frame + kStickHeld, 1, "ended", stickX + dx, stickY, kDivisor);
    script += TouchLine(kRegain, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
    std::ofstream(events) << script;
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(GameNames::DataFolder::kAreaScenes[0]);
    ASSERT_NE(nullptr, layout);
    const int32_t frames = int32_t(layout->finishX * kFramesPerMetre) + kFramesAfterTheFinish;
    const std::string shots = home.Path() + "/shots";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, {"-scene", GameNames::DataFolder::kAreaScenes[0], "-screen", GameScreenArgument(kDivisor),
                                                                    "-frames", std::to_string(frames), "-events", events, "-screenshot-frames",
                                                                    std::to_string(kInTheAir), "-screenshot-dir", shots}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    const std::string level = std::string(GameNames::Progress::kLevelKeyPrefix) + "1" + GameNames::Progress::kLevelKeySeparator + "1";
    for (const char* challenge : {"3", "4"})
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), level + GameNames::Progress::kChallengeStem + challenge)) << "challenge " << challenge << "\n" << output;
    for (const std::string& key : LevelCompletionKeys(1, 1))
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), key)) << key;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05d.png", kInTheAir);
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    EXPECT_TRUE(std::filesystem::copy_file(shots + name, "frames/RidingCourses-Area1-combo-in-the-air.png", std::filesystem::copy_options::overwrite_existing,
                                           error))
        << error.message();
}

INSTANTIATE_TEST_SUITE_P(EveryFreeRidingScene, RidingCoursesPlayer,
                         ::testing::Values(GameNames::DataFolder::kAreaScenes[0], GameNames::DataFolder::kAreaScenes[1],
                                           GameNames::DataFolder::kAreaScenes[2], GameNames::DataFolder::kAreaScenes[3],
                                           GameNames::DataFolder::kAreaScenes[4], GameNames::DataFolder::kAreaScenes[5],
                                           GameNames::DataFolder::kIntroScenes[4]),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
}
