#include "Platform/GameServices/ReplayKitPlugin.h"

#include <utility>
#include <vector>

namespace replaykitplugin
{
constexpr const char kObjectName[] = "vorna_replay_kit";
// The error code of a start on a device without a recorder, or a stop with no recording running.
constexpr int32_t kNotPossible = -1;

struct Answer
{
    std::string method;
    std::string text;
};

struct Plugin
{
    ReplayKitState state;
    int32_t startError = 0;
    int32_t stopError = 0;
    float screenScale = 1.0f;
    ReplayKitMessageSink sink = nullptr;
    std::vector<Answer> queued;
};

Plugin& Instance()
{
    static Plugin s_Plugin;
    return s_Plugin;
}

void Reply(const char* method, std::string text = std::string())
{
    Instance().queued.push_back(Answer{method, std::move(text)});
}
}

using replaykitplugin::Instance;

extern "C"
{
bool VornaReplayKit_isReplayKitAvailable()
{
    return Instance().state.available;
}

void VornaReplayKit_startRecording()
{
    replaykitplugin::Plugin& plugin = Instance();
    if (plugin.startError != 0 || !plugin.state.available)
    {
        replaykitplugin::Reply("OnStartRecordingFailure", std::to_string(plugin.startError != 0 ? plugin.startError : replaykitplugin::kNotPossible));
        return;
    }
    plugin.state.recording = true;
    replaykitplugin::Reply("OnStartRecordingSuccess");
}

void VornaReplayKit_stopRecording()
{
    replaykitplugin::Plugin& plugin = Instance();
    if (plugin.stopError != 0 || !plugin.state.recording)
    {
        plugin.state.recording = false;
        replaykitplugin::Reply("OnStopRecordingFailure", std::to_string(plugin.stopError != 0 ? plugin.stopError : replaykitplugin::kNotPossible));
        return;
    }
    plugin.state.recording = false;
    plugin.state.hasClip = true;
    replaykitplugin::Reply("OnStopRecordingSuccess");
}

void VornaReplayKit_discardRecording()
{
    Instance().state.hasClip = false;
    replaykitplugin::Reply("OnDiscardRecordingSuccess");
}

void VornaReplayKit_showPreview()
{
    ReplayKitState& state = Instance().state;
    if (!state.hasClip || state.previewShown)
        return;
    state.previewShown = true;
    ++state.previewsShown;
}

void VornaReplayKit_setPreviewPresentationStyle(int32_t style)
{
    Instance().state.previewStyle = style;
}

void VornaReplayKit_setUseMicrophone(bool useMicrophone)
{
    Instance().state.useMicrophone = useMicrophone;
}

void VornaReplayKit_setWidgetPositionAndSize(float x, float y, float size)
{
    replaykitplugin::Plugin& plugin = Instance();
    plugin.state.widgetX = x / plugin.screenScale;
    plugin.state.widgetY = y / plugin.screenScale;
    plugin.state.widgetSize = size / plugin.screenScale;
}

void VornaReplayKit_showOverlayWindow(bool show)
{
    Instance().state.overlayVisible = show;
}
}

void SetReplayKitMessageSink(ReplayKitMessageSink sink)
{
    Instance().sink = sink;
}

void ReplayKitNextFrame()
{
    replaykitplugin::Plugin& plugin = Instance();
    std::vector<replaykitplugin::Answer> answers = std::move(plugin.queued);
    plugin.queued.clear();
    if (plugin.sink == nullptr)
        return;
    for (const replaykitplugin::Answer& answer : answers)
        plugin.sink(replaykitplugin::kObjectName, answer.method.c_str(), answer.text.c_str());
}

void ReplayKitClosePreview()
{
    ReplayKitState& state = Instance().state;
    if (!state.previewShown)
        return;
    state.previewShown = false;
    replaykitplugin::Reply("OnPreviewRecordingCompleted");
}

const ReplayKitState& GetReplayKitState()
{
    return Instance().state;
}

void SetReplayKitAvailable(bool available)
{
    Instance().state.available = available;
}

void SetReplayKitStartError(int32_t code)
{
    Instance().startError = code;
}

void SetReplayKitStopError(int32_t code)
{
    Instance().stopError = code;
}

void SetReplayKitScreenScale(float scale)
{
    Instance().screenScale = scale > 0.0f ? scale : 1.0f;
}

void ResetReplayKit()
{
    replaykitplugin::Plugin& plugin = Instance();
    const ReplayKitMessageSink sink = plugin.sink;
    plugin = replaykitplugin::Plugin();
    plugin.sink = sink;
}
