// OnGUI dispatch through the frame's input and render hooks, seen by script GUI code through the
// managed event and control IDs: the layout pass before every event,
// display masks, behaviours without layout, depth order, used events leaving the queue, focus
// cleared by an unused press, Tab cycling and the authorization-dialog override.
#include <gtest/gtest.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/UserAuthorizationDialog.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

namespace
{
using Journal = std::vector<std::string>;

// Builds the text a probe writes to the journal when its OnGUI runs: its name, a colon and the
// event type as a number. The two formats have to stay equal.
std::string Entry(const char* name, int32_t type)
{
    return std::string(name) + ":" + std::to_string(type);
}

// Dereferences the current managed event directly. The tests call it from probe actions, that is,
// while an OnGUI pass is running.
VornaEngine::Event& Current()
{
    return *VornaEngine::Event::GetCurrent();
}

class GUIDispatchTest : public GUITest
{
};

TEST_F(GUIDispatchTest, TheModuleFillsItsTwoFrameEntriesAndItsCleanUpEmptiesThem)
{
    EXPECT_NE(nullptr, GetIMGUIModule());
    EXPECT_NE(nullptr, GetPlayerLoopHooks().IMGUIInput);
    EXPECT_NE(nullptr, GetPlayerLoopHooks().IMGUIRender);
    CleanupIMGUIModule();
    EXPECT_EQ(nullptr, GetIMGUIModule());
    EXPECT_EQ(nullptr, GetPlayerLoopHooks().IMGUIInput);
    EXPECT_EQ(nullptr, GetPlayerLoopHooks().IMGUIRender);
    EXPECT_EQ(nullptr, GetGUIManager());
    EXPECT_FALSE(GUIStatesExist());
    // Starts the module again, so the test leaves the hooks and the manager in place as it found
    // them.
    InitializeIMGUIModule();
}

TEST_F(GUIDispatchTest, WithoutBehavioursEventsStayQueuedAndTheMouseIsNotUsed)
{
    GetGUIManager()->GetKeyboardState(0).keyboardControl = 5;
    // SendInput answers how many events are left in the queue: 1 means that nobody used this one,
    // 0 that it was used and removed.
    EXPECT_EQ(1u, SendInput(Event(kInputEventMouseDown, 3, 4)));
    Repaint();
    EXPECT_FALSE(GetGUIManager()->GetMouseUsedLast());
    // An unused press clears the focus once there is a behaviour to offer it to. With none at all
    // the focus stays.
    EXPECT_EQ(5, GetGUIManager()->GetKeyboardState(0).keyboardControl);
}

TEST_F(GUIDispatchTest, EveryEventAndRepaintGetsALayoutPassFirstAndMovesAreNeverDispatched)
{
    MakeProbe("a");
    Vector2f seen;
    // Each pass overwrites the captured position, so after the test's calls it holds what the
    // repaint saw.
    GUIProbeActions()["a"] = [&seen](GUIState&) {
        const VornaEngine::Vector2 position = Current().GetMousePosition();
        seen = Vector2f(position.x, position.y);
    };
    EXPECT_EQ(1u, SendInput(Event(kInputEventMouseDown, 1, 2)));
    EXPECT_EQ(1u, SendInput(Event(kInputEventMouseMove, 33, 44)));
    Repaint();
    // The press and the repaint give two entries each, a layout and the event itself. The move
    // adds none, not even a layout.
    EXPECT_EQ((Journal{Entry("a", kInputEventLayout), Entry("a", kInputEventMouseDown), Entry("a", kInputEventLayout),
                       Entry("a", kInputEventRepaint)}),
              GUIJournal());
    // The move still became the display's last event: the repaint starts from its position.
    EXPECT_EQ(Vector2f(33, 44), seen);
}

// Each display's last event is the newest of its own in the frame's queue; a display without one
// keeps its last, and an index outside 0-7 is no display's.
TEST_F(GUIDispatchTest, EachDisplayKeepsTheNewestEventOfItsOwnAsItsLast)
{
    GUIManager& manager = *GetGUIManager();
    const InputEvent kept = Event(kInputEventKeyDown, 7, 7, 1);
    // The first frame gives display 1 its last event. The second frame has nothing for display 1,
    // which shows that the old one is kept.
    GetInputEventQueue().PushEvent(kept);
    GetPlayerLoopHooks().IMGUIInput();
    // The hook leaves unused events in the queue. Without this call the key event would also be in
    // the second frame and display 1 would not be tested for keeping it.
    GetInputEventQueue().Clear();
    // Display 0 gets two events and must end with the release at (3, 3), display 2 with the drag
    // at (6, 6). The move for index 9 must not end up on any display.
    const InputEvent queued[] = {Event(kInputEventMouseDown, 1, 1, 0), Event(kInputEventMouseDown, 2, 2, 2),
                                 Event(kInputEventMouseUp, 3, 3, 0),   Event(kInputEventMouseMove, 4, 4, 9),
                                 Event(kInputEventMouseMove, 5, 5, 7), Event(kInputEventMouseDrag, 6, 6, 2)};
    for (const InputEvent& event : queued)
        GetInputEventQueue().PushEvent(event);
    GetPlayerLoopHooks().IMGUIInput();
    GetInputEventQueue().Clear();
    struct Case
    {
        int32_t display;
        int32_t type;
        Vector2f position;
    };
    const Case cases[] = {{0, kInputEventMouseUp, Vector2f(3, 3)}, {1, kInputEventKeyDown, Vector2f(7, 7)},
                          {2, kInputEventMouseDrag, Vector2f(6, 6)}, {7, kInputEventMouseMove, Vector2f(5, 5)}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.type, manager.GetLastEvent(c.display).type) << c.display;
        EXPECT_EQ(c.position, manager.GetLastEvent(c.display).mousePosition) << c.display;
        EXPECT_EQ(c.display, manager.GetLastEvent(c.display).displayIndex) << c.display;
    }
    // Display 3 never had an event, so its last one still has the initial position.
    EXPECT_EQ(Vector2f(0, 0), manager.GetLastEvent(3).mousePosition);
}

TEST_F(GUIDispatchTest, UsedEventsLeaveTheQueueAndTheOthersStayInOrder)
{
    MakeProbe("a");
    GUIProbeActions()["a"] = [](GUIState&) {
        if (Current().GetType() == VornaEngine::kEventKeyDown && Current().GetCharacter() == 'u')
            Current().Use();
    };
    InputEventQueue& queue = GetInputEventQueue();
    for (uint16_t character : {'x', 'u', 'y', 'u', 'z'})
        queue.PushEvent(Key(character));
    // Calls the hook directly so that all five keys are in one frame and the remaining queue can
    // be looked at afterwards. Two keys leave from the middle, and x, y, z must close up without
    // changing places.
    GetPlayerLoopHooks().IMGUIInput();
    ASSERT_EQ(3u, queue.Count());
    EXPECT_EQ('x', queue.At(0).character);
    EXPECT_EQ('y', queue.At(1).character);
    EXPECT_EQ('z', queue.At(2).character);
}

// A behaviour that destroys its game object, or only itself, in its OnGUI goes on running on a
// live instance to the end of that call; the instance is freed once the call is over, and no
// later pass calls it again.
TEST_F(GUIDispatchTest, ABehaviourThatDestroysItselfInOnGUIRunsOnALiveInstanceUntilItsCallEnds)
{
    for (const bool componentOnly : {true, false})
    {
        GameBehaviour& probe = MakeProbe("self");
        // The IDs are noted now because the references are dead once the probe has destroyed
        // itself; afterwards the lookup by ID tells whether an object still exists.
        const int32_t probeID = probe.GetInstanceID();
        const int32_t objectID = probe.GetGameObject().GetInstanceID();
        GUIProbesFreed() = 0;
        GUIProbesNoteLifeAfterAction() = true;
        GUIProbeActions()["self"] = [&](GUIState&) {
            ::Object* target = Object::IDToPointer(probeID);
            // A failing ASSERT leaves just this lambda, not the test; the checks after Repaint
            // then fail on their own.
            ASSERT_NE(nullptr, target);
            DestroyObjectHighLevel(componentOnly ? target : &static_cast<GameBehaviour*>(target)->GetGameObject());
        };
        Repaint();
        const Journal journal = GUIJournal();
        // The layout pass writes its entry, and the note written after the action is the second.
        // The probe is gone by then, so the repaint pass that would follow finds nobody to call.
        ASSERT_EQ(2u, journal.size()) << componentOnly;
        EXPECT_EQ("alive 1", journal[1]) << componentOnly;
        EXPECT_EQ(1, GUIProbesFreed()) << componentOnly;
        EXPECT_EQ(nullptr, Object::IDToPointer(probeID)) << componentOnly;
        // Destroying the component leaves its game object alive, while destroying the game object
        // takes both.
        EXPECT_EQ(componentOnly, Object::IDToPointer(objectID) != nullptr) << componentOnly;
        GUIJournal().clear();
        Repaint();
        EXPECT_TRUE(GUIJournal().empty()) << componentOnly;
        GUIProbesNoteLifeAfterAction() = false;
        // The stored action holds references to this round's locals, so it has to go before they
        // do. The note flag is shared between the rounds as well.
        GUIProbeActions().clear();
    }
}

TEST_F(GUIDispatchTest, ABehaviourSeesOnlyEventsOfTheDisplaysInItsMask)
{
    GameBehaviour& probe = MakeProbe("a");
    // Without the managed attribute lookup the mask is display 0 only.
    EXPECT_EQ(1, probe.GetGUIDisplayMask());
    // An event for a display outside the mask causes no call at all, so even the layout pass is
    // missing from the journal.
    SendInput(Event(kInputEventMouseDown, 1, 1, 1));
    Repaint(1);
    EXPECT_TRUE(GUIJournal().empty());
    SendInput(Event(kInputEventMouseDown, 1, 1, 0));
    EXPECT_EQ(2u, GUIJournal().size());
}

TEST_F(GUIDispatchTest, ABehaviourWithoutLayoutThatUsesAPressKeepsItFromEveryoneAfter)
{
    MakeProbe("first", false);
    MakeProbe("second", false);
    MakeProbe("laid", true);
    GUIProbeActions()["first"] = [](GUIState&) {
        if (Current().GetType() == VornaEngine::kEventMouseDown)
            Current().Use();
    };
    EXPECT_EQ(0u, SendInput(Event(kInputEventMouseDown, 1, 1)));
    // Behaviours without layout get the event before the others. The first one uses the press, so
    // the second is not called. The one with layout still gets its layout pass, but no press after
    // it.
    EXPECT_EQ((Journal{Entry("first", kInputEventMouseDown), Entry("laid", kInputEventLayout)}), GUIJournal());
    EXPECT_TRUE(GetGUIManager()->GetMouseUsedLast());
}

TEST_F(GUIDispatchTest, InputGoesFrontToBackAndRepaintBackToFrontByDepth)
{
    MakeProbe("back");
    MakeProbe("front");
    MakeProbe("middle");
    // The depth is set from inside OnGUI, so the layout pass before the event already supplies the
    // values by which the event pass is ordered.
    GUIProbeActions()["back"] = [](GUIState& state) { state.m_Depth = 5; };
    GUIProbeActions()["front"] = [](GUIState& state) { state.m_Depth = -2; };
    SendInput(Event(kInputEventMouseUp, 1, 1));
    // The middle probe never sets a depth, so the 1 in this list is the default.
    EXPECT_EQ((std::vector<int32_t>{-2, 1, 5}), GetGUIManager()->GetSortedDepths());
    // The first three entries are the layout passes. They run before the new depths are sorted, so
    // just the entries after them are compared with the depth order.
    const Journal input(GUIJournal().begin() + 3, GUIJournal().end());
    EXPECT_EQ((Journal{Entry("front", kInputEventMouseUp), Entry("middle", kInputEventMouseUp), Entry("back", kInputEventMouseUp)}),
              input);
    GUIJournal().clear();
    Repaint();
    const Journal repaint(GUIJournal().begin() + 3, GUIJournal().end());
    // Painting runs from the highest depth to the lowest, so the front behaviour draws last and
    // covers the others. Input runs the other way, so the behaviour on top gets the event first.
    EXPECT_EQ((Journal{Entry("back", kInputEventRepaint), Entry("middle", kInputEventRepaint), Entry("front", kInputEventRepaint)}),
              repaint);
}

TEST_F(GUIDispatchTest, InputStopsAtTheFirstBehaviourThatUsesTheEvent)
{
    MakeProbe("a");
    MakeProbe("b");
    GUIProbeActions()["a"] = [](GUIState&) {
        if (Current().GetType() == VornaEngine::kEventKeyDown)
            Current().Use();
    };
    SendInput(Key('k'));
    // Both layout passes come before the key is offered to anyone, so b has its layout although a
    // then keeps the key.
    EXPECT_EQ((Journal{Entry("a", kInputEventLayout), Entry("b", kInputEventLayout), Entry("a", kInputEventKeyDown)}), GUIJournal());
}

TEST_F(GUIDispatchTest, AnUnusedPressClearsKeyboardFocusAndAnUnusedReleaseLeavesIt)
{
    MakeProbe("a");
    DisplayKeyboardState& keyboard = GetGUIManager()->GetKeyboardState(0);
    keyboard.keyboardControl = 9;
    // The release has to come first: the press below clears the focus, and after that the release
    // could no longer show that it leaves the 9 alone.
    SendInput(Event(kInputEventMouseUp, 1, 1));
    EXPECT_EQ(9, keyboard.keyboardControl);
    SendInput(Event(kInputEventMouseDown, 1, 1));
    EXPECT_EQ(0, keyboard.keyboardControl);
    EXPECT_FALSE(GetGUIManager()->GetMouseUsedLast());
}

TEST_F(GUIDispatchTest, AnExceptionInOnGUIIsLoggedAndTheOthersStillRun)
{
    MakeProbe("thrower");
    MakeProbe("after");
    GUIProbeActions()["thrower"] = [](GUIState&) { Managed::Raise<System::InvalidOperationException>("gui failed"); };
    GUILogCapture log;
    SendInput(Event(kInputEventMouseDown, 1, 1));
    // Two probes with a layout and a press each. The thrower raises in its layout pass and is
    // still called for the press, and its exceptions do not keep the second probe from either
    // pass.
    EXPECT_EQ(4u, GUIJournal().size());
    bool logged = false;
    // Searches for the exception's text inside the message, because the log line may hold more
    // than that.
    for (const std::string& message : log.Messages())
        logged = logged || message.find("gui failed") != std::string::npos;
    EXPECT_TRUE(logged);
    // The thrower's pass closed its state: nothing is left open.
    EXPECT_EQ(0, GetGUIState(0).m_OnGUIDepth);
}

// Behaviours a and b each own two focusable controls: IDs 1, 2 and 3, 4 from the layout pass.
struct TabCase
{
    // The control with keyboard focus before the key; 0 means none.
    int32_t focused;
    // This decides whether the key cycles: 9 and 25 do, whatever the key code says.
    uint16_t character;
    uint16_t keyCode;
    // A 1 here turns the direction around; 0 goes forward, for character 25 as well.
    int32_t modifiers;
    int32_t expected;
};

TEST_F(GUIDispatchTest, TabAndCharacter25CycleFocusOverTheBehavioursWithWrapAround)
{
    MakeProbe("a");
    MakeProbe("b");
    for (const char* name : {"a", "b"})
        GUIProbeActions()[name] = [](GUIState&) {
            // Both probes pass the same two hints. Hints are matched within one behaviour's own
            // list, so a still gets IDs 1 and 2 and b gets 3 and 4.
            VornaEngine::GUIUtility::GetControlID(100, VornaEngine::kFocusKeyboard);
            VornaEngine::GUIUtility::GetControlID(101, VornaEngine::kFocusKeyboard);
        };
    // From 2 the focus moves on into the next behaviour, to 3. From 4 it wraps to 1, and from 1
    // with the modifier it goes back to 4. With no focus, going forward starts at 1.
    const TabCase cases[] = {
        {1, 9, 9, 0, 2}, {2, 9, 9, 0, 3}, {4, 9, 9, 0, 1}, {1, 9, 9, 1, 4}, {3, 25, 0, 0, 4}, {0, 9, 9, 0, 1},
        // The key code alone does not cycle.
        {2, 'q', 9, 0, 2},
    };
    for (const TabCase& c : cases)
    {
        // Set anew for each case, so a case does not depend on where the one before it left the
        // focus.
        GetGUIManager()->GetKeyboardState(0).keyboardControl = c.focused;
        SendInput(Key(c.character, c.keyCode, c.modifiers));
        EXPECT_EQ(c.expected, GetGUIManager()->GetKeyboardState(0).keyboardControl)
            << c.focused << " char " << c.character << " mod " << c.modifiers;
    }
}

TEST_F(GUIDispatchTest, WithoutFocusableControlsTabLeavesNoFocus)
{
    MakeProbe("a");
    GetGUIManager()->GetKeyboardState(0).keyboardControl = 7;
    SendInput(Key(9, 9));
    // The 7 belonged to no control. Cycling finds no candidate, answers 0, and that is stored as
    // the new focus.
    EXPECT_EQ(0, GetGUIManager()->GetKeyboardState(0).keyboardControl);
}

// Puts the user-authorization record back as it was.
class AuthorizationDialogTest : public GUIDispatchTest
{
protected:
    void TearDown() override
    {
        // The record is global. If a test ended with a request still active, or stopped at an
        // ASSERT, later tests would have their events sent to a dialog.
        GetUserAuthorizationState() = UserAuthorizationState();
        GUIDispatchTest::TearDown();
    }
};

TEST_F(AuthorizationDialogTest, APendingRequestMakesTheDialogTheOnlyTargetAndItsEndDestroysTheDialog)
{
    MakeProbe("a");
    GameBehaviour& dialog = MakeProbe("dialog", false);
    // Kept as an ID because the object is destroyed further down, where just the lookup by ID can
    // still be asked.
    const int32_t dialogObject = dialog.GetGameObject().GetInstanceID();
    UserAuthorizationState& state = GetUserAuthorizationState();
    state.active = 1;
    state.dialog = dialogObject;
    SendInput(Event(kInputEventMouseDown, 1, 1));
    // The dialog was made without layout, yet it gets a layout pass before the press: as the sole
    // target it is always laid out. Probe a gets nothing, not even its layout.
    EXPECT_EQ((Journal{Entry("dialog", kInputEventLayout), Entry("dialog", kInputEventMouseDown)}), GUIJournal());

    GUIJournal().clear();
    // Nothing happens at the moment the flag changes. The next dispatch sees that the request has
    // ended, destroys the object, sets the ID to 0 and sends that same event to the ordinary
    // behaviours.
    state.active = 0;
    SendInput(Event(kInputEventMouseDown, 1, 1));
    EXPECT_EQ(nullptr, Object::IDToPointer(dialogObject));
    EXPECT_EQ(0, state.dialog);
    EXPECT_EQ((Journal{Entry("a", kInputEventLayout), Entry("a", kInputEventMouseDown)}), GUIJournal());
}

TEST_F(AuthorizationDialogTest, APendingRequestWithoutADialogMakesAHiddenOneNamedWithTheEmptyText)
{
    MakeProbe("a");
    UserAuthorizationState& state = GetUserAuthorizationState();
    state.active = 1;
    GUILogCapture log;
    // The record names no object at this point, so the dispatch has to create one and store its ID
    // before it picks the target.
    SendInput(Event(kInputEventMouseDown, 1, 1));
    auto* dialog = static_cast<GameObject*>(Object::IDToPointer(state.dialog));
    ASSERT_NE(nullptr, dialog);
    EXPECT_STREQ("", dialog->GetName());
    EXPECT_EQ(1u, dialog->GetHideFlags());
    EXPECT_NE(nullptr, dialog->QueryComponentByClassID(kTransformClassID));
    // This program has no dialog script: the object answers nothing and the GUI's own
    // behaviours keep the event.
    EXPECT_EQ(1u, log.Messages().size());
    // The layout and the press of probe a.
    EXPECT_EQ(2u, GUIJournal().size());
    state.active = 0;
    SendInput(Event(kInputEventMouseDown, 1, 1));
    // The object made by the dispatch is given up in the same way as one that was set from
    // outside.
    EXPECT_EQ(0, state.dialog);
}

TEST_F(GUIDispatchTest, ADisabledBehaviourLeavesTheListAndADestroyedOneIsNeverCalled)
{
    GameBehaviour& a = MakeProbe("a");
    GameBehaviour& b = MakeProbe("b");
    a.SetEnabled(false);
    // Destroyed while it is still enabled, so removal from the list must not depend on a
    // SetEnabled(false) before it.
    Destroy(b);
    SendInput(Event(kInputEventMouseDown, 1, 1));
    EXPECT_TRUE(GUIJournal().empty());
    a.SetEnabled(true);
    SendInput(Event(kInputEventMouseDown, 1, 1));
    // Enabling puts a back on the list, and its layout and press are the two entries. One from b
    // would make it more.
    EXPECT_EQ(2u, GUIJournal().size());
}

TEST_F(GUIDispatchTest, IDsStayStableFromPassToPassAndAcrossFrames)
{
    MakeProbe("a");
    std::vector<int32_t> ids;
    GUIProbeActions()["a"] = [&ids](GUIState&) {
        // Hints have to be the same and come in the same order in every pass, because that is how
        // the list finds the earlier ID again.
        ids.push_back(VornaEngine::GUIUtility::GetControlID(1234, VornaEngine::kFocusNative));
        ids.push_back(VornaEngine::GUIUtility::GetControlID(1234 + 1, VornaEngine::kFocusKeyboard));
    };
    SendInput(Event(kInputEventMouseDown, 1, 1));
    Repaint();
    // Four passes with two IDs each: layout and press from the input, layout and repaint from the
    // frame after it.
    ASSERT_EQ(8u, ids.size());
    // The first pair is the reference, so the comparison starts at index 2 and moves on by one
    // pass at a time.
    for (size_t i = 2; i < ids.size(); i += 2)
    {
        EXPECT_EQ(ids[0], ids[i]);
        EXPECT_EQ(ids[1], ids[i + 1]);
    }
}
}
