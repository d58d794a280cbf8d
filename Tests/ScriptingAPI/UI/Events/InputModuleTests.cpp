// The standalone and touch input modules in scenes stepped through the player loop: a tap's event
// sequence, a drag from one receiver onto another, the click series, held navigation with its
// repeat timing and dead zone, submit and cancel, navigation switched off, skipped touch types,
// touches keeping the mouse out, the mouse's buttons and wheel, the touch module's mouse stand-in
// (its tap exits once), activation on this platform's devices, and the pointer records' refresh.
#include <gtest/gtest.h>

#include "Runtime/Input/KeyCodes.h"
#include "ScriptingAPI/Core/Cursor.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/UI/Events/TouchInputModule.h"
#include "Tests/ScriptingAPI/UI/Events/InputModuleScene.h"

using UIFrameworkTests::DragSurface;
using UIFrameworkTests::DropTarget;
using UIFrameworkTests::Finger;
using UIFrameworkTests::TapTarget;
using VornaEngine::UI::PointerEventRecord;
using VornaEngine::UI::PointerInputModuleBase;
using VornaEngine::UI::StandaloneInputModule;
using VornaEngine::UI::TouchInputModule;
using Strings = std::vector<std::string>;
using VornaEngine::Vector2;
using VornaEngine::UI::PointerDevices;

namespace
{
// Adds helpers for a logging button, the standalone module and a frame with a single finger.
class InputModuleTest : public InputModuleScene
{
protected:
    Managed::Ref<VornaEngine::GameObject> Target(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(name, parent);
        object->AddComponentOfType<TapTarget>();
        return object;
    }
    // Valid only after MakeEventSystem has been called with its standalone module, because the
    // component is dereferenced without a check.
    StandaloneInputModule& Module() { return *m_System->GetGameObject()->GetComponent<StandaloneInputModule>(); }
    // A frame with one finger (id 0) in a phase at (x, y).
    void FingerFrame(int32_t phase, float x = 100.0f, float y = 100.0f, double seconds = 1.0 / 60.0)
    {
        // The finger remains on the screen after this frame. A test lifts it with phase 3 and then
        // empties the list, or the ended touch would be reported again.
        SetFingers({Finger{0, phase, x, y}});
        Frame(seconds);
    }
};
}

TEST_F(InputModuleTest, ATapDeselectsEntersUpwardsPressesAndPreparesThenReleasesClicksAndExits)
{
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> other = Target("other");
    Managed::Ref<VornaEngine::GameObject> panel = Target("panel");
    Managed::Ref<VornaEngine::GameObject> button = Target("button", panel.Get());
    // With a drag surface on the same object the press also finds a drag receiver, which is where
    // "button:prepare" comes from.
    button->AddComponentOfType<DragSurface>();
    m_System->SelectObjectShared(other.Get());
    HitOnly({button.Get()});
    // This first frame lets the module become active. Its log, together with the line from the
    // selection, is dropped so that the tap starts from an empty one.
    Frame();
    TakeLog();
    FingerFrame(0);
    // The selected object gets its update before the touch is handled, so "other" is still
    // selected then. The press lands outside it, which deselects it before the button is entered
    // and pressed.
    EXPECT_EQ(TakeLog(), (Strings{"other:update", "other:deselect", "button:enter", "panel:enter", "button:press", "button:prepare"}));
    FingerFrame(3);
    // The finger did not move, so the release counts as a click. The exit then goes to the button
    // alone: the panel was entered on the way up but logs no exit.
    EXPECT_EQ(TakeLog(), (Strings{"button:release", "button:click 1", "button:exit"}));
    SetFingers({});
    Frame();
    EXPECT_EQ(TakeLog(), Strings{});
    EXPECT_EQ(Module().m_PointerRecords->GetCount(), 0) << "the ended touch's record is dropped";
}

TEST_F(InputModuleTest, ADragOntoAnotherReceiverReleasesAtItsStartDropsThereAndSendsNoClick)
{
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> list = MakeObject("list");
    // The list can be dragged but not tapped, and its item the other way round. A press on the
    // item therefore has the item as press target and the list as drag target.
    list->AddComponentOfType<DragSurface>();
    Managed::Ref<VornaEngine::GameObject> item = Target("item", list.Get());
    Managed::Ref<VornaEngine::GameObject> bin = Target("bin");
    bin->AddComponentOfType<DropTarget>();
    HitOnly({item.Get()});
    Frame();
    FingerFrame(0, 100, 100);
    TakeLog();
    // Four pixels: not yet the start distance (5).
    FingerFrame(1, 104, 100);
    EXPECT_EQ(TakeLog(), Strings{});
    // The hit changes before the finger moves, so one frame sees both the new object under the
    // finger and a distance beyond the threshold.
    HitOnly({bin.Get()});
    FingerFrame(1, 140, 100);
    // Hover is brought up to date first. The finger is now 40 pixels from its press, so the drag
    // starts; the item, not being the drag target, is released early and can no longer be clicked.
    // The list itself logs no enter or exit because it has no pointer receiver.
    EXPECT_EQ(TakeLog(), (Strings{"item:exit", "bin:enter", "list:drag start", "item:release", "list:drag"}));
    FingerFrame(3, 140, 100);
    // The drop goes to what lies under the finger, and it comes before the drag's own end, so a
    // drop handler runs while the drag is still going on.
    EXPECT_EQ(TakeLog(), (Strings{"bin:drop", "list:drag end", "bin:exit"}));
}

TEST_F(InputModuleTest, PressesOnOneObjectCountAClickSeriesThatStartsAgainAfterAPause)
{
    // The mouse's record lives on (a finger's goes with its release).
    SetDevices(true, true);
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> button = Target("button");
    HitOnly({button.Get()});
    Frame();
    Strings clicks;
    // Counted from press to press, the second comes 0.1 + 0.01 = 0.11 s after the first and the
    // third 0.4 + 0.01 = 0.41 s after the second. The shorter gap continues the series and the
    // longer one starts it again at 1.
    for (const double pause : {0.1, 0.1, 0.4})
    {
        Input().SetMouseButton(0, true);
        Frame(pause);
        // The button goes up in a frame of its own, so that press and release are seen as two
        // separate changes.
        Input().SetMouseButton(0, false);
        Frame(0.01);
        // The same frames also log enters, presses and releases; only the click lines carry the
        // series number.
        for (const std::string& line : TakeLog())
            if (line.find("click") != std::string::npos)
                clicks.push_back(line);
    }
    EXPECT_EQ(clicks, (Strings{"button:click 1", "button:click 2", "button:click 1"}));
}

TEST_F(InputModuleTest, HeldNavigationMovesAtOnceAfterTheDelayThenAtTheRateAndNotInsideTheDeadZone)
{
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> button = Target("button");
    // Navigation moves go to the selected object, so without a selection nothing would be logged.
    m_System->SelectObjectShared(button.Get());
    Frame();
    TakeLog();
    // Frames 0.07 s apart with the right arrow held: moves at 0, 0.56, 0.70, 0.84, 0.98.
    std::vector<int32_t> moves;
    // Frame 7 is 7 * 0.07 = 0.49 s after the first move and still too early; frame 8, at 0.56 s,
    // is the first repeat. After that the interval is 0.1 s: one frame more is only 0.07 s, two
    // are 0.14 s, so every second frame moves.
    for (int32_t frame = 0; frame < 15; ++frame)
    {
        Input().SetKeyState(kKeyRightArrow, true);
        Frame(0.07);
        // The selected object also logs an update in each frame, which is passed over here.
        for (const std::string& line : TakeLog())
            if (line == "button:move 2")
                moves.push_back(frame);
    }
    EXPECT_EQ(moves, (std::vector<int32_t>{0, 8, 10, 12, 14}));
    // One count for each move sent, the first included.
    EXPECT_EQ(Module().m_RepeatCount, 5);

    // A stick at (0.4, 0.4) lies inside the 0.6 dead zone: the repeat count starts again, no move.
    Input().SetKeyState(kKeyRightArrow, false);
    // The input manager has a dead zone and an invert flag of its own for each joystick axis. Both
    // are switched off so that the module gets exactly 0.4 and its own dead zone decides: 0.16 +
    // 0.16 = 0.32 is below 0.36. TearDown puts the default axes back.
    for (InputAxis& axis : Input().GetAxes())
        if (axis.m_Type == kInputAxisJoystick)
        {
            axis.m_Dead = 0.0f;
            axis.m_Invert = false;
        }
    Input().SetJoystickAxis(1, 0, 0.4f);
    Input().SetJoystickAxis(1, 1, 0.4f);
    Frame(0.2);
    EXPECT_EQ(Module().m_RepeatCount, 0);
    // Asking directly gives the same answer as the frame did: no move was sent. The log below
    // covers both the frame and this call.
    EXPECT_FALSE(Module().SendNavigationMove());
    EXPECT_EQ(TakeLog(), Strings{"button:update"});
}

TEST_F(InputModuleTest, SubmitAndCancelInOneFrameGoInOrderAndWithoutNavigationOnlyTheUpdateIsSent)
{
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> button = Target("button");
    m_System->SelectObjectShared(button.Get());
    Frame();
    TakeLog();
    Input().SetKeyState(kKeyReturn, true);
    Input().SetKeyState(kKeyEscape, true);
    Frame();
    // The submit does not use up the frame: the cancel follows it in the same one, always after
    // the object's update.
    EXPECT_EQ(TakeLog(), (Strings{"button:update", "button:submit", "button:cancel"}));
    // Clears the held keys, so that return is a new key press below and not one still held from
    // the first half.
    Input().ResetInputAxes();
    m_System->SetNavigationEventsEnabled(false);
    Input().SetKeyState(kKeyReturn, true);
    // An arrow key is pressed together with return, so the single update line shows that moves and
    // submits are both held back when navigation events are off.
    Input().SetKeyState(kKeyRightArrow, true);
    Frame();
    EXPECT_EQ(TakeLog(), Strings{"button:update"});
}

TEST_F(InputModuleTest, TouchesOfTypeOneAreSkippedAndWhileAnyTouchExistsTheMouseIsNotRead)
{
    SetDevices(true, true);
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> button = Target("button");
    HitOnly({button.Get()});
    Frame();
    TakeLog();
    // The last value is the touch type, 1. The finger has just begun at a point over the button,
    // so with type 0 it would press it.
    SetFingers({Finger{4, 0, 10, 10, 1}});
    Frame();
    EXPECT_EQ(TakeLog(), Strings{}) << "the type 1 touch, and no mouse while it is there";
    EXPECT_EQ(Module().LastPointerRecord(4), nullptr);
    // Even the left button's record is missing, which shows that the mouse was not read at all,
    // not merely that its events were held back.
    EXPECT_EQ(Module().LastPointerRecord(PointerInputModuleBase::kMouseLeftKey), nullptr);
    SetFingers({});
    Input().SetScrollDelta(Vector2f(0.0f, 2.0f));
    // Button 1 is the right one. It presses the button under the pointer just as the left one
    // would, through a record of its own.
    Input().SetMouseButton(1, true);
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"button:enter", "button:press", "button:scroll"})) << "the left record hovers; the right button presses";
    Input().SetMouseButton(1, false);
    Frame();
    // No exit follows the click, unlike after a finger's release: the mouse is still over the
    // button once its button is up.
    EXPECT_EQ(TakeLog(), (Strings{"button:release", "button:click 1"}));
}

TEST_F(InputModuleTest, TheTouchModulesMouseStandInTapsLikeAFingerAndItsTapExitsOnce)
{
    SetDevices(false, false);
    // No standalone module is added, so the touch module is the only one on the object that can
    // become active.
    Managed::Ref<VornaEngine::UI::EventSystem> system = MakeEventSystem(false);
    Managed::Ref<TouchInputModule> module = system->GetGameObject()->AddComponentOfType<TouchInputModule>();
    Managed::Ref<VornaEngine::GameObject> panel = Target("panel");
    Managed::Ref<VornaEngine::GameObject> button = Target("button", panel.Get());
    HitOnly({button.Get()});
    EXPECT_FALSE(module->IsUsableHere());
    // With neither a mouse nor touch support the module counts as unusable here, and forcing it is
    // what makes it run in the frames below.
    module->SetForceModuleActive(true);
    Frame();
    TakeLog();
    Input().SetMousePosition(Vector2f(50.0f, 50.0f));
    Input().SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"button:enter", "panel:enter", "button:press"}));
    Input().SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"button:release", "button:click 1", "button:exit"}));
    // A move without a button sends nothing; the next press enters afresh, nobody exits again.
    Input().SetMousePosition(Vector2f(60.0f, 50.0f));
    Frame();
    EXPECT_EQ(TakeLog(), Strings{});
    Input().SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(TakeLog(), (Strings{"button:enter", "panel:enter", "button:press"}));
    // Ends the second tap so that the mouse button is not left down when the test finishes.
    Input().SetMouseButton(0, false);
    Frame();
    TakeLog();
}

TEST_F(InputModuleTest, OnThisPlatformTheStandaloneModuleIsUsableAndWakesAtTheFirstTouch)
{
    // Takes away the answers given in SetUp, so that the platform's own devices are asked.
    PointerDevices::SetAnswers(nullptr);
    MakeEventSystem();
    Managed::Ref<TouchInputModule> touch = m_System->GetGameObject()->AddComponentOfType<TouchInputModule>();
    EXPECT_TRUE(Module().IsUsableHere());
    // Being usable does not depend on a mouse: none is present here, and the standalone module is
    // usable all the same.
    EXPECT_FALSE(VornaEngine::Input::GetMousePresent());
    Frame();
    // Being usable is not yet a wish to be active; that takes input, and no finger has been
    // reported so far.
    EXPECT_FALSE(Module().WantsActivation());
    EXPECT_FALSE(touch->WantsActivation()) << "touch input and no touches";
    SetFingers({Finger{0, 0, 10, 10}});
    Frame();
    EXPECT_TRUE(Module().WantsActivation());
    EXPECT_TRUE(touch->WantsActivation());
    // Both modules want to be active now. The standalone one, added first, is the one in charge.
    EXPECT_EQ(m_System->GetActiveInputModule(), &Module());
}

TEST_F(InputModuleTest, PointerRecordsFollowTouchesAndTheMouseTheLockedCursorStillCasting)
{
    SetDevices(true, true);
    MakeEventSystem();
    Managed::Ref<VornaEngine::GameObject> button = Target("button");
    HitOnly({button.Get()});
    Frame();
    StandaloneInputModule& module = Module();
    // A new touch: pressed, delta zero; an ended one is released in its first frame.
    bool pressed = false, released = false;
    // The touch is filled in by hand and given straight to the module, without going through the
    // finger list, so that each call can be checked alone.
    VornaEngine::Touch touch{};
    touch.m_FingerId = 7;
    touch.m_Position = Vector2{30, 40};
    // The phase says moved, yet the touch counts as pressed below, because its finger id has no
    // record yet.
    touch.m_Phase = VornaEngine::TouchPhase::kMoved;
    PointerEventRecord* record = module.TouchToPointerRecord(touch, pressed, released);
    EXPECT_TRUE(pressed && !released);
    EXPECT_EQ(record->GetMoveDelta(), (Vector2{0, 0}));
    EXPECT_EQ(record->GetCurrentHit().m_GameObject.Get(), button.Get());
    touch.m_Position = Vector2{35, 40};
    touch.m_Phase = VornaEngine::TouchPhase::kEnded;
    module.TouchToPointerRecord(touch, pressed, released);
    EXPECT_TRUE(!pressed && released);
    // The delta is the new position less the last one, 35 - 30 = 5 across and 0 up. The same
    // record was updated in place, so the pointer from the first call still shows it.
    EXPECT_EQ(record->GetMoveDelta(), (Vector2{5, 0}));
    touch.m_FingerId = 8;
    module.TouchToPointerRecord(touch, pressed, released);
    // Finger 8 is first seen in its last phase. Press and release are reported together, so a tap
    // shorter than a frame is not lost.
    EXPECT_TRUE(pressed && released);

    // The mouse: right and middle mirror the left; a locked cursor reads (-1, -1) and still casts.
    Input().SetMousePosition(Vector2f(12.0f, 34.0f));
    Input().SetScrollDelta(Vector2f(0.0f, 1.0f));
    PointerInputModuleBase::MouseButtonTable& mouse = *module.ReadMouseState(0);
    // The table and its records are refreshed in place, so the references taken here also show the
    // state after the second read further down.
    PointerEventRecord& left = *mouse.GetSlot(VornaEngine::UI::kPointerLeft)->m_ButtonFrame->m_ButtonRecord;
    PointerEventRecord& middle = *mouse.GetSlot(VornaEngine::UI::kPointerMiddle)->m_ButtonFrame->m_ButtonRecord;
    EXPECT_EQ(middle.GetScreenPosition(), (Vector2{12, 34}));
    EXPECT_EQ(middle.GetScrollAmount(), (Vector2{0, 1}));
    EXPECT_EQ(middle.GetPointerButton(), VornaEngine::UI::kPointerMiddle);
    EXPECT_EQ(mouse.m_Slots->GetCount(), 3);
    VornaEngine::Cursor::SetLockState(1);
    // Reads the mouse a second time with the cursor locked. The lock is taken off right
    // afterwards, before the checks, because it is a setting of the whole engine and not of this
    // test.
    module.ReadMouseState(0);
    VornaEngine::Cursor::SetLockState(0);
    EXPECT_EQ(left.GetScreenPosition(), (Vector2{-1, -1}));
    // Going from (12, 34) to (-1, -1) would make a delta of (-13, -35). The locked cursor reports
    // none, so the jump is not mistaken for movement.
    EXPECT_EQ(left.GetMoveDelta(), (Vector2{0, 0}));
    EXPECT_EQ(left.GetCurrentHit().m_GameObject.Get(), button.Get());
    // Reading the state refreshes the records and their hits but does not update the hover, so the
    // pointer does not count as over a target although the button was hit.
    EXPECT_TRUE(module.IsPointerOverTarget(PointerInputModuleBase::kMouseLeftKey) == false);

    // The drag distance applies only when asked to.
    EXPECT_TRUE(PointerInputModuleBase::DragDistanceReached(Vector2{0, 0}, Vector2{1, 0}, 10.0f, false));
    // 6 * 6 + 7 * 7 = 85 is below 10 * 10 = 100, so the drag does not start yet.
    EXPECT_FALSE(PointerInputModuleBase::DragDistanceReached(Vector2{0, 0}, Vector2{6, 7}, 10.0f, true));
    // 6 * 6 + 8 * 8 = 100 is exactly the square of the distance, and that already counts as
    // reached.
    EXPECT_TRUE(PointerInputModuleBase::DragDistanceReached(Vector2{0, 0}, Vector2{6, 8}, 10.0f, true));
}
