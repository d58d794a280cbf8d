// The real player on the game's own build, at the game's 1136 x 640 screen: it stays on the title
// for 300 frames without an error, warning or exception line; on a quarter-size screen, a tap on
// area 1's tile goes through the loading scene to the level list.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"

namespace
{
using namespace playerbinary;
namespace Scenes = GameNames::Scenes;

class TitlePlayer : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_Built = BuildContent(s_Folder, false, {}); }
    void SetUp() override { ASSERT_TRUE(s_Built); }

    // Each run keeps its preferences in a home of its own: nothing another run (or the user)
    // stored changes the title, and nothing it stores reaches them.
    std::string Run(const std::vector<std::string>& extra, int screenDivisor = 1)
    {
        const TemporaryFolder home;
        const ScopedHome scopedHome(home.Path());
        std::vector<std::string> arguments = {"-screen", GameScreenArgument(screenDivisor)};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        std::string output;
        EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(s_Folder, DrawingOnlyPictures(arguments)), kRunTimeoutMilliseconds, &output)) << output;
        return output;
    }

    static inline TemporaryFolder s_Folder;
    static inline ::testing::AssertionResult s_Built = ::testing::AssertionFailure();
};
}

TEST_F(TitlePlayer, TheTitleRunsThreeHundredFramesWithoutAnErrorOrException)
{
    const std::string output = Run({"-frames", "300"});
    EXPECT_TRUE(StartedUp(output));
    EXPECT_EQ(1u, CountOf(output, "-> scene '")) << output;
    EXPECT_EQ(1u, CountOf(output, SceneLoadedLine(Scenes::kTitle))) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
}

TEST_F(TitlePlayer, ATapOnArea1sTileGoesThroughTheLoadingSceneToTheLevelList)
{
    constexpr int kScreenDivisor = 4;
    const std::string events = s_Folder.Path() + "/events.txt";
    std::ofstream(events) << TapLines(60, 0, GameNames::TitleScene::kAreaTile1ScreenX, GameNames::TitleScene::kAreaTile1ScreenY, kScreenDivisor);
    const std::string output = Run({"-frames", "200", "-events", events}, kScreenDivisor);
    const size_t title = output.find(SceneLoadedLine(Scenes::kTitle));
    const size_t loading = output.find(SceneLoadedLine(Scenes::kLoading));
    const size_t list = output.find(SceneLoadedLine(Scenes::kLevelList));
    ASSERT_NE(std::string::npos, list) << output;
    EXPECT_LT(title, loading) << output;
    EXPECT_LT(loading, list) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
}
