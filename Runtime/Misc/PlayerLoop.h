// The engine's frame: the shell calls PlayerLoop once per display refresh on the main thread.
#pragma once

struct GfxDeviceStatsCounters;

using PlayerLoopStep = void (*)();
using PlayerLoopQuery = bool (*)();

// Steps served by code that sits above this module (scene loading, legacy downloads, the managed
// mouse-event dispatch, the shell's platform events). Their start-up installs them; an unset
// step is skipped.
struct PlayerLoopServices
{
    PlayerLoopStep SweepLegacyDownloads;
    // The asset bundles streamed from legacy downloads, right after the background jobs' completions.
    PlayerLoopStep CompleteWebAssetBundleStreams;
    PlayerLoopStep UpdatePreloading;
    // Called on playing frames; answers nothing and is installed only when the build uses
    // mouse events.
    PlayerLoopStep SendMouseEvents;
    // The platform events the shell flagged since the last frame, before the fixed steps.
    PlayerLoopStep DeliverPendingPlatformEvents;
    // Outside batch mode: tells the screen manager whether the pointer lies on the screen.
    PlayerLoopStep UpdatePointerInsideScreen;
    // Applies the scripts' pending resolution; true when one was applied.
    PlayerLoopQuery ApplyPendingResolution;
    // The script messages native code queued, after the particle and GI updates and before the
    // update manager.
    PlayerLoopStep DeliverScriptMessages;
    // On the Metal device: a script's pending screenshot, taken after the end-of-frame calls and
    // before the frame ends (the OpenGL ES display surface takes it at present).
    PlayerLoopStep CaptureScreenshot;
    // Game Center's answers: one end-of-request signal a frame, after the frame's memory
    // maintenance.
    PlayerLoopStep PopGameCenterCallback;
};
PlayerLoopServices& GetPlayerLoopServices();

void PlayerLoop(bool renderFrame);
void PlayerRender(bool present);
void RenderDisplayGUI(int displayIndex);
void PresentCurrentFrame();
void PresentFrameIfNeeded(bool frameActive);
void PlayerEndOfFrame(bool runHook);
void CollectUnusedFrameResources();

// The device's counters of the last frame that was drawn, as they stood when its step ended.
const GfxDeviceStatsCounters& GetLastFrameDeviceCounters();

// True while a frame runs.
bool IsInsidePlayerLoop();

int GetTargetFrameRate();
// Stores any value and always tells the shell.
void SetTargetFrameRate(int frameRate);
using FramerateChangeCallback = void (*)(int frameRate);
void SetFramerateChangeCallback(FramerateChangeCallback callback);

void SleepTenMilliseconds();
