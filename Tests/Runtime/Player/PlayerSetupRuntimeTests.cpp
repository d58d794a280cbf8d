#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/Runtime/GfxDevice/ThreadingSwitchesForTests.h"

namespace
{
TEST(PlayerSetupRuntime, StoresTheCommandLineAndReadsTheThreadingSwitches)
{
    const KeptCommandLineAndThreading kept;
    for (const GfxThreadingCase& c : {GfxThreadingCase{{"player", "-force-gfx-st", "-force-gfx-mt"}, kGfxThreadingForceSingleThreaded},
                                      GfxThreadingCase{{"player", "-force-gfx-mt", "-force-gfx-direct"}, kGfxThreadingForceDirect},
                                      GfxThreadingCase{{"player", "-force-gfx-direct", "-force-gfx-st"}, kGfxThreadingForceDirect}})
    {
        SetGfxThreadingOption(kGfxThreadingAutomatic);
        PlayerSetupRuntime(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(GetCommandLineArgc(), static_cast<int>(c.arguments.size()));
        EXPECT_EQ(c.option, GetGfxThreadingOption()) << c.arguments[1];
    }
}
}
