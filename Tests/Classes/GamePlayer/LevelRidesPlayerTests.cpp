// Every level with a course of its own ridden by the real player from its scripted ride (its
// events file under LevelRides/, named after its scene): started at the level's scene, as the
// level's record names it, the ride reaches the finish and saves the level with its first
// challenge (finish the level) and its finished flag, and no line reports an error or an
// exception; the ride of a level in kAllChallengeLevels meets all four of its challenges. The
// rides run on the virtual clock on an eighth-size screen, drawing only the frame kept at mid-ride
// (frames/LevelRides-<scene>-mid-ride.png), so a ride costs a few CPU seconds.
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
    int32_t area;
    int32_t level;
};

// One level of each area whose scripted ride meets all four of its challenges in one run.
constexpr Level kAllChallengeLevels[] = {{1, 1}};

bool MeetsAllChallenges(const Level& level)
{
    for (const Level& all : kAllChallengeLevels)
        if (all.area == level.area && all.level == level.level)
            return true;
    return false;
}

// The frame of the ride's quit line; 0 for a file without one (a ride that would never end).
int32_t QuitFrame(const std::string& path)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream words(line);
        int32_t frame = 0;
        std::string event;
        if (line.rfind('#', 0) != 0 && words >> frame >> event && event == "quit")
            return frame;
    }
    return 0;
}

class LevelRidesPlayer : public GameContentSuite<::testing::TestWithParam<Level>>
{
};

TEST_P(LevelRidesPlayer, TheLevelsScriptedRideReachesItsFinishAndMeetsItsFirstChallenge)
{
    ASSERT_TRUE(s_Built);
    const Level level = GetParam();
    const char* scene = GameNames::DataFolder::kLevelScenes[level.area - 1][level.level - 1];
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
    const std::vector<std::string> keys = LevelCompletionKeys(level.area, level.level);
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), keys[0])) << scene << ": the first challenge not met by frame " << quit << " in:\n" << output;
    EXPECT_EQ(1, CloudMirrorValue(home.Path(), keys[1])) << scene << ": not finished by frame " << quit;
    namespace Progress = GameNames::Progress;
    const std::string levelKey = Progress::kLevelKeyPrefix + std::to_string(level.area) + Progress::kLevelKeySeparator + std::to_string(level.level);
    for (int32_t challenge = 2; challenge <= 4 && MeetsAllChallenges(level); ++challenge)
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), levelKey + Progress::kChallengeStem + std::to_string(challenge)))
            << scene << ": challenge " << challenge << " not met by frame " << quit;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05d.png", midRide);
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    EXPECT_TRUE(std::filesystem::copy_file(shots + name, std::string("frames/LevelRides-") + scene + "-mid-ride.png",
                                           std::filesystem::copy_options::overwrite_existing, error))
        << error.message();
}

// The levels of the areas whose levels have courses of their own (level 2's scene is not the
// area's).
std::vector<Level> LevelsWithCourses()
{
    const auto& scenes = GameNames::DataFolder::kLevelScenes;
    std::vector<Level> levels;
    for (int32_t area = 1; area <= int32_t(std::size(scenes)); ++area)
        if (std::string(scenes[area - 1][1]) != scenes[area - 1][0])
            for (int32_t level = 1; level <= GameNames::DataFolder::kLevelsPerArea; ++level)
                levels.push_back({area, level});
    return levels;
}

INSTANTIATE_TEST_SUITE_P(EveryLevelWithACourse, LevelRidesPlayer, ::testing::ValuesIn(LevelsWithCourses()),
                         [](const ::testing::TestParamInfo<Level>& info) {
                             return std::string(GameNames::DataFolder::kLevelScenes[info.param.area - 1][info.param.level - 1]);
                         });
}
