// The local stand-in for the screen-recording plug-in: the C entries the recorder script calls,
// with the plug-in's settings, its floating record button and its recording states. Nothing is
// captured. Every answer is a message (method name, text) for the game object "vorna_replay_kit";
// answers asked for during a frame go out at the next ReplayKitNextFrame through the message sink
// (the engine's plug-in message queue). Tests switch availability off and make starts and stops
// fail with an error code. Main thread only.
#pragma once

#include <cstdint>
#include <string>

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
// Sends the answers of earlier frames; those asked for from now on wait for the next call.
void ReplayKitNextFrame();
// The user closes the preview.
void ReplayKitClosePreview();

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
// scale, and a reset of the plug-in (settings, states, pending answers, switches).
void SetReplayKitAvailable(bool available);
void SetReplayKitStartError(int32_t code);
void SetReplayKitStopError(int32_t code);
void SetReplayKitScreenScale(float scale);
void ResetReplayKit();
