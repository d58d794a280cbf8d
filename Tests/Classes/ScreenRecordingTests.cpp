#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Classes/Overlays/RecordButton.h"
#include "Classes/ReplayKitShell.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Displays/ScreenRecordingCaptureGLES.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Overlays/ShellButton.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/VornaAppController.h"
#include "Platform/GameServices/ReplayKitPlugin.h"
#include "Platform/GameServices/ShellScreenRecorder.h"
#include "Platform/Shell/DiskSpace.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Tests/Classes/DisplaySurfaceGLESFixture.h"
#include "Tests/Classes/ShellScreenForTests.h"
#include "Tests/Classes/ShellViewFrameSurfaces.h"
#include "Tests/PngFilesForTests.h"

namespace screenrecordingtest
{
std::vector<std::string>& Answers()
{
    static std::vector<std::string> s_Answers;
    return s_Answers;
}

void RecordAnswer(const char* object, const char* method, const char* text)
{
    Answers().push_back(std::string(object) + " " + method + (text[0] != '\0' ? std::string(" ") + text : std::string()));
}

double s_Seconds = 0.0;
double TestClock()
{
    return s_Seconds;
}
void NoSleep(double) {}

// A folder of the case's own under the system's temporary folder.
std::string MakeRoot(const char* name)
{
    const std::string root = (std::filesystem::temp_directory_path() / (std::string("vorna-recordings-") + name + "-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    return root;
}

size_t FilesIn(const std::string& folder)
{
    std::error_code error;
    size_t count = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error); !error && it != std::filesystem::recursive_directory_iterator(); ++it)
        count += it->is_regular_file() ? 1 : 0;
    return count;
}
}

using screenrecordingtest::Answers;

// The plug-in over the shell's views (a 320 x 240 point screen at scale 2) and the real recorder,
// whose recordings go to a folder of the case; the run loop and platform clock are the case's.
class ScreenRecordingPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screenrecordingtest::s_Seconds = 100.0;
        SetPlatformClock(&screenrecordingtest::TestClock);
        m_Loop.SetClock(&screenrecordingtest::TestClock, &screenrecordingtest::NoSleep);
        m_Screen.Open(m_Loop, 640, 480);
        m_Root = screenrecordingtest::MakeRoot("plugin");
        ShellScreenRecorder::Shared().SetRootFolderForTests(m_Root);
        ResetReplayKit();
        Answers().clear();
        SetReplayKitMessageSink(&screenrecordingtest::RecordAnswer);
    }
    void TearDown() override
    {
        SetReplayKitMessageSink(nullptr);
        ResetReplayKit();
        Turns(3);
        DestroyShellViews();
        m_Screen.Close();
        SetPlatformClock(nullptr);
        ShellScreenRecorder::Shared().SetRootFolderForTests(std::string());
        // A discard leaves the root empty.
        EXPECT_EQ(0u, screenrecordingtest::FilesIn(m_Root));
        std::filesystem::remove_all(m_Root);
    }
    void Turns(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Loop.RunOneTurn();
    }
    // A frame of the plug-in: the answers of the frame before, then the run loop's turns (which
    // run what the recorder's handlers posted).
    std::vector<std::string> Frame()
    {
        Answers().clear();
        ReplayKitNextFrame();
        Turns(2);
        return Answers();
    }
    // A recording of frames of these colours (4 x 2 pixels each) through the plug-in.
    void Record(const std::vector<std::array<uint8_t, 3>>& colours)
    {
        VornaReplayKit_startRecording();
        ASSERT_EQ(std::vector<std::string>({"vorna_replay_kit OnStartRecordingSuccess"}), Frame());
        for (const auto& colour : colours)
        {
            std::vector<uint8_t> rgba;
            for (int i = 0; i < 8; ++i)
                rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], 255});
            ShellScreenRecorder::Shared().SubmitFrame(4, 2, rgba);
            ShellScreenRecorder::Shared().WaitUntilWritten(5.0);
        }
        VornaReplayKit_stopRecording();
        ASSERT_EQ(std::vector<std::string>({"vorna_replay_kit OnStopRecordingSuccess"}), Frame());
    }
    static const uint8_t* PixelAtPoint(const ShellImage& image, double x, double y)
    {
        return image.PixelAt(int32_t(x * image.scale), int32_t(y * image.scale));
    }

    ShellRunLoop m_Loop;
    ShellScreenForTests m_Screen;
    std::string m_Root;
};

TEST_F(ScreenRecordingPluginTest, TheWidgetTakesPointsAndTheButtonItsLayersAtTheScreensScale)
{
    // Hiding before any show makes no window.
    VornaReplayKit_showOverlayWindow(false);
    EXPECT_EQ(nullptr, GetReplayKitOverlayWindow());
    EXPECT_FALSE(GetReplayKitState().overlayVisible);
    VornaReplayKit_setWidgetPositionAndSize(30.0f, 60.0f, 120.0f);
    EXPECT_FLOAT_EQ(15.0f, GetReplayKitState().widgetX);
    EXPECT_FLOAT_EQ(30.0f, GetReplayKitState().widgetY);
    EXPECT_FLOAT_EQ(60.0f, GetReplayKitState().widgetSize);
    const RecordButtonGeometry g = ComputeRecordButtonGeometry(60.0);
    EXPECT_NEAR(30.0, g.cornerRadius, 1e-6);
    EXPECT_NEAR(7.2, g.borderWidth, 1e-5);
    EXPECT_NEAR(10.32, g.circleOrigin, 1e-5);
    EXPECT_NEAR(39.36, g.circleSide, 1e-5);
    EXPECT_NEAR(15.0, g.squareOrigin, 1e-9);
    EXPECT_NEAR(30.0, g.squareSide, 1e-9);
    EXPECT_NEAR(7.2, g.squareCornerRadius, 1e-5);
    EXPECT_NEAR(-0.6, g.shadowOrigin, 1e-5);
    EXPECT_NEAR(61.2, g.shadowSide, 1e-5);

    VornaReplayKit_showOverlayWindow(true);
    ShellWindow* window = GetReplayKitOverlayWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(kShellWindowLevelAlert, window->GetLevel());
    EXPECT_FALSE(window->IsHidden());
    EXPECT_EQ(0.0f, window->GetBackgroundColor().a);
    const ShellRect frame = window->GetFrame();
    EXPECT_EQ(15.0, frame.x);
    EXPECT_EQ(30.0, frame.y);
    EXPECT_EQ(60.0, frame.width);
    EXPECT_EQ(60.0, frame.height);
    // The window keeps its frame when the screen turns.
    ResizeShellWindows(240.0, 320.0);
    EXPECT_EQ(60.0, window->GetFrame().width);
    // The button's picture: 120 pixels for its 60 points, a white ring, a red disc inside it,
    // and between the disc and the square only the faint shadow.
    ShellButton* button = GetReplayKitRecordButton();
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(button, HitTestShellWindows({45.0, 60.0}));
    ShellImagePtr idle = button->GetImage();
    ASSERT_NE(nullptr, idle);
    EXPECT_EQ(120, idle->width);
    EXPECT_EQ(2.0, idle->scale);
    EXPECT_EQ((std::array<uint8_t, 4>{255, 255, 255, 255}), (std::array<uint8_t, 4>{PixelAtPoint(*idle, 30, 3)[0], PixelAtPoint(*idle, 30, 3)[1],
                                                                                    PixelAtPoint(*idle, 30, 3)[2], PixelAtPoint(*idle, 30, 3)[3]}));
    EXPECT_EQ(255, PixelAtPoint(*idle, 30, 12)[0]);
    EXPECT_EQ(0, PixelAtPoint(*idle, 30, 12)[1]);
    EXPECT_EQ(255, PixelAtPoint(*idle, 30, 30)[3]);
    EXPECT_EQ(0, PixelAtPoint(*idle, 1, 1)[3]) << "outside the circle";
    EXPECT_FALSE(IsReplayKitButtonShowingRecording());

    // A start shows the square at once; the disc's rim is no longer red.
    VornaReplayKit_startRecording();
    Turns(1);
    EXPECT_TRUE(IsReplayKitButtonShowingRecording());
    ShellImagePtr square = button->GetImage();
    EXPECT_EQ(51, PixelAtPoint(*square, 30, 12)[3]);
    EXPECT_EQ(0, PixelAtPoint(*square, 30, 12)[0]);
    EXPECT_EQ(255, PixelAtPoint(*square, 30, 30)[0]);
    EXPECT_EQ(std::vector<std::string>({"vorna_replay_kit OnStartRecordingSuccess"}), Frame());
    EXPECT_TRUE(GetReplayKitState().recording);

    // A new rectangle builds a new button in the window, showing the recording.
    VornaReplayKit_setWidgetPositionAndSize(100.0f, 100.0f, 80.0f);
    EXPECT_EQ(40.0, window->GetFrame().width);
    ASSERT_NE(nullptr, GetReplayKitRecordButton());
    EXPECT_EQ(80, GetReplayKitRecordButton()->GetImage()->width);
    EXPECT_TRUE(IsReplayKitButtonShowingRecording());
    // Hidden, the window stays for the next show.
    VornaReplayKit_showOverlayWindow(false);
    EXPECT_TRUE(window->IsHidden());
    EXPECT_NE(GetReplayKitRecordButton(), HitTestShellWindows({60.0, 60.0}));
    VornaReplayKit_showOverlayWindow(true);
    EXPECT_EQ(window, GetReplayKitOverlayWindow());
    VornaReplayKit_stopRecording();
    EXPECT_EQ(std::vector<std::string>({"vorna_replay_kit OnStopRecordingSuccess"}), Frame());
    EXPECT_FALSE(IsReplayKitButtonShowingRecording());
}

TEST_F(ScreenRecordingPluginTest, TheButtonsTapsAndTheRecordersFailuresAnswerInOrder)
{
    const std::string pre = "vorna_replay_kit ";
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> answers;
        bool buttonRecording;
    };
    const std::vector<Case> cases = {
        {"a forced start failure: its code with the minus sign, and the disc again",
         [] {
             SetReplayKitStartError(-5807);
             VornaReplayKit_startRecording();
         },
         {pre + "OnStartRecordingFailure -5807"},
         false},
        {"a tap while idle starts", [] {
             SetReplayKitStartError(0);
             GetReplayKitRecordButton()->SendActions();
         },
         {pre + "OnPreStartRecording", pre + "OnStartRecordingSuccess"}, true},
        {"a second start while recording fails with the recorder's code", [] { VornaReplayKit_startRecording(); },
         {pre + "OnStartRecordingFailure " + std::to_string(kScreenRecorderAlreadyRecording)}, false},
        {"a tap while recording: the pre-stop notice before the stop", [] { GetReplayKitRecordButton()->SendActions(); },
         {pre + "OnPreStopRecording", pre + "OnStopRecordingSuccess"}, false},
        {"a stop while idle", [] { VornaReplayKit_stopRecording(); },
         {pre + "OnStopRecordingFailure " + std::to_string(kScreenRecorderNotRecording)}, false},
        {"a forced stop failure", [] {
             VornaReplayKit_startRecording();
             SetReplayKitStopError(-5804);
             VornaReplayKit_stopRecording();
         },
         {pre + "OnStartRecordingSuccess", pre + "OnStopRecordingFailure -5804"}, false},
        {"a discard always answers", [] { VornaReplayKit_discardRecording(); }, {pre + "OnDiscardRecordingSuccess"}, false},
    };
    VornaReplayKit_setWidgetPositionAndSize(0.0f, 0.0f, 100.0f);
    VornaReplayKit_showOverlayWindow(true);
    for (const Case& c : cases)
    {
        c.act();
        EXPECT_EQ(c.answers, Frame()) << c.what;
        EXPECT_EQ(c.buttonRecording, IsReplayKitButtonShowingRecording()) << c.what;
    }
    SetReplayKitStopError(0);

    // The recorder's own refusals: unavailable, a folder it cannot make, too little space.
    ShellScreenRecorder recorder;
    const std::string root = screenrecordingtest::MakeRoot("refusals");
    std::vector<int32_t> codes;
    auto start = [&]() {
        recorder.StartRecording(false, [&](int32_t error) { codes.push_back(error); });
        recorder.WaitForHandlers(5.0);
    };
    recorder.SetAvailableForTests(false);
    EXPECT_FALSE(recorder.IsAvailable());
    start();
    recorder.SetAvailableForTests(true);
    // A file where the root should be.
    { std::ofstream(root).put('x'); }
    recorder.SetRootFolderForTests(root);
    start();
    std::filesystem::remove(root);
    SetDiskStatReaderForTests([](const std::string&, struct statvfs& volume) {
        volume = {};
        volume.f_frsize = 1;
        volume.f_bsize = 1;
        volume.f_bavail = 63ull << 20;
        return true;
    });
    start();
    SetDiskStatReaderForTests(nullptr);
    EXPECT_EQ(std::vector<int32_t>({kScreenRecorderUnavailable, kScreenRecorderFolderNotWritable, kScreenRecorderLowDiskSpace}), codes);
    EXPECT_FALSE(recorder.IsRecording());
    std::filesystem::remove_all(root);
}

TEST_F(ScreenRecordingPluginTest, ThePreviewPlaysTheFramesOnceThenATapFinishesIt)
{
    // Nothing to preview yet.
    VornaReplayKit_showPreview();
    EXPECT_FALSE(GetReplayKitState().previewShown);
    EXPECT_EQ(nullptr, GetReplayKitPreviewView());
    ShellScreenRecorder::Shared().SetFrameRate(4.0);
    Record({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    ASSERT_NE(nullptr, GetReplayKitClip());
    EXPECT_EQ(3u, GetReplayKitClip()->frames.size());

    VornaReplayKit_showPreview();
    VornaReplayKit_showPreview();
    EXPECT_EQ(1, GetReplayKitState().previewsShown);
    // Presented hidden, dismissed and presented again over the root.
    Turns(4);
    ShellView* view = GetReplayKitPreviewView();
    ASSERT_NE(nullptr, view);
    EXPECT_FALSE(view->IsHidden());
    EXPECT_NE(nullptr, view->GetWindow());
    EXPECT_EQ(view, HitTestShellWindows({160.0, 120.0}));
    EXPECT_TRUE(view->IsAnimating());
    // The first frame shown is the first recorded, then one every quarter second.
    const std::vector<std::array<int, 3>> expected = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int32_t i = 0; i < 3; ++i)
    {
        view->WillDraw();
        EXPECT_EQ(i, GetReplayKitPreviewFrame());
        ASSERT_NE(nullptr, view->GetImage());
        const uint8_t* p = view->GetImage()->PixelAt(1, 1);
        EXPECT_EQ(expected[size_t(i)], (std::array<int, 3>{p[0], p[1], p[2]})) << "frame " << i;
        screenrecordingtest::s_Seconds += 0.25;
    }
    screenrecordingtest::s_Seconds += 5.0;
    view->WillDraw();
    EXPECT_EQ(2, GetReplayKitPreviewFrame());
    EXPECT_TRUE(HasReplayKitPreviewPlayed());
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_TRUE(Frame().empty()) << "no answer before the user finishes it";

    // A tap finishes it: dismissed, then the completion's answer.
    ShellTouch touch;
    view->TouchEnded(touch, {10.0, 10.0});
    Turns(2);
    EXPECT_EQ(std::vector<std::string>({"vorna_replay_kit OnPreviewRecordingCompleted"}), Frame());
    EXPECT_FALSE(GetReplayKitState().previewShown);
    EXPECT_EQ(nullptr, GetReplayKitPreviewView());
    // The clip stays for another preview, which the scripted "preview done" finishes.
    VornaReplayKit_showPreview();
    EXPECT_EQ(2, GetReplayKitState().previewsShown);
    Turns(4);
    ASSERT_NE(nullptr, GetReplayKitPreviewView());
    FinishReplayKitPreview();
    Turns(2);
    EXPECT_EQ(std::vector<std::string>({"vorna_replay_kit OnPreviewRecordingCompleted"}), Frame());

    // A new recording replaces the clip and removes the old one's files.
    const std::string oldFolder = GetReplayKitClip()->folder;
    Record({{9, 9, 9}});
    EXPECT_FALSE(std::filesystem::exists(oldFolder));
    // After a discard there is nothing to preview.
    VornaReplayKit_discardRecording();
    EXPECT_EQ(std::vector<std::string>({"vorna_replay_kit OnDiscardRecordingSuccess"}), Frame());
    VornaReplayKit_showPreview();
    EXPECT_EQ(2, GetReplayKitState().previewsShown);
    EXPECT_EQ(nullptr, GetReplayKitPreviewView());
}

TEST(ShellScreenRecorderTest, AFullQueueDropsAndCountsFramesWithoutWaiting)
{
    ShellScreenRecorder recorder;
    const std::string root = screenrecordingtest::MakeRoot("queue");
    recorder.SetRootFolderForTests(root);
    // What earlier processes left: the first start removes the clips of those that have ended.
    const std::string ended = root + "/recording-999999999-2", mine = root + "/recording-" + std::to_string(getpid()) + "-9",
                      other = root + "/holiday";
    for (const std::string& folder : {ended, mine, other})
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/frame_00000.png").put('x');
    }
    // The writer is held inside the start's handler while frames arrive.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started {false};
    recorder.StartRecording(false, [&](int32_t error) {
        EXPECT_EQ(0, error);
        started = true;
        released.wait();
    });
    while (!started)
        usleep(1000);
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(other));
    const std::vector<uint8_t> frame(2 * 2 * 4, 200);
    int32_t taken = 0;
    for (int i = 0; i < 12; ++i)
        taken += recorder.SubmitFrame(2, 2, frame) ? 1 : 0;
    EXPECT_EQ(int32_t(ShellScreenRecorder::kQueueCapacity), taken);
    EXPECT_EQ(4u, recorder.GetDroppedFrames());
    // Malformed frames are refused, not counted.
    EXPECT_FALSE(recorder.SubmitFrame(2, 2, std::vector<uint8_t>(3)));
    release.set_value();
    std::shared_ptr<const ScreenRecording> clip;
    recorder.StopRecording([&](std::shared_ptr<const ScreenRecording> recording, int32_t error) {
        EXPECT_EQ(0, error);
        clip = recording;
    });
    ASSERT_TRUE(recorder.WaitForHandlers(10.0));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(8u, clip->frames.size());
    EXPECT_EQ(4u, clip->droppedFrames);
    EXPECT_EQ(root, clip->folder.substr(0, root.size()));
    EXPECT_TRUE(clip->audio.empty());
    EXPECT_FALSE(recorder.SubmitFrame(2, 2, frame)) << "not recording";
    bool discarded = false;
    recorder.DiscardRecording([&]() { discarded = true; });
    ASSERT_TRUE(recorder.WaitForHandlers(10.0));
    EXPECT_TRUE(discarded);
    EXPECT_FALSE(std::filesystem::exists(clip->folder));
    EXPECT_TRUE(std::filesystem::exists(root)) << "only the recording's folder goes";
    std::filesystem::remove_all(root);
}

// A real recording on llvmpipe: each presented frame read back from the host's frame buffer.
class ScreenRecordingGLESTest : public DisplaySurfaceGLESTest
{
protected:
    void SetUp() override
    {
        DisplaySurfaceGLESTest::SetUp();
        m_Root = screenrecordingtest::MakeRoot("gles");
        ShellScreenRecorder::Shared().SetRootFolderForTests(m_Root);
        ResetReplayKit();
        InstallReplayKitShell();
        Answers().clear();
        SetReplayKitMessageSink(&screenrecordingtest::RecordAnswer);
    }
    void TearDown() override
    {
        SetReplayKitMessageSink(nullptr);
        UninstallReplayKitShell();
        ResetReplayKit();
        // The context goes with the case: so do the drawing's and the capture's GL objects.
        ReleaseShellViewDrawingGLES();
        ReleaseRecordedFrameCaptureGLES();
        ShellScreenRecorder::Shared().SetRootFolderForTests(std::string());
        std::filesystem::remove_all(m_Root);
        DisplaySurfaceGLESTest::TearDown();
    }
    std::string m_Root;
};

TEST_F(ScreenRecordingGLESTest, TenPresentedFramesBecomeTenPNGFilesOfTheirPixels)
{
    Recreate(0, -1, -1);
    EXPECT_TRUE(VornaReplayKit_isReplayKitAvailable());
    // The floating button over the top left of the 32 x 32 point screen: (4, 4) and 16 points
    // (the fixture's screen has no scale of the shell's: the button is drawn at 1 pixel a point
    // and spread over the host's pixels).
    VornaReplayKit_setWidgetPositionAndSize(4.0f * float(GetShellMainScreenScale()), 4.0f * float(GetShellMainScreenScale()),
                                            16.0f * float(GetShellMainScreenScale()));
    VornaReplayKit_showOverlayWindow(true);
    VornaReplayKit_startRecording();
    ReplayKitNextFrame();
    ASSERT_EQ(std::vector<std::string>({"vorna_replay_kit OnStartRecordingSuccess"}), Answers());
    Answers().clear();
    auto colour = [](int i) { return std::array<float, 4>{float(i) / 9.0f, 1.0f - float(i) / 9.0f, float(i % 2), 1.0f}; };
    // Each frame written before the next (a full queue would drop it).
    for (int i = 0; i < 10; ++i)
    {
        ClearFrameAndPresent(colour(i).data());
        ASSERT_TRUE(ShellScreenRecorder::Shared().WaitUntilWritten(10.0));
    }
    // The last frame is still in its buffer until the stop hands it over.
    VornaReplayKit_stopRecording();
    ReplayKitNextFrame();
    ASSERT_EQ(std::vector<std::string>({"vorna_replay_kit OnStopRecordingSuccess"}), Answers());
    std::shared_ptr<const ScreenRecording> clip = GetReplayKitClip();
    ASSERT_NE(nullptr, clip);
    ASSERT_EQ(10u, clip->frames.size());
    EXPECT_EQ(0u, clip->droppedFrames);
    for (int i = 0; i < 10; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame_%05d.png", i);
        EXPECT_EQ(clip->folder + name, clip->frames[size_t(i)]);
        int32_t width = 0, height = 0;
        bool alpha = true;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(DecodePNG(clip->frames[size_t(i)], width, height, alpha, pixels));
        EXPECT_EQ(GetShellGLESDrawableWidth(), width);
        EXPECT_EQ(GetShellGLESDrawableHeight(), height);
        EXPECT_FALSE(alpha);
        const auto c = colour(i);
        const size_t row = size_t(width) * 4;
        for (size_t at : {size_t(0), row * size_t(height / 2) + row - 4, pixels.size() - 4})
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(std::lround(c[size_t(k)] * 255.0f), pixels[at + size_t(k)], 2) << "frame " << i << " byte " << at;
        // The shell's views are in the recording: the button's red square and white ring (the
        // screen's points spread over the host's pixels, the top row first).
        auto at = [&](double x, double y) { return &pixels[row * size_t(y / 32.0 * height) + size_t(x / 32.0 * width) * 4]; };
        const uint8_t* centre = at(12.0, 12.0);
        EXPECT_EQ((std::array<int, 3>{255, 0, 0}), (std::array<int, 3>{centre[0], centre[1], centre[2]})) << "frame " << i;
        const uint8_t* ring = at(12.0, 4.6);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(240, ring[k]) << "frame " << i << " the ring";
        if (i == 9)
        {
            // For a person to look at (stored bottom row first, as read back).
            std::vector<uint8_t> bottomUp(pixels.size());
            for (int32_t y = 0; y < height; ++y)
                std::memcpy(&bottomUp[size_t(height - 1 - y) * row], &pixels[size_t(y) * row], row);
            WriteFramePNG("screen-recording-last-frame", width, height, bottomUp);
        }
    }
    // Frames presented after the stop are not read.
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ClearFrameAndPresent(black);
    EXPECT_EQ(10u, screenrecordingtest::FilesIn(clip->folder));
    VornaReplayKit_discardRecording();
    ReplayKitNextFrame();
    EXPECT_FALSE(std::filesystem::exists(clip->folder));
}

// The floating record button over a presented frame, on each device: its red square inside the
// white ring over the frame's grey at the top left of the 32 x 32 point screen.
template <typename Surface>
class RecordButtonFrameTest : public Surface
{
protected:
    void SetUp() override
    {
        Surface::SetUp();
        ResetReplayKit();
        InstallReplayKitShell();
        SetReplayKitMessageSink(&screenrecordingtest::RecordAnswer);
    }
    void TearDown() override
    {
        SetReplayKitMessageSink(nullptr);
        UninstallReplayKitShell();
        ResetReplayKit();
        this->ReleaseViewDrawing();
        Surface::TearDown();
    }
};
TYPED_TEST_SUITE(RecordButtonFrameTest, ShellViewFrameSurfaces);

TYPED_TEST(RecordButtonFrameTest, TheRecordButtonIsDrawnOverThePresentedFrame)
{
    ASSERT_NO_FATAL_FAILURE(this->StartSurface());
    // (4, 4) and 16 points, given in the screen's pixels.
    const float scale = float(GetShellMainScreenScale());
    VornaReplayKit_setWidgetPositionAndSize(4.0f * scale, 4.0f * scale, 16.0f * scale);
    VornaReplayKit_showOverlayWindow(true);
    VornaReplayKit_startRecording();
    ReplayKitNextFrame();
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> pixels = this->PresentFrame(grey, width, height);
    ASSERT_GT(width, 0);
    ASSERT_EQ(size_t(width) * size_t(height) * 4, pixels.size());
    WriteFramePNG(std::string("record-button-over-the-frame-") + TypeParam::kName, width, height, pixels);
    // Points from the top left; rows from the bottom.
    auto at = [&](double x, double y) {
        return &pixels[(size_t(height - 1 - int32_t(y / 32.0 * height)) * size_t(width) + size_t(x / 32.0 * width)) * 4];
    };
    const uint8_t* centre = at(12.0, 12.0);
    EXPECT_EQ((std::array<int, 3>{255, 0, 0}), (std::array<int, 3>{centre[0], centre[1], centre[2]})) << "the square";
    const uint8_t* ring = at(12.0, 4.6);
    for (int k = 0; k < 3; ++k)
        EXPECT_LE(240, ring[k]) << "the ring";
    const uint8_t* frame = at(28.0, 28.0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(64, frame[k], 2) << "the frame beside the button";
    VornaReplayKit_stopRecording();
    ReplayKitNextFrame();
    VornaReplayKit_discardRecording();
    ReplayKitNextFrame();
}
