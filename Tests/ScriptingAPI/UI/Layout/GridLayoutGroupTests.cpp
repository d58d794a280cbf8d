// Grids: the columns and rows each count rule gives, the totals reported from them, where each
// child's cell is for each corner and fill order, and the block of used cells placed by the anchor.
#include <gtest/gtest.h>

#include <utility>

#include "ScriptingAPI/UI/Layout/GridLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutScene.h"

using VornaEngine::Rect;
using VornaEngine::RectTransform;
using VornaEngine::Vector2;
using VornaEngine::UI::GridCorner;
using VornaEngine::UI::GridCountRule;
using VornaEngine::UI::GridFillOrder;
using VornaEngine::UI::GridLayoutGroup;
using VornaEngine::UI::LayoutElement;
using VornaEngine::UI::LayoutRebuildTask;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

namespace
{
// Builds a grid with a given number of children, rebuilds it at once and compares the totals it
// reports and the cells its children land in. MakeGrid replaces the group and child list that
// PlacedCells reads, so PlacedCells speaks for the latest grid. Most settings are left at their
// defaults, so the expected numbers rest on cells of 100 x 100, no gaps and no insets. Loops that
// build several grids switch off each group when its case is done.
class GridLayoutGroupTest : public LayoutScene
{
protected:
    Managed::Ref<GridLayoutGroup> MakeGrid(Vector2 size, int32_t children)
    {
        m_Group = NewRect("grid", nullptr, size);
        Managed::Ref<GridLayoutGroup> grid = Add<GridLayoutGroup>(m_Group.Get());
        m_Children.clear();
        // The 7 x 9 start size differs from the cell size, so a child that the grid failed to size
        // is noticed.
        for (int32_t i = 0; i < children; ++i)
            m_Children.push_back(NewRect("cell", m_Group.Get(), {7.0f, 9.0f}));
        return grid;
    }
    // Each child's column and row, for cells of 100 without gaps, and the common cell size.
    Cells PlacedCells(Vector2 offset = {})
    {
        Cells cells;
        for (const Managed::Ref<RectTransform>& child : m_Children)
        {
            const Rect placed = PlacedRect(child.Get());
            EXPECT_FLOAT_EQ(placed.width, 100.0f);
            EXPECT_FLOAT_EQ(placed.height, 100.0f);
            // The conversion cuts off the fraction, so a child at 150 still counts as column 1.
            // Tests that need the exact place must compare the position itself.
            cells.emplace_back(int32_t((placed.x - offset.x) / 100.0f), int32_t((placed.y - offset.y) / 100.0f));
        }
        return cells;
    }
    Managed::Ref<RectTransform> m_Group;
    std::vector<Managed::Ref<RectTransform>> m_Children;
};
}

TEST_F(GridLayoutGroupTest, FittingToSizeReportsOneToTheSquareRootsColumnsAndTheRowsOfItsWidth)
{
    Managed::Ref<GridLayoutGroup> grid = MakeGrid({250.0f, 50.0f}, 5);
    // The children's own sizes have no say.
    Add<LayoutElement>(m_Children[0].Get())->SetIdealWidth(400.0f);
    // Rebuilds immediately, so the totals and positions below are current without running the
    // queue.
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
    // The least width is that of a single column.
    EXPECT_FLOAT_EQ(grid->GetMinimumWidth(), 100.0f);
    // The ideal is the square root of the child count rounded up: 5 children give 3 columns,
    // although just 2 fit the actual width.
    EXPECT_FLOAT_EQ(grid->GetIdealWidth(), 300.0f);
    EXPECT_FLOAT_EQ(grid->GetGrowWidth(), -1.0f);
    // Height is worked out after width: 250 holds 2 columns, so 5 children need 3 rows. The rect's
    // own height of 50 sets no limit.
    EXPECT_FLOAT_EQ(grid->GetMinimumHeight(), 300.0f);
    EXPECT_FLOAT_EQ(grid->GetIdealHeight(), 300.0f);
    EXPECT_EQ(PlacedCells(), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}})) << "2 columns in 250, rows from the top";
}

TEST_F(GridLayoutGroupTest, FixedCountsGiveTheOtherCountRoundedUp)
{
    // The other count is the child count divided by the fixed one, rounded up: 7 children in 3
    // columns need 3 rows, and 5 in 2 rows need 3 columns. Counts of 0 and -4 act as 1, giving one
    // row of 3 and one column of 2.
    const struct
    {
        GridCountRule rule;
        int32_t fixed, children;
        float width, height;
    } cases[] = {
        {GridCountRule::FixedColumns, 3, 6, 300, 200},
        {GridCountRule::FixedColumns, 3, 7, 300, 300},
        {GridCountRule::FixedRows, 2, 5, 300, 200},
        {GridCountRule::FixedRows, 0, 3, 300, 100},
        {GridCountRule::FixedColumns, -4, 2, 100, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int32_t(c.rule) << " " << c.fixed << " " << c.children);
        // A rect of 1000 x 1000 has room for every case, so the totals come from the counts and
        // not from a lack of space.
        Managed::Ref<GridLayoutGroup> grid = MakeGrid({1000.0f, 1000.0f}, c.children);
        grid->SetCountRule(c.rule);
        grid->SetFixedCount(c.fixed);
        EXPECT_EQ(grid->GetFixedCount(), std::max(1, c.fixed)) << "never below 1 through the setter";
        LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
        EXPECT_FLOAT_EQ(grid->GetIdealWidth(), c.width);
        EXPECT_FLOAT_EQ(grid->GetIdealHeight(), c.height);
        m_Group->GetGameObject()->SetActive(false);
    }
    // A count below 1 only stored data holds acts as 1.
    Managed::Ref<GridLayoutGroup> grid = MakeGrid({1000.0f, 1000.0f}, 3);
    grid->SetCountRule(GridCountRule::FixedColumns);
    // Written to the field directly, because the setter would raise it to 1 and the layout's own
    // guard would go untested.
    grid->m_FixedCount = 0;
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
    // One column of 3 children makes 3 rows of 100.
    EXPECT_FLOAT_EQ(grid->GetIdealHeight(), 300.0f);
    EXPECT_EQ(PlacedCells(), (Cells{{0, 0}, {0, 1}, {0, 2}}));
}

TEST_F(GridLayoutGroupTest, TheFirstCornerAndTheFillOrderPlaceTheChildren)
{
    // 300 x 200 holds 3 columns and 2 rows. Children are numbered along the fill order and then
    // mirrored for a right or bottom corner. With rows first from the bottom right, child 4 is
    // column 1, row 1 before mirroring and lands at column 2 - 1 = 1, row 1 - 1 = 0.
    const struct
    {
        GridCorner corner;
        GridFillOrder order;
        Cells cells;
    } cases[] = {
        {GridCorner::TopLeft, GridFillOrder::RowFirst, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {GridCorner::BottomRight, GridFillOrder::RowFirst, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}}},
        {GridCorner::TopRight, GridFillOrder::ColumnFirst, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}}},
        {GridCorner::BottomLeft, GridFillOrder::ColumnFirst, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int32_t(c.corner));
        Managed::Ref<GridLayoutGroup> grid = MakeGrid({300.0f, 200.0f}, 5);
        grid->SetFirstCorner(c.corner);
        grid->SetFillOrder(c.order);
        LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
        EXPECT_EQ(PlacedCells(), c.cells);
        m_Group->GetGameObject()->SetActive(false);
    }
}

TEST_F(GridLayoutGroupTest, TheUsedBlockIsPlacedByTheAnchorInsideTheInsets)
{
    // Two children fill a single row, so the block is smaller than the rect both ways and the
    // anchor has room to move it.
    Managed::Ref<GridLayoutGroup> grid = MakeGrid({500.0f, 300.0f}, 2);
    grid->GetInsets()->SetLeft(20);
    grid->GetInsets()->SetTop(10);
    grid->SetContentAnchor(4);  // middle centre
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
    // Inner 480 × 290, block 200 × 100.
    EXPECT_EQ(PlacedCells({20.0f + 140.0f, 10.0f + 95.0f}), (Cells{{0, 0}, {1, 0}}));
    // Half of the spare 280 x 190 is 140 x 95, and the insets add 20 and 10. Checked exactly
    // because PlacedCells drops fractions of a cell.
    EXPECT_FLOAT_EQ(PlacedRect(m_Children[0].Get()).x, 160.0f);
    EXPECT_FLOAT_EQ(PlacedRect(m_Children[0].Get()).y, 105.0f);
}

TEST_F(GridLayoutGroupTest, ACellAndGapTakingNoRoomPutEveryChildInOneRow)
{
    Managed::Ref<GridLayoutGroup> grid = MakeGrid({250.0f, 300.0f}, 4);
    // Cell width and gap add up to 0, so dividing the available width by that step cannot give a
    // column count. The grid has to treat the columns as unlimited and put all 4 children in one
    // row.
    grid->SetCellExtent({30.0f, 100.0f});
    grid->SetCellGap({-30.0f, 5.0f});
    LayoutRebuildTask::RebuildLayoutNow(m_Group.Get());
    EXPECT_FLOAT_EQ(grid->GetIdealHeight(), 100.0f) << "the same single row as the placement";
    for (const Managed::Ref<RectTransform>& child : m_Children)
    {
        // Each column starts 0 further on than the one before, so the children lie on top of each
        // other.
        EXPECT_FLOAT_EQ(PlacedRect(child.Get()).x, 0.0f);
        EXPECT_FLOAT_EQ(PlacedRect(child.Get()).y, 0.0f);
    }
    // Empties the queue of what building the grid and the earlier setters left there, so that the
    // check below sees the last call alone.
    RunQueued();
    grid->SetCellGap({-30.0f, 5.0f});
    EXPECT_TRUE(QueuedRoots().empty()) << "the same gap";
}
