// The real player started on Area1 of the game's own build: its scenery's scripts dress the scene
// (theme, lightmap set and variant loaded from the resources, the level lighting rebuilt) through
// 120 frames without an error, warning or exception line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"

namespace
{
using namespace playerbinary;

TEST(RidingSceneryPlayer, Area1DressesItselfWithoutAnErrorOrException)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    ScopedHome home(folder.Path());
    std::string output;
    const int status = RunProgram(VirtualClockPlayerArguments(folder, {"-scene", GameNames::DataFolder::kAreaScenes[0], "-frames", "120"}), kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(StartedUp(output));
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_EQ(std::string::npos, output.find("Exception")) << output;
}
}
