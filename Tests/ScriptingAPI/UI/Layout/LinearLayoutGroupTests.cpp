// Rows and columns: which children take part, the totals they report, how the space is shared
// along the direction (minimum to ideal by one fraction, the surplus by grow weights, the anchor
// only when nothing grows) and across it, and when a group asks for its own layout.
#include <gtest/gtest.h>

#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutScene.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutTestClasses.h"

using VornaEngine::Rect;
using VornaEngine::RectTransform;
using VornaEngine::UI::HorizontalLayoutGroup;
using VornaEngine::UI::LayoutElement;
using VornaEngine::UI::LayoutRebuildTask;
using VornaEngine::UI::VerticalLayoutGroup;

namespace
{
// Holds the row under test and its children. MakeRow replaces the group but appends to the
// children, so a case that calls it more than once must clear the list in between.
class LinearLayoutGroupTest : public LayoutScene
{
protected:
    // A row of the width, insets 5 left and right, gap 10, with children of the given minimum
    // and ideal widths.
    Managed::Ref<HorizontalLayoutGroup> MakeRow(float width, int32_t children, float minimum, float ideal)
    {
        m_Group = NewRect("row", nullptr, {width, 100.0f});
        Managed::Ref<HorizontalLayoutGroup> row = Add<HorizontalLayoutGroup>(m_Group.Get());
        row->GetInsets()->SetLeft(5);
        row->GetInsets()->SetRight(5);
        row->SetItemGap(10.0f);
        for (int32_t i = 0; i < children; ++i)
        {
            // Starts at 1 by 1, so any other size found after a run was set by the layout.
            Managed::Ref<RectTransform> child = NewRect("child", m_Group.Get(), {1.0f, 1.0f});
            Managed::Ref<LayoutElement> element = Add<LayoutElement>(child.Get());
            // The grow width stays at -1, so whether a child grows is decided by the row's
            // force-grow setting alone.
            element->SetMinimumWidth(minimum);
            element->SetIdealWidth(ideal);
            m_Children.push_back(child);
        }
        return row;
    }
    Managed::Ref<RectTransform> m_Group;
    std::vector<Managed::Ref<RectTransform>> m_Children;
};
}

TEST_F(LinearLayoutGroupTest, InactiveNonRectAndExcludedChildrenTakeNoPart)
{
    Managed::Ref<HorizontalLayoutGroup> row = MakeRow(400.0f, 0, 0.0f, 0.0f);
    Managed::Ref<RectTransform> taking = NewRect("taking", m_Group.Get());
    // Three kinds of child that must be left out follow: an inactive one, one without a
    // RectTransform, and one excluded by its layout element.
    NewRect("inactive", m_Group.Get())->GetGameObject()->SetActive(false);
    MakeObject("plain", m_Group->GetGameObject().Get());
    Managed::Ref<LayoutElement> excluded = Add<LayoutElement>(NewRect("excluded", m_Group.Get()).Get());
    // The flag is set first and the element disabled afterwards, which shows that exclusion,
    // unlike the sizes, does not depend on the element being enabled.
    excluded->SetExcludeFromLayout(true);
    excluded->SetEnabled(false);
    Managed::Ref<RectTransform> mixed = NewRect("mixed", m_Group.Get());
    Add<LayoutElement>(mixed.Get())->SetExcludeFromLayout(true);
    // The second element keeps its default of not excluding, and that single answer keeps the
    // child in.
    Add<LayoutElement>(mixed.Get());
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
    ASSERT_EQ(row->GetLayoutChildren()->GetCount(), 2) << "a disabled element still excludes; one exclusion answering no keeps the child";
    // The list keeps the order of the hierarchy, with the children left out leaving no gaps in it.
    EXPECT_EQ((*row->GetLayoutChildren())[0].Get(), taking.Get());
    EXPECT_EQ((*row->GetLayoutChildren())[1].Get(), mixed.Get());
}

TEST_F(LinearLayoutGroupTest, TheRowsTotalsAndTheSharesAlongIt)
{
    // Three ideals of 100, two gaps of 10 and insets of 10 give 330. At width 400 the surplus is
    // 70: shared by three growing children it adds 23.33 to each, and when nothing grows it moves
    // the first child to 5 + 35 = 40 when centred or 5 + 70 = 75 at the right. At width 240 the
    // fraction is (240 - 180) / (330 - 180) = 0.4, so each child gets 50 + 0.4 * 50 = 70. At width
    // 100 the children stay at 50 and end at 175, past the row's edge.
    const struct
    {
        const char* what;
        int32_t children;
        float minimum, ideal, width;
        bool forceGrow;
        int32_t anchor;
        float totalMinimum, totalIdeal, totalGrow;
        float childWidth, firstX;
    } cases[] = {
        {"an empty row: no gap taken off", 0, 0, 0, 400, true, 0, 10, 10, 0, 0, 0},
        {"the surplus shared by grow weights", 3, 0, 100, 400, true, 0, 30, 330, 3, 100 + 70.0f / 3.0f, 5},
        {"nothing grows: ideal sizes, centred by the anchor", 3, 0, 100, 400, false, 1, 30, 330, 0, 100, 40},
        {"nothing grows, anchored right", 3, 0, 100, 400, false, 8, 30, 330, 0, 100, 75},
        {"growing content ignores the anchor", 3, 0, 100, 400, true, 2, 30, 330, 3, 100 + 70.0f / 3.0f, 5},
        {"between the totals: one fraction from minimum to ideal", 3, 50, 100, 240, true, 0, 180, 330, 3, 70, 5},
        {"narrower than the minimum: minimums running over", 3, 50, 100, 100, true, 1, 180, 330, 3, 50, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // MakeRow appends, so without this the children of earlier rows would be checked against
        // this row's numbers.
        m_Children.clear();
        Managed::Ref<HorizontalLayoutGroup> row = MakeRow(c.width, c.children, c.minimum, c.ideal);
        row->SetForceGrowWidth(c.forceGrow);
        row->SetContentAnchor(c.anchor);
        LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
        EXPECT_FLOAT_EQ(row->GetMinimumWidth(), c.totalMinimum);
        EXPECT_FLOAT_EQ(row->GetIdealWidth(), c.totalIdeal);
        EXPECT_FLOAT_EQ(row->GetGrowWidth(), c.totalGrow);
        // Walks the expected left edges: each child starts one child width and one gap of 10 after
        // the one before.
        float x = c.firstX;
        for (const Managed::Ref<RectTransform>& child : m_Children)
        {
            const Rect placed = PlacedRect(child.Get());
            // A tolerance is used because a third of the surplus has no exact float value.
            EXPECT_NEAR(placed.width, c.childWidth, 1e-3f);
            EXPECT_NEAR(placed.x, x, 1e-3f);
            x += c.childWidth + 10.0f;
        }
        // The next round replaces m_Group, so the finished row is switched off to keep it out of
        // later layout runs.
        m_Group->GetGameObject()->SetActive(false);
    }
}

TEST_F(LinearLayoutGroupTest, AcrossTheRowAChildFillsUpToItsIdealAlignedByTheAnchorAGrowingOneFillsAll)
{
    Managed::Ref<HorizontalLayoutGroup> row = MakeRow(400.0f, 0, 0.0f, 0.0f);
    // With a height of 100, insets of 10 and 20 leave an inner height of 70, which the
    // expectations below build on.
    row->GetInsets()->SetTop(10);
    row->GetInsets()->SetBottom(20);
    // With force-grow on, every child would fill the inner height and neither the ideals nor the
    // anchor would show.
    row->SetForceGrowHeight(false);
    row->SetContentAnchor(6);  // lower left
    Managed::Ref<RectTransform> small = NewRect("small", m_Group.Get());
    Add<LayoutElement>(small.Get())->SetIdealHeight(30.0f);
    Managed::Ref<RectTransform> large = NewRect("large", m_Group.Get());
    Managed::Ref<LayoutElement> largeElement = Add<LayoutElement>(large.Get());
    largeElement->SetMinimumHeight(90.0f);
    largeElement->SetIdealHeight(120.0f);
    Managed::Ref<RectTransform> growing = NewRect("growing", m_Group.Get());
    Add<LayoutElement>(growing.Get())->SetGrowHeight(1.0f);
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());

    // The insets count once: 120 + 10 + 20 = 150. Across the row the children are compared, not
    // added up.
    EXPECT_FLOAT_EQ(row->GetIdealHeight(), 150.0f) << "the tallest ideal plus the insets";
    EXPECT_FLOAT_EQ(row->GetGrowHeight(), 1.0f);
    const Rect smallRect = PlacedRect(small.Get());
    EXPECT_FLOAT_EQ(smallRect.height, 30.0f);
    // The free 40 of the inner 70 goes above the child, so its top is at 10 + 40 = 50.
    EXPECT_FLOAT_EQ(smallRect.y, 10.0f + (100.0f - 30.0f - 30.0f)) << "at the bottom of the inner area";
    const Rect largeRect = PlacedRect(large.Get());
    EXPECT_FLOAT_EQ(largeRect.height, 90.0f) << "inner 70 is below its minimum";
    // The free space is negative here, 70 - 90 = -20, so the top lies at -10, above the row's own
    // edge, while the bottom still meets the inner area's bottom at 80.
    EXPECT_FLOAT_EQ(largeRect.y, 10.0f + (100.0f - 90.0f - 30.0f));
    // It has no ideal height at all, so the full 70 comes from its grow weight.
    EXPECT_FLOAT_EQ(PlacedRect(growing.Get()).height, 70.0f);
}

TEST_F(LinearLayoutGroupTest, AGroupWithoutInsetsObjectInsetsNothing)
{
    Managed::Ref<HorizontalLayoutGroup> row = MakeRow(400.0f, 2, 0.0f, 100.0f);
    // Replaces the insets of 5 set by MakeRow. The total becomes 2 * 100 + 10 = 210 instead of
    // 220, and the second child starts at 100 + 10 = 110 instead of 115.
    row->SetInsets(nullptr);
    // Keeps the children at their ideal of 100; otherwise the surplus of 190 would widen them and
    // move the second one.
    row->SetForceGrowWidth(false);
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
    EXPECT_FLOAT_EQ(row->GetIdealWidth(), 210.0f);
    EXPECT_FLOAT_EQ(PlacedRect(m_Children[1].Get()).x, 110.0f);
}

TEST_F(LinearLayoutGroupTest, AColumnSharesItsHeightFromTheTop)
{
    Managed::Ref<RectTransform> group = NewRect("column", nullptr, {100.0f, 300.0f});
    Managed::Ref<VerticalLayoutGroup> column = Add<VerticalLayoutGroup>(group.Get());
    column->GetInsets()->SetTop(20);
    column->SetItemGap(5.0f);
    Managed::Ref<RectTransform> first = NewRect("first", group.Get());
    Managed::Ref<RectTransform> second = NewRect("second", group.Get());
    Add<LayoutElement>(first.Get())->SetIdealHeight(40.0f);
    Managed::Ref<LayoutElement> secondElement = Add<LayoutElement>(second.Get());
    secondElement->SetIdealHeight(40.0f);
    secondElement->SetGrowHeight(3.0f);
    // Without force-grow the first child has no weight, so the second one's 3 is the whole of the
    // weights.
    column->SetForceGrowHeight(false);
    LayoutRebuildTask::RebuildLayoutNow(group.Get());
    // 20 for the top inset, two ideals of 40 and one gap of 5. The second child therefore starts
    // at 20 + 40 + 5 = 65, and the surplus in the column's 300 is 195.
    EXPECT_FLOAT_EQ(column->GetIdealHeight(), 105.0f);
    EXPECT_FLOAT_EQ(PlacedRect(first.Get()).y, 20.0f);
    EXPECT_FLOAT_EQ(PlacedRect(first.Get()).height, 40.0f);
    EXPECT_FLOAT_EQ(PlacedRect(second.Get()).y, 65.0f);
    EXPECT_FLOAT_EQ(PlacedRect(second.Get()).height, 40.0f + 195.0f) << "the only growing child takes the surplus";
    EXPECT_FLOAT_EQ(PlacedRect(first.Get()).width, 100.0f) << "force-grow width fills across";
}

TEST_F(LinearLayoutGroupTest, AGroupAsksForItsLayoutOnARealChangeAndOnlyATopGroupOnItsResize)
{
    Managed::Ref<HorizontalLayoutGroup> outer = MakeRow(400.0f, 0, 0.0f, 0.0f);
    // The inner column lies directly under the row, so requests from it climb to the row's rect,
    // the only root expected in this case.
    Managed::Ref<RectTransform> innerRect = NewRect("inner", m_Group.Get());
    Managed::Ref<VerticalLayoutGroup> inner = Add<VerticalLayoutGroup>(innerRect.Get());
    RunQueued();
    // MakeRow already set a gap of 10, so this stores the same value again.
    outer->SetItemGap(10.0f);
    EXPECT_TRUE(QueuedRoots().empty()) << "the same gap";
    outer->SetItemGap(12.0f);
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{m_Group.Get()}));
    RunQueued();

    // The parent group sets this rect's size itself, so a request on each such resize would queue
    // a new layout from within a layout.
    innerRect->SetSizeDelta({55.0f, 66.0f});
    EXPECT_TRUE(QueuedRoots().empty()) << "a nested group is laid out by its parent";
    // Nothing above the row lays it out, so it has to ask for itself when its size changes.
    m_Group->SetSizeDelta({500.0f, 100.0f});
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{m_Group.Get()}));
    RunQueued();

    // The child is added to the inner column, yet the row is queued, because the column's totals
    // feed the row's own layout.
    NewRect("late", innerRect.Get());
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{m_Group.Get()})) << "a new child";
    RunQueued();
    // The column no longer drives its children, but the row above still does, so the request must
    // reach the row even as the column goes out of use.
    inner->SetEnabled(false);
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{m_Group.Get()})) << "disabling redoes the layout around it";
    RunQueued();
}
