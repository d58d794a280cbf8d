/*
 * Runs one player frame in a fixed order: time, input, fixed steps, update, late update,
 * rendering, presenting and per-frame clean-up. Modules are reached through tables of hooks and
 * managers through the manager context, and null entries are skipped. Two flags carry the drawing
 * state between frames: PlayerRender marks a frame as drawn, PresentCurrentFrame clears that mark,
 * and a resolution change resets both flags.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>

#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/MainThreadMessageQueue.h"

namespace
{
bool s_InLoop = false;
bool s_RenderFrame = false;
bool s_WorldPlaying = false;
// A frame was drawn and has not been presented yet.
bool s_FrameRendered = false;
// False at start and after a resolution change; while false, PresentFrameIfNeeded presents even if
// no frame was active.
bool s_FramePresented = false;
int s_TargetFrameRate = -1;
FramerateChangeCallback s_FramerateChangeCallback = nullptr;
PlayerLoopServices s_Services = {};
// Keeps its older values after a loop that ends without an active frame.
GfxDeviceStatsCounters s_LastFrameCounters;

inline void Call(PlayerLoopHook hook)
{
    if (hook != nullptr)
        hook();
}

TimeManager* TryGetTimeManager()
{
    return static_cast<TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}

void UpdateDelayedCalls(uint32_t mask)
{
    if (Object* manager = GetManagerFromContext(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(mask);
}

// The cast is unchecked, so the slot must hold a GlobalGameManager or nothing.
void NetworkUpdate(int32_t slot)
{
    if (Object* manager = GetManagerFromContext(slot))
        static_cast<GlobalGameManager*>(manager)->NetworkUpdate();
}

// Without a device no frame is ever active and nothing is usable for drawing.
bool IsFrameActive()
{
    return HasGfxDevice() && CurrentGfxDevice()->IsFrameActive();
}

bool IsDeviceUsable()
{
    return HasGfxDevice() && CurrentGfxDevice()->IsDeviceUsable();
}

// Clears the in-loop flag on every way out of the frame.
struct LoopGuard
{
    ~LoopGuard() { s_InLoop = false; }
};

// One fixed step. Behaviours run before the animation and physics hooks, so those work on what the
// scripts changed in the same step; delayed fixed-rate calls come last and see the result.
void RunFixedStepPass(bool firstPass)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    Call(hooks.DirectorFixedStep);
    if (firstPass)
        Call(hooks.PhysicsFirstFixedStep);
    if (IAudio* audio = GetAudioModule())
        audio->FixedUpdate();
    GetFixedBehaviourManager().Update();
    Call(hooks.DirectorFixedStage0);
    Call(hooks.AnimationFixedUpdate);
    Call(hooks.FixedStepAfterAnimation);
    Call(hooks.PhysicsFixedUpdate);
    Call(hooks.Physics2DFixedUpdate);
    Call(hooks.DirectorFixedStage1);
    UpdateDelayedCalls(kRunFixedFrameRate);
}
}

PlayerLoopServices& GetPlayerLoopServices()
{
    return s_Services;
}

bool IsInsidePlayerLoop()
{
    return s_InLoop;
}

void CollectUnusedFrameResources()
{
    Call(GetPlayerLoopHooks().TemporaryRenderTexturesUpdate);
    Call(GetPlayerLoopHooks().TextGeneratorCleanup);
}

void RenderDisplayGUI(int displayIndex)
{
    // The immediate-mode GUI is always drawn without sRGB conversion.
    if (!HasGfxDevice())
    {
        InvokeIMGUIRenderHook(displayIndex);
        return;
    }
    GfxDevice& device = *CurrentGfxDevice();
    // Saved and put back so that drawing after the GUI keeps the conversion it had before.
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    InvokeIMGUIRenderHook(displayIndex);
    device.SetSRGBWrite(sRGBWrite);
}

void PresentCurrentFrame()
{
    // Read once, so the call before presenting and the one after it reach the same function even
    // if another is installed in between. Both happen without a device too.
    PresentCallback callback = GetPresentCallback();
    if (callback != nullptr)
        callback(true);
    if (HasGfxDevice())
    {
        GfxDevice& device = *CurrentGfxDevice();
        device.SetProjectionFlipY(false);
        device.PresentFrame();
    }
    s_FrameRendered = false;
    if (callback != nullptr)
        callback(false);
}

// frameActive must be sampled before the device's EndFrame, as the player loop does, because
// afterwards the answer may differ.
void PresentFrameIfNeeded(bool frameActive)
{
    if (frameActive || !s_FramePresented)
        PresentCurrentFrame();
    s_FramePresented = true;
}

// With present false the drawn frame stays open and marked as drawn; the player loop then ends and
// presents it after the end-of-frame callbacks.
void PlayerRender(bool present)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = *CurrentGfxDevice();
    // Repeats while recovery reports success but the device is still unusable; the first failed
    // recovery gives up the frame and leaves the drawn mark as it was.
    while (!device.IsDeviceUsable())
    {
        if (!device.TryRecoverDevice())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    const PlayerLoopRenderSteps& renderSteps = GetPlayerLoopRenderSteps();
    Call(renderSteps.RenderOffScreenCameras);
    // The off-screen cameras may already have opened the frame, and it must not be begun twice.
    if (!device.IsInsideFrame())
        device.BeginFrame();
    // The headless shell has one display, always active.
    const int kDisplayCount = 1;
    for (int display = 0; display < kDisplayCount; ++display)
    {
        device.SetActiveDisplay(display);
        if (renderSteps.RenderCameras != nullptr)
            renderSteps.RenderCameras(display);
        InvokeCanvasOverlayHook(display);
        RenderDisplayGUI(display);
    }
    device.EndGeometryJobFrame();
    // Devices that answer false were already waited for in the player loop, before late update.
    if (device.NeedsJobSync())
        device.WaitForPendingJobs();
    s_FrameRendered = true;
    if (present)
    {
        device.EndFrame();
        device.SetProjectionFlipY(false);
        device.PresentFrame();
        s_FrameRendered = false;
    }
}

void PlayerEndOfFrame(bool runHook)
{
    // Delayed end-of-frame calls run whatever runHook says, and before the hook.
    UpdateDelayedCalls(kEndOfFrame);
    if (runHook)
        Call(GetPlayerLoopHooks().EndOfFrame);
}

void PlayerLoop(bool renderFrame)
{
    if (s_InLoop)
    {
        ErrorString("An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
                    "Please contact Customer Support with a sample project so that we can reproduce the problem and "
                    "troubleshoot it.");
        return;
    }
    s_InLoop = true;
    // Made after the recursion test: an earlier guard would clear the outer frame's flag when the
    // nested call returns.
    LoopGuard guard;

    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    s_RenderFrame = renderFrame;
    s_WorldPlaying = IsWorldPlaying();
    // Sampled once, so a change made by a callback during this frame takes effect in the next one
    // and the frame's playing-only steps stay consistent.
    const bool playing = s_WorldPlaying;
    const bool batch = IsBatchMode();

    const PlayerLoopRenderSteps& renderSteps = GetPlayerLoopRenderSteps();
    TimeManager* time = TryGetTimeManager();
    InputManager* input = TryGetInputManager();
    Call(renderSteps.StorePreviousMatrices);
    // Comes before the hooks and scripts so that they read this frame's time.
    if (time != nullptr)
        time->Update();
    AsyncUploadQueue::PlayerLoopStep();

    Call(hooks.FrameStartA);
    Call(hooks.FrameStartB);
    Call(hooks.FrameStartC);
    Call(hooks.CloudServicesFrameStart);
    Call(hooks.FrameStartE);
    Call(hooks.WebRequestFrameStart);

    GetBackgroundJobQueue().ExecuteMainThreadCallbacks();
    Call(s_Services.CompleteWebAssetBundleStreams);
    if (!batch)
        Call(s_Services.UpdatePointerInsideScreen);

    // A frame that was drawn but not presented before the device left its frame goes out now.
    if (!batch && !IsFrameActive() && s_FrameRendered)
        PresentCurrentFrame();
    // A frame still active keeps its counters, which are copied and reset at the end of the loop.
    if (HasGfxDevice() && !IsFrameActive())
        CurrentGfxDevice()->StatsReset();

    Call(s_Services.SweepLegacyDownloads);
    Call(s_Services.UpdatePreloading);
    if (renderFrame)
        Call(renderSteps.UpdateVisibilityHistory);

    CollectUnusedFrameResources();
    Call(hooks.CanvasEarlyUpdate);

    if (playing && input != nullptr && time != nullptr)
        input->ProcessInput(time->GetDeltaTime());
    Call(hooks.AfterInputUpdate);

    UpdateDelayedCalls(kRunStartupFrame);

    // The tolerance treats a scale of 0 or 0.0000005 as stopped, but not 0.01.
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= 1e-6f)
        Call(hooks.PhysicsTimeScaleZero);

    Call(s_Services.DeliverPendingPlatformEvents);
    ExecuteMainThreadMessages();
    Call(hooks.DirectorFrameBegin);

    if (time != nullptr)
    {
        bool firstPass = true;
        // Owed steps are drained even when not playing, though nothing runs for them. When
        // playing, three owed steps run three passes with firstPass true, false, false, so the
        // first-step physics hook runs once per frame.
        while (time->StepFixedTime())
        {
            if (!playing)
                continue;
            RunFixedStepPass(firstPass);
            firstPass = false;
        }
    }

    // Follows the fixed steps, so interpolation starts from the newest simulated poses.
    if (playing)
    {
        Call(hooks.PhysicsInterpolate);
        Call(hooks.Physics2DInterpolate);
    }

    // Sampled before the GUI and the scripts run, to be compared with the state at the end of the
    // frame.
    const bool textFieldSample = input != nullptr && input->GetTextFieldInput();
    Call(hooks.IMGUIInput);
    if (playing)
        Call(s_Services.SendMouseEvents);

    Call(hooks.BeforeUpdate);
    Call(hooks.WindUpdate);
    GetBehaviourManager().Update();
    Call(hooks.DirectorStage2);
    UpdateDelayedCalls(kRunDynamicFrameRate);
    Call(hooks.AfterUpdateCalls);

    if (playing)
    {
        Call(hooks.DirectorStage3);
        Call(hooks.AnimationUpdate);
        Call(hooks.DirectorStage4);
        NetworkUpdate(kNetworkManagerSlot);
        NetworkUpdate(kMasterServerInterfaceSlot);
        Call(hooks.AfterNetworkUpdate);
    }

    // Graphics job sync point, unless the device waits after rendering.
    if (HasGfxDevice() && !CurrentGfxDevice()->NeedsJobSync())
        CurrentGfxDevice()->WaitForPendingJobs();

    Call(hooks.ParticlesBeginUpdate);
    GetLateBehaviourManager().Update();
    Call(hooks.AfterLateUpdate);
    Call(hooks.DirectorStage5);
    // The second pass with this mask in the frame; the first one followed the update.
    UpdateDelayedCalls(kRunDynamicFrameRate);
    Call(hooks.CanvasLateUpdate);
    InvokeCanvasBatchingHooks();

    // This pointer is used again for the media players further down, so the module must stay
    // installed until then.
    IAudio* audio = GetAudioModule();
    if (audio != nullptr)
        audio->Update();
    Call(hooks.LegacyParticlesUpdate);
    // The device is asked again before each drawing-related step, since it can become unusable
    // during the frame.
    if (renderFrame && IsDeviceUsable())
        Call(hooks.PhysicsRenderFrameUpdate);
    Call(hooks.ParticlesEndUpdate);
    Call(hooks.ProceduralTexturesUpdate);
    Call(renderSteps.PrepareRenderersForFrame);
    Call(hooks.RealtimeGIUpdate);
    if (renderFrame && IsDeviceUsable())
        Call(renderSteps.UpdateSkinnedMeshes);
    Call(s_Services.DeliverScriptMessages);

    GetUpdateManager().Update();
    if (renderFrame && IsDeviceUsable())
    {
        if (audio != nullptr)
            audio->UpdateMediaPlayers();
        Call(hooks.DirectorStage6);
    }
    Call(hooks.BeforeJobKick);
    RunMainThreadJob();
    InvokeCanvasCameraHooks();

    if (renderFrame)
    {
        if (batch)
            Call(renderSteps.UpdateWithoutRendering);
        else
            PlayerRender(false);
        // Runs after drawing but before EndFrame, and in batch mode as well.
        PlayerEndOfFrame(true);
        if (!batch)
        {
            // Must be read before EndFrame; PresentFrameIfNeeded relies on the earlier state.
            const bool frameActive = IsFrameActive();
            if (HasGfxDevice() && CurrentGfxDevice()->GetRenderer() == GfxDeviceRenderer::Metal)
                Call(s_Services.CaptureScreenshot);
            if (HasGfxDevice())
                CurrentGfxDevice()->EndFrame();
            PresentFrameIfNeeded(frameActive);
        }
    }

    Call(renderSteps.ResetPendingNodes);
    Call(hooks.FrameEnd);
    // A new resolution invalidates what was drawn at the old one.
    if (s_Services.ApplyPendingResolution != nullptr && s_Services.ApplyPendingResolution())
    {
        s_FrameRendered = false;
        s_FramePresented = false;
    }

    if (input != nullptr)
    {
        // Kept until everything in the frame that reads input has run.
        input->NewFrame();
        // Only a text field that became active during this frame resets the axes: false at the
        // sample and true here. One active at both points does not.
        if (input->GetTextFieldInput() && !textFieldSample)
            input->ResetInputAxes();
    }
    // Events that nobody popped or erased during the frame are dropped here.
    GetInputEventQueue().Clear();
    GetMemoryManager().FrameMaintenance(false);
    Call(s_Services.PopGameCenterCallback);
    // Every dynamic-VBO chunk of the frame that ended becomes invalid.
    if (HasGfxDevice())
        CurrentGfxDevice()->ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
    if (IsFrameActive())
    {
        s_LastFrameCounters = CurrentGfxDevice()->GetStats().Counters();
        CurrentGfxDevice()->StatsReset();
    }
}

const GfxDeviceStatsCounters& GetLastFrameDeviceCounters()
{
    return s_LastFrameCounters;
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    // Stored before the callback, so a callback asking GetTargetFrameRate gets the new value. It
    // is called even when the rate is unchanged.
    s_TargetFrameRate = frameRate;
    if (s_FramerateChangeCallback != nullptr)
        s_FramerateChangeCallback(frameRate);
}

void SetFramerateChangeCallback(FramerateChangeCallback callback)
{
    // Installing a callback does not report the current rate; it first hears of the next
    // SetTargetFrameRate. Null turns reporting off.
    s_FramerateChangeCallback = callback;
}

void SleepTenMilliseconds()
{
    // The argument is in seconds: 0.01 is ten milliseconds.
    Thread::Sleep(0.01);
}
