// Control IDs from an owner's list, the Tab-cycling marks and their cycling over owners, and the
// event type as a control and as the Event.type getter see it.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Misc/GUIOwnerState.h"

namespace
{
struct IDRun
{
    int32_t next = 1;
    GUIControlIDContext Context(int32_t type, int32_t keyboard = 0, bool enabled = true)
    {
        return GUIControlIDContext{type, enabled, keyboard, &next};
    }
};

TEST(GUIControlIDs, IDsStayStableWhileHintsComeInTheSameOrder)
{
    IDRun run;
    GUIOwnerState owner;
    std::vector<int32_t> first, second;
    for (std::vector<int32_t>* pass : {&first, &second})
    {
        owner.BeginOnGUI();
        for (int32_t hint : {7, 8, 7})
            pass->push_back(owner.GetControlID(hint, 1, nullptr, run.Context(kInputEventLayout)));
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), first);
    EXPECT_EQ(first, second);
    // A hint that was not asked before gets a fresh ID at the end.
    owner.BeginOnGUI();
    EXPECT_EQ(1, owner.GetControlID(7, 1, nullptr, run.Context(kInputEventLayout)));
    EXPECT_EQ(4, owner.GetControlID(9, 1, nullptr, run.Context(kInputEventLayout)));
    EXPECT_EQ(-1, owner.GetControlID(7, 1, nullptr, run.Context(kInputEventUsed)));
    // A pass that skips a control finds the next one asked for further on and reads on from there.
    owner.BeginOnGUI();
    EXPECT_EQ(2, owner.GetControlID(8, 1, nullptr, run.Context(kInputEventLayout)));
    EXPECT_EQ(3, owner.GetControlID(7, 1, nullptr, run.Context(kInputEventLayout)));
    EXPECT_EQ(4, owner.GetControlID(9, 1, nullptr, run.Context(kInputEventLayout)));
    EXPECT_EQ(5, owner.GetControlID(7, 1, nullptr, run.Context(kInputEventLayout)));
}

TEST(GUIControlIDs, RectsAreStoredForFocusableControlsOutsideLayout)
{
    IDRun run;
    GUIOwnerState owner;
    const Rectf rect(1, 2, 3, 4);
    owner.BeginOnGUI();
    owner.GetControlID(1, 1, &rect, run.Context(kInputEventLayout));
    owner.GetControlID(2, 0, &rect, run.Context(kInputEventRepaint));
    owner.GetControlID(3, 1, &rect, run.Context(kInputEventRepaint));
    ASSERT_EQ(3u, owner.GetEntries().size());
    ASSERT_EQ(3u, owner.GetPlacements().size());
    EXPECT_EQ(Rectf(-1, -1, -1, -1), owner.GetPlacements()[0].rect);
    EXPECT_EQ(Rectf(-1, -1, -1, -1), owner.GetPlacements()[1].rect);
    EXPECT_EQ(rect, owner.GetPlacements()[2].rect);
    // A pass that skips the first two finds the third by scanning and stores its rect there.
    const Rectf moved(5, 6, 7, 8);
    owner.BeginOnGUI();
    EXPECT_EQ(3, owner.GetControlID(3, 1, &moved, run.Context(kInputEventRepaint)));
    EXPECT_EQ(moved, owner.GetPlacements()[2].rect);
    EXPECT_EQ(Rectf(-1, -1, -1, -1), owner.GetPlacements()[0].rect);
    // A fresh entry appended after it keeps its own rect and focus flag.
    EXPECT_EQ(4, owner.GetControlID(4, 0, &moved, run.Context(kInputEventRepaint)));
    ASSERT_EQ(4u, owner.GetPlacements().size());
    EXPECT_EQ(4, owner.GetEntries()[3].id);
    EXPECT_EQ(0, owner.GetPlacements()[3].focusable);
    EXPECT_EQ(1, owner.GetPlacements()[2].focusable);
    EXPECT_EQ(Rectf(-1, -1, -1, -1), owner.GetPlacements()[3].rect);
}

TEST(GUIControlIDs, FocusTypesZeroAndTwoAreSkippedByTab)
{
    for (int32_t type : {-3, -1, 0, 1, 2, 3})
        EXPECT_EQ(type != 0 && type != 2, GUIOwnerState::IsFocusable(type)) << type;
}

// Three owners with focusable controls (1, 2), none, (3, 4); keyDown passes mark them.
struct CycleCase
{
    int32_t focused;
    bool forward;
    int32_t expected;
};

TEST(GUIControlIDs, CyclingMovesToTheNeighbourAndWrapsAround)
{
    const CycleCase cases[] = {
        {1, true, 2}, {2, true, 3}, {4, true, 1}, {0, true, 1}, {3, false, 2}, {1, false, 4}, {0, false, 4}, {4, false, 3},
    };
    for (const CycleCase& c : cases)
    {
        // IDs handed out: a 1, 2; the passive one 3; b 4, 5. Cases name the focusable ones 1-4.
        const int32_t ids[] = {0, 1, 2, 4, 5};
        IDRun run;
        GUIOwnerState a, empty, b;
        for (GUIOwnerState* owner : {&a, &empty, &b})
            owner->BeginOnGUI();
        for (int32_t i = 0; i < 2; ++i)
            a.GetControlID(10 + i, 1, nullptr, run.Context(kInputEventKeyDown, ids[c.focused]));
        // A passive control takes an ID but no part in the cycle.
        empty.GetControlID(20, 0, nullptr, run.Context(kInputEventKeyDown, ids[c.focused]));
        for (int32_t i = 0; i < 2; ++i)
            b.GetControlID(30 + i, 1, nullptr, run.Context(kInputEventKeyDown, ids[c.focused]));
        const int32_t result = GUIState::CycleKeyboardControl({&a, &empty, &b}, c.forward);
        EXPECT_EQ(ids[c.expected], result) << c.focused << (c.forward ? " forward" : " backward");
    }
}

TEST(GUIControlIDs, WithoutFocusableControlsCyclingAnswersZero)
{
    IDRun run;
    GUIOwnerState owner;
    owner.BeginOnGUI();
    owner.GetControlID(1, 0, nullptr, run.Context(kInputEventKeyDown));
    EXPECT_EQ(0, GUIState::CycleKeyboardControl({&owner}, true));
    EXPECT_EQ(0, GUIState::CycleKeyboardControl({&owner}, false));
    // A disabled GUI marks nothing either.
    GUIOwnerState disabled;
    disabled.BeginOnGUI();
    disabled.GetControlID(1, 1, nullptr, run.Context(kInputEventKeyDown, 0, false));
    EXPECT_EQ(0, GUIState::CycleKeyboardControl({&disabled}, true));
}

// The pointer at (5, 5): inside a clip at the origin, outside one pushed at (50, 50).
struct TypeCase
{
    int32_t type;
    bool enabled;
    bool inside;
    int32_t hot;
    int32_t keyboard;
    int32_t controlID;
    int32_t forControl;
    int32_t forEnabled;
};

TEST(GUIEventTypes, ControlsAndTheTypeGetterSeeTheRulesOfHotEnabledAndClip)
{
    const int32_t kIgnore = kInputEventIgnore;
    const TypeCase cases[] = {
        // No hot control: pointer events outside the clip read ignore.
        {kInputEventMouseDown, true, true, 0, 0, 1, kInputEventMouseDown, kInputEventMouseDown},
        {kInputEventMouseDown, true, false, 0, 0, 1, kIgnore, kIgnore},
        {kInputEventMouseDrag, true, false, 0, 0, 1, kInputEventMouseDrag, kInputEventMouseDrag},
        {16, true, false, 0, 0, 1, kIgnore, kIgnore},
        {kInputEventKeyDown, true, false, 0, 0, 1, kInputEventKeyDown, kInputEventKeyDown},
        // Disabled: only repaint, layout and used pass.
        {kInputEventMouseDown, false, true, 0, 0, 1, kIgnore, kIgnore},
        {kInputEventRepaint, false, true, 0, 0, 1, kInputEventRepaint, kInputEventRepaint},
        {kInputEventLayout, false, false, 0, 0, 1, kInputEventLayout, kInputEventLayout},
        {kInputEventUsed, false, false, 0, 0, 1, kInputEventUsed, kInputEventUsed},
        // A hot control keeps the pointer events outside the clip; others lose them.
        {kInputEventMouseDrag, true, false, 7, 0, 7, kInputEventMouseDrag, kInputEventMouseDrag},
        {kInputEventMouseUp, true, false, 7, 0, 8, kIgnore, kIgnore},
        {kInputEventMouseUp, false, true, 7, 0, 7, kIgnore, kIgnore},
        {kInputEventKeyDown, true, false, 7, 8, 8, kInputEventKeyDown, kInputEventKeyDown},
        {kInputEventScrollWheel, true, false, 7, 0, 8, kIgnore, kInputEventScrollWheel},
        {kInputEventRepaint, false, false, 7, 0, 8, kInputEventRepaint, kInputEventRepaint},
        {9, false, false, 7, 0, 8, 9, kIgnore},
    };
    for (const TypeCase& c : cases)
    {
        GUIControlIDState ids;
        ids.hotControl = c.hot;
        GUIState state(0, ids);
        InputEvent& event = state.GetEvent();
        event.mousePosition = Vector2f(5.0f, 5.0f);
        event.type = kInputEventLayout;
        state.m_Clip.BeginOnGUI(event);
        if (!c.inside)
            state.m_Clip.Push(event, Rectf(50, 50, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        event.type = c.type;
        state.m_Enabled = c.enabled ? 1 : 0;
        state.m_KeyboardControl = c.keyboard;
        EXPECT_EQ(c.forControl, GetEventTypeForControl(state, event, c.controlID)) << c.type << " hot " << c.hot;
        EXPECT_EQ(c.forEnabled, GetEventTypeForEnabled(state, event)) << c.type << " hot " << c.hot;
    }
}

TEST(GUIEventTypes, OutsideOnGUIEveryRequestGetsAFreshSharedID)
{
    GUIControlIDState ids;
    GUIState state(0, ids);
    EXPECT_EQ(1, state.GetControlID(5, 1));
    EXPECT_EQ(2, state.GetControlID(5, 1));
    GUIState other(1, ids);
    EXPECT_EQ(3, other.GetControlID(5, 1));
}
}
