// The real player started on Area1 of the game's own build with the ride button held from the
// 30th frame: the rider rides the course, passes the finish and lands, which completes level 1;
// the cloud-prefs mirror then holds level 1's completion challenge, its finished flag and area
// 1's key, and no line reports an exception, an error or a warning. The builder's sources wake
// silent as it makes the scene, so its output holds no audio message either.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"

namespace ridingplayertests
{
using namespace playerbinary;

// The ride past the finish ends and saves the level about 500 frames after the press at the
// headless player's 30 frames a second (every frame a 30th of a second on the virtual clock);
// the run goes on a third longer than that.
const char* const kFrames = "680";
// Touches are in points at content scale 2.
constexpr int32_t kPointsPerPixel = 2;

TEST(RidingPlayer, HoldingTheRideButtonOnArea1RidesToTheFinishAndCompletesTheLevel)
{
    namespace Scene = GameNames::RidingScene;
    TemporaryFolder folder;
    TemporaryFolder home;
    std::string builderOutput;
    ASSERT_TRUE(BuildContent(folder, false, {}, &builderOutput));
    EXPECT_EQ(std::vector<std::string>{}, AudioMessageLines(builderOutput)) << builderOutput;
    const ScopedHome scopedHome(home.Path());
    const std::string events = folder.Path() + "/events.txt";
    std::ofstream(events) << "30 touch 0 began " << Scene::kRideButtonCentreX / kPointsPerPixel << " "
                          << Scene::kRideButtonCentreY / kPointsPerPixel << "\n";
    std::string output;
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, {"-scene", GameNames::DataFolder::kAreaScenes[0], "-screen", GameScreenArgument(), "-frames",
                                                     kFrames, "-events", events}),
                            kRunTimeoutMilliseconds, &output))
        << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, AudioMessageLines(output)) << output;
    for (const std::string& key : LevelCompletionKeys(1, 1))
        EXPECT_EQ(1, CloudMirrorValue(home.Path(), key)) << key << " in:\n" << output;
}
}
