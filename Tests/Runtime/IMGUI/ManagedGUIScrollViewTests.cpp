// Scroll views in OnGUI code: the IDs a view takes in every event, which bars it shows, the wheel
// taken over at the next begin and clamped to the visible area, and offsets rounded halves to even.
#include <gtest/gtest.h>

#include <vector>

#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIScrollView.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace
{
using VornaEngine::GUI;
using ScrollStyle = VornaEngine::GUIStyle;

// A bar 15 points thick with the given margin on the side facing the content.
Managed::Ref<ScrollStyle> Bar(bool horizontal, int32_t margin = 0)
{
    Managed::Ref<ScrollStyle> bar = horizontal ? StyleWithMargin(0, 0, margin, 0) : StyleWithMargin(margin, 0);
    if (horizontal)
        bar->SetFixedHeight(15);
    else
        bar->SetFixedWidth(15);
    return bar;
}

class ManagedGUIScrollViewTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        m_Horizontal = Bar(true);
        m_Vertical = Bar(false);
        MakeProbe("view");
    }
    void TearDown() override
    {
        m_Horizontal = nullptr;
        m_Vertical = nullptr;
        GUITest::TearDown();
    }
    // A view of the content rectangle through (0, 0, 100, 100); notes the visible rectangle, the
    // pointer inside and the IDs the view took, and keeps the scroll position.
    void UseView(const VornaEngine::Rect& content, ScrollStyle* horizontal = nullptr)
    {
        GUIProbeActions()["view"] = [this, content, horizontal](GUIState&) {
            const int32_t before = VornaEngine::GUIUtility::GetControlID(0, VornaEngine::kFocusPassive);
            m_Scroll = GUI::BeginScrollViewCore(MakeRect(0, 0, 100, 100), m_Scroll, content, false, false,
                                                horizontal != nullptr ? horizontal : m_Horizontal.Get(), m_Vertical.Get(), ScrollStyle::GetNone());
            auto* states = static_cast<VornaEngine::ObjectStack*>(GUI::s_ScrollViewStates.Get());
            m_Visible = static_cast<GUI::ScrollRegionState*>(states->Peek())->m_VisibleRect;
            m_Inside = VornaEngine::Event::GetCurrent()->GetMousePosition();
            GUI::EndScrollViewCore(true);
            m_IDsTaken.push_back(VornaEngine::GUIUtility::GetControlID(0, VornaEngine::kFocusPassive) - before - 1);
        };
    }
    void Wheel(float dy, float x = 50.0f, float y = 50.0f)
    {
        InputEvent wheel = Event(kInputEventScrollWheel, x, y);
        wheel.delta = Vector2f(0.0f, dy);
        SendInput(wheel);
    }

    Managed::Ref<ScrollStyle> m_Horizontal;
    Managed::Ref<ScrollStyle> m_Vertical;
    VornaEngine::Vector2 m_Scroll{0.0f, 0.0f};
    VornaEngine::Rect m_Visible{};
    VornaEngine::Vector2 m_Inside{0.0f, 0.0f};
    std::vector<int32_t> m_IDsTaken;
};

TEST_F(ManagedGUIScrollViewTest, AViewTakesSevenIDsInEveryEventWhetherItsBarsShowOrNot)
{
    UseView(MakeRect(0, 0, 300, 300));
    Repaint();
    UseView(MakeRect(0, 0, 50, 50));
    Repaint();
    // Its own and six for the bars, the layout events' reservations included.
    EXPECT_EQ((std::vector<int32_t>{7, 7, 7, 7}), m_IDsTaken);
}

TEST_F(ManagedGUIScrollViewTest, BarsShowOnlyForContentLargerThanTheAreaLeftAndAVerticalBarCanCallForAHorizontalOne)
{
    const struct
    {
        float width;
        float height;
        float visibleWidth;
        float visibleHeight;
    } kCases[] = {
        {100, 100, 100, 100},  // exactly as large: no bar
        {101, 50, 100, 85},    // one point wider: the horizontal bar
        {50, 101, 85, 100},    // one point higher: the vertical bar
        {90, 150, 85, 85},     // the vertical bar leaves 85: now too wide
        {90, 90, 100, 100},
    };
    for (const auto& row : kCases)
    {
        UseView(MakeRect(0, 0, row.width, row.height));
        Repaint();
        EXPECT_EQ(row.visibleWidth, m_Visible.width) << row.width << " x " << row.height;
        EXPECT_EQ(row.visibleHeight, m_Visible.height) << row.width << " x " << row.height;
    }
}

TEST_F(ManagedGUIScrollViewTest, TheWheelScrollsTwentyPointsAStepAtTheNextBeginClampedToTheContent)
{
    UseView(MakeRect(0, 0, 80, 300));
    Repaint();
    Wheel(3);
    EXPECT_EQ(0.0f, m_Scroll.y) << "the wheel reaches the caller at the next begin";
    Repaint();
    EXPECT_EQ(60.0f, m_Scroll.y);
    Wheel(20);
    Repaint();
    EXPECT_EQ(200.0f, m_Scroll.y) << "never past the content height less the visible height";
    Wheel(-30);
    Repaint();
    EXPECT_EQ(0.0f, m_Scroll.y);
    Wheel(3, 150, 150);
    Repaint();
    EXPECT_EQ(0.0f, m_Scroll.y) << "outside the view the wheel is not taken";
}

// The bar's margin is taken from the visible height as from the clip, so the wheel stops where
// the bar does.
TEST_F(ManagedGUIScrollViewTest, ABarsMarginShrinksTheVisibleAreaOnceAndTheWheelStopsAtTheEndOfTheContent)
{
    m_Horizontal = Bar(true, 4);
    UseView(MakeRect(0, 0, 200, 300));
    Repaint();
    EXPECT_EQ(81.0f, m_Visible.height);
    Wheel(50);
    Repaint();
    EXPECT_EQ(219.0f, m_Scroll.y);
}

TEST_F(ManagedGUIScrollViewTest, WithTheEmptyBarStyleTheScrollIsClampedAndOffsetsRoundHalvesToEven)
{
    const struct
    {
        float scroll;
        float width;
        float expectedScroll;
        float inside;
    } kCases[] = {{2.5f, 200, 2.5f, 12}, {3.5f, 200, 3.5f, 14}, {500, 200, 100, 110}, {7, 80, 0, 10}};
    for (const auto& row : kCases)
    {
        m_Scroll = VornaEngine::Vector2{row.scroll, 0.0f};
        UseView(MakeRect(0, 0, row.width, 50), ScrollStyle::GetNone());
        SendInput(Event(kInputEventMouseDown, 10, 10));
        EXPECT_EQ(row.expectedScroll, m_Scroll.x) << row.scroll;
        EXPECT_EQ(row.inside, m_Inside.x) << row.scroll;
    }
}
}
