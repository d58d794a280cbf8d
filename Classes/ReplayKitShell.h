// The screen-recording plug-in's views: the floating window at alert level that holds the round
// record button (drawn by RecordButton.h at the screen's scale, its action the plug-in's button
// action), and the preview, a full-screen controller over the root view controller that plays a
// stopped recording's frames once at their rate, then waits for a tap (or the scripted "preview
// done") to finish. Main thread only.
#pragma once

#include <cstdint>

class ShellButton;
class ShellView;
class ShellWindow;

// The plug-in draws through these views from now on.
void InstallReplayKitShell();
// The window, button and preview go; the plug-in draws nothing.
void UninstallReplayKitShell();
// The user finished with the preview (a tap on it, or the scripted "preview done").
void FinishReplayKitPreview();
// The scripted "record start|stop": the plug-in's start or stop, answering the scripts as ever.
void RecordScreenFromScript(bool start);

// What is on screen, for tests: null when there is none.
ShellWindow* GetReplayKitOverlayWindow();
ShellButton* GetReplayKitRecordButton();
// Whether the button shows the rounded square (recording) rather than the disc.
bool IsReplayKitButtonShowingRecording();
ShellView* GetReplayKitPreviewView();
// The recorded frame the preview showed last (-1 before the first); whether it played them all.
int32_t GetReplayKitPreviewFrame();
bool HasReplayKitPreviewPlayed();
