// Presses, drags, releases and clicks through the event camera's frame pass: the mouse through
// the input manager, fingers through the engine's touch table and the custom touch source,
// against widgets with box colliders; each case is one expected trace of messages and delegates.
#include <gtest/gtest.h>

#include <functional>

#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"

using Strings = std::vector<std::string>;

namespace
{
class UICameraPressTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        MakeEventCamera("camera");
        m_A = MakeButton("a", 400.0f, 300.0f);
        m_B = MakeButton("b", 400.0f, 400.0f);
        // The camera wakes in the touch scheme, where the mouse counts only once a button is
        // down; the mouse tests start from the mouse scheme. The first frame never sees the mouse.
        MouseMove(10.0f, 10.0f);
        Frame();
        UICamera::SetCurrentScheme(UICamera::Mouse);
        Frame();
        TakeTrace();
        LogDelegates();
    }
public:
    // Hovers a and clears the trace.
    void HoverA()
    {
        MouseMove(400.0f, 300.0f);
        Frame();
        TakeTrace();
    }

public:
    // Mouse button 0 at a point, held while moving, released; each a frame.
    void Down(float x, float y)
    {
        MouseMove(x, y);
        MouseButton(0, true);
        Frame();
    }
    void Move(float x, float y, float seconds = 0.05f)
    {
        MouseMove(x, y);
        Frame(seconds);
    }
    void Up(float x, float y, float seconds = 0.05f)
    {
        MouseMove(x, y);
        MouseButton(0, false);
        Frame(seconds);
    }

    // Two clicks on a whose second release comes that many seconds after the second press (the
    // second press a frame of 0.05 s after the first release); the trace keeps the second release.
    void ClickTwice(float secondRelease)
    {
        HoverA();
        Down(400.0f, 300.0f);
        Up(400.0f, 300.0f);
        Down(400.0f, 300.0f);
        TakeTrace();
        Up(400.0f, 300.0f, secondRelease);
    }

    Managed::Ref<UIWidget> m_A;
    Managed::Ref<UIWidget> m_B;
};

struct TimelineCase
{
    const char* name;
    std::function<void(UICameraPressTest&)> run;
    Strings expected;
};

class UICameraTimelineTest : public UICameraPressTest, public testing::WithParamInterface<TimelineCase>
{
};

std::string CaseName(const testing::TestParamInfo<TimelineCase>& info)
{
    return info.param.name;
}

TEST_F(UICameraPressTest, AMouseClickPressesSelectsReleasesRestoresHoverAndClicks)
{
    HoverA();
    MouseButton(0, true);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,true)", "OnPress(a,true)", "onSelect(a,true)", "OnSelect(a,true)"}));
    MouseButton(0, false);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,false)", "OnPress(a,false)", "onHover(a,true)", "OnHover(a,true)", "onClick(a)", "OnClick(a)"}));
}

TEST_P(UICameraTimelineTest, SendsTheMessagesOfTheTimeline)
{
    GetParam().run(*this);
    EXPECT_EQ(TakeTrace(), GetParam().expected);
}

const std::vector<TimelineCase> kTimelines = {
    {"MouseHeldFourPixelsDoesNotDrag",
     [](UICameraPressTest& t) {
         t.HoverA();
         t.Down(400.0f, 300.0f);
         t.TakeTrace();
         t.Move(402.0f, 300.0f);
         t.Move(404.0f, 300.0f);
     },
     {}},
    {"MouseHeldFivePixelsDragsWithTheWholeMovement",
     [](UICameraPressTest& t) {
         t.HoverA();
         t.Down(400.0f, 300.0f);
         t.TakeTrace();
         t.Move(402.0f, 300.0f);
         t.Move(405.0f, 300.0f);
     },
     {"onDragStart(a)", "OnDragStart(a)", "onDragOver(a,a)", "OnDragOver(a,a)", "onDrag(a,5;0)", "OnDrag(a,5;0)"}},
    {"MouseDragOfElevenPixelsAndBackEndsTheDragWithoutClick",
     [](UICameraPressTest& t) {
         t.HoverA();
         t.Down(400.0f, 300.0f);
         t.Move(411.0f, 300.0f);
         t.Move(400.0f, 300.0f);
         t.TakeTrace();
         t.Up(400.0f, 300.0f);
     },
     {"onDragOut(a,a)", "OnDragOut(a,a)", "onDragEnd(a)", "OnDragEnd(a)", "onPress(a,false)", "OnPress(a,false)", "onHover(a,true)",
      "OnHover(a,true)"}},
    {"LeavingThePressedObjectByOnePixelStartsTheDragAtOnce",
     [](UICameraPressTest& t) {
         t.MakeButton("c", 500.0f, 300.0f);
         t.HoverA();
         t.Down(449.5f, 300.0f);
         t.TakeTrace();
         t.Move(450.5f, 300.0f);
     },
     {"onDragStart(a)", "OnDragStart(a)", "onDragOver(a,a)", "OnDragOver(a,a)", "onDragOut(a,a)", "OnDragOut(a,a)", "onDragOver(a,a)",
      "OnDragOver(c,a)", "onDrag(a,1;0)", "OnDrag(a,1;0)"}},
    {"ADragReleasedOverAnotherObjectDropsThere",
     [](UICameraPressTest& t) {
         t.HoverA();
         t.Down(400.0f, 300.0f);
         t.Move(400.0f, 400.0f);
         t.TakeTrace();
         t.Up(400.0f, 400.0f);
     },
     {"onDragOut(b,a)", "OnDragOut(b,a)", "onDragEnd(a)", "OnDragEnd(a)", "onPress(a,false)", "OnPress(a,false)", "OnHover(a,false)",
      "onHover(a,false)", "onHover(b,true)", "OnHover(b,true)", "onDrop(b,a)", "OnDrop(b,a)"}},
    {"TwoClicksThreeTenthsApartMakeADoubleClick",
     [](UICameraPressTest& t) { t.ClickTwice(0.25f); },
     {"onPress(a,false)", "OnPress(a,false)", "onHover(a,true)", "OnHover(a,true)", "onClick(a)", "OnClick(a)", "onDoubleClick(a)",
      "OnDoubleClick(a)"}},
    {"TwoClicksThirtyFiveHundredthsApartStaySingle",
     [](UICameraPressTest& t) { t.ClickTwice(0.30f); },
     {"onPress(a,false)", "OnPress(a,false)", "onHover(a,true)", "OnHover(a,true)", "onClick(a)", "OnClick(a)"}},
    {"HoldingLongerThanTheTooltipDelayLongPressesOnceAndCancelsTheClick",
     [](UICameraPressTest& t) {
         t.HoverA();
         t.Down(400.0f, 300.0f);
         t.TakeTrace();
         for (int32_t i = 0; i < 24; ++i)
             t.Move(400.0f, 300.0f);
         t.Up(400.0f, 300.0f);
     },
     {"OnLongPress(a)", "onPress(a,false)", "OnPress(a,false)", "onHover(a,true)", "OnHover(a,true)"}},
};

INSTANTIATE_TEST_SUITE_P(Mouse, UICameraTimelineTest, testing::ValuesIn(kTimelines), CaseName);

// Fingers through the engine's touch table (and the custom source where named).
class UICameraTouchTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        MakeEventCamera("camera");
        MakeButton("a", 400.0f, 300.0f);
        MakeButton("b", 400.0f, 400.0f);
        LogDelegates();
    }
    void Touch(int32_t phase, float x, float y, int32_t id = 7)
    {
        SetFingers({{id, phase, x, y}});
        Frame();
    }
};

TEST_F(UICameraTouchTest, ATouchMovingThirtyPixelsStillClicks)
{
    // Touches hover nothing.
    Touch(0, 400.0f, 300.0f);
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,true)", "OnPress(a,true)", "onSelect(a,true)", "OnSelect(a,true)"}));
    EXPECT_EQ(UICamera::GetCurrentScheme(), UICamera::Touch);
    Touch(1, 415.0f, 300.0f);
    Touch(1, 430.0f, 300.0f);
    EXPECT_EQ(TakeTrace(), Strings{});
    Touch(3, 430.0f, 300.0f);
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,false)", "OnPress(a,false)", "onClick(a)", "OnClick(a)"}));
    EXPECT_EQ(UICamera::GetActiveTouches().GetCount(), 0);
}

TEST_F(UICameraTouchTest, AFingerMovingOntoAnotherButtonKeepsItsPressAndCamera)
{
    UseCustomTouches(true);
    Touch(0, 400.0f, 300.0f);
    Managed::Ref<VornaEngine::Camera> pressCamera = UICamera::TouchRecordFor(7, false)->pressCamera;
    EXPECT_EQ(pressCamera.Get(), m_EventCamera->GetCachedCamera().Get());
    TakeTrace();
    Touch(1, 400.0f, 400.0f);
    EXPECT_EQ(TakeTrace(), (Strings{"onDragStart(a)", "OnDragStart(a)", "onDragOver(a,a)", "OnDragOver(a,a)", "onDragOut(a,a)",
                                    "OnDragOut(a,a)", "onDragOver(a,a)", "OnDragOver(b,a)", "onDrag(a,0;100)", "OnDrag(a,0;100)"}));
    EXPECT_EQ(System::String::ToUTF8(UICamera::TouchRecordFor(7, false)->pressedObject->GetName().Get()), "a");
    Touch(3, 400.0f, 400.0f);
    EXPECT_EQ(TakeTrace(), (Strings{"onDragOut(b,a)", "OnDragOut(b,a)", "onDragEnd(a)", "OnDragEnd(a)", "onPress(a,false)",
                                    "OnPress(a,false)", "onDrop(b,a)", "OnDrop(b,a)"}));
}

TEST_F(UICameraTouchTest, WithMultiTouchOffOnlyTheFirstFingerCountsUnderIdOne)
{
    m_EventCamera->multiTouchEnabled = false;
    SetFingers({{4, 0, 400.0f, 400.0f}, {9, 0, 400.0f, 300.0f}});
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(b,true)", "OnPress(b,true)", "onSelect(b,true)", "OnSelect(b,true)"}));
    ASSERT_EQ(UICamera::GetActiveTouches().GetCount(), 1);
    EXPECT_TRUE(UICamera::TouchRecordFor(1, false));
    EXPECT_FALSE(UICamera::TouchRecordFor(4, false));
}

TEST_F(UICameraTouchTest, TheMouseWaitsOneFrameAfterTheLastFinger)
{
    Touch(0, 400.0f, 300.0f);
    Touch(3, 400.0f, 300.0f);
    TakeTrace();
    SetFingers({});
    // The mouse goes down over b in the first frame without fingers: that press is not seen; a
    // frame later the held button brings the mouse scheme and hovers b, without a press.
    MouseMove(400.0f, 400.0f);
    MouseButton(0, true);
    Frame();
    EXPECT_EQ(TakeTrace(), Strings{});
    EXPECT_EQ(UICamera::storedScheme, UICamera::Touch);
    Frame();
    EXPECT_EQ(UICamera::storedScheme, UICamera::Mouse);
    EXPECT_EQ(TakeTrace(), (Strings{"onHover(b,true)", "OnHover(b,true)"}));
    EXPECT_EQ(UICamera::CountInputSources(), 0);
}

TEST_F(UICameraTouchTest, AFingerFirstSeenEndingIsPressedAndReleasedInOneFrame)
{
    Touch(3, 400.0f, 300.0f);
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,true)", "OnPress(a,true)", "onSelect(a,true)", "OnSelect(a,true)", "onPress(a,false)",
                                    "OnPress(a,false)", "onClick(a)", "OnClick(a)"}));
    EXPECT_EQ(UICamera::GetActiveTouches().GetCount(), 0);
}

TEST_F(UICameraTouchTest, ADoubleTapReleasesAsADoubleClick)
{
    SetFingers({{7, 0, 400.0f, 300.0f, 2}});
    Frame();
    TakeTrace();
    Touch(3, 400.0f, 300.0f);
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,false)", "OnPress(a,false)", "onClick(a)", "OnClick(a)", "onDoubleClick(a)",
                                    "OnDoubleClick(a)"}));
}

TEST_F(UICameraTouchTest, ControllerSubmitClicksTheNavigationTargetOnRelease)
{
    ScriptKeysAndAxes();
    Managed::Ref<VornaEngine::GameObject> first = MakeButton("first", 200.0f, 100.0f)->GetGameObject();
    Managed::Ref<VornaEngine::GameObject> second = MakeButton("second", 600.0f, 100.0f)->GetGameObject();
    first->AddComponentOfType<UIKeyNavigation>();
    second->AddComponentOfType<UIKeyNavigation>()->selectAtStart = true;
    // The controller scheme highlights the component marked to start selected, though it comes second.
    UICamera::SetCurrentScheme(UICamera::Controller);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onHover(second,true)", "OnHover(second,true)"}));
    m_KeysDown = {UICamera::kKeyReturn};
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(second,true)", "OnPress(second,true)", "onSelect(second,true)", "OnSelect(second,true)",
                                    "onKey(second,13)", "OnKey(second,13)"}));
    // Return stays a controller key while the stored scheme is the controller's.
    EXPECT_EQ(UICamera::storedScheme, UICamera::Controller);
    m_KeysUp = {UICamera::kKeyReturn};
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(second,false)", "OnPress(second,false)", "onClick(second)", "OnClick(second)"}));
}
}
