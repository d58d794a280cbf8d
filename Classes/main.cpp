// The Linux shell's entry point.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <sys/stat.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// The data folder: "Data" beside the executable unless "-datafolder <path>" names another.
core::string FindDataFolder(const char* argv0)
{
    core::string named = GetCommandLineArgumentValue("datafolder");
    if (!named.empty())
        return named;
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    core::string path = length > 0 ? core::string(exe, static_cast<size_t>(length)) : core::string(argv0);
    size_t slash = path.rfind('/');
    core::string folder = slash == core::string::npos ? core::string(".") : path.substr(0, slash);
    return folder + "/Data";
}

bool FileExists(const core::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    Thread::InitMainThreadID();
    ParseCommandLine(argc, argv);
    InitializeThreadTempAllocator();
    RunInitCleanupPairs();

    const core::string dataFolder = FindDataFolder(argv[0]);
    int status = 0;
    if (!FileExists(dataFolder + "/globalgamemanagers"))
    {
        PrintConsole("No GlobalGameManagers file was found, quitting player!\n");
        status = 1;
    }

    RunCleanupPairs();
    CleanupThreadTempAllocator();
    return status;
}
