// The shell's views: geometry, layout and hit-testing, windows and modal controllers, the
// notification centre with the view-event observers and render plug-in delegates, touches routed
// to views, and the views drawn over the presented frame on llvmpipe, leaving the device's GL
// state as its own uploads expect it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Displays/DisplayManager.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Input/ShellTouchRouting.h"
#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewController.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Views/ViewEventObservers.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/GfxDevice/TextureCodec.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Tests/Classes/DisplaySurfaceGLESFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"
#include "Tests/PngFilesForTests.h"

namespace
{
bool Near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

TEST(ShellViewTreeTest, FrameBoundsAndCentreFollowTheTransformAndPointsConvertBothWays)
{
    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    ShellView view({10.0, 20.0, 100.0, 50.0});
    window.AddSubview(&view);
    EXPECT_TRUE(Near(60.0, view.GetCenter().x) && Near(45.0, view.GetCenter().y));
    EXPECT_TRUE(Near(100.0, view.GetBounds().width) && Near(50.0, view.GetBounds().height));
    // A quarter turn about the centre: the frame's sides swap, the bounds keep theirs.
    view.SetTransform(RotationTransformOfOrientation(3));
    const ShellRect turned = view.GetFrame();
    EXPECT_TRUE(Near(35.0, turned.x) && Near(-5.0, turned.y) && Near(50.0, turned.width) && Near(100.0, turned.height));
    const ShellPoint corner = view.ConvertToWindow({0.0, 0.0});
    EXPECT_TRUE(Near(85.0, corner.x) && Near(-5.0, corner.y)) << corner.x << "," << corner.y;
    const ShellPoint back = view.ConvertFromWindow(corner);
    EXPECT_TRUE(Near(0.0, back.x) && Near(0.0, back.y));
    EXPECT_EQ(&window, view.GetWindow());
}

TEST(ShellViewTreeTest, AutoresizingMasksShareTheSuperviewsNewSize)
{
    ShellView parent({0.0, 0.0, 200.0, 100.0});
    ShellView filling({0.0, 0.0, 200.0, 100.0});
    filling.SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    ShellView pinnedRight({150.0, 10.0, 40.0, 20.0});
    pinnedRight.SetAutoresizingMask(kShellAutoresizeFlexibleLeftMargin);
    ShellView fixed({10.0, 10.0, 20.0, 20.0});
    parent.AddSubview(&filling);
    parent.AddSubview(&pinnedRight);
    parent.AddSubview(&fixed);
    parent.SetBounds({0.0, 0.0, 300.0, 150.0});
    EXPECT_TRUE(Near(300.0, filling.GetFrame().width) && Near(150.0, filling.GetFrame().height));
    EXPECT_TRUE(Near(250.0, pinnedRight.GetFrame().x) && Near(40.0, pinnedRight.GetFrame().width));
    EXPECT_TRUE(Near(10.0, fixed.GetFrame().x) && Near(20.0, fixed.GetFrame().width));
    // Layouts run once, on request.
    struct Counting : ShellView
    {
        int layouts = 0;
        void LayoutSubviews() override { ++layouts; }
    } counting;
    counting.LayoutIfNeeded();
    counting.LayoutIfNeeded();
    EXPECT_EQ(1, counting.layouts);
    counting.SetBounds({0.0, 0.0, 5.0, 5.0});
    counting.LayoutIfNeeded();
    EXPECT_EQ(2, counting.layouts);
}

TEST(ShellViewTreeTest, TouchesHitTheTopmostVisibleViewThatTakesThemInTheTopmostWindow)
{
    ShellWindow main({0.0, 0.0, 320.0, 480.0});
    ShellWindow alert({0.0, 0.0, 320.0, 480.0});
    alert.SetLevel(kShellWindowLevelAlert);
    ShellView below({0.0, 0.0, 100.0, 100.0});
    ShellView above({50.0, 50.0, 100.0, 100.0});
    ShellView inner({10.0, 10.0, 20.0, 20.0});
    ShellView overlay({0.0, 400.0, 320.0, 80.0});
    main.AddSubview(&below);
    main.AddSubview(&above);
    above.AddSubview(&inner);
    alert.AddSubview(&overlay);
    alert.MakeKeyAndVisible();
    main.MakeKeyAndVisible();
    EXPECT_EQ(&below, HitTestShellWindows({20.0, 20.0}));
    EXPECT_EQ(&above, HitTestShellWindows({90.0, 90.0}));
    EXPECT_EQ(&inner, HitTestShellWindows({65.0, 65.0}));
    // The alert window is above the main one although it was shown first.
    EXPECT_EQ(&overlay, HitTestShellWindows({20.0, 450.0}));
    // Nothing there: the main view's.
    EXPECT_EQ(nullptr, HitTestShellWindows({300.0, 300.0}));
    above.SetHidden(true);
    EXPECT_EQ(&below, HitTestShellWindows({90.0, 90.0}));
    below.SetUserInteractionEnabled(false);
    EXPECT_EQ(nullptr, HitTestShellWindows({90.0, 90.0}));
    above.SetHidden(false);
    above.SetAlpha(0.0f);
    EXPECT_EQ(nullptr, HitTestShellWindows({65.0, 65.0}));
    EXPECT_EQ(&main, GetKeyShellWindow());
}

// Answers what it is told to and records what it hears.
struct RecordingListener : VornaViewControllerListener
{
    explicit RecordingListener(std::initializer_list<const char*> selectors) { AnswerSelectors(selectors); }
    void ViewWillAppear(const ShellNotification& n) override { heard.push_back("willAppear " + n.name); }
    void ViewDidAppear(const ShellNotification& n) override { heard.push_back("didAppear " + n.name); }
    void ViewWillDisappear(const ShellNotification& n) override { heard.push_back("willDisappear " + n.name); }
    void ViewDidDisappear(const ShellNotification& n) override { heard.push_back("didDisappear " + n.name); }
    std::vector<std::string> heard;
};

const char* const kViewEventNames[] = {kVornaViewDidLayoutSubviews, kVornaViewDidDisappear, kVornaViewWillDisappear, kVornaViewDidAppear,
                                       kVornaViewWillAppear, kVornaInterfaceWillChangeOrientation, kVornaInterfaceDidChangeOrientation};

TEST(ViewEventObserversTest, AnObjectObservesOnlyTheNamesOfTheSelectorsItAnswersUntilRemovedFromAll)
{
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    RecordingListener listener({"viewWillAppear:"});
    AddViewEventObservers(&listener);
    for (const char* name : kViewEventNames)
        EXPECT_EQ(std::string(name) == kVornaViewWillAppear, center.IsObserving(&listener, name)) << name;
    EXPECT_EQ(std::vector<std::string>({"viewWillAppear:"}), center.GetSelectors(&listener, kVornaViewWillAppear));
    PostViewControllerNotification(kVornaViewWillAppear);
    PostViewControllerNotification(kVornaViewDidAppear);
    EXPECT_EQ(std::vector<std::string>({"willAppear kVornaViewWillAppear"}), listener.heard);
    RemoveViewEventObservers(&listener);
    for (const char* name : kViewEventNames)
        EXPECT_FALSE(center.IsObserving(&listener, name)) << name;
    PostViewControllerNotification(kVornaViewWillAppear);
    EXPECT_EQ(1u, listener.heard.size());
}

TEST(ShellNotificationCenterTest, PostsReachMatchingObserversInOrderAndObserversMayLeaveDuringAPost)
{
    ShellNotificationCenter center;
    std::vector<std::string> heard;
    const int a = 0, b = 0, sender = 0, other = 0;
    center.AddObserver(&a, "first:", "Name", nullptr, [&](const ShellNotification& n) {
        heard.push_back("a " + n.userInfo.at("key"));
        center.RemoveObserver(&b);
    });
    center.AddObserver(&b, "second:", "Name", nullptr, [&](const ShellNotification&) { heard.push_back("b"); });
    center.AddObserver(&a, "third:", "Name", &sender, [&](const ShellNotification&) { heard.push_back("a from sender"); });
    center.Post("Name", &other, {{"key", "value"}});
    EXPECT_EQ(std::vector<std::string>({"a value"}), heard);
    heard.clear();
    center.Post("Name", &sender, {{"key", "again"}});
    EXPECT_EQ(std::vector<std::string>({"a again", "a from sender"}), heard);
    center.RemoveObserver(&a, "Name");
    EXPECT_EQ(0u, center.GetObserverCount());
}

// A controller that records its appearance calls into a shared log.
struct LoggingController : ShellViewController
{
    LoggingController(const char* name, std::vector<std::string>& log) : m_Name(name), m_Log(log) {}
    void ViewWillAppear() override { m_Log.push_back(m_Name + " willAppear"); }
    void ViewDidAppear() override { m_Log.push_back(m_Name + " didAppear"); }
    void ViewWillDisappear() override { m_Log.push_back(m_Name + " willDisappear"); }
    void ViewDidDisappear() override { m_Log.push_back(m_Name + " didDisappear"); }
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

TEST(ShellViewControllerTest, PresentingAndDismissingSendTheAppearanceCallsAndCompleteOnTheNextTurn)
{
    ShellRunLoop loop;
    ShellRunLoop* saved = GetShellRunLoop();
    SetShellRunLoop(&loop);
    std::vector<std::string> log;
    ShellWindow window({0.0, 0.0, 100.0, 60.0});
    LoggingController root("root", log), modal("modal", log), second("second", log);
    window.SetRootViewController(&root);
    window.MakeKeyAndVisible();
    bool presented = false, dismissed = false;
    ASSERT_TRUE(root.PresentViewController(&modal, [&] { presented = true; }));
    EXPECT_EQ(std::vector<std::string>({"root willDisappear", "modal willAppear", "modal didAppear", "root didDisappear"}), log);
    EXPECT_FALSE(presented);
    EXPECT_EQ(&window, modal.GetView()->GetWindow());
    EXPECT_TRUE(Near(100.0, modal.GetView()->GetFrame().width));
    // One at a time.
    EXPECT_FALSE(root.PresentViewController(&second, nullptr));
    loop.RunOneTurn();
    loop.RunOneTurn();
    EXPECT_TRUE(presented);
    log.clear();
    // The presented controller dismisses itself through its presenter.
    ASSERT_TRUE(modal.DismissViewController([&] { dismissed = true; }));
    EXPECT_EQ(std::vector<std::string>({"modal willDisappear", "root willAppear", "modal didDisappear", "root didAppear"}), log);
    EXPECT_EQ(nullptr, modal.GetView()->GetWindow());
    EXPECT_EQ(nullptr, root.GetPresentedViewController());
    EXPECT_FALSE(dismissed);
    loop.RunOneTurn();
    loop.RunOneTurn();
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(root.DismissViewController(nullptr));
    SetShellRunLoop(saved);
}

// A plug-in delegate answering the selectors it is given, logging what it gets.
struct LoggingDelegate : RenderPluginDelegate
{
    LoggingDelegate(std::vector<std::string>& log, std::initializer_list<const char*> selectors, bool answersInited = true)
        : m_Log(log), m_AnswersInited(answersInited)
    {
        AnswerSelectors(selectors);
    }
    bool RespondsToSelector(const std::string& selector) const override
    {
        return (selector != "mainDisplayInited:" || m_AnswersInited) && RenderPluginDelegate::RespondsToSelector(selector);
    }
    void MainDisplayInited(DisplaySurfaceRecord* surface) override
    {
        RenderPluginDelegate::MainDisplayInited(surface);
        m_Log.push_back("inited");
    }
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        m_Log.push_back("before " + std::to_string(params->renderWidth));
        if (m_RenderSize > 0)
            params->renderWidth = params->renderHeight = m_RenderSize;
    }
    void OnAfterMainDisplaySurfaceRecreate() override { m_Log.push_back("after"); }
    void OnFrameResolved() override { m_Log.push_back("resolved"); }
    void DidBecomeActive(const ShellNotification&) override { m_Log.push_back("active"); }
    void WillTerminate(const ShellNotification&) override { m_Log.push_back("terminate"); }
    std::vector<std::string>& m_Log;
    bool m_AnswersInited;
    // What the delegate makes of the surface's rendering size (0: leaves it).
    int32_t m_RenderSize = 0;
};

TEST(RenderPluginDelegateTest, TheArrayDelegateFansEveryEventOutToTheMembersThatAnswerIt)
{
    std::vector<std::string> all, onlyResolved;
    auto full = std::make_shared<LoggingDelegate>(all, std::initializer_list<const char*> {"onBeforeMainDisplaySurfaceRecreate:",
        "onAfterMainDisplaySurfaceRecreate", "onFrameResolved", "didBecomeActive:", "willTerminate:"});
    auto resolvedOnly = std::make_shared<LoggingDelegate>(onlyResolved, std::initializer_list<const char*> {"onFrameResolved"}, false);
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    array->SetDelegateArray({full, resolvedOnly});
    // No delegate: every call site does nothing.
    SetShellRenderDelegate(nullptr);
    RenderingSurfaceParams params = {0, 20, 10, 0, 0, 0};
    NotifyMainDisplayInited(nullptr);
    NotifyBeforeMainDisplaySurfaceRecreate(&params);
    NotifyFrameResolved();
    SetShellRenderDelegate(array);
    DisplaySurfaceRecord surface;
    NotifyMainDisplayInited(&surface);
    EXPECT_EQ(&surface, array->GetMainDisplaySurface());
    EXPECT_EQ(&surface, full->GetMainDisplaySurface());
    NotifyBeforeMainDisplaySurfaceRecreate(&params);
    NotifyAfterMainDisplaySurfaceRecreate();
    NotifyFrameResolved();
    // Life-cycle notifications reach the members through the array's registration, once each
    // although the members registered themselves as well.
    PostAppDelegateNotification(kShellDidBecomeActiveNotification);
    PostAppDelegateNotification(kShellDidFinishLaunchingNotification);
    PostAppDelegateNotification(kShellWillTerminateNotification);
    EXPECT_EQ(std::vector<std::string>({"inited", "before 20", "after", "resolved", "active", "terminate"}), all);
    EXPECT_EQ(std::vector<std::string>({"resolved"}), onlyResolved);
    SetShellRenderDelegate(nullptr);
    array.reset();
    // Gone delegates leave no observers behind.
    all.clear();
    full.reset();
    PostAppDelegateNotification(kShellDidBecomeActiveNotification);
    EXPECT_TRUE(all.empty());
}

// A view that takes touches and logs their phases.
struct TouchLoggingView : ShellView
{
    explicit TouchLoggingView(const ShellRect& frame) : ShellView(frame) {}
    void TouchBegan(const ShellTouch&, ShellPoint p) override { log.push_back("began " + std::to_string(int(p.x))); }
    void TouchMoved(const ShellTouch&, ShellPoint) override { log.push_back("moved"); }
    void TouchEnded(const ShellTouch&, ShellPoint) override { log.push_back("ended"); }
    std::vector<std::string> log;
};

TEST(ShellTouchRoutingTest, ATouchBelongsToTheViewItBeganOnAndTheTableSeesItOnlyThroughTheViewsTouchMode)
{
    ShellWindow window({0.0, 0.0, 320.0, 480.0});
    TouchLoggingView banner({0.0, 430.0, 320.0, 50.0});
    TouchLoggingView button({100.0, 100.0, 50.0, 30.0});
    window.AddSubview(&banner);
    window.AddSubview(&button);
    window.MakeKeyAndVisible();
    SetViewTouchMode(&banner.GetTouchView(), 1);
    struct Case
    {
        ShellView* view;
        ShellTouchPoint at;
        bool tableSees;
    };
    const Case cases[] = {{&banner, {30.0, 450.0}, true}, {&button, {120.0, 110.0}, false}, {nullptr, {300.0, 200.0}, true}};
    for (const Case& c : cases)
    {
        ShellTouch touch;
        touch.Begin(&GetMainTouchView(), c.at, 1.0);
        ShellTouch* touches[1] = {&touch};
        ShellTouch* table[1] = {nullptr};
        ShellTouch* tableAll[1] = {nullptr};
        size_t tableCount = 9, tableAllCount = 9;
        RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
        EXPECT_EQ(c.view, GetShellTouchOwner(&touch));
        EXPECT_EQ(c.tableSees ? 1u : 0u, tableCount);
        EXPECT_EQ(c.tableSees ? 1u : 0u, tableAllCount);
        // Moving off the view keeps the touch with it; ending releases it.
        touch.MoveTo({1.0, 1.0}, 1.1);
        touch.phase = kShellTouchEnded;
        RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
        EXPECT_EQ(nullptr, GetShellTouchOwner(&touch));
    }
    EXPECT_EQ(std::vector<std::string>({"began 30", "ended"}), banner.log);
    EXPECT_EQ(std::vector<std::string>({"began 20", "ended"}), button.log);
    ClearViewTouchMode(&banner.GetTouchView());
    // A view that goes away while touched keeps the rest of the touch from everyone.
    ShellTouch touch;
    touch.Begin(&GetMainTouchView(), {20.0, 450.0}, 2.0);
    ShellTouch* touches[1] = {&touch};
    ShellTouch* table[1];
    ShellTouch* tableAll[1];
    size_t tableCount = 0, tableAllCount = 0;
    {
        TouchLoggingView transient({0.0, 440.0, 40.0, 40.0});
        window.AddSubview(&transient);
        RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
        EXPECT_EQ(&transient, GetShellTouchOwner(&touch));
    }
    touch.phase = kShellTouchMoved;
    RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
    EXPECT_EQ(0u, tableCount);
    EXPECT_EQ(&GetMainTouchView(), touch.view);
    touch.phase = kShellTouchEnded;
    RouteShellViewTouches(touches, 1, touches, 1, table, tableCount, tableAll, tableAllCount);
}

// The views over a presented frame on llvmpipe, read back from the host's frame buffer.
class ShellViewDrawingTest : public DisplaySurfaceGLESTest
{
protected:
    void TearDown() override
    {
        ReleaseShellViewDrawingGLES();
        SetShellRenderDelegate(nullptr);
        DisplaySurfaceGLESTest::TearDown();
    }
    // The host's whole frame buffer, which shows the 32 x 32 point screen, bottom row first.
    std::vector<uint8_t> ReadHost() { return Read(GetShellGLESHostFramebuffer(), 0, 0, GetShellGLESDrawableWidth(), GetShellGLESDrawableHeight()); }
    // The pixel at a screen point (from the top left).
    static const uint8_t* At(const std::vector<uint8_t>& pixels, double x, double y)
    {
        const int32_t width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
        const int32_t px = int32_t(x / 32.0 * width), py = int32_t(y / 32.0 * height);
        return pixels.data() + (size_t(height - 1 - py) * size_t(width) + size_t(px)) * 4;
    }
};

void ExpectColour(const uint8_t* pixel, int r, int g, int b, const char* what)
{
    EXPECT_NEAR(r, pixel[0], 2) << what;
    EXPECT_NEAR(g, pixel[1], 2) << what;
    EXPECT_NEAR(b, pixel[2], 2) << what;
}

TEST_F(ShellViewDrawingTest, VisibleViewsAreBlendedOverTheFrameBackToFrontAndScreenshotsLackThem)
{
    Recreate(0, -1, -1);
    ShellWindow window({0.0, 0.0, 32.0, 32.0});
    ShellView red({4.0, 4.0, 8.0, 8.0});
    red.SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    ShellView halfGreen({8.0, 8.0, 8.0, 8.0});
    halfGreen.SetBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
    halfGreen.SetAlpha(0.5f);
    ShellView hidden({20.0, 20.0, 8.0, 8.0});
    hidden.SetBackgroundColor({1.0f, 1.0f, 1.0f, 1.0f});
    hidden.SetHidden(true);
    // A 2 x 1 image: white then yellow, scaled over 8 x 4 points.
    ShellView picture({20.0, 2.0, 8.0, 4.0});
    auto image = MakeShellImage(2, 1, 1.0, std::array<uint8_t, 4>({255, 255, 255, 255}).data());
    image->rgba[4] = 255, image->rgba[5] = 255, image->rgba[6] = 0;
    picture.SetImage(image);
    window.AddSubview(&red);
    window.AddSubview(&halfGreen);
    window.AddSubview(&hidden);
    window.AddSubview(&picture);
    window.MakeKeyAndVisible();
    const bool madeFileSystem = !IsFileSystemCreated();
    CreateFileSystem();
    Surface().captureAllowed = 1;
    const std::string shotPath = std::string(GetPersistentDataPath().c_str()) + "/shellviews-shot.png";
    RequestScreenshot("shellviews-shot.png", 1);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    ClearFrameAndPresent(blue);
    WaitForScreenshotWriter();
    const std::vector<uint8_t> frame = ReadHost();
    WriteFramePNG("shell-views-over-a-frame", GetShellGLESDrawableWidth(), GetShellGLESDrawableHeight(), frame);
    EXPECT_EQ(3u, GetShellViewQuadCount());
    ExpectColour(At(frame, 6, 6), 255, 0, 0, "the red view");
    ExpectColour(At(frame, 10, 10), 128, 128, 0, "half green over red");
    ExpectColour(At(frame, 14, 14), 0, 128, 128, "half green over blue");
    ExpectColour(At(frame, 24, 24), 0, 0, 255, "the hidden view");
    ExpectColour(At(frame, 21, 4), 255, 255, 255, "the image's left half");
    ExpectColour(At(frame, 27, 4), 255, 255, 0, "the image's right half");
    ExpectColour(At(frame, 1, 31), 0, 0, 255, "the frame outside every view");
    // The screenshot was read before the views were drawn.
    int32_t width = 0, height = 0;
    bool alpha = false;
    std::vector<uint8_t> shot;
    ASSERT_TRUE(DecodePNG(shotPath, width, height, alpha, shot));
    ExpectColour(&shot[(size_t(10) * size_t(width) + 10) * 4], 0, 0, 255, "the screenshot where the red view lies");
    std::remove(shotPath.c_str());
    if (madeFileSystem)
        DestroyFileSystem();
    // A window hidden draws nothing.
    window.SetHidden(true);
    ClearFrameAndPresent(blue);
    EXPECT_EQ(0u, GetShellViewQuadCount());
    ExpectColour(At(ReadHost(), 6, 6), 0, 0, 255, "a hidden window");
}

// A view's image uploaded while the first scene loads (the launch view's) keeps the device's
// unpack alignment of 1: a font's glyph, rows of 9 one-byte texels, uploaded next lands row by
// row instead of skewed.
TEST_F(ShellViewDrawingTest, AViewsImageUploadLeavesTheDevicesUploadsOfRowsOfAnyLengthIntact)
{
    const bool installCodec = GetTextureCodec() == nullptr;
    if (installCodec)
        InstallDeviceTextureCodec();
    Recreate(0, -1, -1);
    ShellWindow window({0.0, 0.0, 32.0, 32.0});
    ShellView picture({4.0, 4.0, 8.0, 8.0});
    picture.SetImage(MakeShellImage(1, 1, 1.0, std::array<uint8_t, 4>({255, 0, 0, 255}).data()));
    window.AddSubview(&picture);
    window.MakeKeyAndVisible();
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    ClearFrameAndPresent(blue);
    ASSERT_EQ(1u, GetShellViewQuadCount());

    constexpr int32_t kSize = 16, kWidth = 9, kRows = 5;
    const std::vector<uint8_t> blank(size_t(kSize) * kSize, 0);
    std::vector<uint8_t> glyph(size_t(kWidth) * kRows);
    for (size_t i = 0; i < glyph.size(); ++i)
        glyph[i] = uint8_t(10 + i);
    const TextureID id = m_Device->NewTextureId();
    m_Device->CreateTexture2DWithData(id, blank.data(), uint32_t(blank.size()), kSize, kSize, GfxTextureFormat(kTexFormatAlpha8), 1,
                                      GfxTextureUploadFlags::None);
    m_Device->UpdateTextureRegion2D(id, 0, 1, 1, kWidth, kRows, glyph.data(), uint32_t(glyph.size()), GfxTextureFormat(kTexFormatAlpha8));
    const std::vector<uint8_t> texels = glestest::ReadTexture(GLuint(uintptr_t(m_Device->GetNativeTexturePointer(id))), kSize, kSize);
    // The read bound a frame buffer behind the device's cache.
    GLES::MarkShellBindingsChanged();
    m_Device->DestroyTexture(id);
    if (installCodec)
        UninstallDeviceTextureCodec();
    ASSERT_EQ(size_t(kSize) * kSize * 4, texels.size());
    for (int32_t r = 0; r < kRows; ++r)
        for (int32_t c = 0; c < kWidth; ++c)
        {
            // The alpha texture reads back in red when it is a one-channel texture, else in alpha.
            const uint8_t* texel = &texels[(size_t(1 + r) * kSize + size_t(1 + c)) * 4];
            EXPECT_EQ(int32_t(glyph[size_t(r) * kWidth + size_t(c)]), int32_t(texel[1] == 0 && texel[2] == 0 ? texel[0] : texel[3]))
                << "texel " << c << " of row " << r;
        }
}

TEST_F(ShellViewDrawingTest, RenderDelegatesHearTheSurfaceRecreationsAndOneResolvePerPresent)
{
    std::vector<std::string> log;
    auto delegate = std::make_shared<LoggingDelegate>(log, std::initializer_list<const char*> {"onBeforeMainDisplaySurfaceRecreate:",
        "onAfterMainDisplaySurfaceRecreate", "onFrameResolved"});
    delegate->m_RenderSize = 16;
    SetShellRenderDelegate(delegate);
    GetShellStateFlags().graphicsInited = true;
    NotifyMainDisplayInited(Main().GetSurface());
    RecreateMainViewSurface();
    // The delegate's change of the request is what gets built.
    EXPECT_EQ(16u, Surface().targetWidth);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    ClearFrameAndPresent(grey);
    ClearFrameAndPresent(grey);
    GetShellStateFlags().graphicsInited = false;
    EXPECT_EQ(std::vector<std::string>({"inited", "before 0", "after", "resolved", "resolved"}), log);
    // Two external displays with surfaces: three resolves a frame.
    ShellScreen first = {16.0, 16.0, 1.0}, second = {8.0, 8.0, 2.0};
    for (ShellScreen* screen : {&first, &second})
    {
        DisplayManager::Instance()->ScreenDidConnect(screen);
        EnsureDisplaySurface(*DisplayManager::Instance()->Find(screen));
    }
    log.clear();
    ClearFrameAndPresent(grey);
    EXPECT_EQ(std::vector<std::string>({"resolved", "resolved", "resolved"}), log);
    for (ShellScreen* screen : {&first, &second})
        DisplayManager::Instance()->ScreenDidDisconnect(screen);
}
}
