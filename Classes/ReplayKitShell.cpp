/*
 * Supplies the views behind the screen-recording plug-in by handing it a table of functions,
 * kHost, to call. One group of functions builds and moves a small floating window with the record
 * button; the other presents and dismisses a controller that plays the recorded frames. All of
 * them work on the single Shell returned by State(). Taps go the other way, from the button and
 * the preview into the plug-in, which then decides what to show. InstallReplayKitShell must run
 * before the plug-in can draw, and UninstallReplayKitShell detaches the table before it destroys
 * the views.
 */
#include "Classes/ReplayKitShell.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Classes/Overlays/RecordButton.h"
#include "Classes/Overlays/ShellButton.h"
#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Views/ShellViewController.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Displays/ScreenRecordingCaptureGLES.h"
#include "Classes/VornaAppController.h"
#include "Platform/GameServices/ReplayKitPlugin.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Misc/PlatformClock.h"

namespace replaykitshell
{
// The record button: a custom button whose picture is the plug-in's layers.
class RecordButtonView : public ShellButton
{
public:
    RecordButtonView(const ShellRect& frame, bool recording) : ShellButton(kShellButtonTypeCustom, frame)
    {
        SetName("ReplayKitRecordButton");
        AddTarget(&ReplayKitOnButton, kShellControlEventTouchUpInside);
        SetRecording(recording);
    }
    void SetRecording(bool recording)
    {
        m_Recording = recording;
        // The picture is redrawn on each change at the view's width in points and the screen's
        // scale. Only the width is used because the button's frame is square.
        SetImage(DrawRecordButtonImage(GetBounds().width, GetShellMainScreenScale(), recording));
    }
    bool IsRecording() const { return m_Recording; }

private:
    bool m_Recording = false;
};

// The preview's view: black, the recorded frames fitted inside, one after another at the
// recording's rate from the moment it is first drawn; a tap finishes it.
class PreviewView : public ShellView
{
public:
    // The clip is shared with the controller and whoever recorded it, so the frames are not copied
    // for playback.
    explicit PreviewView(std::shared_ptr<const ScreenRecording> clip) : ShellView({0.0, 0.0, GetShellMainScreenPoints().width, GetShellMainScreenPoints().height}),
                                                                      m_Clip(std::move(clip))
    {
        SetName("ReplayKitPreview");
        SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        SetContentMode(ShellContentMode::kAspectFit);
        SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    }
    void WillDraw() override
    {
        // Without frames the preview counts as played at once; otherwise IsAnimating would stay
        // true for good.
        if (m_Clip == nullptr || m_Clip->frames.empty())
        {
            m_Played = true;
            return;
        }
        const double now = GetPlatformSeconds();
        // A negative start means not drawn yet. Timing from the first draw keeps the time spent
        // presenting the controller from eating into the clip.
        if (m_Start < 0.0)
            m_Start = now;
        const int32_t last = int32_t(m_Clip->frames.size()) - 1;
        // The frame follows from elapsed time and not from the number of draws, so slow drawing
        // skips frames instead of stretching the clip. At 30 frames per second, 0.5 seconds gives
        // index 15; a clip of 10 frames is held at its last index, 9. The floor of 1.0 on the rate
        // lets a clip with a zero or negative rate still advance.
        const int32_t index = std::min(last, int32_t(std::floor((now - m_Start) * std::max(1.0, m_Clip->framesPerSecond))));
        if (index != m_Shown)
        {
            // A frame that cannot be read keeps the one before on screen.
            if (ShellImagePtr image = LoadShellImagePNG(m_Clip->frames[size_t(index)], GetShellMainScreenScale()))
                SetImage(image);
            // Set even when the image failed to load, so an unreadable frame is tried once and not
            // on every draw.
            m_Shown = index;
        }
        // Playback counts as over as soon as the last index is reached, so a clip with a single
        // frame is played on its first draw.
        m_Played = index == last;
    }
    bool IsAnimating() const override { return !m_Played; }
    void TouchEnded(const ShellTouch&, ShellPoint) override { FinishReplayKitPreview(); }
    int32_t GetShownFrame() const { return m_Shown; }
    bool HasPlayed() const { return m_Played; }

private:
    std::shared_ptr<const ScreenRecording> m_Clip;
    double m_Start = -1.0;
    int32_t m_Shown = -1;
    bool m_Played = false;
};

class PreviewController : public ShellViewController
{
public:
    explicit PreviewController(std::shared_ptr<const ScreenRecording> clip) : m_Clip(std::move(clip)) {}
    // The cast holds because LoadView installs a PreviewView and nothing here replaces it.
    PreviewView* GetPreviewView() { return static_cast<PreviewView*>(GetView()); }

protected:
    void LoadView() override { SetOwnedView(std::make_unique<PreviewView>(m_Clip)); }

private:
    std::shared_ptr<const ScreenRecording> m_Clip;
};

// All the views that exist at the moment. The window and its root controller are given plain
// pointers to the controller and the button, so these must be replaced or destroyed in a fitting
// order. preview is set as soon as a presentation begins, while previewUp becomes true only when
// the second presentation succeeds.
struct Shell
{
    std::unique_ptr<ShellWindow> overlay;
    std::unique_ptr<ShellViewController> overlayRoot;
    std::unique_ptr<RecordButtonView> button;
    std::unique_ptr<PreviewController> preview;
    bool previewUp = false;
};

Shell& State()
{
    static Shell s_Shell;
    return s_Shell;
}

// A new button (and its controller) becomes the window's root; the old ones go with it.
void BuildButton(float x, float y, float size)
{
    // Needs the overlay window to exist. The recording look is carried over from the old button,
    // or taken from the recorder when there is none.
    Shell& shell = State();
    const bool recording = shell.button != nullptr ? shell.button->IsRecording() : ShellScreenRecorder::Shared().IsRecording();
    auto button = std::make_unique<RecordButtonView>(ShellRect {0.0, 0.0, size, size}, recording);
    auto root = std::make_unique<ShellViewController>();
    root->SetView(button.get());
    shell.overlay->SetFrame({x, y, size, size});
    // The window gets the new root before the old controller is freed, and the old controller goes
    // before the old button that is its view, so neither is left pointing at a destroyed object.
    shell.overlay->SetRootViewController(root.get());
    shell.overlayRoot = std::move(root);
    shell.button = std::move(button);
}

// The window is made on the first request to show it; hiding before that does nothing. Hiding
// later keeps the window and button for the next time.
void SetOverlay(bool visible, float x, float y, float size)
{
    Shell& shell = State();
    if (shell.overlay == nullptr)
    {
        if (!visible)
            return;
        shell.overlay = std::make_unique<ShellWindow>(ShellRect {x, y, size, size});
        // The window covers only the button's square, so it must not be stretched to the screen
        // when that changes size.
        shell.overlay->SetFollowsScreenSize(false);
        shell.overlay->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
        shell.overlay->SetUserInteractionEnabled(true);
        shell.overlay->SetLevel(kShellWindowLevelAlert);
        BuildButton(x, y, size);
    }
    shell.overlay->SetFrame({x, y, size, size});
    shell.overlay->SetHidden(!visible);
}

void RebuildButton(float x, float y, float size)
{
    if (State().overlay != nullptr)
        BuildButton(x, y, size);
}

// Ignored while there is no button, since BuildButton reads the recorder's state when it makes the
// first one.
void SetButtonRecording(bool recording)
{
    if (RecordButtonView* button = State().button.get())
        button->SetRecording(recording);
}

// Presented hidden without animation, dismissed, then shown and presented again: the sequence
// that leaves the preview settled in its presentation style.
void PresentPreview(std::shared_ptr<const ScreenRecording> clip, int32_t)
{
    Shell& shell = State();
    ShellRootViewController* root = GetShellRootViewController();
    // One preview at a time: a clip that arrives while another is held, or before there is a root
    // view controller, is dropped.
    if (root == nullptr || shell.preview != nullptr)
        return;
    shell.preview = std::make_unique<PreviewController>(std::move(clip));
    PreviewController* preview = shell.preview.get();
    preview->GetView()->SetHidden(true);
    root->PresentViewController(preview, [root, preview]() {
        root->DismissViewController([root, preview]() {
            // The preview may have been closed during the dismissal. Only the pointer is compared,
            // so a preview that is gone is not touched.
            if (State().preview.get() != preview)
                return;
            preview->GetView()->SetHidden(false);
            State().previewUp = root->PresentViewController(preview, nullptr);
        });
    });
}

void DismissPreview(std::function<void()> completion)
{
    Shell& shell = State();
    // A preview that has not settled on screen has nothing to dismiss, so it is dropped and the
    // completion runs before this returns.
    if (shell.preview == nullptr || !shell.previewUp)
    {
        shell.preview.reset();
        shell.previewUp = false;
        if (completion)
            completion();
        return;
    }
    shell.previewUp = false;
    // This callback runs as part of the controller's own dismissal, so destroying the controller
    // is put off to the next turn of the run loop. The caller's completion does not wait for that.
    shell.preview->DismissViewController([completion]() {
        // The controller goes once its dismissal is over.
        RunOnNextShellTurn([]() { State().preview.reset(); });
        if (completion)
            completion();
    });
}

void PostToMain(std::function<void()> work)
{
    // With no run loop the work runs at once on the calling thread, so it is not lost.
    if (ShellRunLoop* loop = GetShellRunLoop())
        loop->Post(std::move(work));
    else
        work();
}

// Filled by position, so the entries must keep the order of the fields in ReplayKitUIHost.
const ReplayKitUIHost kHost = {&SetOverlay,    &RebuildButton, &SetButtonRecording, &PresentPreview, &DismissPreview, &FlushRecordedFrameGLES,
                               &PostToMain,    &GetShellMainScreenScale};
}

void InstallReplayKitShell()
{
    SetReplayKitUIHost(&replaykitshell::kHost);
}

void UninstallReplayKitShell()
{
    // The plug-in loses the table first, so it cannot ask for a view while they are being torn
    // down.
    SetReplayKitUIHost(nullptr);
    replaykitshell::Shell& shell = replaykitshell::State();
    if (shell.preview != nullptr && shell.previewUp)
        shell.preview->DismissViewController(nullptr);
    shell.preview.reset();
    shell.previewUp = false;
    // The window goes before the controller it shows, and the controller before the button that is
    // its view.
    shell.overlay.reset();
    shell.overlayRoot.reset();
    shell.button.reset();
}

void FinishReplayKitPreview()
{
    // The preview does not dismiss itself; the request goes to the plug-in, so a tap and a script
    // take the same path.
    ReplayKitClosePreview();
}

void RecordScreenFromScript(bool start)
{
    if (start)
        VornaReplayKit_startRecording();
    else
        VornaReplayKit_stopRecording();
}

ShellWindow* GetReplayKitOverlayWindow()
{
    return replaykitshell::State().overlay.get();
}

// Borrowed, and replaced whenever the button is rebuilt, so callers should ask again instead of
// keeping it.
ShellButton* GetReplayKitRecordButton()
{
    return replaykitshell::State().button.get();
}

bool IsReplayKitButtonShowingRecording()
{
    const replaykitshell::RecordButtonView* button = replaykitshell::State().button.get();
    return button != nullptr && button->IsRecording();
}

ShellView* GetReplayKitPreviewView()
{
    replaykitshell::Shell& shell = replaykitshell::State();
    return shell.preview != nullptr ? shell.preview->GetView() : nullptr;
}

int32_t GetReplayKitPreviewFrame()
{
    replaykitshell::Shell& shell = replaykitshell::State();
    // The answer is -1 both when there is no preview and when one has not drawn a frame yet.
    return shell.preview != nullptr ? shell.preview->GetPreviewView()->GetShownFrame() : -1;
}

bool HasReplayKitPreviewPlayed()
{
    replaykitshell::Shell& shell = replaykitshell::State();
    return shell.preview != nullptr && shell.preview->GetPreviewView()->HasPlayed();
}
