// The application delegate and the player interface the shell drives the engine through.
// Start-up comes in two steps: launch starts the engine without graphics and chooses the
// rendering API; the first activation schedules StartVorna on the next run-loop turn, which
// starts graphics, loads the first scene, runs the two start-up frames (the first not presented)
// and creates the display link. From then on every display-link tick repaints once. Pause,
// focus and quit follow the life-cycle callbacks. Main thread only.
#pragma once

#include <functional>

class ShellRunLoop;

// --- Player interface ---
// Managed runtime and engine without graphics from the bundle folder (its "Data" unless
// -datafolder names another); prints the failure line and ends with status 1 on failure.
void StartPlayerWithoutGraphics(const char* bundlePath);
// Graphics device and engine graphics; prints the failure line and ends with status 1 on failure.
void StartPlayerGraphics();
void LoadPlayerApplication();
// One frame with rendering, then the quit check.
void RunPlayerLoopStep();
// PlayerLoop, then, when the engine's quit was requested, CleanupPlayer and QuitApplication.
void RunPlayerLoopAndCheckQuit(bool noRendering);
// The engine's orderly shutdown; later calls do nothing.
void CleanupPlayer();
// "OnApplicationFocus" with the flag to every active game object, once a scene is loaded.
void SetPlayerFocus(bool focused);
// Sends "OnApplicationPause" unless a queued notice does it instead, sets the run state with
// notification and writes the preferences.
void SetPlayerPaused(bool paused);
bool IsPlayerPaused();
// The pause or resume message goes out with the next frame's platform events, and the next
// SetPlayerPaused sends none of its own.
void QueuePauseNotice();
void QueueResumeNotice();
// Sets inactiveOrQuitting; runs the quit handler when one is set, else ends with status 0.
void QuitApplication();
using ShellQuitHandler = std::function<void()>;
void SetQuitHandler(ShellQuitHandler handler);
// Ends the process abnormally, as a crash.
[[noreturn]] void TriggerNativeCrash();

// --- What the start-up steps run (tests replace them; null fields keep the real step) ---
struct ShellPlayerSteps
{
    void (*startPlayerWithoutGraphics)(const char* bundlePath);
    void (*startPlayerGraphics)();
    void (*loadPlayerApplication)();
    void (*playerLoopStep)();
};
// Null restores the real steps.
void SetShellPlayerSteps(const ShellPlayerSteps* steps);
// The run loop StartVorna is posted on; the display link joins it.
void SetShellRunLoop(ShellRunLoop* loop);
ShellRunLoop* GetShellRunLoop();

// --- Shell state ---
bool IsShellStarted();
bool IsShellInactiveOrQuitting();
// Back to the state before launch: no display link, nothing started (tests).
void ResetShellForTests();

// --- Application delegate ---
void ApplicationDidFinishLaunching();
void ApplicationDidBecomeActive();
void ApplicationWillResignActive();
void ApplicationDidEnterBackground();
void ApplicationWillEnterForeground();
void ApplicationDidReceiveMemoryWarning();
void ApplicationWillTerminate();
// The deferred graphics start, once, on the turn after the first activation.
void StartVorna();
void ShowGameUI();
// Hooks for a subclass of the delegate; empty here.
void PreStartVorna();

// --- Window events (a desktop window's focus, minimise and restore map onto the callbacks) ---
void OnWindowFocusChanged(bool focused);
void OnWindowMinimized();
void OnWindowRestored();
