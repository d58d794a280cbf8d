// The -graphics-api option: names in any case, the default without it, unknown values refused.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Shell/ShellGraphicsAPI.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
TEST(ShellGraphicsAPI, TheOptionGivesTheShellsAPICode)
{
    // "code" is checked for refused rows too: they have to give the default, not leave the
    // variable alone.
    struct Case
    {
        std::vector<const char*> arguments;
        bool accepted;
        int32_t code;
    };
    const Case cases[] = {
        {{"player"}, true, kShellDefaultGraphicsAPI},
        {{"player", "-graphics-api", "gles3"}, true, 3},
        {{"player", "-GRAPHICS-API", "GLES2"}, true, 2},
        {{"player", "-graphics-api", "metal"}, true, 4},
        {{"player", "-graphics-api", "null", "-batchmode"}, true, 0},
        {{"player", "-graphics-api", "vulkan"}, false, kShellDefaultGraphicsAPI},
        {{"player", "-graphics-api"}, false, kShellDefaultGraphicsAPI},
    };
    // The parsed command line is shared by the whole test program, so it is kept here and put back
    // after the loop.
    const int argc = GetCommandLineArgc();
    const char* const* argv = GetCommandLineArgv();
    for (const Case& c : cases)
    {
        ParseCommandLine((int)c.arguments.size(), c.arguments.data());
        // No row expects -7, so a call that returned without writing the code would fail the
        // check, even where the option is refused.
        int32_t code = -7;
        EXPECT_EQ(c.accepted, ParseShellGraphicsAPIOption(code)) << c.arguments.size();
        EXPECT_EQ(c.code, code) << c.arguments.size();
    }
    ParseCommandLine(argc, argv);
}
}
