// Hovered and selected objects, the navigation target and tooltips set from outside the frame
// pass (borrowed state) and by the frame pass: scrolling, hover tooltips, axes held down,
// pan axes, key messages and the controller scheme's mouse jitter.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"

using Managed::Ref;
using Strings = std::vector<std::string>;
using VornaEngine::GameObject;

namespace UICameraSelectionTests
{
VORNA_DECLARE_ASSEMBLY(SelectionTestAssembly)
VORNA_ASSEMBLY(SelectionTestAssembly, "UICameraSelectionTests.dll")

// Notes the event camera and touch that are current while a hover delegate runs.
class CurrentCapture : public System::Object
{
    VORNA_CLASS(CurrentCapture, System::Object)
public:
    static void Capture(GameObject*, bool)
    {
        camera = UICamera::current.Get();
        touch = UICamera::currentTouch.Get();
    }
    static inline UICamera* camera = nullptr;
    static inline UICamera::TouchRecord* touch = nullptr;
};
}

VORNA_CLASS_BEGIN(UICameraSelectionTests::CurrentCapture, "UICameraSelectionTests", "CurrentCapture",
                  UICameraSelectionTests::SelectionTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Capture);
VORNA_CLASS_END

namespace
{
using UICameraSelectionTests::CurrentCapture;

class UICameraSelectionTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        MakeEventCamera("camera");
        m_A = MakeButton("a", 400.0f, 300.0f)->GetGameObject();
        m_B = MakeButton("b", 400.0f, 400.0f)->GetGameObject();
        LogDelegates();
    }
    Ref<GameObject> m_A;
    Ref<GameObject> m_B;
};

TEST_F(UICameraSelectionTest, HoverSettersSendLeavingAndEnteringMessagesOnce)
{
    UICamera::SetHoveredObject(m_A.Get());
    UICamera::SetHoveredObject(m_A.Get());
    UICamera::SetHoveredObject(m_B.Get());
    EXPECT_EQ(TakeTrace(), (Strings{"onHover(a,true)", "OnHover(a,true)", "OnHover(a,false)", "onHover(a,false)", "onHover(b,true)",
                                    "OnHover(b,true)"}));
    EXPECT_TRUE(UICamera::IsHovered(m_B.Get()));
    // Under the controller scheme a new hovered object also deselects.
    UICamera::SetSelectedObject(m_A.Get());
    TakeTrace();
    UICamera::SetCurrentScheme(UICamera::Controller);
    UICamera::SetHoveredObject(m_A.Get());
    EXPECT_EQ(TakeTrace(), (Strings{"OnSelect(a,false)", "onSelect(a,false)", "OnHover(b,false)", "onHover(b,false)", "onHover(a,true)",
                                    "OnHover(a,true)"}));
    EXPECT_FALSE(UICamera::GetSelectedObject());
    // An object that became inactive is forgotten at the next read.
    m_A->SetActive(false);
    EXPECT_FALSE(UICamera::GetHoveredObject());
}

TEST_F(UICameraSelectionTest, SelectingTheSelectedObjectHoversItWithoutOnSelect)
{
    UICamera::SetSelectedObject(m_A.Get());
    EXPECT_EQ(TakeTrace(), (Strings{"onSelect(a,true)", "OnSelect(a,true)"}));
    UICamera::SetSelectedObject(m_A.Get());
    EXPECT_EQ(TakeTrace(), (Strings{"onHover(a,true)", "OnHover(a,true)"}));
    EXPECT_EQ(UICamera::ControllerRecord()->currentObject.Get(), m_A.Get());
    UICamera::SetSelectedObject(m_B.Get());
    EXPECT_EQ(TakeTrace(), (Strings{"OnSelect(a,false)", "onSelect(a,false)", "onSelect(b,true)", "OnSelect(b,true)"}));
    EXPECT_FALSE(UICamera::GetTextInputFocused());
}

TEST_F(UICameraSelectionTest, SettersOutsideThePassBorrowTheStateAndRestoreIt)
{
    // The second camera is first in the list but does not draw the buttons' layer.
    Ref<UICamera> other = MakeEventCamera("other", 4.0f);
    other->GetCachedCamera()->SetCullingMask(0);
    UICamera::current = other;
    UICamera::currentCamera = nullptr;
    UICamera::onHover = Managed::As<UICamera::BoolHandler>(
        System::MulticastDelegate::Create(UICamera::BoolHandler::StaticClass(), nullptr, *CurrentCapture::StaticClass().FindMethod("Capture"))
            .Get());
    UICamera::SetHoveredObject(m_A.Get());
    EXPECT_EQ(CurrentCapture::camera, m_EventCamera.Get());
    EXPECT_EQ(CurrentCapture::touch, UICamera::ControllerRecord().Get());
    EXPECT_EQ(UICamera::current.Get(), other.Get());
    EXPECT_EQ(UICamera::currentCamera.Get(), other->GetCachedCamera().Get());
    EXPECT_EQ(UICamera::currentTouch.Get(), nullptr);
    EXPECT_EQ(UICamera::currentTouchID, UICamera::kNoTouch);
    // The hover took the controller record's click away.
    EXPECT_EQ(UICamera::ControllerRecord()->clickMode, UICamera::TouchRecord::None);
    UICamera::current = nullptr;
}

TEST_F(UICameraSelectionTest, TheNavigationTargetPrefersTheComponentMarkedToStartSelected)
{
    m_A->AddComponentOfType<UIKeyNavigation>();
    m_B->AddComponentOfType<UIKeyNavigation>()->selectAtStart = true;
    EXPECT_FALSE(UICamera::GetNavigationTarget());
    UICamera::current = m_EventCamera;
    UICamera::SetCurrentScheme(UICamera::Controller);
    EXPECT_EQ(UICamera::GetNavigationTarget().Get(), m_B.Get());
    UICamera::SetNavigationTarget(m_A.Get());
    EXPECT_EQ(TakeTrace(), (Strings{"onHover(b,true)", "OnHover(b,true)", "OnHover(b,false)", "onHover(b,false)", "OnHover(b,false)",
                                    "onHover(b,false)", "onHover(a,true)", "OnHover(a,true)"}));
    EXPECT_EQ(UICamera::GetNavigationTarget().Get(), m_A.Get());
    UICamera::current = nullptr;
}

TEST_F(UICameraSelectionTest, TooltipsShowOnceAndHideWithTheirObject)
{
    EXPECT_TRUE(UICamera::ShowTooltip(m_A.Get()));
    EXPECT_FALSE(UICamera::ShowTooltip(m_A.Get()));
    EXPECT_TRUE(UICamera::ShowTooltip(m_B.Get()));
    EXPECT_EQ(TakeTrace(), (Strings{"onTooltip(a,true)", "OnTooltip(a,true)", "onTooltip(a,false)", "OnTooltip(a,false)",
                                    "onTooltip(b,true)", "OnTooltip(b,true)"}));
    m_B->SetActive(false);
    Frame();
    EXPECT_FALSE(UICamera::GetTooltipObject());
}

// The frame pass with the mouse scheme and the mouse over a, which key navigation can reach.
class UICameraFramePassTest : public UICameraSelectionTest
{
protected:
    void SetUp() override
    {
        UICameraSelectionTest::SetUp();
        ScriptKeysAndAxes();
        m_A->AddComponentOfType<UIKeyNavigation>();
        MouseMove(10.0f, 10.0f);
        Frame();
        UICamera::SetCurrentScheme(UICamera::Mouse);
        MouseMove(400.0f, 300.0f);
        Frame();
        TakeTrace();
    }
};

TEST_F(UICameraFramePassTest, HoveringForTheDelayShowsTheTooltipAndShiftShowsItAtOnce)
{
    Frame(0.5f);
    EXPECT_EQ(TakeTrace(), Strings{});
    Frame(0.55f);
    EXPECT_EQ(TakeTrace(), (Strings{"onTooltip(a,true)", "OnTooltip(a,true)"}));
    // Moving onto b hides it and restarts the delay; a shift key shows b's at once.
    MouseMove(400.0f, 400.0f);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onTooltip(a,false)", "OnTooltip(a,false)", "OnHover(a,false)", "onHover(a,false)", "onHover(b,true)",
                                    "OnHover(b,true)"}));
    UICamera::isKeyHeld = nullptr;
    SetKey(UICamera::kKeyLeftShift, true);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onTooltip(b,true)", "OnTooltip(b,true)"}));
}

TEST_F(UICameraFramePassTest, TheScrollAxisScrollsTheHoveredObject)
{
    m_Axes = {{"Mouse ScrollWheel", 0.5f}};
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onScroll(a,0.5)", "OnScroll(a,0.5)"}));
}

TEST_F(UICameraFramePassTest, AnAxisHeldAtNineTenthsNavigatesEveryQuarterSecond)
{
    m_Axes = {{"Vertical", 0.9f}};
    for (int32_t i = 0; i < 6; ++i)
        Frame(0.1f);
    Strings trace = TakeTrace();
    const Strings navigate{"onNavigate(a,273)", "OnNavigate(a,273)"};
    int32_t steps = 0;
    for (size_t i = 0; i + 1 < trace.size(); ++i)
        if (trace[i] == navigate[0] && trace[i + 1] == navigate[1])
            ++steps;
    // At 0.1, 0.4 and then 0.7 s after the first frame: two steps within six frames of 0.1 s.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(UICamera::storedScheme, UICamera::Controller);

    // The controller scheme keeps through mouse jitter and gives way to real movement.
    m_Axes = {};
    UICamera::MouseRecord(0)->framesToIgnoreDelta = 0;
    MouseMove(400.01f, 300.0f);
    Frame();
    EXPECT_EQ(UICamera::storedScheme, UICamera::Controller);
    MouseMove(403.0f, 300.0f);
    Frame();
    EXPECT_EQ(UICamera::storedScheme, UICamera::Mouse);
}

TEST_F(UICameraFramePassTest, PanAxesPanTheNavigationTargetByTheFrameTime)
{
    m_EventCamera->horizontalPanAxis = System::String::New("Pan X");
    m_Axes = {{"Pan X", 0.5f}};
    Frame(0.5f);
    EXPECT_EQ(TakeTrace(), (Strings{"onPan(a,0.25;0)", "OnPan(a,0.25;0)"}));
}

TEST_F(UICameraFramePassTest, KeysGoToTheNavigationTargetUnlessTheMouseIsOff)
{
    m_KeysDown = {97};
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onKey(a,97)", "OnKey(a,97)"}));
    m_EventCamera->mouseEnabled = false;
    m_KeysDown = {98};
    Frame();
    EXPECT_EQ(TakeTrace(), Strings{});
    m_EventCamera->mouseEnabled = true;
    m_EventCamera->keyboardEnabled = false;
    m_KeysDown = {99, UICamera::kJoystickButton1};
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onKey(a,331)", "OnKey(a,331)"}));
}
}

namespace
{
TEST_F(UICameraFramePassTest, MovementWithoutStickinessRestartsTheDelayAndADragSuppressesTheTooltip)
{
    // Moving within a restarts the pending delay once stickiness is off: 1.1 s after hovering it
    // the tooltip is due 1 s later, not at once.
    m_EventCamera->tooltipSticky = false;
    Frame(0.9f);
    MouseMove(405.0f, 300.0f);
    Frame(0.2f);
    Frame(0.85f);
    EXPECT_EQ(TakeTrace(), Strings{});
    Frame(0.2f);
    EXPECT_EQ(TakeTrace(), (Strings{"onTooltip(a,true)", "OnTooltip(a,true)"}));

    // A press hides it; a drag held past the delay shows none (and is no long press).
    MouseButton(0, true);
    Frame();
    MouseMove(415.0f, 300.0f);
    Frame();
    TakeTrace();
    Frame(1.2f);
    EXPECT_EQ(TakeTrace(), Strings{});
    EXPECT_FALSE(UICamera::GetTooltipObject());
}

TEST_F(UICameraFramePassTest, PointerQueriesAnswerFromTheRecordsAndTheHoveredWidget)
{
    // The mouse is over a, which lies under no UI root: not over the UI.
    EXPECT_FALSE(UICamera::GetPointerOverUI());
    EXPECT_FLOAT_EQ(UICamera::GetLastEventPosition().x, 400.0f);
    // Under the controller scheme the hovered widget's centre is the event position.
    UICamera::SetHoveredObject(m_B.Get());
    UICamera::SetCurrentScheme(UICamera::Controller);
    const VornaEngine::Vector2 centre = UICamera::GetLastEventPosition();
    EXPECT_NEAR(centre.x, 400.0f, 0.01f);
    EXPECT_NEAR(centre.y, 400.0f, 0.01f);
    // The current ray runs from the current camera through the current touch.
    EXPECT_EQ(UICamera::GetCurrentRay().direction.z, 0.0f);
    UICamera::currentCamera = m_EventCamera->GetCachedCamera();
    UICamera::currentTouch = UICamera::MouseRecord(0);
    const VornaEngine::Ray ray = UICamera::GetCurrentRay();
    EXPECT_NEAR(ray.origin.x, 0.0f, 0.01f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
    UICamera::currentTouch = nullptr;
}

TEST_F(UICameraFramePassTest, MouseEmulationFeedsButtonZeroThroughTheTouchPath)
{
    MouseButton(0, true);
    UICamera::current = m_EventCamera;
    m_EventCamera->EmulateTouchWithMouse();
    EXPECT_EQ(UICamera::GetActiveTouches().GetCount(), 1);
    EXPECT_EQ(UICamera::GetCurrentScheme(), UICamera::Touch);
    m_Input.NewFrame();
    MouseButton(0, false);
    m_EventCamera->EmulateTouchWithMouse();
    UICamera::current = nullptr;
    EXPECT_EQ(UICamera::GetActiveTouches().GetCount(), 0);
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,true)", "OnPress(a,true)", "onSelect(a,true)", "OnSelect(a,true)", "onPress(a,false)",
                                    "OnPress(a,false)", "onClick(a)", "OnClick(a)"}));
}
}
