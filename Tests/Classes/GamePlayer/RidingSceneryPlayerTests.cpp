// The real player started on Area1 of the game's own build: its scenery's scripts dress the scene
// (theme, lightmap set and variant loaded from the resources, the level lighting rebuilt) through
// 120 frames without an error, warning or exception line. On an eighth-size screen: what it checks
// does not depend on the screen, and llvmpipe's fragment work, most of the run's time, falls with
// its area (the riding frames themselves are the riding read-back suite's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"

namespace
{
using namespace playerbinary;

constexpr int kSceneryScreenDivisor = 8;

TEST(RidingSceneryPlayer, Area1DressesItselfWithoutAnErrorOrException)
{
    TemporaryFolder folder;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    ScopedHome home(folder.Path());
    std::string output;
    const int status = RunProgram(VirtualClockPlayerArguments(folder, DrawingOnlyPictures({"-scene", GameNames::DataFolder::kAreaScenes[0], "-screen",
                                                                       GameScreenArgument(kSceneryScreenDivisor), "-frames", "120"})),
                                  kRunTimeoutMilliseconds, &output);
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(StartedUp(output));
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    EXPECT_EQ(std::string::npos, output.find("Exception")) << output;
}
}
