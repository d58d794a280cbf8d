/*
 * Keeps one process-wide settings object and brackets the runtime's life with an initialized flag.
 * Starting attaches the calling thread once; stopping undoes that attach and then collects, so
 * both belong on the same thread because attach counts are per thread. The settings are plain
 * stored values that outlive a stop.
 */
#include "Platform/ManagedRuntime/ManagedRuntime.h"

#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedThread.h"

namespace Managed
{
namespace
{
struct RuntimeSettings
{
    bool initialized = false;
    int32_t unhandledExceptionPolicy = 0;
    std::vector<core::string> arguments;
    core::string configurationFolder;
    core::string dataFolder;
};

RuntimeSettings& GetSettings()
{
    // Never deleted, so the settings stay readable while static destructors run at exit.
    static RuntimeSettings* s_Settings = new RuntimeSettings;
    return *s_Settings;
}
}

Domain& InitializeRuntime()
{
    Domain& domain = GetRootDomain();
    if (!GetSettings().initialized)
    {
        GetSettings().initialized = true;
        AttachCurrentThread(domain);
    }
    return domain;
}

void ShutdownRuntime()
{
    if (!GetSettings().initialized)
        return;
    GetSettings().initialized = false;
    // Detaching first drops this thread's hold on its thread object before the collection runs.
    DetachCurrentThread();
    CollectGarbage();
}

bool IsRuntimeInitialized()
{
    return GetSettings().initialized;
}

void SetUnhandledExceptionPolicy(int32_t policy)
{
    GetSettings().unhandledExceptionPolicy = policy;
}

int32_t GetUnhandledExceptionPolicy()
{
    return GetSettings().unhandledExceptionPolicy;
}

void SetRuntimeArguments(int32_t argumentCount, const char* const* arguments)
{
    GetSettings().arguments.clear();
    // A null array leaves the list empty; a null entry becomes empty text so later arguments keep
    // their positions.
    for (int32_t i = 0; i < argumentCount && arguments != nullptr; ++i)
        GetSettings().arguments.emplace_back(arguments[i] != nullptr ? arguments[i] : "");
}

void SetRuntimeFolders(const core::string& configurationFolder, const core::string& dataFolder)
{
    GetSettings().configurationFolder = configurationFolder;
    GetSettings().dataFolder = dataFolder;
}

const core::string& GetRuntimeConfigurationFolder()
{
    return GetSettings().configurationFolder;
}

const core::string& GetRuntimeDataFolder()
{
    return GetSettings().dataFolder;
}
}
