/*
 * Maps a rendering-API name to the shell's code through one table, and reads the command-line
 * option with it.
 */
#include "Platform/Shell/ShellGraphicsAPI.h"

#include <strings.h>

#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
struct ShellGraphicsAPIName
{
    const char* name;
    int32_t code;
};
const ShellGraphicsAPIName kShellGraphicsAPINames[] = {{"gles3", 3}, {"gles2", 2}, {"metal", 4}, {"null", 0}};
}

int32_t ShellGraphicsAPIFromName(const char* name)
{
    // A null name matches no entry and ends at -1.
    for (const ShellGraphicsAPIName& entry : kShellGraphicsAPINames)
        if (name != nullptr && strcasecmp(entry.name, name) == 0)
            return entry.code;
    return -1;
}

bool ParseShellGraphicsAPIOption(int32_t& apiCode)
{
    // Stored before the option is read, so after a failure apiCode holds the default, not the
    // caller's old value.
    apiCode = kShellDefaultGraphicsAPI;
    if (!HasCommandLineArgument("graphics-api"))
        return true;
    const core::string value = GetCommandLineArgumentValue("graphics-api");
    const int32_t code = ShellGraphicsAPIFromName(value.c_str());
    // Only a negative code is a failure: "null" gives 0, a valid choice.
    if (code < 0)
    {
        LogMessage(FormatString("-graphics-api: unknown API \"%s\" (use gles3, gles2, metal or null)", value.c_str())
                       .c_str(),
                   0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    apiCode = code;
    return true;
}
