// ScreenRecorder: the scenes' bridge to the device's screen recording plug-in. It keeps the
// plug-in's settings (microphone, the preview's presentation style, the floating record button's
// corner, offset and size), starts and stops recordings, shows or discards the clip, and turns the
// plug-in's answers, messages to the object "vorna_replay_kit" that the recorder's object is
// renamed to, into callbacks. IsRecording changes only on those answers. The scene's buttons call
// the public operations by name.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace System
{
class String;
}

// () → nothing.
class ScreenRecorderHandler : public System::MulticastDelegate
{
    VORNA_CLASS(ScreenRecorderHandler, System::MulticastDelegate)
};

// (int errorCode) → nothing.
class ScreenRecorderErrorHandler : public System::MulticastDelegate
{
    VORNA_CLASS(ScreenRecorderErrorHandler, System::MulticastDelegate)
};

class ScreenRecorder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ScreenRecorder, VornaEngine::GameBehaviour)
public:
    // The corners the record button is placed from; other values place it like kAnchorFree.
    enum Anchor : int32_t
    {
        kAnchorTopLeft = 0,
        kAnchorTopRight = 1,
        kAnchorBottomLeft = 2,
        kAnchorBottomRight = 3,
        kAnchorFree = 4,
    };

    static Managed::Ref<ScreenRecorder> Instance;

    void Construct();
    // The awake step: the instance, kept across scene loads, renamed for the plug-in's answers;
    // the settings reach the plug-in only when recording is available.
    void Awake() { ApplySettings(); }
    void ApplySettings();

    // --- Called by name from the scene's buttons ---
    void StartRecording();
    void StopRecording();
    // Stops a running recording and previews the clip once it stopped; otherwise previews at once.
    void StopAndShowPreview();
    // Shows nothing while a recording runs (only onWillShowPreview fires).
    void ShowPreview();
    void DiscardRecording();
    void ApplyOverlay();
    static bool IsAvailable();
    static void set_OverlayVisible(bool visible);
    void SetWidgetRect();

    // --- Properties ---
    bool get_UseMicrophone() const { return UseMicrophone; }
    void set_UseMicrophone(bool value);
    int32_t get_PreviewStyle() const { return PreviewStyle; }
    void set_PreviewStyle(int32_t value);
    int32_t get_WidgetAnchor() const { return WidgetAnchor; }
    void set_WidgetAnchor(int32_t value);
    VornaEngine::Vector2 get_WidgetOffset() const { return WidgetOffset; }
    void set_WidgetOffset(const VornaEngine::Vector2& value);
    float get_WidgetSize() const { return WidgetSize; }
    void set_WidgetSize(float value);
    void set_WidgetHeightFraction(float value) { WidgetHeightFraction = value; }
    void set_SizeFromScreenHeight(bool value) { SizeFromScreenHeight = value; }
    void set_ShowOverlay(bool value) { ShowOverlay = value; }
    bool get_KeepAcrossScenes() const { return keepAcrossScenes; }
    void set_KeepAcrossScenes(bool value) { keepAcrossScenes = value; }
    bool get_PreviewPending() const { return PreviewPending; }
    void set_PreviewPending(bool value) { PreviewPending = value; }
    bool get_IsRecording() const { return IsRecording; }
    void set_IsRecording(bool value) { IsRecording = value; }
    bool get_Available() const { return Available; }
    // The side of the record button in pixels.
    float get_EffectiveWidgetSize() const;
    Managed::Ref<VornaEngine::Object> get_ReferenceA() const { return referenceA; }
    Managed::Ref<VornaEngine::Object> get_ReferenceB() const { return referenceB; }

    // --- The plug-in's answers ---
    void OnPreStartRecording(System::String* message);
    void OnStartRecordingSuccess(System::String* message);
    void OnStartRecordingFailure(System::String* message);
    void OnPreStopRecording(System::String* message);
    void OnStopRecordingSuccess(System::String* message);
    void OnStopRecordingFailure(System::String* message);
    void OnDiscardRecordingSuccess(System::String* message);
    void OnPreviewRecordingCompleted(System::String* message);

    // --- Fields, in declaration order ---
    bool keepAcrossScenes;
    bool UseMicrophone;
    bool ShowOverlay;
    int32_t WidgetAnchor;
    VornaEngine::Vector2 WidgetOffset;
    float WidgetSize;
    float WidgetHeightFraction;
    bool SizeFromScreenHeight;
    Managed::Ref<VornaEngine::Object> referenceA;
    Managed::Ref<VornaEngine::Object> referenceB;
    int32_t PreviewStyle;
    bool Available;
    Managed::Ref<ScreenRecorderErrorHandler> onStartFailed;
    Managed::Ref<ScreenRecorderHandler> onStarted;
    Managed::Ref<ScreenRecorderErrorHandler> onStopFailed;
    Managed::Ref<ScreenRecorderHandler> onStopped;
    Managed::Ref<ScreenRecorderHandler> onDiscarded;
    Managed::Ref<ScreenRecorderHandler> onPreviewClosed;
    Managed::Ref<ScreenRecorderHandler> onWillStart;
    Managed::Ref<ScreenRecorderHandler> onWillStop;
    Managed::Ref<ScreenRecorderHandler> onWillShowPreview;
    Managed::Ref<ScreenRecorderHandler> onWillDiscard;
    bool PreviewPending;
    bool IsRecording;
};
