// The real player started at the level list of the game's own build: it runs without an exception
// or a null reference, and a tap on level 1's entry (selected on entry) leaves through the loading
// scene for the area's riding scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"

namespace
{
using namespace playerbinary;
namespace Scene = GameNames::LevelListScene;

// Runs the game's build from the level list for the frames with the events file's lines; the
// player's output.
std::string RunLevelList(const TemporaryFolder& folder, const std::string& events, int frames)
{
    const std::string eventsPath = folder.Path() + "/events.txt";
    std::ofstream(eventsPath) << events;
    std::string output;
    const int status = RunProgram(PlayerArguments(folder, {"-scene", GameNames::Scenes::kLevelList, "-screen", "1136x640", "-frames",
                                                           std::to_string(frames), "-events", eventsPath}),
                                  kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(0, status) << output;
    return output;
}

TEST(LevelListPlayer, ATapOnTheFirstEntryLeavesThroughTheLoadingSceneForTheAreasRidingScene)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    ScopedHome home(folder.Path());
    // Events are in points from the top left at content scale 2: half the screen's pixels.
    const std::string x = std::to_string(int(Scene::kFirstEntryCentreX / 2.0f));
    const std::string y = std::to_string(int(Scene::kFirstEntryCentreY / 2.0f));
    for (const auto& [events, loads] : {std::pair{std::string(), 1u},
                                        std::pair{"40 touch 0 began " + x + " " + y + "\n43 touch 0 ended " + x + " " + y + "\n", 3u}})
    {
        const std::string output = RunLevelList(folder, events, 300);
        EXPECT_TRUE(StartedUp(output));
        EXPECT_EQ(std::string::npos, output.find("Exception")) << output;
        EXPECT_EQ(std::string::npos, output.find("NullReference")) << output;
        // Each scene load unloads the scene before it: the list, then the loading scene, then the level.
        EXPECT_EQ(loads, CountOf(output, "UnloadTime: ")) << events << output;
    }
}
}
