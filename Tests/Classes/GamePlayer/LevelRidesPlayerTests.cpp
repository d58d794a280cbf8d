// Every level with a course of its own, and each scene of the special levels' chain, ridden by
// the real player from its scripted ride (its events file under LevelRides/, named after its
// scene): started at the scene, as the level's record names it (a special plays the last area's
// last level's challenges under its own key, its scene's name, and leaves that level's flags
// unset), the ride reaches the finish and saves the level with its first challenge (finish the
// level) and its finished flag, and no line reports an error or an exception; the ride of a
// level in kAllChallengeLevels meets all four of its challenges. The rides run on the virtual
// clock on an eighth-size screen, drawing only the frame kept at mid-ride
// (LevelRides-<scene>-mid-ride.png in the build's frames folder of this program, which the
// contact sheet tiles), so a ride costs a few CPU seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"

namespace levelridesplayertests
{
using namespace playerbinary;

constexpr int32_t kScreenDivisor = 8;

struct Level
{
    const char* scene;
    int32_t area;
    int32_t level;
};

// The frame of an events line that quits; 0 for any other line.
int32_t QuitLineFrame(const std::string& line)
{
    std::istringstream words(line);
    int32_t frame = 0;
    std::string event;
    return line.rfind('#', 0) != 0 && words >> frame >> event && event == "quit" ? frame : 0;
}

// One level of each area whose scripted ride meets all four of its challenges in one run.
constexpr Level kAllChallengeLevels[] = {{"Area1", 1, 1}};

bool MeetsAllChallenges(const Level& level)
{
    for (const Level& all : kAllChallengeLevels)
        if (all.area == level.area && all.level == level.level)
            return true;
    return false;
}

bool IsSpecial(const char* scene)
{
    for (const char* special : GameNames::RunEnd::kSpecialScenes)
        if (std::string(scene) == special)
            return true;
    return false;
}

// The frame of the ride's quit line; 0 for a file without one (a ride that would never end).
int32_t QuitFrame(const std::string& path)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (const int32_t frame = QuitLineFrame(line); frame > 0)
            return frame;
    return 0;
}

class LevelRidesPlayer : public GameContentSuite<::testing::TestWithParam<Level>>
{
};

TEST_P(LevelRidesPlayer, TheLevelsScriptedRideReachesItsFinishAndMeetsItsFirstChallenge)
{
    ASSERT_TRUE(s_Built);
    const Level level = GetParam();
    const char* scene = level.scene;
    const std::string events = std::string(VORNA_LEVEL_RIDES_FOLDER) + "/" + scene + ".events";
    const int32_t quit = QuitFrame(events);
    ASSERT_LT(0, quit) << events << " has no quit line";
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    const std::string shots = home.Path() + "/shots";
    const int32_t midRide = quit / 2;
    std::string output;
    // The frame count only bounds a ride whose quit line is never reached.
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", scene, "-screen", GameScreenArgument(kScreenDivisor), "-frames",
                                                                                         std::to_string(quit + 1), "-events", events, "-screenshot-frames",
                                                                                         std::to_string(midRide), "-screenshot-dir", shots})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    namespace Progress = GameNames::Progress;
    const std::string recordKey = Progress::kLevelKeyPrefix + std::to_string(level.area) + Progress::kLevelKeySeparator + std::to_string(level.level);
    const bool special = IsSpecial(scene);
    const std::string levelKey = special ? std::string(scene) : recordKey;
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), levelKey + Progress::kChallengeStem + "1")) << scene << ": the first challenge not met by frame " << quit << " in:\n" << output;
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), levelKey + GameNames::RunEnd::kFinishedSuffix)) << scene << ": not finished by frame " << quit;
    if (special)
        for (const std::string& key : LevelCompletionKeys(level.area, level.level))
            EXPECT_EQ(0, CloudMirrorValue(home.Path(), key)) << scene << " saved as the level whose challenges it plays: " << key;
    for (int32_t challenge = 2; challenge <= 4 && MeetsAllChallenges(level); ++challenge)
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), levelKey + Progress::kChallengeStem + std::to_string(challenge)))
            << scene << ": challenge " << challenge << " not met by frame " << quit;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05d.png", midRide);
    std::error_code error;
    std::filesystem::create_directories(VORNA_LEVEL_RIDES_FRAMES, error);
    EXPECT_TRUE(std::filesystem::copy_file(shots + name, std::string(VORNA_LEVEL_RIDES_FRAMES "/LevelRides-") + scene + "-mid-ride.png",
                                           std::filesystem::copy_options::overwrite_existing, error))
        << error.message();
}

// The levels of the areas whose levels have courses of their own (level 2's scene is not the
// area's), then the special levels' chain, which plays the last area's last level.
std::vector<Level> LevelsWithCourses()
{
    const auto& scenes = GameNames::DataFolder::kLevelScenes;
    std::vector<Level> levels;
    for (int32_t area = 1; area <= int32_t(std::size(scenes)); ++area)
        if (std::string(scenes[area - 1][1]) != scenes[area - 1][0])
            for (int32_t level = 1; level <= GameNames::DataFolder::kLevelsPerArea; ++level)
                levels.push_back({scenes[area - 1][level - 1], area, level});
    for (const char* special : GameNames::RunEnd::kSpecialScenes)
        levels.push_back({special, int32_t(std::size(scenes)), GameNames::DataFolder::kLevelsPerArea});
    return levels;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelWithACourse, LevelRidesPlayer, ::testing::ValuesIn(LevelsWithCourses()),
                         [](const ::testing::TestParamInfo<Level>& info) { return std::string(info.param.scene); });

// The special levels' chain as the run menu's next button follows it: a special's scripted ride
// to its finish, then, with the ride button let go and the results up, their next-level button
// loads the chain's next scene through the loading scene (the four specials of the unlock list in
// their order, then the finale).
class SpecialChainPlayer : public GameContentSuite<::testing::TestWithParam<int32_t>>
{
};

TEST_P(SpecialChainPlayer, TheResultsNextLevelButtonLoadsTheChainsNextScene)
{
    ASSERT_TRUE(s_Built);
    namespace Menu = GameNames::RunMenu;
    namespace Ride = GameNames::RidingScene;
    const auto& chain = GameNames::RunEnd::kSpecialScenes;
    const int32_t link = GetParam();
    const std::string ride = std::string(VORNA_LEVEL_RIDES_FOLDER) + "/" + chain[link] + ".events";
    const int32_t quit = QuitFrame(ride);
    ASSERT_LT(0, quit) << ride << " has no quit line";
    TemporaryFolder home;
    const ScopedHome scopedHome(home.Path());
    // The ride's lines keep their frames; its quit frame is a little past the results' rise.
    std::ifstream file(ride);
    std::string script;
    for (std::string line; std::getline(file, line);)
        if (QuitLineFrame(line) == 0)
            script += line + "\n";
    constexpr int32_t kLoadFrames = 400;
    script += TouchLine(quit - 20, 0, "ended", Ride::kRideButtonCentreX, Ride::kRideButtonCentreY, kScreenDivisor) +
              TapLines(quit - 10, 1, Menu::kColumnCentreX, Menu::kNextLevelCentreY, kScreenDivisor) + std::to_string(quit + kLoadFrames) + " quit\n";
    const std::string events = home.Path() + "/chain.events";
    std::ofstream(events) << script;
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(*s_Folder, DrawingOnlyPictures({"-scene", chain[link], "-screen", GameScreenArgument(kScreenDivisor),
                                                                                         "-frames", std::to_string(quit + kLoadFrames + 1), "-events", events})),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_TRUE(LinesInOrder(output, {SceneLoadedLine(chain[link]), SceneLoadedLine(GameNames::Scenes::kLoading), SceneLoadedLine(chain[link + 1])}))
        << output;
    // The ride saved under its own key alone, before the next special took its own.
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), chain[link] + std::string(GameNames::RunEnd::kFinishedSuffix)));
    EXPECT_EQ(0, CloudMirrorValue(home.Path(), LevelCompletionKeys(int32_t(std::size(GameNames::DataFolder::kLevelScenes)), GameNames::DataFolder::kLevelsPerArea)[1]));
}

INSTANTIATE_TEST_SUITE_P(EverySpecialButTheFinale, SpecialChainPlayer, ::testing::Range(0, int32_t(std::size(GameNames::RunEnd::kSpecialScenes)) - 1),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return std::string(GameNames::RunEnd::kSpecialScenes[info.param]); });
}
