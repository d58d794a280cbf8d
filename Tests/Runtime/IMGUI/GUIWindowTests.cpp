// Windows without window functions: declaring, focusing and ordering by press, dropping windows
// a layout pass does not declare, a moved rect winning once, and the refusal inside a window.
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

namespace
{
// The state is driven here without the GUI module: a test declares windows, feeds events through
// Pass and reads the outcome straight from the state's window list. The fixture deletes that list
// itself, and googletest makes a new fixture for each test, so no window reaches the next one.
class GUIWindowTest : public testing::Test
{
protected:
    GUIWindowTest() : m_State(0, m_IDs) {}
    ~GUIWindowTest() override { delete m_State.m_Windows; }
    void Declare(int32_t id, const Rectf& rect) { DoWindow(m_State, id, rect, nullptr, GUIContent(), nullptr, nullptr, false); }
    // As the dispatcher runs a pass: windows get the event, GUI code declares, windows finish.
    void Pass(int32_t type, float x = 0.0f, float y = 0.0f, const std::function<void()>& declare = {})
    {
        InputEvent& event = m_State.GetEvent();
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        // Windows get the event before this pass declares anything, so a press acts on the windows
        // that earlier passes left. A test therefore declares its windows in one pass and presses
        // in a later one.
        DoWindows(m_State, true);
        if (declare)
            declare();
        m_State.m_Clip.BeginOnGUI(event);
        EndWindows(m_State);
        m_State.m_Clip.EndOnGUI(event);
    }
    int32_t FrontID() const { return m_State.m_Windows->m_Windows.front()->id; }

    // Must stay above m_State: members are constructed in the order of their declaration, and the
    // constructor of m_State is given m_IDs.
    GUIControlIDState m_IDs;
    GUIState m_State;
};

TEST_F(GUIWindowTest, APressOnTheBackWindowBringsItToTheFrontAndFocusesIt)
{
    Pass(kInputEventLayout, 0, 0, [this] {
        Declare(1, Rectf(0, 0, 100, 100));
        Declare(2, Rectf(50, 50, 100, 100));
    });
    ASSERT_EQ(2u, m_State.m_Windows->m_Windows.size());
    // Window 1 covers 0 to 100 and window 2 covers 50 to 150 on both axes, so (10, 10) lies in
    // window 1 alone and (140, 140) further down in window 2 alone.
    Pass(kInputEventMouseDown, 10, 10);
    EXPECT_EQ(1, FrontID());
    EXPECT_EQ(1, m_State.m_Windows->m_FocusedWindow);
    Pass(kInputEventMouseDown, 140, 140);
    EXPECT_EQ(2, FrontID());
    EXPECT_EQ(2, m_State.m_Windows->m_FocusedWindow);
    // In the overlap the front window is hit first.
    Pass(kInputEventMouseDown, 75, 75);
    EXPECT_EQ(2, m_State.m_Windows->m_FocusedWindow);
    // On nothing: focus is dropped.
    Pass(kInputEventMouseDown, 500, 500);
    EXPECT_EQ(-1, m_State.m_Windows->m_FocusedWindow);
}

TEST_F(GUIWindowTest, AWindowALayoutPassDoesNotDeclareDisappearsAndLosesFocus)
{
    Pass(kInputEventLayout, 0, 0, [this] {
        Declare(1, Rectf(0, 0, 10, 10));
        Declare(2, Rectf(20, 0, 10, 10));
    });
    Pass(kInputEventMouseDown, 25, 5);
    EXPECT_EQ(2, m_State.m_Windows->m_FocusedWindow);
    Pass(kInputEventLayout, 0, 0, [this] { Declare(1, Rectf(0, 0, 10, 10)); });
    ASSERT_EQ(1u, m_State.m_Windows->m_Windows.size());
    EXPECT_EQ(1, FrontID());
    EXPECT_EQ(-1, m_State.m_Windows->m_FocusedWindow);
    EXPECT_EQ(Rectf(0, 0, 0, 0), GetWindowRect(m_State, 2));
}

TEST_F(GUIWindowTest, AMovedRectWinsOverTheScriptsRectOnce)
{
    Declare(3, Rectf(0, 0, 10, 10));
    MoveWindow(m_State, 3, Rectf(5, 6, 10, 10));
    EXPECT_EQ(Rectf(5, 6, 10, 10), GetWindowRect(m_State, 3));
    // This call uses the moved rect up: it answers (5, 6) although it is given (0, 0), and the
    // same call on the next line gets the rect it passes.
    EXPECT_EQ(Rectf(5, 6, 10, 10), DoWindow(m_State, 3, Rectf(0, 0, 10, 10), nullptr, GUIContent(), nullptr, nullptr, false));
    EXPECT_EQ(Rectf(0, 0, 10, 10), DoWindow(m_State, 3, Rectf(0, 0, 10, 10), nullptr, GUIContent(), nullptr, nullptr, false));
    // Unknown IDs are harmless.
    MoveWindow(m_State, 99, Rectf(1, 1, 1, 1));
}

TEST_F(GUIWindowTest, DeclaringAWindowInsideAWindowFunctionIsRefused)
{
    Declare(1, Rectf(0, 0, 10, 10));
    GUILogCapture log;
    // Puts the state inside window 1's function by hand, as the window was declared without a
    // function that could make the nested call. It is set back to null once the refused call has
    // returned.
    m_State.m_Windows->m_CurrentWindow = m_State.m_Windows->m_Windows.front();
    EXPECT_EQ(Rectf(0, 0, 0, 0), DoWindow(m_State, 2, Rectf(1, 2, 3, 4), nullptr, GUIContent(), nullptr, nullptr, false));
    m_State.m_Windows->m_CurrentWindow = nullptr;
    EXPECT_EQ(1, log.Count("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path."));
    EXPECT_EQ(1u, m_State.m_Windows->m_Windows.size());
}

TEST_F(GUIWindowTest, DuringARepaintOnlyTheWindowUnderThePointerMayShowHover)
{
    Declare(1, Rectf(0, 0, 10, 10));
    InputEvent& event = m_State.GetEvent();
    event.type = kInputEventRepaint;
    event.mousePosition = Vector2f(5, 5);
    DoWindows(m_State, true);
    // At (5, 5) the pointer is over window 1, so the rest of the GUI may not show hover; at (50,
    // 50) no window is hit and it may again.
    EXPECT_EQ(0, m_IDs.hoverAllowed);
    event.mousePosition = Vector2f(50, 50);
    DoWindows(m_State, true);
    EXPECT_EQ(1, m_IDs.hoverAllowed);
}
}
