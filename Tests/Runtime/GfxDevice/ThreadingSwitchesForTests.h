// The graphics-threading switch cases the option's and the player's tests read: a command line and
// the option it selects, with the process's own command line and option put back at the end.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/CommandLine.h"

struct GfxThreadingCase
{
    std::vector<const char*> arguments;
    GfxThreadingOption option;
};

// Keeps the command line and the threading option of its start, and restores both when it ends.
class KeptCommandLineAndThreading
{
public:
    KeptCommandLineAndThreading() : m_Argc(GetCommandLineArgc()), m_Argv(GetCommandLineArgv()), m_Option(GetGfxThreadingOption()) {}
    ~KeptCommandLineAndThreading()
    {
        ParseCommandLine(m_Argc, m_Argv);
        SetGfxThreadingOption(m_Option);
    }
    KeptCommandLineAndThreading(const KeptCommandLineAndThreading&) = delete;
    KeptCommandLineAndThreading& operator=(const KeptCommandLineAndThreading&) = delete;

private:
    int m_Argc;
    const char* const* m_Argv;
    GfxThreadingOption m_Option;
};
