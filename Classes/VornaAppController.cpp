#include "Classes/VornaAppController.h"

#include <cstdio>

#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"

namespace
{
// The pending platform events this shell raises, in delivery order.
enum PendingPlatformEvent
{
    kPendingPause,
    kPendingResume,
    kPendingEventCount,
};

bool s_Pending[kPendingEventCount] = {};
bool s_PauseMessageSuppressed = false;
bool s_Started = false;
bool s_WasPausedBeforeResign = false;
bool s_InactiveOrQuitting = false;
// The window's own state, which its events are compared with.
bool s_WindowActive = true;
bool s_Minimized = false;
ShellRepaintFunction s_Repaint = nullptr;

void SendPauseMessage(bool paused)
{
    MessageData data;
    data.type = kMessageParamBool;
    data.data.boolValue = paused;
    SendMessageToAllObjects(kOnApplicationPause, data);
}

// What the player settings ask of a resigning application: 0 and 1 pause it.
bool PausesInBackground()
{
    PlayerSettings* settings = TryGetPlayerSettings();
    const int32_t behaviour = settings != nullptr ? settings->m_IOSAppInBackgroundBehavior : 0;
    return behaviour == 0 || behaviour == 1;
}

void PrintLifeCycle(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}
}

void SetPlayerFocus(bool focused)
{
    SendApplicationFocusMessage(focused);
}

void SetPlayerPaused(bool paused)
{
    if (!s_PauseMessageSuppressed)
        SendPauseMessage(paused);
    s_PauseMessageSuppressed = false;
    SetPlayerRunState(paused ? kPlayerPaused : kPlayerRunning, true);
}

bool IsPlayerPaused()
{
    return GetPlayerRunState() == kPlayerPaused;
}

void QueuePauseNotice()
{
    s_PauseMessageSuppressed = true;
    s_Pending[kPendingPause] = true;
}

void QueueResumeNotice()
{
    s_PauseMessageSuppressed = true;
    s_Pending[kPendingResume] = true;
}

void DeliverPendingPlatformEvents()
{
    for (int event = 0; event < kPendingEventCount; ++event)
    {
        if (s_Pending[event])
            SendPauseMessage(event == kPendingPause);
        s_Pending[event] = false;
    }
}

void SetShellRepaintFunction(ShellRepaintFunction repaint)
{
    s_Repaint = repaint;
}

void SetShellStarted(bool started)
{
    s_Started = started;
}

bool IsShellStarted()
{
    return s_Started;
}

bool IsShellInactiveOrQuitting()
{
    return s_InactiveOrQuitting;
}

void SetShellQuitting()
{
    s_InactiveOrQuitting = true;
}

void ApplicationWillResignActive()
{
    PrintLifeCycle("-> applicationWillResignActive()");
    if (s_Started)
    {
        SetPlayerFocus(false);
        s_WasPausedBeforeResign = IsPlayerPaused();
        if (!s_WasPausedBeforeResign && PausesInBackground())
        {
            // Scripts see the pause inside one last frame, exactly once.
            QueuePauseNotice();
            if (s_Repaint != nullptr)
                s_Repaint();
            SetPlayerPaused(true);
        }
    }
    s_InactiveOrQuitting = true;
}

void ApplicationDidBecomeActive()
{
    PrintLifeCycle("-> applicationDidBecomeActive()");
    if (s_Started)
    {
        // A pause the game asked for itself survives the round trip.
        if (IsPlayerPaused() && !s_WasPausedBeforeResign)
        {
            QueueResumeNotice();
            SetPlayerPaused(false);
        }
        SetPlayerFocus(true);
    }
    s_InactiveOrQuitting = false;
}

void ApplicationDidEnterBackground()
{
    PrintLifeCycle("-> applicationDidEnterBackground()");
}

void ApplicationWillEnterForeground()
{
    PrintLifeCycle("-> applicationWillEnterForeground()");
}

void OnWindowFocusChanged(bool focused)
{
    // Only changes count, and a minimised window becomes active again through its restore.
    if (s_Minimized || focused == s_WindowActive)
        return;
    s_WindowActive = focused;
    if (focused)
        ApplicationDidBecomeActive();
    else
        ApplicationWillResignActive();
}

void OnWindowMinimized()
{
    if (s_Minimized)
        return;
    if (s_WindowActive)
        ApplicationWillResignActive();
    s_WindowActive = false;
    s_Minimized = true;
    ApplicationDidEnterBackground();
}

void OnWindowRestored()
{
    if (!s_Minimized)
        return;
    s_Minimized = false;
    ApplicationWillEnterForeground();
    s_WindowActive = true;
    ApplicationDidBecomeActive();
}
