// VornaEngine.UI.GridLayoutGroup: children in a grid of equal cells, whatever their own sizes.
// The first child goes to the first corner, the next ones along a row or a column; the columns
// and rows are fixed or as many as fit, and the block of used cells is placed by the anchor.
#pragma once

#include <cstdint>

#include "ScriptingAPI/UI/Layout/LayoutGroupBase.h"

namespace VornaEngine::UI
{
// The column order is mirrored when value mod 2 is 1, the row order when value div 2 is 1.
enum class GridCorner : int32_t
{
    TopLeft = 0,
    TopRight = 1,
    BottomLeft = 2,
    BottomRight = 3,
};

enum class GridFillOrder : int32_t
{
    RowFirst = 0,
    ColumnFirst = 1,
};

enum class GridCountRule : int32_t
{
    FitToSize = 0,
    FixedColumns = 1,
    FixedRows = 2,
};

class GridLayoutGroup : public LayoutGroupBase
{
    VORNA_CLASS(GridLayoutGroup, LayoutGroupBase)
public:
    void Construct();

    GridCorner GetFirstCorner() const { return m_FirstCorner; }
    void SetFirstCorner(GridCorner value) { SetFieldAndMarkDirty(m_FirstCorner, value); }
    GridFillOrder GetFillOrder() const { return m_FillOrder; }
    void SetFillOrder(GridFillOrder value) { SetFieldAndMarkDirty(m_FillOrder, value); }
    Vector2 GetCellExtent() const { return m_CellExtent; }
    void SetCellExtent(Vector2 value) { SetFieldAndMarkDirty(m_CellExtent, value); }
    Vector2 GetCellGap() const { return m_CellGap; }
    void SetCellGap(Vector2 value) { SetFieldAndMarkDirty(m_CellGap, value); }
    GridCountRule GetCountRule() const { return m_CountRule; }
    void SetCountRule(GridCountRule value) { SetFieldAndMarkDirty(m_CountRule, value); }
    int32_t GetFixedCount() const { return m_FixedCount; }
    // Never below 1.
    void SetFixedCount(int32_t value);

    void ComputeHorizontalInputs() override;
    void ComputeVerticalInputs() override;
    void ApplyHorizontalLayout() override { PlaceCellsOnAxis(0); }
    void ApplyVerticalLayout() override { PlaceCellsOnAxis(1); }
    void PlaceCellsOnAxis(int32_t axis);

    GridCorner m_FirstCorner = GridCorner::TopLeft;
    GridFillOrder m_FillOrder = GridFillOrder::RowFirst;
    Vector2 m_CellExtent{100.0f, 100.0f};
    Vector2 m_CellGap{};
    GridCountRule m_CountRule = GridCountRule::FitToSize;
    int32_t m_FixedCount = 2;

private:
    // A stored count below 1 (only stored data holds one) acts as 1.
    int32_t FixedCount() const;
    // Cells that fit in a line of the length; the largest count when a cell and its gap take no room.
    int32_t CellsThatFit(float length, float insets, float cell, float gap) const;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::GridCorner)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::GridFillOrder)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::GridCountRule)
