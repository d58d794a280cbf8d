/*
 * Wraps a native screen-recording plug-in: settings and commands go out through internal calls,
 * and results come back through the On... callbacks, which update the state and raise the events.
 * ApplySettings publishes the instance and must run before ApplyOverlay has any effect, since it
 * fills Available. A start or stop command does not change IsRecording; the success and failure
 * callbacks do. PreviewPending carries a preview request from StopAndShowPreview across the wait
 * for the stop to finish.
 */
#include "Game/Flow/ScreenRecorder.h"

#include <charconv>
#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Screen.h"

using Managed::InternalCall;

// Holds the component whose ApplySettings ran last; a later one replaces it.
Managed::Ref<ScreenRecorder> ScreenRecorder::Instance;

namespace screenrecorder
{
// An event without a handler is skipped, so callers need no null check.
void Raise(const Managed::Ref<ScreenRecorderHandler>& handler)
{
    if (handler)
        handler->Invoke(nullptr);
}

void Raise(const Managed::Ref<ScreenRecorderErrorHandler>& handler, int32_t code)
{
    // The handler receives a pointer to each argument; this one points at a local and is valid
    // only during the call.
    void* arguments[] = {&code};
    if (handler)
        handler->Invoke(arguments);
}

// The plug-in's error code: decimal text, as a 32-bit integer; anything else raises
// FormatException and no callback runs.
int32_t ParseCode(const System::String* message)
{
    const std::string text = System::String::ToUTF8(message);
    int32_t code = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, code);
    // The whole text must be consumed: "12" and "-3" parse, while "", " 5", "+5", "5x" and the too
    // large "2147483648" raise.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        Managed::Raise<System::FormatException>("Input string was not in a correct format.");
    return code;
}

void StartRecording()
{
    // The binding is built on the first call and kept. The parameter types spelled in these texts
    // have to agree with the template's signature.
    static InternalCall<void()> s_Call("ScreenRecorder::startRecording()");
    s_Call();
}

void StopRecording()
{
    static InternalCall<void()> s_Call("ScreenRecorder::stopRecording()");
    s_Call();
}

void DiscardRecording()
{
    static InternalCall<void()> s_Call("ScreenRecorder::discardRecording()");
    s_Call();
}

void ShowPreview()
{
    static InternalCall<void()> s_Call("ScreenRecorder::showPreview()");
    s_Call();
}

void SetPreviewPresentationStyle(int32_t style)
{
    static InternalCall<void(int32_t)> s_Call("ScreenRecorder::setPreviewPresentationStyle(System.Int32)");
    s_Call(style);
}

void SetUseMicrophone(bool useMicrophone)
{
    static InternalCall<void(bool)> s_Call("ScreenRecorder::setUseMicrophone(System.Boolean)");
    s_Call(useMicrophone);
}

void SetWidgetPositionAndSize(float x, float y, float size)
{
    static InternalCall<void(float, float, float)> s_Call("ScreenRecorder::setWidgetPositionAndSize(System.Single,System.Single,System.Single)");
    s_Call(x, y, size);
}

void ShowOverlayWindow(bool show)
{
    static InternalCall<void(bool)> s_Call("ScreenRecorder::showOverlayWindow(System.Boolean)");
    s_Call(show);
}
}

using namespace screenrecorder;

void ScreenRecorder::Construct()
{
    // With these defaults the widget's side comes from the screen height, so WidgetSize (100) has
    // no effect until SizeFromScreenHeight is turned off.
    keepAcrossScenes = true;
    UseMicrophone = true;
    ShowOverlay = true;
    WidgetAnchor = kAnchorTopRight;
    WidgetOffset = VornaEngine::Vector2{0.0f, 0.0f};
    WidgetSize = 100.0f;
    WidgetHeightFraction = 0.1f;
    SizeFromScreenHeight = true;
    PreviewStyle = 0;
    Available = false;
    PreviewPending = false;
    IsRecording = false;
}

void ScreenRecorder::ApplySettings()
{
    // The instance and the object's name are set even where recording is unavailable, so other
    // code can still find the component and query it.
    Instance = this;
    if (VornaEngine::Application::GetIsPlaying() && keepAcrossScenes)
        VornaEngine::Object::DontDestroyOnLoad(GetGameObject().Get());
    GetGameObject()->SetName(System::String::New(GameNames::RunEnd::kReplayKitObject).Get());
    Available = IsAvailable();
    // Without the plug-in's support none of the settings below are sent.
    if (!Available)
        return;
    SetWidgetRect();
    screenrecorder::SetUseMicrophone(UseMicrophone);
    SetPreviewPresentationStyle(PreviewStyle);
}

void ScreenRecorder::StartRecording()
{
    Raise(onWillStart);
    // The qualified name reaches the plug-in function; unqualified, the member of the same name
    // would be found and call itself.
    screenrecorder::StartRecording();
}

void ScreenRecorder::StopRecording()
{
    Raise(onWillStop);
    screenrecorder::StopRecording();
}

void ScreenRecorder::StopAndShowPreview()
{
    // With no recording to stop, the preview can be asked for at once.
    if (!IsRecording)
    {
        ShowPreview();
        return;
    }
    Raise(onWillStop);
    // Set before the stop is requested, so the success callback finds the request however soon it
    // arrives.
    PreviewPending = true;
    screenrecorder::StopRecording();
}

void ScreenRecorder::ShowPreview()
{
    Raise(onWillShowPreview);
    if (IsRecording)
        return;
    // Sent again before each preview, so a style written straight to the field also takes effect.
    SetPreviewPresentationStyle(PreviewStyle);
    screenrecorder::ShowPreview();
}

void ScreenRecorder::DiscardRecording()
{
    Raise(onWillDiscard);
    screenrecorder::DiscardRecording();
}

void ScreenRecorder::ApplyOverlay()
{
    // Available is the answer ApplySettings stored; until that has run it is false and this does
    // nothing.
    if (Available)
        ShowOverlayWindow(ShowOverlay);
}

bool ScreenRecorder::IsAvailable()
{
    static InternalCall<bool()> s_Call("ScreenRecorder::isReplayKitAvailable()");
    return s_Call();
}

void ScreenRecorder::set_OverlayVisible(bool visible)
{
    // Changes the window alone: ShowOverlay keeps its value, and the stop and preview callbacks go
    // on following that.
    ShowOverlayWindow(visible);
}

float ScreenRecorder::get_EffectiveWidgetSize() const
{
    // A fraction of 0.1 on a screen 1080 high gives a side of 108.
    return SizeFromScreenHeight ? WidgetHeightFraction * float(VornaEngine::Screen::GetHeight()) : WidgetSize;
}

// Turns the anchor, offset and size into the position sent to the plug-in. On a 1920 by 1080
// screen with side 108, the top right anchor and no offset give x = 1920 - 108 = 1812 and y = 0.
// The screen size is read at each call, so a resolution change needs another call.
void ScreenRecorder::SetWidgetRect()
{
    const float side = get_EffectiveWidgetSize();
    const float right = float(VornaEngine::Screen::GetWidth()) - side;
    const float bottom = float(VornaEngine::Screen::GetHeight()) - side;
    const bool fromRight = WidgetAnchor == kAnchorTopRight || WidgetAnchor == kAnchorBottomRight;
    const bool fromBottom = WidgetAnchor == kAnchorBottomLeft || WidgetAnchor == kAnchorBottomRight;
    // The offset is added the same way for every anchor: a positive x moves right even from the
    // right edge, so moving inwards from there takes a negative one.
    SetWidgetPositionAndSize((fromRight ? right : 0.0f) + WidgetOffset.x, (fromBottom ? bottom : 0.0f) + WidgetOffset.y, side);
}

void ScreenRecorder::set_UseMicrophone(bool value)
{
    // Stores the value for the next ApplySettings and also sends it now; writing the field
    // directly does only the first.
    UseMicrophone = value;
    screenrecorder::SetUseMicrophone(value);
}

void ScreenRecorder::set_PreviewStyle(int32_t value)
{
    PreviewStyle = value;
    SetPreviewPresentationStyle(value);
}

void ScreenRecorder::set_WidgetAnchor(int32_t value)
{
    WidgetAnchor = value;
    SetWidgetRect();
}

void ScreenRecorder::set_WidgetOffset(const VornaEngine::Vector2& value)
{
    WidgetOffset = value;
    SetWidgetRect();
}

void ScreenRecorder::set_WidgetSize(float value)
{
    // While SizeFromScreenHeight is on, the value is stored but the rectangle sent keeps its side.
    WidgetSize = value;
    SetWidgetRect();
}

void ScreenRecorder::OnPreStartRecording(System::String*)
{
    Raise(onWillStart);
}

void ScreenRecorder::OnStartRecordingSuccess(System::String*)
{
    // State changes before the event, so handlers already read the new value.
    IsRecording = true;
    Raise(onStarted);
}

void ScreenRecorder::OnStartRecordingFailure(System::String* message)
{
    // Cleared before the code is parsed, because ParseCode can raise and would otherwise leave the
    // old state behind.
    IsRecording = false;
    Raise(onStartFailed, ParseCode(message));
}

void ScreenRecorder::OnPreStopRecording(System::String*)
{
    Raise(onWillStop);
}

void ScreenRecorder::OnStopRecordingSuccess(System::String*)
{
    // Must come before the preview below, since ShowPreview returns early while IsRecording is
    // set.
    IsRecording = false;
    Raise(onStopped);
    // With the overlay on, each successful stop leads to the preview, requested or not, and the
    // overlay is hidden meanwhile; OnPreviewRecordingCompleted shows it again. With it off, only a
    // pending request opens the preview.
    if (ShowOverlay)
    {
        PreviewPending = false;
        ShowOverlayWindow(false);
        ShowPreview();
    }
    else if (PreviewPending)
    {
        PreviewPending = false;
        ShowPreview();
    }
}

void ScreenRecorder::OnStopRecordingFailure(System::String* message)
{
    // A failed stop drops the request, so a later plain stop does not open a preview nobody asked
    // for.
    PreviewPending = false;
    IsRecording = false;
    Raise(onStopFailed, ParseCode(message));
}

void ScreenRecorder::OnDiscardRecordingSuccess(System::String*)
{
    Raise(onDiscarded);
}

void ScreenRecorder::OnPreviewRecordingCompleted(System::String*)
{
    // The overlay returns before the event, so a handler that hides it has the last word.
    if (ShowOverlay)
        ShowOverlayWindow(true);
    Raise(onPreviewClosed);
}

VORNA_CLASS_BEGIN(ScreenRecorderHandler, "", "ScreenRecorderHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScreenRecorderErrorHandler, "", "ScreenRecorderErrorHandler", GetGameAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void(int32_t)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScreenRecorder, "", "ScreenRecorder", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(keepAcrossScenes).Public();
    VORNA_FIELD(UseMicrophone).Public();
    VORNA_FIELD(ShowOverlay).Public();
    VORNA_FIELD(WidgetAnchor).Public();
    VORNA_FIELD(WidgetOffset).Public();
    VORNA_FIELD(WidgetSize).Public();
    VORNA_FIELD(WidgetHeightFraction).Public();
    VORNA_FIELD(SizeFromScreenHeight).Public();
    VORNA_FIELD(referenceA).Public();
    VORNA_FIELD(referenceB).Public();
    VORNA_FIELD(PreviewStyle).Public();
    // Registered without Public, like PreviewPending and IsRecording, as state the component keeps
    // rather than a setting.
    VORNA_FIELD(Available);
    VORNA_FIELD(onStartFailed).Public();
    VORNA_FIELD(onStarted).Public();
    VORNA_FIELD(onStopFailed).Public();
    VORNA_FIELD(onStopped).Public();
    VORNA_FIELD(onDiscarded).Public();
    VORNA_FIELD(onPreviewClosed).Public();
    VORNA_FIELD(onWillStart).Public();
    VORNA_FIELD(onWillStop).Public();
    VORNA_FIELD(onWillShowPreview).Public();
    VORNA_FIELD(onWillDiscard).Public();
    VORNA_FIELD(PreviewPending);
    VORNA_FIELD(IsRecording);
    // Registered by address, so managed code and C++ share the same variable.
    c.Static("Instance", &Self::Instance);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(ApplySettings);
    VORNA_METHOD(StartRecording);
    VORNA_METHOD(StopRecording);
    VORNA_METHOD(StopAndShowPreview);
    VORNA_METHOD(ShowPreview);
    VORNA_METHOD(DiscardRecording);
    VORNA_METHOD(ApplyOverlay);
    VORNA_METHOD(IsAvailable);
    VORNA_METHOD(set_OverlayVisible);
    VORNA_METHOD(SetWidgetRect);
    VORNA_METHOD(get_UseMicrophone);
    VORNA_METHOD(set_UseMicrophone);
    VORNA_METHOD(get_PreviewStyle);
    VORNA_METHOD(set_PreviewStyle);
    VORNA_METHOD(get_WidgetAnchor);
    VORNA_METHOD(set_WidgetAnchor);
    VORNA_METHOD(get_WidgetOffset);
    VORNA_METHOD(set_WidgetOffset);
    VORNA_METHOD(get_WidgetSize);
    VORNA_METHOD(set_WidgetSize);
    VORNA_METHOD(set_WidgetHeightFraction);
    VORNA_METHOD(set_SizeFromScreenHeight);
    VORNA_METHOD(set_ShowOverlay);
    VORNA_METHOD(get_KeepAcrossScenes);
    VORNA_METHOD(set_KeepAcrossScenes);
    VORNA_METHOD(get_PreviewPending);
    VORNA_METHOD(set_PreviewPending);
    VORNA_METHOD(get_IsRecording);
    VORNA_METHOD(set_IsRecording);
    VORNA_METHOD(get_Available);
    VORNA_METHOD(get_EffectiveWidgetSize);
    VORNA_METHOD(get_ReferenceA);
    VORNA_METHOD(get_ReferenceB);
    VORNA_METHOD(OnPreStartRecording);
    VORNA_METHOD(OnStartRecordingSuccess);
    VORNA_METHOD(OnStartRecordingFailure);
    VORNA_METHOD(OnPreStopRecording);
    VORNA_METHOD(OnStopRecordingSuccess);
    VORNA_METHOD(OnStopRecordingFailure);
    VORNA_METHOD(OnDiscardRecordingSuccess);
    VORNA_METHOD(OnPreviewRecordingCompleted);
VORNA_CLASS_END
