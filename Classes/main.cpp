// The Linux shell's entry: the shell set-up, the engine's main-thread and argument set-up, then
// the application's run loop with the headless host, which launches and activates the
// application and hands it the scripted life-cycle events. The process ends through
// QuitApplication (status 0) or a start-up failure (status 1).
//
//   vorna-player [-datafolder DIR] [-graphics-api gles3|gles2|metal|null] [-frames N]
//                [-events FILE] [-headless] [-screen WxH] [-force-touch] [-scene NAME]
//                [-virtual-clock] [-log-levels] [-empty-script-hooks]
//                [-screenshot-frames N,M,... [-screenshot-dir DIR] [-screenshot-hide-layer NAME]]
//                [-draw-only-screenshots K] [-frame-stats]
//                [-audio-wav FILE] [-device-model NAME] [-url-opener PATH] [-events-pipe PATH]
//
// With a display (DISPLAY or WAYLAND_DISPLAY) and without -headless the application runs in an
// SDL2 window whose events drive it as well; otherwise it runs headless. An -events file's touch
// positions are the game's points from the screen's top left, its pixels halved (0..568 by
// 0..320 on the 1136 x 640 screen), the same screen point headless and in a window.
// -virtual-clock runs the frames on a clock of the run loop's own (ShellVirtualClock.h): as fast
// as they are made, each one the display link's exact interval after the last, and asynchronous
// loads finish their background work before the clock moves on, and the scripts' random numbers
// start from a fixed seed instead of the time, so a scripted run plays the same on any machine.
// -empty-script-hooks leaves every script hook of a frame empty (ScriptFrameHooks.h): the game
// frame benchmark's baseline.
// -log-levels marks the log's errors, asserts and warnings with their level (ShellLogLevels.h).
// -url-opener names the program Application.OpenURL and ad links hand http, https and mailto URLs
// to (its one argument); in a window it is xdg-open, headless there is none unless named.
// -screenshot-frames stores pictures of those frames through the engine's screenshot capture, as
// DIR/frame-00120.png (FrameScreenshots.h), leaving out the layer of -screenshot-hide-layer.
// -draw-only-screenshots K draws only the frames of -screenshot-frames and the K frames before
// each (none without it); every other frame runs whole (scripts, physics, animation, culling,
// every draw call) with the OpenGL ES 3 main display's rasterization discarded (on the device
// itself; behind its client every frame is drawn): a long scripted
// run that wants a few pictures or only its log skips the pixels nobody looks at. K covers what a
// picture takes from earlier frames (history effects, render textures kept across frames).
// -events-pipe PATH reads event lines from a named pipe as the run goes, with the developer's
// "buttons" (the on-screen buttons listed) and "picture" lines (EventsPipe.h): a tool drives one
// player and explores the game's screens.
// -frame-stats prints, before each frame, what the device was asked in the frame before it
// (FrameStatsLog.h).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Classes/EventsPipe.h"
#include "Classes/FrameScreenshots.h"
#include "Classes/FrameStatsLog.h"
#include "Classes/Input/GameControllers.h"
#include "Classes/Keyboard/HardwareKeys.h"
#include "Classes/ReplayKitShell.h"
#include "Classes/Keyboard/KeyboardHost.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/NotificationDelivery.h"
#include "Classes/ShellAssertion.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/URLOpening.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/VornaAppController.h"
#include "Classes/VornaAppControllerRendering.h"
#include "Platform/GameServices/GameCenterKit.h"
#include "Platform/Shell/ShellEventScript.h"
#include "Platform/Shell/ShellGameControllers.h"
#include "Platform/Shell/ShellLogLevels.h"
#include "Platform/Shell/ShellHeadlessHost.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Platform/Shell/ShellVirtualClock.h"
#include "Platform/Shell/ShellWindowHost.h"
#include "Runtime/GameScripts/ScriptFrameHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/FatalSignalReport.h"
#include "Runtime/Utilities/GlobalRandom.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
volatile sig_atomic_t s_TerminateSignaled = 0;
ShellHeadlessHost* s_Host = nullptr;
FrameScreenshots s_FrameScreenshots;
FrameStatsLog s_FrameStats;
EventsPipe s_EventsPipe;
const int kRegisteredManagedModules = 0;

void OnTerminateSignal(int)
{
    s_TerminateSignaled = 1;
}

void InitializeShell()
{
    InstallUncaughtExceptionHandler();
    InstallFatalSignalReport();
    ShellStateFlags& flags = GetShellStateFlags();
    flags.os70 = flags.os80 = flags.os81 = flags.os90 = flags.os91 = true;
    // The console stays standard output.
}

void RegisterRuntimeModules()
{
}

void ApplyFeatureSwitches()
{
    ShellStateFlags& flags = GetShellStateFlags();
    flags.startGyroscope = false;
    flags.preciseStylus = false;
}

void RequestEngineQuit()
{
    if (InputManager* input = TryGetInputManager())
        input->SetQuitRequested(true);
}

// The application ends on terminate: the delegate's callback, then the quit.
void TerminateApplication()
{
    ApplicationWillTerminate();
    QuitApplication();
}

void DeliverScriptedEvents(uint64_t tick)
{
    if (s_TerminateSignaled)
        TerminateApplication();
    s_FrameStats.OnTick(tick);
    s_EventsPipe.OnTick(tick, *s_Host, s_FrameScreenshots, &TerminateApplication);
    s_Host->DeliverEventsForTick(tick);
    s_FrameScreenshots.OnTick(tick);
}

// "-frames N" ends the run after N display-link ticks; a value that is not a count is ignored.
bool ReadFrameLimit(uint64_t& limit)
{
    const core::string value = GetCommandLineArgumentValue("frames");
    if (value.empty())
        return false;
    char* end = nullptr;
    const long long frames = std::strtoll(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || frames < 0)
    {
        PrintConsole("Ignoring -frames %s: not a frame count\n", value.c_str());
        return false;
    }
    limit = (uint64_t)frames;
    return true;
}

std::vector<ShellScriptedEvent> ReadScriptedEvents()
{
    std::vector<ShellScriptedEvent> events;
    const core::string path = GetCommandLineArgumentValue("events");
    if (!path.empty())
        LoadShellEventScript(path.c_str(), events);
    uint64_t limit = 0;
    if (ReadFrameLimit(limit))
        events.push_back(ShellScriptedEvent {limit, ShellEventKind::kTerminate, {}});
    return events;
}

// How often the window's events are taken from SDL.
constexpr double kWindowEventInterval = 1.0 / 120.0;

// The virtual clock's sleep: the loading thread first finishes what it has in hand (bounded,
// so a load that waits on the main thread cannot stop the run), so an asynchronous load ends
// on the same frame however loaded the machine is.
void AdvanceVirtualClock(double seconds)
{
    constexpr double kLoadWaitSeconds = 30.0;
    WaitWhilePreloadThreadIsBusy(kLoadWaitSeconds);
    ShellAdvanceVirtualSeconds(seconds);
}

// The "gamecenter" event lines, for the game-platform service (checked when read).
void HandleGameCenterEventLine(const std::vector<std::string>& words)
{
    GameCenterKitHandleEvent(words);
}

const ShellWindowCallbacks kWindowCallbacks = {&OnWindowFocusChanged, &OnWindowMinimized, &OnWindowRestored,
                                               &ResizeShellScreen, &TerminateApplication, &ForwardTouches,
                                               &PostAccelerometerSample, &ApplyKeyboardLine, &ApplyKeyLine};

// The application's run loop, as the platform's application main runs it: it does not return
// while the application runs. The scripted events (-events, -frames) reach the application in
// a window as headless.
void RunApplicationMain()
{
    std::unique_ptr<ShellWindowHost> window;
    if (IsShellDisplayAvailable())
    {
        window = std::make_unique<ShellWindowHost>(kWindowCallbacks);
        if (window->Initialize())
        {
            window->Install();
            window->SetTouchView(&GetMainTouchView());
            PrintConsole("-> window host on SDL's %s video driver\n", window->GetVideoDriverName());
        }
        else
        {
            PrintConsole("No window could be opened: running headless\n");
            window.reset();
        }
    }
    ConfigureShellURLOpener(window != nullptr);
    if (HasCommandLineArgument("empty-script-hooks"))
        SetScriptFrameHooksEmpty(true);
    ShellRunLoop loop;
    if (HasCommandLineArgument("virtual-clock"))
    {
        loop.SetClock(&ShellVirtualSeconds, &AdvanceVirtualClock);
        SetPlatformClock(&ShellVirtualSeconds);
        SeedGlobalRandomForRepeatableRun();
    }
    SetShellRunLoop(&loop);
    KeyboardHost keyboardHost;
    const ShellApplicationCallbacks callbacks = {&ApplicationDidFinishLaunching, &ApplicationDidBecomeActive,
                                                 &ApplicationWillResignActive, &ApplicationDidEnterBackground,
                                                 &ApplicationWillEnterForeground, &ApplicationDidReceiveMemoryWarning,
                                                 &TerminateApplication, &RequestEngineQuit, &ForwardTouches,
                                                 &PostAccelerometerSample, &ApplyKeyboardLine, &ApplyKeyLine,
                                                 &FinishReplayKitPreview, &RecordScreenFromScript,
                                                 &HandleGameCenterEventLine, &DeliverScriptedNotification};
    ShellHeadlessHost host(callbacks, ReadScriptedEvents());
    if (HasCommandLineArgument("virtual-clock"))
        host.SetClock(&ShellVirtualSeconds);
    s_FrameScreenshots.ReadCommandLine();
    s_FrameStats.ReadCommandLine();
    s_EventsPipe.ReadCommandLine();
    s_Host = &host;
    host.SetTouchView(&GetMainTouchView());
    // SDL's game controllers with a window; headless, the scripted pads.
    ShellSDLGameControllers sdlPads;
    SetGameControllerList(window != nullptr && sdlPads.Initialize() ? static_cast<ShellGameControllerList*>(&sdlPads)
                                                                    : &host.GetScriptedPads());
    SetDisplayLinkTickObserver(&DeliverScriptedEvents);
    // A termination signal before the display link exists is taken up by this timer.
    loop.AddTimer(0.05, []() {
        if (s_TerminateSignaled && GetShellDisplayLink() == nullptr)
            TerminateApplication();
    });
    if (window != nullptr)
        loop.AddTimer(kWindowEventInterval, [&window]() { window->PumpEvents(); });
    loop.Post([&host]() { host.Launch(); });
    loop.Run();
}

// What -help prints.
const char kUsage[] =
    "Usage: vorna-player [-datafolder DIR] [-graphics-api gles3|gles2|metal|null] [-frames N] [-events FILE] [-headless]\n"
    "                    [-screen WxH] [-force-touch] [-scene NAME] [-virtual-clock] [-log-levels]\n"
    "                    [-empty-script-hooks] [-no-game-center] [-gamecenter-debug-log]\n"
    "                    [-screenshot-frames N,M,... [-screenshot-dir DIR] [-screenshot-hide-layer NAME]]\n"
    "                    [-draw-only-screenshots K] [-frame-stats]\n"
    "                    [-audio-wav FILE] [-device-model NAME] [-url-opener PATH] [-events-pipe PATH]\n"
    "                    [-force-gfx-client] [-force-gfx-direct] [-force-gfx-st] [-force-gfx-mt] [-force-gfx-jobs]\n"
    "  -events FILE: one event a line, \"<frame> <name> [args]\"; touch positions are the game's points from the\n"
    "                screen's top left, its pixels halved (0..568 by 0..320 on 1136 x 640), headless and in a window;\n"
    "                \"<frame> key <name> down|up\" presses a key by its name (\"space\", \"left ctrl\", \"q\")\n"
    "                \"<frame> force-touch on|off\" changes whether the screen senses pressure\n"
    "                \"<frame> preview done\" closes the screen recording's preview\n"
    "                \"<frame> record start|stop\" starts or stops a screen recording\n"
    "                \"<frame> gamecenter signout|signin ALIAS|cancel|done\" signs the player out or in, cancels the\n"
    "                sign-in screen or finishes a shown Game Center screen (Escape in a window)\n"
    "                \"<frame> notification local FILE|remote FILE|token HEX|register-error [TEXT]\" delivers a\n"
    "                notification (FILE: JSON), a device token or a failed registration\n"
    "  -screenshot-frames: pictures of those frames (the numbering of -frames and -events) as DIR/frame-00120.png\n"
    "  -screenshot-hide-layer NAME: the pictures leave out that layer (\"UI\": the scene without its menus)\n"
    "  -draw-only-screenshots K: only the pictures' frames and the K frames before each are drawn (none without\n"
    "                pictures); the others run whole with the rasterization discarded (OpenGL ES 3, no device client)\n"
    "  -events-pipe PATH: event lines read from a named pipe as the run goes (absolute frames), and\n"
    "                \"<frame> buttons\" (the on-screen buttons listed) and \"<frame> picture\"; the player waits at a\n"
    "                frame with no \"buttons\" line ahead for the next lines, and quits at the pipe's end\n"
    "  -frame-stats: before each frame, a line of what the device was asked in the frame before it (draw calls,\n"
    "                batches, shader passes applied, render-target changes, shadow casters, primitives, vertices)\n"
    "  -audio-wav FILE: what the audio mixer plays, recorded into a WAV file\n"
    "  -url-opener PATH: the program URLs are opened with (xdg-open in a window, none headless)\n"
    "  -force-gfx-client: OpenGL ES runs behind the device client too (Metal always does, unless -force-gfx-direct)\n"
    "  -force-gfx-direct: the device runs on the main thread without the client (before -force-gfx-st and -mt)\n"
    "  -force-gfx-st: behind the client, its worker runs on the main thread\n"
    "  -force-gfx-mt: behind the client, its worker runs on a render thread even on one processor or headless\n"
    "                (by default it does with more than one processor in an interactive run)\n"
    "  -force-gfx-jobs: turns the player settings' graphics jobs on\n";
}

int main(int argc, char** argv)
{
    InitializeShell();
    PlayerSetupRuntime(argc, argv);
    if (HasCommandLineArgument("log-levels"))
        ShellMarkLogLevels();
    if (HasCommandLineArgument("help"))
    {
        PrintConsole("%s", kUsage);
        return 0;
    }
    RegisterRuntimeModules();
    PrintConsole("-> registered managed modules %p\n", (const void*)&kRegisteredManagedModules);
    ApplyFeatureSwitches();
    signal(SIGPIPE, SIG_IGN);
    struct sigaction terminate = {};
    terminate.sa_handler = &OnTerminateSignal;
    sigemptyset(&terminate.sa_mask);
    sigaction(SIGINT, &terminate, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
    RunApplicationMain();
    return 0;
}
