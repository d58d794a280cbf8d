// The Linux shell: brings the player up in the engine's start-up order (managed runtime, engine
// without graphics, graphics device, graphics, first scene), runs frames paced by a 60 Hz frame
// clock and takes the player down again.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Classes/ModuleClassRegistrations.h"
#include "Classes/ModuleRegistrations.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellGraphicsAPI.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/FrameClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
volatile sig_atomic_t s_QuitSignaled = 0;
// Without a window, SIGUSR1 stands for minimising it and SIGUSR2 for restoring it.
volatile sig_atomic_t s_MinimizeSignaled = 0;
volatile sig_atomic_t s_RestoreSignaled = 0;
FrameClock s_FrameClock;

void OnQuitSignal(int)
{
    s_QuitSignaled = 1;
}

void OnWindowSignal(int signal)
{
    if (signal == SIGUSR1)
        s_MinimizeSignaled = 1;
    else
        s_RestoreSignaled = 1;
}

// The window events signalled since the last tick, handled on the main thread.
void HandleWindowSignals()
{
    if (s_MinimizeSignaled)
    {
        s_MinimizeSignaled = 0;
        OnWindowMinimized();
    }
    if (s_RestoreSignaled)
    {
        s_RestoreSignaled = 0;
        OnWindowRestored();
    }
}

void NotifyFramerateChange(int frameRate)
{
    s_FrameClock.SetTargetFrameRate(frameRate);
}

// The folder of the executable, which is also the application contents folder.
core::string ExecutableFolder(const char* argv0)
{
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    core::string path = length > 0 ? core::string(exe, static_cast<size_t>(length)) : core::string(argv0);
    size_t slash = path.rfind('/');
    return slash == core::string::npos ? core::string(".") : path.substr(0, slash);
}

// "Data" beside the executable unless "-datafolder <path>" names another.
core::string FindDataFolder(const core::string& executableFolder)
{
    core::string named = GetCommandLineArgumentValue("datafolder");
    return named.empty() ? executableFolder + "/Data" : named;
}

// "-frames N" stops after N ticks of the frame clock (an inactive player runs no frame on its
// ticks); none or a value that is not a positive count runs until
// quit.
long FrameLimit()
{
    const core::string value = GetCommandLineArgumentValue("frames");
    if (value.empty())
        return -1;
    char* end = nullptr;
    const long frames = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || frames < 0)
    {
        PrintConsole("Ignoring -frames %s: not a frame count\n", value.c_str());
        return -1;
    }
    return frames;
}

int StartupFailed(const char* what)
{
    PrintConsole("   %s\n", what);
    std::fflush(stdout);
    return 1;
}

bool QuitRequestedByScript()
{
    InputManager* input = TryGetInputManager();
    return input != nullptr && input->GetQuitRequested();
}

void RunOneFrame()
{
    PlayerLoop(true);
}

// The managed runtime first (it registers every internal call), then the engine.
bool StartPlayerWithoutGraphics(const core::string& dataFolder, const core::string& contentsFolder)
{
    const core::string managedFolder = JoinPath(dataFolder.c_str(), "Managed");
    const char* const managedArguments[] = {""};
    if (!InitializeScriptingRuntime(managedFolder, managedFolder, 1, managedArguments))
    {
        StartupFailed("Managed runtime intialization failed");
        return false;
    }
    SetClassRegistrationList(&InvokeModuleClassRegistrations);
    SetModuleRegistrationList(&InvokeModuleRegistrations);
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), contentsFolder.c_str()))
    {
        StartupFailed("engine intialization failed");
        return false;
    }
    return true;
}

// The rendering API comes from -graphics-api (see ShellGraphicsAPI.h for the default).
bool StartPlayerGraphics()
{
    int32_t apiCode = 0;
    if (!ParseShellGraphicsAPIOption(apiCode))
    {
        StartupFailed("gfx device intialization failed");
        return false;
    }
    SetRenderingAPIFromShell(apiCode);
    // The headless back buffer has the size the player settings give the screen.
    if (const PlayerSettings* settings = TryGetPlayerSettings())
        SetShellGLESBackBufferSize(settings->m_DefaultScreenWidth, settings->m_DefaultScreenHeight);
    if (StartGraphicsDevice(0) == nullptr)
    {
        StartupFailed("gfx device intialization failed");
        return false;
    }
    // The colour space depends on the device: computed and cached once it exists.
    GetActiveColorSpace();
    if (!PlayerInitEngineGraphics())
    {
        StartupFailed("gfx intialization failed");
        return false;
    }
    return true;
}
}

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    InitializeMainThreadAndArguments(argc, argv);
    ParseCommandLine(argc, argv);
    ParseGfxThreadingOptions();

    struct sigaction quit = {};
    quit.sa_handler = &OnQuitSignal;
    sigemptyset(&quit.sa_mask);
    sigaction(SIGINT, &quit, nullptr);
    sigaction(SIGTERM, &quit, nullptr);
    struct sigaction window = {};
    window.sa_handler = &OnWindowSignal;
    sigemptyset(&window.sa_mask);
    sigaction(SIGUSR1, &window, nullptr);
    sigaction(SIGUSR2, &window, nullptr);

    const core::string contentsFolder = ExecutableFolder(argv[0]);
    const core::string dataFolder = FindDataFolder(contentsFolder);
    const long frameLimit = FrameLimit();

    if (!StartPlayerWithoutGraphics(dataFolder, contentsFolder) || !StartPlayerGraphics())
        return 1;

    SetFramerateChangeCallback(&NotifyFramerateChange);
    s_FrameClock.SetTargetFrameRate(GetTargetFrameRate());
    GetPlayerLoopServices().DeliverPendingPlatformEvents = &DeliverPendingPlatformEvents;
    SetShellRepaintFunction(&RunOneFrame);
    PlayerLoadApplication();
    SetShellStarted(true);
    SetPlayerFocus(true);

    bool shutDown = false;
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame)
    {
        if (s_QuitSignaled)
            break;
        s_FrameClock.WaitForNextFrame();
        HandleWindowSignals();
        // An inactive application's frame clock ticks without running frames.
        if (IsShellInactiveOrQuitting())
            continue;
        RunOneFrame();
        if (QuitRequestedByScript() && PlayerCleanup(false))
        {
            shutDown = true;
            break;
        }
    }
    SetShellQuitting();
    if (!shutDown)
        PlayerCleanup(true);
    GetPlayerLoopServices().DeliverPendingPlatformEvents = nullptr;
    ReleaseGfxDevice();
    ShutdownShellGLES();
    CleanupMainThreadAndArguments();
    return 0;
}
