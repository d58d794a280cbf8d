// The screen-recording plug-in: the C entries the recorder script calls, over our screen
// recorder (ShellScreenRecorder.h), with the plug-in's settings, its floating record button and its
// preview, which the shell draws (ReplayKitUIHost). Every answer is a message (method name, text)
// for the game object "vorna_replay_kit"; the recorder's handlers queue them from its thread, and
// they go out at the next ReplayKitNextFrame through the message sink (the engine's plug-in
// message queue). Tests switch availability off and make starts and stops fail with an error
// code. The entries run on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/GameServices/ShellScreenRecorder.h"

extern "C"
{
bool VornaReplayKit_isReplayKitAvailable();
// Answers "OnStartRecordingSuccess" (empty text) or "OnStartRecordingFailure" (the error code).
void VornaReplayKit_startRecording();
// Answers "OnStopRecordingSuccess" and keeps the clip, or "OnStopRecordingFailure" (the error code).
void VornaReplayKit_stopRecording();
// Forgets the clip; answers "OnDiscardRecordingSuccess".
void VornaReplayKit_discardRecording();
// With a clip and no preview up, shows the preview until ReplayKitClosePreview answers
// "OnPreviewRecordingCompleted".
void VornaReplayKit_showPreview();
void VornaReplayKit_setPreviewPresentationStyle(int32_t style);
void VornaReplayKit_setUseMicrophone(bool useMicrophone);
// Pixels; the button's frame is kept in points (divided by the screen's scale).
void VornaReplayKit_setWidgetPositionAndSize(float x, float y, float size);
void VornaReplayKit_showOverlayWindow(bool show);
}

using ReplayKitMessageSink = void (*)(const char* objectName, const char* methodName, const char* message);
// Where the answers go (null drops them).
void SetReplayKitMessageSink(ReplayKitMessageSink sink);
// Sends the answers of earlier frames (waiting, bounded, for the recorder's handlers asked for
// so far); those asked for from now on wait for the next call.
void ReplayKitNextFrame();
// The preview finished (the user closed it): it is dismissed, then "OnPreviewRecordingCompleted".
void ReplayKitClosePreview();
// The record button's action: stop when recording ("OnPreStopRecording" first), else start
// ("OnPreStartRecording" first).
void ReplayKitOnButton();

// What the shell draws for the plug-in; every field may be null. Main thread, except postToMain.
struct ReplayKitUIHost
{
    // The floating window: made on the first show at the rectangle (points), then shown or hidden.
    void (*setOverlay)(bool visible, float x, float y, float size);
    // The rectangle changed while the window exists: a new button takes the old one's place.
    void (*rebuildButton)(float x, float y, float size);
    // The red disc (idle) or the rounded square (recording).
    void (*setButtonRecording)(bool recording);
    // Presents the preview of the clip (the present, dismiss and present sequence).
    void (*presentPreview)(std::shared_ptr<const ScreenRecording> clip, int32_t style);
    // Dismisses it; the completion runs once it is gone.
    void (*dismissPreview)(std::function<void()> completion);
    // The frame read back last reaches the recorder before a stop.
    void (*flushCapture)();
    // Any thread: the work runs on the main run loop.
    void (*postToMain)(std::function<void()> work);
    // The main screen's native scale (pixels a point).
    double (*screenScale)();
};
// The host must outlive its installation; null removes it.
void SetReplayKitUIHost(const ReplayKitUIHost* host);
// The last stopped recording, while kept (null after a discard).
std::shared_ptr<const ScreenRecording> GetReplayKitClip();

struct ReplayKitState
{
    bool available = true;
    bool useMicrophone = false;
    int32_t previewStyle = 0;
    // The button's frame in points.
    float widgetX = 0.0f;
    float widgetY = 0.0f;
    float widgetSize = 0.0f;
    bool overlayVisible = false;
    bool recording = false;
    bool hasClip = false;
    bool previewShown = false;
    int32_t previewsShown = 0;
};
const ReplayKitState& GetReplayKitState();

// Tests: availability, the error code of the next starts or stops (0: they succeed), the screen's
// scale without a host that knows it, and a reset of the plug-in (settings, states, pending answers, switches).
void SetReplayKitAvailable(bool available);
void SetReplayKitStartError(int32_t code);
void SetReplayKitStopError(int32_t code);
void SetReplayKitScreenScale(float scale);
void ResetReplayKit();
