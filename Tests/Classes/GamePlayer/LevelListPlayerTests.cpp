// The real player on the game's own build, started at the level list: it runs without an
// exception or a null reference, and a tap on level 1's entry (selected on entry) leaves through
// the loading scene for the area's riding scene; started at the title, the same tap after area 1's
// tile does the same with the music player the title carries.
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
namespace Scene = GameNames::LevelListScene;

// The runs' checks read the player's lines, not its pixels: an eighth-size screen.
constexpr int kLevelListScreenDivisor = 8;

std::string Tap(int frame, float x, float y)
{
    return TapLines(frame, 0, x, y, kLevelListScreenDivisor);
}

// Runs the game's build (from the named scene, when given) for the frames with the events
// file's lines; the player's output.
std::string RunGame(const TemporaryFolder& folder, std::vector<std::string> start, const std::string& events, int frames)
{
    const std::string eventsPath = folder.Path() + "/events.txt";
    std::ofstream(eventsPath) << events;
    std::vector<std::string> arguments = {"-screen", GameScreenArgument(kLevelListScreenDivisor), "-frames", std::to_string(frames), "-events", eventsPath};
    arguments.insert(arguments.end(), start.begin(), start.end());
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, DrawingOnlyPictures(arguments)), kRunTimeoutMilliseconds, &output)) << output;
    return output;
}

TEST(LevelListPlayer, ATapOnTheFirstEntryLeavesThroughTheLoadingSceneForTheAreasRidingScene)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    ScopedHome home(folder.Path());
    const std::vector<std::string> atList = {"-scene", GameNames::Scenes::kLevelList};
    const std::string untouched = RunGame(folder, atList, "", 300);
    EXPECT_TRUE(StartedUp(untouched));
    EXPECT_EQ(1u, CountOf(untouched, "-> scene '")) << untouched;
    EXPECT_EQ(1u, CountOf(untouched, SceneLoadedLine(GameNames::Scenes::kLevelList))) << untouched;
    const std::string entryTap = Tap(40, Scene::kFirstEntryCentreX, Scene::kFirstEntryCentreY);
    // From the title the same tap follows area 1's tile, with the music player the title carries.
    const std::string fromTitle = Tap(60, GameNames::TitleScene::kAreaTile1ScreenX, GameNames::TitleScene::kAreaTile1ScreenY) +
                                  Tap(250, Scene::kFirstEntryCentreX, Scene::kFirstEntryCentreY);
    const std::string tapped[] = {RunGame(folder, atList, entryTap, 300), RunGame(folder, {}, fromTitle, 480)};
    for (const std::string* output : {&untouched, &tapped[0], &tapped[1]})
    {
        EXPECT_EQ(std::vector<std::string>{}, ErrorLines(*output)) << *output;
    }
    for (const std::string& output : tapped)
    {
        const size_t list = output.find(SceneLoadedLine(GameNames::Scenes::kLevelList));
        const size_t loading = output.find(SceneLoadedLine(GameNames::Scenes::kLoading), list);
        const size_t area = output.find(SceneLoadedLine(GameNames::DataFolder::kAreaScenes[0]));
        ASSERT_NE(std::string::npos, area) << output;
        EXPECT_LT(list, loading) << output;
        EXPECT_LT(loading, area) << output;
    }
}
}
