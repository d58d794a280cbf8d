// Engine side of the screen recorder's plug-in calls (ScreenRecorder of the game's assembly) over
// the local recording plug-in.
#include "Platform/GameServices/ReplayKitPlugin.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace replaykitbindings
{
// The functions in this namespace keep no state and pass arguments and results through unchanged.
// They carry the managed names because the registration macro takes its strings from them.
bool isReplayKitAvailable()
{
    return VornaReplayKit_isReplayKitAvailable();
}

void startRecording()
{
    VornaReplayKit_startRecording();
}

void stopRecording()
{
    VornaReplayKit_stopRecording();
}

void discardRecording()
{
    VornaReplayKit_discardRecording();
}

void showPreview()
{
    VornaReplayKit_showPreview();
}

// The style goes on as a plain integer with no range check here, so any limits are up to the
// plug-in.
void setPreviewPresentationStyle(int32_t style)
{
    VornaReplayKit_setPreviewPresentationStyle(style);
}

void setUseMicrophone(bool useMicrophone)
{
    VornaReplayKit_setUseMicrophone(useMicrophone);
}

void setWidgetPositionAndSize(float x, float y, float size)
{
    VornaReplayKit_setWidgetPositionAndSize(x, y, size);
}

void showOverlayWindow(bool show)
{
    VornaReplayKit_showOverlayWindow(show);
}
}

void RegisterReplayKitBindings()
{
    using namespace replaykitbindings;
// The class name has no namespace in front, so startRecording is registered as
// "ScreenRecorder::startRecording". The cast hides the signature, so a changed parameter list must
// be matched by hand on the managed side.
#define REPLAY_KIT_CALL(name) RegisterInternalCall("ScreenRecorder::" #name, reinterpret_cast<const void*>(&name))
    REPLAY_KIT_CALL(isReplayKitAvailable);
    REPLAY_KIT_CALL(startRecording);
    REPLAY_KIT_CALL(stopRecording);
    REPLAY_KIT_CALL(discardRecording);
    REPLAY_KIT_CALL(showPreview);
    REPLAY_KIT_CALL(setPreviewPresentationStyle);
    REPLAY_KIT_CALL(setUseMicrophone);
    REPLAY_KIT_CALL(setWidgetPositionAndSize);
    REPLAY_KIT_CALL(showOverlayWindow);
#undef REPLAY_KIT_CALL
}
