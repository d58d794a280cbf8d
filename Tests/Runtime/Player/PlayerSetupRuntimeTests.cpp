#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
TEST(PlayerSetupRuntime, StoresTheCommandLineAndReadsTheThreadingSwitches)
{
    struct Case
    {
        std::vector<const char*> arguments;
        GfxThreadingOption option;
    };
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    const GfxThreadingOption previous = GetGfxThreadingOption();
    for (const Case& c : {Case {{"player", "-force-gfx-st", "-force-gfx-mt"}, kGfxThreadingForceSingleThreaded},
                          Case {{"player", "-force-gfx-mt", "-force-gfx-direct"}, kGfxThreadingForceDirect},
                          Case {{"player", "-force-gfx-direct", "-force-gfx-st"}, kGfxThreadingForceDirect}})
    {
        SetGfxThreadingOption(kGfxThreadingAutomatic);
        PlayerSetupRuntime(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(GetCommandLineArgc(), static_cast<int>(c.arguments.size()));
        EXPECT_EQ(c.option, GetGfxThreadingOption()) << c.arguments[1];
    }
    ParseCommandLine(argc, argv);
    SetGfxThreadingOption(previous);
}
}
