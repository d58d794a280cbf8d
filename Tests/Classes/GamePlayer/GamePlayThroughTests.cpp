// The game's own build played headless as a player would: a tap on area 1's tile on the title, a
// tap on level 1's entry in the level list, then the ride button held down until the rider has
// passed the finish; the run completes the level, whose completion challenge, finished flag and
// area key reach the cloud mirror, and the next launch starts at the title again with that
// progress kept. The same ride runs with the GL device behind the render thread and on Metal. The
// developer's -scene switch starts at a named scene of the build list, and the title runs on the
// null device without an error.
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

// The play-through runs on an eighth-size screen, as the riding-course runs do: its checks read the
// player's lines and the saved progress, which the screen does not change (the touches scale with
// it), and a ride's 2,000 frames take about 0.6 of the CPU time they took on a quarter-size
// screen (the plain ride 4.2 CPU seconds against 7.1, on Metal 3.6 against 5.6).
constexpr int kPlayThroughScreenDivisor = 8;

// Frames of the player, which the title's frame-rate script sets to 60 a second, each exactly a
// 60th of a second of game time on the virtual clock (Area1 is drawn by frame 440): the title has
// settled before the tile's tap, the level list before the entry's, Area1 before the ride button
// goes down, with room (a run on a loaded machine once lost a press at frame 450); the ride ends
// past the finish and saves the level 908 frames after the press (the virtual clock plays it the
// same every time), and the run goes on 192 frames, over three seconds, longer than that.
constexpr int kTileTapFrame = 60;
constexpr int kEntryTapFrame = 300;
constexpr int kRideFrame = 600;
constexpr int kRunFrames = kRideFrame + 1100;
// The frames run as fast as they are made; the bound only guards against a hang.
constexpr int kRideTimeoutMilliseconds = 360000;

// Rides area 1's level 1 past the finish in a build made in `folder`, with the home `home`, the
// player given `switches` besides: the scenes load in order, the output has no error, and the
// level's completion reaches the cloud mirror. Returns the player's output.
std::string RideAreaOneLevelOne(const TemporaryFolder& folder, const TemporaryFolder& home,
                                const std::vector<std::string>& switches)
{
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << TapLines(kTileTapFrame, 0, GameNames::TitleScene::kAreaTile1ScreenX, GameNames::TitleScene::kAreaTile1ScreenY, kPlayThroughScreenDivisor)
                          << TapLines(kEntryTapFrame, 1, GameNames::LevelListScene::kFirstEntryCentreX,
                                      GameNames::LevelListScene::kFirstEntryCentreY, kPlayThroughScreenDivisor)
                          << TouchLine(kRideFrame, 2, "began", GameNames::RidingScene::kRideButtonCentreX,
                                       GameNames::RidingScene::kRideButtonCentreY, kPlayThroughScreenDivisor);
    std::vector<std::string> arguments = {"-screen", GameScreenArgument(kPlayThroughScreenDivisor), "-frames",
                                          std::to_string(kRunFrames), "-events", events};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, arguments), kRideTimeoutMilliseconds, &output))
        << output;
    EXPECT_TRUE(LinesInOrder(output, {SceneLoadedLine(GameNames::Scenes::kTitle), SceneLoadedLine(GameNames::Scenes::kLoading),
                                      SceneLoadedLine(GameNames::Scenes::kLevelList), SceneLoadedLine(GameNames::Scenes::kLoading),
                                      SceneLoadedLine(GameNames::DataFolder::kAreaScenes[0])}));
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    for (const std::string& key : LevelCompletionKeys(1, 1))
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), key)) << key << " not saved within " << kRunFrames << " frames in:\n" << output;
    return output;
}

TEST(GamePlayThrough, AreaOneLevelOneRiddenPastTheFinishIsSavedAndTheNextLaunchStartsAtTheTitle)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const ScopedHome scopedHome(home.Path());
    RideAreaOneLevelOne(folder, home, DrawingOnlyPictures({}));
    const std::vector<std::string> saved = LevelCompletionKeys(1, 1);

    // The next launch starts at the title (the build list's first scene) and stays there, the
    // progress kept.
    std::string second;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-screen", GameScreenArgument(kPlayThroughScreenDivisor), "-frames", "60"}), kRunTimeoutMilliseconds, &second)) << second;
    EXPECT_EQ(1u, CountOf(second, "-> scene '")) << second;
    EXPECT_EQ(1u, CountOf(second, SceneLoadedLine(GameNames::Scenes::kTitle))) << second;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(second)) << second;
    for (const std::string& key : saved)
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), key)) << key;
}

// The same ride with the GL device behind the render thread (-force-gfx-client -force-gfx-mt):
// the client says it runs threaded, and the ride completes the level with no error.
TEST(GamePlayThrough, AreaOneLevelOneRiddenBehindTheRenderThreadIsSaved)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const ScopedHome scopedHome(home.Path());
    const std::string output = RideAreaOneLevelOne(folder, home, {"-force-gfx-client", "-force-gfx-mt"});
    EXPECT_EQ(1u, CountOf(output, "GfxDevice: creating device client; threaded=1")) << output;
}

// The same ride on the Metal device (-graphics-api metal, Vulkan on lavapipe).
TEST(GamePlayThrough, AreaOneLevelOneRiddenOnMetalIsSaved)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const ScopedHome scopedHome(home.Path());
    const std::string output = RideAreaOneLevelOne(folder, home, {"-graphics-api", "metal"});
    EXPECT_EQ(1u, CountOf(output, "Initializing Metal device caps")) << output;
}

// An unknown name is reported and the player runs on with no scene; a known one starts there.
TEST(GamePlayThrough, TheSceneSwitchStartsAtANamedSceneOfTheBuildList)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const ScopedHome scopedHome(home.Path());
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-scene", "Nowhere", "-frames", "5"}), kRunTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(1u, CountOf(output, "The build settings list no scene named 'Nowhere'")) << output;
    EXPECT_EQ(0u, CountOf(output, "-> scene '")) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output, {"The build settings list no scene named 'Nowhere'"})) << output;
    std::string started;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-scene", GameNames::Scenes::kLevelList, "-frames", "5"}), kRunTimeoutMilliseconds,
                            &started))
        << started;
    EXPECT_TRUE(StartedUp(started));
    EXPECT_EQ(1u, CountOf(started, "-> scene '")) << started;
    EXPECT_EQ(1u, CountOf(started, SceneLoadedLine(GameNames::Scenes::kLevelList))) << started;
    EXPECT_EQ(0u, CountOf(started, "The build settings list no scene named")) << started;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(started)) << started;
    // On the null device, which draws nothing, the title's texts fit their glyph caches as well.
    std::string drawless;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-graphics-api", "null", "-frames", "60"}), kRunTimeoutMilliseconds, &drawless))
        << drawless;
    EXPECT_EQ(1u, CountOf(drawless, SceneLoadedLine(GameNames::Scenes::kTitle))) << drawless;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(drawless)) << drawless;
}
}
