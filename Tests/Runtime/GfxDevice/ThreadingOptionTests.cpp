// The graphics-threading switches: the first present of direct, single-threaded and
// multi-threaded wins, matched without regard to case; none leaves the choice automatic.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
TEST(GfxThreadingOptions, TheFirstSwitchInOrderOfPrecedenceWins)
{
    struct Case
    {
        std::vector<const char*> arguments;
        GfxThreadingOption option;
    };
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    const GfxThreadingOption previous = GetGfxThreadingOption();
    SetGfxThreadingOption(kGfxThreadingAutomatic);
    for (const Case& c : {Case{{"player"}, kGfxThreadingAutomatic},
                          Case{{"player", "-force-gfx-mt"}, kGfxThreadingForceMultiThreaded},
                          Case{{"player", "-force-gfx-mt", "-force-gfx-st"}, kGfxThreadingForceSingleThreaded},
                          Case{{"player", "-FORCE-GFX-ST", "-force-gfx-direct"}, kGfxThreadingForceDirect},
                          Case{{"player", "-batchmode"}, kGfxThreadingForceDirect}})
    {
        ParseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        ParseGfxThreadingOptions();
        // Without a switch the option is left as it was (automatic at process start).
        EXPECT_EQ(c.option, GetGfxThreadingOption()) << c.arguments.size();
    }
    ParseCommandLine(argc, argv);
    SetGfxThreadingOption(previous);
}
}
