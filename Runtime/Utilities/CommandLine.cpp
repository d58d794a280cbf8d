/*
 * Keeps the process arguments and answers lookups for options written with one leading dash.
 * ParseCommandLine must run first: it stores the arguments, caches the mode flags and applies the
 * stack trace setting. Later queries read that shared state.
 */
#include "Runtime/Utilities/CommandLine.h"

#include <cstring>

#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

namespace
{
int s_Argc = 0;
const char* const* s_Argv = nullptr;
bool s_BatchMode = false;
bool s_Automated = false;
bool s_RunNativeTests = false;

bool IsOptionArgument(const char* arg)
{
    // A lone "-" counts as a value, while "-5" counts as an option and ends a value list.
    return arg[0] == '-' && arg[1] != '\0';
}

int FindOption(const char* name)
{
    for (int i = 0; i < s_Argc; ++i)
    {
        const char* arg = s_Argv[i];
        // The first match wins and case is ignored: "-BatchMode" matches batchmode, but
        // "--batchmode" does not.
        if (arg != nullptr && arg[0] == '-' && CompareStringsIgnoreCase(arg + 1, name) == 0)
            return i;
    }
    return -1;
}
}

void ParseCommandLine(int argc, const char* const* argv)
{
    s_Argc = argc;
    // Only the pointer is kept, so the argument array must stay alive as long as lookups are made.
    s_Argv = argv;
    s_BatchMode = HasCommandLineArgument("batchmode");
    s_Automated = HasCommandLineArgument("automated");
    s_RunNativeTests = HasCommandLineArgument("runNativeTests");

    if (HasCommandLineArgument("stackTraceLogType"))
    {
        const core::string value = GetCommandLineArgumentValue("stackTraceLogType");
        // The position is cast to StackTraceLogType, so this order must follow the enum. An
        // unknown value changes nothing.
        static const char* const kModes[] = { "None", "ScriptOnly", "Full" };
        for (int mode = 0; mode < 3; ++mode)
        {
            if (value == kModes[mode])
                SetLogStackTraceModeForAll(static_cast<StackTraceLogType>(mode));
        }
    }
}

bool HasCommandLineArgument(const char* name)
{
    return FindOption(name) >= 0;
}

std::vector<core::string> GetCommandLineArgumentValues(const char* name)
{
    std::vector<core::string> values;
    int index = FindOption(name);
    if (index < 0)
        return values;
    for (int i = index + 1; i < s_Argc && !IsOptionArgument(s_Argv[i]); ++i)
        values.emplace_back(s_Argv[i]);
    return values;
}

core::string GetCommandLineArgumentValue(const char* name)
{
    int index = FindOption(name);
    // An absent option and one without a value both give an empty string; HasCommandLineArgument
    // tells them apart.
    if (index < 0 || index + 1 >= s_Argc || IsOptionArgument(s_Argv[index + 1]))
        return core::string();
    return core::string(s_Argv[index + 1]);
}

bool IsBatchMode() { return s_BatchMode; }
bool IsAutomated() { return s_Automated; }
bool IsInteractive() { return !s_BatchMode && !s_Automated; }
bool IsRunNativeTests() { return s_RunNativeTests; }
int GetCommandLineArgc() { return s_Argc; }
const char* const* GetCommandLineArgv() { return s_Argv; }
