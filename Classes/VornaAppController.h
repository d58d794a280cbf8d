// The shell's side of the application's life: the player interface that pauses, resumes and
// focuses the player, the pause notices delivered inside the next frame, and the application
// delegate's activation callbacks. A desktop window's focus, minimise and restore events map
// onto those callbacks; a headless shell calls them itself.
#pragma once

// --- Player interface ---
// "OnApplicationFocus" with the flag to every active game object, once a scene is loaded.
void SetPlayerFocus(bool focused);
// Sends "OnApplicationPause" with the flag unless a queued notice does it instead, then sets
// the run state (paused or running) with notification.
void SetPlayerPaused(bool paused);
bool IsPlayerPaused();
// The pause or resume message goes out with the next frame's platform events, and the next
// SetPlayerPaused sends none of its own.
void QueuePauseNotice();
void QueueResumeNotice();
// Called by the frame once: delivers and clears every pending platform event in order.
void DeliverPendingPlatformEvents();

// --- Shell state ---
// The frame the shell runs when it repaints outside its frame clock.
using ShellRepaintFunction = void (*)();
void SetShellRepaintFunction(ShellRepaintFunction repaint);
// Set once graphics are up and the first scene is loaded; gates the activation callbacks.
void SetShellStarted(bool started);
bool IsShellStarted();
// While set the frame clock runs no frames.
bool IsShellInactiveOrQuitting();
void SetShellQuitting();

// --- Application delegate ---
void ApplicationWillResignActive();
void ApplicationDidBecomeActive();
void ApplicationDidEnterBackground();
void ApplicationWillEnterForeground();

// --- Window events ---
void OnWindowFocusChanged(bool focused);
void OnWindowMinimized();
void OnWindowRestored();
