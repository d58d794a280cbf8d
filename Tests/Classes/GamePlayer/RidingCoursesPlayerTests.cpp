// The real player started on each riding scene of the game's own build (the four training scenes
// ride their guided lessons instead, TrainingGuidePlayerTests) with the ride button held
// from the 30th frame: the rider rides that scene's own course over every piece to its finish and
// its run-out, which completes the first level of the scene's area (an area scene's own when no
// menu chose a level, else the first area's); the cloud-prefs mirror then holds that level's
// completion challenge, its finished flag and (areas 1 to 4) the area's key, and no line reports
// an exception, an error or a warning. The runs use an eighth-size screen (the UI and the touch
// scale with it; llvmpipe's fragment work, most of a run's time, falls with the area) on the
// virtual clock: the frames themselves are checked by the riding read-back suite.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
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

INSTANTIATE_TEST_SUITE_P(EveryFreeRidingScene, RidingCoursesPlayer,
                         ::testing::Values(GameNames::DataFolder::kAreaScenes[0], GameNames::DataFolder::kAreaScenes[1],
                                           GameNames::DataFolder::kAreaScenes[2], GameNames::DataFolder::kAreaScenes[3],
                                           GameNames::DataFolder::kAreaScenes[4], GameNames::DataFolder::kAreaScenes[5],
                                           GameNames::DataFolder::kIntroScenes[4]),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
}
