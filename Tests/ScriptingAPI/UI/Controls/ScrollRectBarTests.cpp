// The scroll rect's bars (a 300 x 200 scroll rect in the screen's middle, its view and both bars
// its children, the bars 20 thick on the right and bottom edges): hiding by need with its 0.01
// threshold, the view grown into a hidden bar's room, the thumb sizes, a bar moving the content,
// and a replaced bar taking the listener along.
#include <gtest/gtest.h>

#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"

using VornaEngine::RectTransform;
using VornaEngine::Vector2;
using VornaEngine::UI::ScrollBarShowMode;
using VornaEngine::UI::Scrollbar;
using VornaEngine::UI::ScrollbarDirection;
using VornaEngine::UI::ScrollRect;

namespace
{
// Each test gets a freshly built scene, changes modes, gaps, bar values or the content size, and
// reads the outcome from the rect transforms and the bars' active state.
class ScrollRectBarTest : public ControlScene
{
protected:
    void SetUp() override
    {
        ControlScene::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so a scene outside play mode
        // reports this one cause instead of a row of wrong bar states.
        ASSERT_TRUE(VornaEngine::Application::GetIsPlaying()) << "the bars hide by need only in play mode";
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("scroll", Canvas());
        m_Own = object->AddComponentOfType<RectTransform>();
        m_Own->SetSizeDelta(Vector2{300, 200});
        m_View = MakeObject("view", object.Get())->AddComponentOfType<RectTransform>();
        // With stretched anchors and a zero size delta the view fills the scroll rect. The delta
        // then reads directly as room given up to the bars: -24 means 276 wide.
        m_View->SetAnchorMin(Vector2{0, 0});
        m_View->SetAnchorMax(Vector2{1, 1});
        m_View->SetSizeDelta(Vector2{0, 0});
        m_Content = MakeObject("content", m_View->GetGameObject().Get())->AddComponentOfType<RectTransform>();
        // Anchors and pivot share the top-left corner, so the anchored position is the scroll
        // offset. For a 600 x 400 content, x runs from 0 to -300 and y from 0 to 200.
        m_Content->SetAnchorMin(Vector2{0, 1});
        m_Content->SetAnchorMax(Vector2{0, 1});
        m_Content->SetPivot(Vector2{0, 1});
        m_Content->SetAnchoredPosition(Vector2{0, 0});
        // Bar() parents to m_Own, which must be set by now. Along its stretched axis a bar has a
        // zero delta and so takes the edge's full length; the 20 is its thickness.
        m_Horizontal = Bar("horizontal", Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 20});
        m_Vertical = Bar("vertical", Vector2{1, 0}, Vector2{1, 1}, Vector2{20, 0});
        // Value 1 has to be the top, to agree with the vertical fraction, where 1 shows the
        // content's top.
        m_Vertical->SetBarDirection(ScrollbarDirection::Upward);
        m_Scroll = object->AddComponentOfType<ScrollRect>();
        m_Scroll->SetScrolledContent(m_Content.Get());
        m_Scroll->SetViewArea(m_View.Get());
        m_Scroll->SetHorizontalBar(m_Horizontal.Get());
        m_Scroll->SetVerticalBar(m_Vertical.Get());
    }
    Managed::Ref<Scrollbar> Bar(const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size)
    {
        Managed::Ref<Scrollbar> bar = Control<Scrollbar>(name, m_Own->GetGameObject().Get());
        Managed::Ref<RectTransform> rect = bar->GetComponent<RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        // Taking the pivot from the maximum anchor keeps the bar inside the edge it lies on: (1,
        // 0) grows up from the bottom edge, (1, 1) grows left from the right edge or down from the
        // top one.
        rect->SetPivot(anchorMax);
        rect->SetAnchoredPosition(Vector2{0, 0});
        rect->SetSizeDelta(size);
        return bar;
    }
    // Bars and view are brought up to date during frames, so the checks wait until two have run
    // with the new size.
    void ContentSize(Vector2 size)
    {
        m_Content->SetSizeDelta(size);
        Frame();
        Frame();
    }
    // Reads the resulting rect, because the size delta of a stretched bar holds only its
    // difference from the anchors.
    static Vector2 SizeOf(Scrollbar* bar)
    {
        const VornaEngine::Rect rect = bar->GetComponent<RectTransform>()->GetRect();
        return Vector2{rect.width, rect.height};
    }

    Managed::Ref<RectTransform> m_Own;
    Managed::Ref<RectTransform> m_View;
    Managed::Ref<RectTransform> m_Content;
    Managed::Ref<Scrollbar> m_Horizontal;
    Managed::Ref<Scrollbar> m_Vertical;
    Managed::Ref<ScrollRect> m_Scroll;
};
}

TEST_F(ScrollRectBarTest, BarsHideByNeedWithAThresholdAndTheirThumbsShowTheViewsShare)
{
    m_Scroll->SetHorizontalBarMode(ScrollBarShowMode::HideWhenUnneeded);
    m_Scroll->SetVerticalBarMode(ScrollBarShowMode::HideWhenUnneeded);
    // The width exceeds the view by 0.005, under the 0.01 threshold, while the height is double,
    // giving a vertical thumb of 200 / 400.
    ContentSize(Vector2{300.005f, 400});
    EXPECT_FALSE(m_Scroll->GetNeedsHorizontalScroll());
    EXPECT_FALSE(m_Horizontal->GetGameObject()->GetActiveSelf()) << "0.005 wider needs no scrolling";
    EXPECT_TRUE(m_Vertical->GetGameObject()->GetActiveSelf());
    EXPECT_FLOAT_EQ(m_Vertical->GetThumbSize(), 0.5f);
    EXPECT_EQ(m_View->GetSizeDelta(), Vector2{}) << "hiding alone leaves the view as it is";

    ContentSize(Vector2{600, 200});
    EXPECT_TRUE(m_Horizontal->GetGameObject()->GetActiveSelf());
    EXPECT_FALSE(m_Vertical->GetGameObject()->GetActiveSelf());
    EXPECT_FLOAT_EQ(m_Horizontal->GetThumbSize(), 0.5f);
    // These frames still run in the hiding mode and switch the horizontal bar off. The test
    // therefore activates it by hand, and the next frame shows that the new mode leaves it on.
    ContentSize(Vector2{300, 200});
    m_Scroll->SetHorizontalBarMode(ScrollBarShowMode::AlwaysShown);
    m_Horizontal->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(m_Horizontal->GetGameObject()->GetActiveSelf()) << "always shown";
    EXPECT_FLOAT_EQ(m_Horizontal->GetThumbSize(), 1.0f) << "content as wide as the view";
}

TEST_F(ScrollRectBarTest, HiddenBarsLeaveTheirRoomToTheViewAndShownOnesShortenEachOther)
{
    m_Scroll->SetHorizontalBarMode(ScrollBarShowMode::HideAndGrowView);
    m_Scroll->SetVerticalBarMode(ScrollBarShowMode::HideAndGrowView);
    m_Scroll->SetHorizontalBarGap(5.0f);
    m_Scroll->SetVerticalBarGap(4.0f);
    // Only the vertical bar is needed, so the view gives up its 20 plus the gap of 4. The hidden
    // horizontal bar takes nothing from the height.
    ContentSize(Vector2{200, 400});
    EXPECT_EQ(m_View->GetSizeDelta(), (Vector2{-24, 0})) << "taller, not wider";
    EXPECT_FALSE(m_Horizontal->GetGameObject()->GetActiveSelf());
    EXPECT_TRUE(m_Vertical->GetGameObject()->GetActiveSelf());
    EXPECT_EQ(SizeOf(m_Vertical.Get()), (Vector2{20, 200})) << "the full height";

    m_Horizontal->GetGameObject()->SetActive(true);
    // Both bars are needed now: the view loses 20 + 4 in width and 20 + 5 in height, and the bars
    // shrink to the same 276 and 175.
    ContentSize(Vector2{600, 400});
    EXPECT_EQ(m_View->GetSizeDelta(), (Vector2{-24, -25}));
    EXPECT_TRUE(m_Horizontal->GetGameObject()->GetActiveSelf());
    EXPECT_EQ(SizeOf(m_Horizontal.Get()), (Vector2{276, 20})) << "shortened by the vertical bar and its gap";
    EXPECT_EQ(SizeOf(m_Vertical.Get()), (Vector2{20, 175}));
}

TEST_F(ScrollRectBarTest, ABarMovesTheContentAndAReplacedBarTakesTheListenerAlong)
{
    ContentSize(Vector2{600, 400});
    // The content is 200 taller than the view, so the lowest value lifts it by 200 to show its
    // bottom.
    m_Vertical->SetCurrentValue(0.0f);
    EXPECT_FLOAT_EQ(m_Scroll->GetVerticalFraction(), 0.0f);
    EXPECT_FLOAT_EQ(m_Content->GetAnchoredPosition().y, 200.0f);
    m_Vertical->SetCurrentValue(1.0f);
    EXPECT_FLOAT_EQ(m_Scroll->GetVerticalFraction(), 1.0f) << "the view at the content's top";
    EXPECT_FLOAT_EQ(m_Content->GetAnchoredPosition().y, 0.0f);

    Managed::Ref<Scrollbar> replacement = Bar("replacement", Vector2{0, 1}, Vector2{1, 1}, Vector2{0, 20});
    m_Scroll->SetHorizontalBar(replacement.Get());
    // The content still stands at x 0, so a listener left on the old bar would show up here as a
    // move to -300. The same value on the new bar must then make that move.
    m_Horizontal->SetCurrentValue(1.0f);
    EXPECT_FLOAT_EQ(m_Content->GetAnchoredPosition().x, 0.0f) << "the old bar no longer moves the content";
    replacement->SetCurrentValue(1.0f);
    EXPECT_FLOAT_EQ(m_Content->GetAnchoredPosition().x, -300.0f);
}
