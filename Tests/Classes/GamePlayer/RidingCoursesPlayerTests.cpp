// The real player started on each riding scene of the game's own build (the four training scenes
// ride their guided lessons instead, TrainingGuidePlayerTests) with the ride button held
// from the 30th frame (let go for a moment on the run-out where the course's line needs it): the
// rider rides that scene's own course over every piece to its finish and
// its run-out, which completes the first level of the scene's area (an area scene's own when no
// menu chose a level, else the first area's); the cloud-prefs mirror then holds that level's
// completion challenge, its finished flag and (areas 1 to 4) the area's key, and no line reports
// an exception, an error or a warning. The runs use an eighth-size screen (the UI and the touch
// scale with it; llvmpipe's fragment work, most of a run's time, falls with the area) on the
// virtual clock: the frames themselves are checked by the riding read-back suite. Scripted
// combos off the first three areas' launch ramps complete their levels' combo and chain challenges.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
// and the level is saved once the rider has landed and stopped on the run-out. On the virtual
// clock a ride plays the same every time: the held rides save their level between 7 frames
// after the estimate's finish (Area1) and 299 before it (Area6, the fastest), the combo rides
// between 24 after it (Area1) and 37 before it (Area3), so three seconds after it leave a
// margin of over two seconds, and a ride that has not saved by then fails with its frames.
constexpr float kFramesPerMetre = 3.2f;
constexpr int32_t kFramesAfterTheFinish = 90;

// The message of a level not saved: the run's frames and its output.
std::string NotSavedWithin(int32_t frames, const std::string& output)
{
    return "not saved within " + std::to_string(frames) + " frames (the estimated finish and " + std::to_string(kFramesAfterTheFinish) +
           " more) in:\n" + output;
}

// The scene's area number, 1 for a scene that is not an area's.
int32_t AreaOf(const std::string& scene)
{
    for (int32_t i = 0; i < 6; ++i)
        if (scene == GameNames::DataFolder::kAreaScenes[i])
            return i + 1;
    return 1;
}

// A moment's let-go of the ride button on the run-out, from one frame to the other (none where
// both are 0), after which the bike, starting on the track, comes into the course at the pace its
// line needs; a scene's scripted ride (LevelRides/) lets go as its held ride here does.
struct RunOutLetGo
{
    int32_t from = 0, to = 0;
};

// The ride button pressed at the 30th frame and held, but for the let-go.
std::string HeldRide(const RunOutLetGo& letGo, int32_t divisor)
{
    namespace Scene = GameNames::RidingScene;
    std::string script = TouchLine(30, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, divisor);
    if (letGo.to > letGo.from)
        script += TouchLine(letGo.from, 0, "ended", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, divisor) +
                  TouchLine(letGo.to, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, divisor);
    return script;
}

struct FreeRide
{
    const char* scene;
    RunOutLetGo letGo;
};

class RidingCoursesPlayer : public GameContentSuite<::testing::TestWithParam<FreeRide>>
{
};

TEST_P(RidingCoursesPlayer, HoldingTheRideButtonRidesTheScenesCourseToItsFinishAndCompletesALevel)
{
    ASSERT_TRUE(s_Built);
    const char* scene = GetParam().scene;
    const int32_t area = AreaOf(scene);
    const ridingcourses::Layout* layout = ridingcourses::FindLayout(scene);
    ASSERT_NE(nullptr, layout);
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string events = home.Path() + "/events.txt";
    std::ofstream(events) << HeldRide(GetParam().letGo, kScreenDivisor);
    const int32_t frames = int32_t(layout->finishX * kFramesPerMetre) + kFramesAfterTheFinish;
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", scene, "-screen", GameScreenArgument(kScreenDivisor), "-frames", std::to_string(frames), "-events", events})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    // The completion challenge and the finished flag; the area's key opens the rest of its list in
    // areas 1 to 4 alone.
    const std::vector<std::string> keys = LevelCompletionKeys(area, 1);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(i + 1 < keys.size() || area <= 4 ? 1 : 0, CloudMirrorValue(home.Path(), keys[i])) << scene << ": " << keys[i] << " "
                                                                                                    << NotSavedWithin(frames, output);
}

// A scripted combo off an area's launch ramp: held from the 30th frame (let go for a moment on
// the run-out where the course's line needs it, as a held ride is), the ride is let go on the
// run-up a few metres before the ramp (held in the air, the pedalling pulls the bike down); the
// stick is pushed before the ramp's top, so the first trick starts at take-off, and again as each
// trick is over, and the ride is held again after the landing to the finish.
struct StickPush
{
    int32_t frame;
    float x, y;
};
struct LaunchCombo
{
    int32_t area;
    RunOutLetGo letGo;
    int32_t release;
    std::vector<StickPush> pushes;
    int32_t stickHeld, regain, inTheAir;
    std::vector<int32_t> challenges;
};

// The first area's first level asks for a superman and a nothing in one combo (its third
// challenge) and two tricks chained in one combo (its fourth); the second and third areas',
// three tricks chained (their fourth): an x-up, a can-can and a no-footer. The challenges are then stored with
// the level's finish and no error; the frame high in the launch's air is kept under "frames/".
TEST_F(RidingCoursesPlayer, CombosInTheLaunchRampsAirCompleteTheLevelsComboAndChainChallenges)
{
    namespace Scene = GameNames::RidingScene;
    ASSERT_TRUE(s_Built);
    constexpr int32_t kDivisor = 2;
    const LaunchCombo combos[] = {
        {1, {}, 372, {{388, -60.0f, 0.0f}, {407, 60.0f, 0.0f}}, 9, 439, 403, {3, 4}},
        {2, {100, 106}, 485, {{507, -44.0f, -44.0f}, {525, 44.0f, -44.0f}, {539, 0.0f, -60.0f}}, 6, 573, 533, {4}},
        {3, {}, 660, {{680, -44.0f, -44.0f}, {697, 44.0f, -44.0f}, {710, 0.0f, -60.0f}}, 6, 743, 704, {4}},
    };
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    for (const LaunchCombo& combo : combos)
    {
        const char* scene = GameNames::DataFolder::kAreaScenes[combo.area - 1];
        SCOPED_TRACE(scene);
        TemporaryFolder home;
        const ScopedHome scopedHome(home.Path());
        const std::string events = home.Path() + "/events.txt";
        const float stickX = float(Scene::kTrickStickCentreX), stickY = float(Scene::kTrickStickCentreY);
        std::string script = HeldRide(combo.letGo, kDivisor) +
                             TouchLine(combo.release, 0, "ended", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
        for (const StickPush& push : combo.pushes)
            script += TouchLine(push.frame, 1, "began", stickX, stickY, kDivisor) +
                      TouchLine(push.frame + 1, 1, "moved", stickX + push.x, stickY + push.y, kDivisor) +
                      TouchLine(push.frame + combo.stickHeld, 1, "ended", stickX + push.x, stickY + push.y, kDivisor);
        script += TouchLine(combo.regain, 0, "began", Scene::kRideButtonCentreX, Scene::kRideButtonCentreY, kDivisor);
        std::ofstream(events) << script;
        const ridingcourses::Layout* layout = ridingcourses::FindLayout(scene);
        ASSERT_NE(nullptr, layout);
        const int32_t frames = int32_t(layout->finishX * kFramesPerMetre) + kFramesAfterTheFinish;
        const std::string shots = home.Path() + "/shots";
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", scene, "-screen", GameScreenArgument(kDivisor), "-frames",
                                                                        std::to_string(frames), "-events", events, "-screenshot-frames",
                                                                        std::to_string(combo.inTheAir), "-screenshot-dir", shots})),
                                kRunTimeoutMilliseconds, &output))
            << output;
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
        namespace Progress = GameNames::Progress;
        const std::string level = Progress::kLevelKeyPrefix + std::to_string(combo.area) + Progress::kLevelKeySeparator + "1";
        for (int32_t challenge : combo.challenges)
            EXPECT_EQ(1, CloudMirrorValue(home.Path(), level + Progress::kChallengeStem + std::to_string(challenge)))
                << "challenge " << challenge << " " << NotSavedWithin(frames, output);
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), LevelCompletionKeys(combo.area, 1)[1])) << NotSavedWithin(frames, output);
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%05d.png", combo.inTheAir);
        EXPECT_TRUE(std::filesystem::copy_file(shots + name, std::string("frames/RidingCourses-") + scene + "-combo-in-the-air.png",
                                               std::filesystem::copy_options::overwrite_existing, error))
            << error.message();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFreeRidingScene, RidingCoursesPlayer,
                         ::testing::Values(FreeRide {GameNames::DataFolder::kAreaScenes[0], {}}, FreeRide {GameNames::DataFolder::kAreaScenes[1], {80, 86}},
                                           FreeRide {GameNames::DataFolder::kAreaScenes[2], {80, 86}}, FreeRide {GameNames::DataFolder::kAreaScenes[3], {}},
                                           FreeRide {GameNames::DataFolder::kAreaScenes[4], {}}, FreeRide {GameNames::DataFolder::kAreaScenes[5], {60, 74}},
                                           FreeRide {GameNames::DataFolder::kIntroScenes[4], {}}),
                         [](const ::testing::TestParamInfo<FreeRide>& info) { return std::string(info.param.scene); });
}
