#include "Platform/GameServices/ReplayKitPlugin.h"

#include <mutex>
#include <utility>
#include <vector>

#include "Runtime/Utilities/Logging.h"

namespace replaykitplugin
{
constexpr const char kObjectName[] = "vorna_replay_kit";
// How long a frame's delivery waits for the recorder's answers in hand.
constexpr double kHandlerWait = 2.0;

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
    const ReplayKitUIHost* ui = nullptr;
    bool overlayExists = false;
    // Answers and the state changes they bring, queued by any thread.
    std::mutex mutex;
    std::vector<Answer> queued;
    std::vector<std::function<void(ReplayKitState&)>> changes;
    // The last stopped recording (main thread).
    std::shared_ptr<const ScreenRecording> clip;
};

Plugin& Instance()
{
    static Plugin s_Plugin;
    return s_Plugin;
}

// Any thread: the answer, and what it changes, reach the main thread at the next frame.
void Reply(const char* method, std::string text = std::string(), std::function<void(ReplayKitState&)> change = nullptr)
{
    Plugin& plugin = Instance();
    std::lock_guard<std::mutex> lock(plugin.mutex);
    plugin.queued.push_back(Answer {method, std::move(text)});
    if (change)
        plugin.changes.push_back(std::move(change));
}

// Main thread: the button's layers show the disc or the square, when the window exists.
void ShowButtonRecording(bool recording)
{
    Plugin& plugin = Instance();
    if (plugin.overlayExists && plugin.ui != nullptr && plugin.ui->setButtonRecording != nullptr)
        plugin.ui->setButtonRecording(recording);
}
}

using replaykitplugin::Instance;

extern "C"
{
bool VornaReplayKit_isReplayKitAvailable()
{
    return ShellScreenRecorder::Shared().IsAvailable();
}

void VornaReplayKit_startRecording()
{
    replaykitplugin::Plugin& plugin = Instance();
    replaykitplugin::ShowButtonRecording(true);
    if (plugin.startError != 0)
    {
        replaykitplugin::ShowButtonRecording(false);
        replaykitplugin::Reply("OnStartRecordingFailure", std::to_string(plugin.startError));
        return;
    }
    const ReplayKitUIHost* ui = plugin.ui;
    ShellScreenRecorder::Shared().StartRecording(plugin.state.useMicrophone, [ui](int32_t error) {
        // The recorder's thread: the button's change goes to the main run loop (with the answers
        // when there is none); the answer is queued from here.
        if (error != 0)
        {
            const auto showDisc = []() { replaykitplugin::ShowButtonRecording(false); };
            if (ui != nullptr && ui->postToMain != nullptr)
            {
                ui->postToMain(showDisc);
                replaykitplugin::Reply("OnStartRecordingFailure", std::to_string(error));
            }
            else
                replaykitplugin::Reply("OnStartRecordingFailure", std::to_string(error), [showDisc](ReplayKitState&) { showDisc(); });
            return;
        }
        replaykitplugin::Reply("OnStartRecordingSuccess", std::string(), [](ReplayKitState& state) { state.recording = true; });
    });
}

void VornaReplayKit_stopRecording()
{
    replaykitplugin::Plugin& plugin = Instance();
    replaykitplugin::ShowButtonRecording(false);
    if (plugin.ui != nullptr && plugin.ui->flushCapture != nullptr)
        plugin.ui->flushCapture();
    const int32_t forced = plugin.stopError;
    ShellScreenRecorder::Shared().StopRecording([forced](std::shared_ptr<const ScreenRecording> clip, int32_t error) {
        if (forced != 0 || error != 0)
        {
            LogString("stop recording with error");
            replaykitplugin::Reply("OnStopRecordingFailure", std::to_string(forced != 0 ? forced : error),
                                   [](ReplayKitState& state) { state.recording = false; });
            return;
        }
        replaykitplugin::Reply("OnStopRecordingSuccess", std::string(), [clip](ReplayKitState& state) {
            state.recording = false;
            state.hasClip = true;
            Instance().clip = clip;
        });
    });
}

void VornaReplayKit_discardRecording()
{
    ShellScreenRecorder::Shared().DiscardRecording([]() {
        replaykitplugin::Reply("OnDiscardRecordingSuccess", std::string(), [](ReplayKitState& state) {
            state.hasClip = false;
            Instance().clip.reset();
        });
    });
}

void VornaReplayKit_showPreview()
{
    replaykitplugin::Plugin& plugin = Instance();
    ReplayKitState& state = plugin.state;
    if (!state.hasClip || state.previewShown)
        return;
    state.previewShown = true;
    ++state.previewsShown;
    PrintConsole("Presenting preview with style %i\n", state.previewStyle);
    if (plugin.ui != nullptr && plugin.ui->presentPreview != nullptr)
        plugin.ui->presentPreview(plugin.clip, state.previewStyle);
}

void VornaReplayKit_setPreviewPresentationStyle(int32_t style)
{
    PrintConsole("Setting preview style %i\n", style);
    Instance().state.previewStyle = style;
}

void VornaReplayKit_setUseMicrophone(bool useMicrophone)
{
    Instance().state.useMicrophone = useMicrophone;
}

void VornaReplayKit_setWidgetPositionAndSize(float x, float y, float size)
{
    replaykitplugin::Plugin& plugin = Instance();
    const double hostScale = plugin.ui != nullptr && plugin.ui->screenScale != nullptr ? plugin.ui->screenScale() : 0.0;
    const double scale = hostScale > 0.0 ? hostScale : double(plugin.screenScale);
    plugin.state.widgetX = float(x / scale);
    plugin.state.widgetY = float(y / scale);
    plugin.state.widgetSize = float(size / scale);
    if (plugin.overlayExists && plugin.ui != nullptr && plugin.ui->rebuildButton != nullptr)
        plugin.ui->rebuildButton(plugin.state.widgetX, plugin.state.widgetY, plugin.state.widgetSize);
}

void VornaReplayKit_showOverlayWindow(bool show)
{
    replaykitplugin::Plugin& plugin = Instance();
    // Hiding before any show does nothing.
    if (!show && !plugin.overlayExists)
        return;
    plugin.state.overlayVisible = show;
    if (show)
        plugin.overlayExists = true;
    if (plugin.ui != nullptr && plugin.ui->setOverlay != nullptr)
        plugin.ui->setOverlay(show, plugin.state.widgetX, plugin.state.widgetY, plugin.state.widgetSize);
}
}

void ReplayKitOnButton()
{
    if (ShellScreenRecorder::Shared().IsRecording())
    {
        replaykitplugin::Reply("OnPreStopRecording");
        VornaReplayKit_stopRecording();
    }
    else
    {
        replaykitplugin::Reply("OnPreStartRecording");
        VornaReplayKit_startRecording();
    }
}

void SetReplayKitMessageSink(ReplayKitMessageSink sink)
{
    Instance().sink = sink;
}

void SetReplayKitUIHost(const ReplayKitUIHost* host)
{
    Instance().ui = host;
}

void ReplayKitNextFrame()
{
    replaykitplugin::Plugin& plugin = Instance();
    // The recorder's handlers asked for so far run before their answers are looked at.
    ShellScreenRecorder::Shared().WaitForHandlers(replaykitplugin::kHandlerWait);
    std::vector<replaykitplugin::Answer> answers;
    std::vector<std::function<void(ReplayKitState&)>> changes;
    {
        std::lock_guard<std::mutex> lock(plugin.mutex);
        answers = std::move(plugin.queued);
        changes = std::move(plugin.changes);
        plugin.queued.clear();
        plugin.changes.clear();
    }
    for (const auto& change : changes)
        change(plugin.state);
    if (plugin.sink == nullptr)
        return;
    for (const replaykitplugin::Answer& answer : answers)
        plugin.sink(replaykitplugin::kObjectName, answer.method.c_str(), answer.text.c_str());
}

void ReplayKitClosePreview()
{
    replaykitplugin::Plugin& plugin = Instance();
    if (!plugin.state.previewShown)
        return;
    auto completed = []() {
        Instance().state.previewShown = false;
        replaykitplugin::Reply("OnPreviewRecordingCompleted");
    };
    if (plugin.ui != nullptr && plugin.ui->dismissPreview != nullptr)
        plugin.ui->dismissPreview(completed);
    else
        completed();
}

const ReplayKitState& GetReplayKitState()
{
    return Instance().state;
}

std::shared_ptr<const ScreenRecording> GetReplayKitClip()
{
    return Instance().clip;
}

void SetReplayKitAvailable(bool available)
{
    ShellScreenRecorder::Shared().SetAvailableForTests(available);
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
    ShellScreenRecorder& recorder = ShellScreenRecorder::Shared();
    if (recorder.IsRecording())
        recorder.StopRecording(nullptr);
    recorder.DiscardRecording(nullptr);
    recorder.WaitForHandlers(replaykitplugin::kHandlerWait);
    recorder.SetAvailableForTests(true);
    std::lock_guard<std::mutex> lock(plugin.mutex);
    plugin.state = ReplayKitState();
    plugin.startError = plugin.stopError = 0;
    plugin.screenScale = 1.0f;
    plugin.overlayExists = false;
    plugin.queued.clear();
    plugin.changes.clear();
    plugin.clip.reset();
}
