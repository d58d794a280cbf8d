// The graphics-threading switches: the first present of direct, single-threaded and
// multi-threaded wins, matched without regard to case; none leaves the choice automatic.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Runtime/GfxDevice/ThreadingSwitchesForTests.h"

namespace
{
TEST(GfxThreadingOptions, TheFirstSwitchInOrderOfPrecedenceWins)
{
    const KeptCommandLineAndThreading kept;
    SetGfxThreadingOption(kGfxThreadingAutomatic);
    for (const GfxThreadingCase& c : {GfxThreadingCase{{"player"}, kGfxThreadingAutomatic},
                                      GfxThreadingCase{{"player", "-force-gfx-mt"}, kGfxThreadingForceMultiThreaded},
                                      GfxThreadingCase{{"player", "-force-gfx-mt", "-force-gfx-st"}, kGfxThreadingForceSingleThreaded},
                                      GfxThreadingCase{{"player", "-FORCE-GFX-ST", "-force-gfx-direct"}, kGfxThreadingForceDirect},
                                      GfxThreadingCase{{"player", "-batchmode"}, kGfxThreadingForceDirect}})
    {
        ParseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        ParseGfxThreadingOptions();
        // Without a switch the option is left as it was (automatic at process start).
        EXPECT_EQ(c.option, GetGfxThreadingOption()) << c.arguments.size();
    }
}
}
