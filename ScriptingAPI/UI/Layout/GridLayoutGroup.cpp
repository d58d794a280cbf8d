/*
 * Lays children out in equal cells, working out columns and rows from the count rule. The compute
 * passes report the size the grid wants, and the apply passes both go through PlaceCellsOnAxis.
 * Order matters: the height request of a grid that fits its size depends on the width already set,
 * and positions on both axes are written only in the vertical pass, when width and height are both
 * known.
 */
#include "ScriptingAPI/UI/Layout/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
namespace
{
// The lines needed for count cells at perLine a line.
int32_t LinesFor(int32_t count, int32_t perLine)
{
    // 7 cells at 3 a line give 2.333 and so 3 lines; 6 give 2 - 0.001 and so 2. The small
    // subtraction keeps a rounding error just above a whole number from adding a line. perLine
    // must be at least 1, which FixedCount guarantees.
    return int32_t(std::ceil(float(count) / float(perLine) - 0.001f));
}

// Below the minimum the minimum, else above the maximum the maximum.
int32_t ClampCount(int32_t value, int32_t minimum, int32_t maximum)
{
    if (value < minimum)
        return minimum;
    return value > maximum ? maximum : value;
}
}

void GridLayoutGroup::Construct()
{
    LayoutGroupBase::Construct();
    m_FirstCorner = GridCorner::TopLeft;
    m_FillOrder = GridFillOrder::RowFirst;
    m_CellExtent = Vector2{100.0f, 100.0f};
    m_CellGap = Vector2{};
    m_CountRule = GridCountRule::FitToSize;
    m_FixedCount = 2;
}

void GridLayoutGroup::SetFixedCount(int32_t value)
{
    SetFieldAndMarkDirty(m_FixedCount, std::max(1, value));
}

int32_t GridLayoutGroup::FixedCount() const
{
    return std::max(1, m_FixedCount);
}

int32_t GridLayoutGroup::CellsThatFit(float length, float insets, float cell, float gap) const
{
    // Also keeps the division below away from a zero or negative step.
    if (cell + gap <= 0.0f)
        return std::numeric_limits<int32_t>::max();
    // n cells have only n - 1 gaps, so one gap is added to the length first. With length 350,
    // insets 20, cell 100 and gap 10 this is 340 / 110, so 3 cells. The 0.001 lets an exact fit
    // count in full, and the floor of 1 lets callers divide by the result.
    return std::max(1, int32_t(std::floor((length - insets + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::ComputeHorizontalInputs()
{
    LayoutGroupBase::ComputeHorizontalInputs();
    const int32_t count = m_LayoutChildren->GetCount();
    int32_t minimumColumns = 1;
    int32_t idealColumns = 1;
    switch (m_CountRule)
    {
        case GridCountRule::FixedColumns: minimumColumns = idealColumns = FixedCount(); break;
        case GridCountRule::FixedRows: minimumColumns = idealColumns = LinesFor(count, FixedCount()); break;
        // Aims at a roughly square grid: 10 children ask for 4 columns, while the minimum stays at
        // 1.
        default: idealColumns = int32_t(std::ceil(std::sqrt(float(count)))); break;
    }
    const float insets = GetAxisInsetSum(0);
    const float step = m_CellExtent.x + m_CellGap.x;
    // Each column counts a cell and a gap, and the one gap too many is taken off: 4 columns of 100
    // with gap 10 take 430 plus insets.
    SetAxisTotals(insets + float(minimumColumns) * step - m_CellGap.x, insets + float(idealColumns) * step - m_CellGap.x, -1.0f, 0);
}

void GridLayoutGroup::ComputeVerticalInputs()
{
    const int32_t count = m_LayoutChildren->GetCount();
    int32_t rows = 0;
    switch (m_CountRule)
    {
        case GridCountRule::FixedColumns: rows = LinesFor(count, FixedCount()); break;
        case GridCountRule::FixedRows: rows = FixedCount(); break;
        default:
        {
            // The same column count as the placement pass.
            const int32_t columns = CellsThatFit(GetOwnSize(0), GetAxisInsetSum(0), m_CellExtent.x, m_CellGap.x);
            // When the step is 0 or less, columns is the largest integer and the children share
            // one row.
            rows = int32_t(std::ceil(float(count) / float(columns)));
            break;
        }
    }
    const float size = GetAxisInsetSum(1) + float(rows) * (m_CellExtent.y + m_CellGap.y) - m_CellGap.y;
    SetAxisTotals(size, size, -1.0f, 1);
}

void GridLayoutGroup::PlaceCellsOnAxis(int32_t axis)
{
    const int32_t count = m_LayoutChildren->GetCount();
    // This pass sets only anchors and size. Both anchors sit at the top left corner, so the size
    // delta is the cell size itself.
    if (axis == 0)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* child = (*m_LayoutChildren)[i].Get();
            m_DrivenTracker.Add(this, child, LayoutDriverTracker::kAnchorsPositionAndSize);
            child->SetAnchorMin(Vector2{0.0f, 1.0f});
            child->SetAnchorMax(Vector2{0.0f, 1.0f});
            child->SetSizeDelta(m_CellExtent);
        }
        return;
    }
    // From here on count is at least 1, so the upper limits passed to ClampCount below are too.
    if (count == 0)
        return;
    int32_t cellsX = 1;
    int32_t cellsY = 1;
    switch (m_CountRule)
    {
        case GridCountRule::FixedColumns:
            cellsX = FixedCount();
            cellsY = LinesFor(count, cellsX);
            break;
        case GridCountRule::FixedRows:
            cellsY = FixedCount();
            cellsX = LinesFor(count, cellsY);
            break;
        default:
            cellsX = CellsThatFit(GetOwnSize(0), GetAxisInsetSum(0), m_CellExtent.x, m_CellGap.x);
            cellsY = CellsThatFit(GetOwnSize(1), GetAxisInsetSum(1), m_CellExtent.y, m_CellGap.y);
            break;
    }
    // BottomRight is 3: 3 % 2 and 3 / 2 are both 1, so both orders are mirrored.
    const int32_t corner = int32_t(m_FirstCorner);
    const bool mirrorX = corner % 2 == 1;
    const bool mirrorY = corner / 2 == 1;
    const bool rowFirst = m_FillOrder == GridFillOrder::RowFirst;
    const int32_t perLine = rowFirst ? cellsX : cellsY;
    int32_t usedX;
    int32_t usedY;
    if (rowFirst)
    {
        // The block to align covers the used cells, not all that fit. With 5 children, 4 columns
        // and 3 rows it is 4 by 2, as ceil(5 / 4) is 2.
        usedX = ClampCount(cellsX, 1, count);
        usedY = ClampCount(cellsY, 1, int32_t(std::ceil(float(count) / float(perLine))));
    }
    else
    {
        usedY = ClampCount(cellsY, 1, count);
        usedX = ClampCount(cellsX, 1, int32_t(std::ceil(float(count) / float(perLine))));
    }
    const float startX = GetAlignedStart(0, float(usedX) * m_CellExtent.x + float(usedX - 1) * m_CellGap.x);
    const float startY = GetAlignedStart(1, float(usedY) * m_CellExtent.y + float(usedY - 1) * m_CellGap.y);
    for (int32_t i = 0; i < count; ++i)
    {
        // With 4 a line and rows first, child 5 gets column 1 and row 1; mirrored over 4 used
        // columns its column becomes 4 - 1 - 1 = 2.
        int32_t column = rowFirst ? i % perLine : i / perLine;
        int32_t row = rowFirst ? i / perLine : i % perLine;
        if (mirrorX)
            column = usedX - 1 - column;
        if (mirrorY)
            row = usedY - 1 - row;
        RectTransform* child = (*m_LayoutChildren)[i].Get();
        PlaceChildOnAxis(child, 0, startX + (m_CellExtent.x + m_CellGap.x) * float(column), m_CellExtent.x);
        PlaceChildOnAxis(child, 1, startY + (m_CellExtent.y + m_CellGap.y) * float(row), m_CellExtent.y);
    }
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(GridCorner, "VornaEngine.UI", "GridCorner", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(GridFillOrder, "VornaEngine.UI", "GridFillOrder", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(GridCountRule, "VornaEngine.UI", "GridCountRule", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(GridLayoutGroup, "VornaEngine.UI", "GridLayoutGroup", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kGridLayoutGroupMenu, 152);
    VORNA_FIELD(m_FirstCorner).Attribute<SerializeField>();
    VORNA_FIELD(m_FillOrder).Attribute<SerializeField>();
    VORNA_FIELD(m_CellExtent).Attribute<SerializeField>();
    VORNA_FIELD(m_CellGap).Attribute<SerializeField>();
    VORNA_FIELD(m_CountRule).Attribute<SerializeField>();
    // Stored data can bring in a count below 1 past the setter, so the layout code reads it
    // through FixedCount().
    VORNA_FIELD(m_FixedCount).Attribute<SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_firstCorner", GetFirstCorner);
    VORNA_NAMED_METHOD("set_firstCorner", SetFirstCorner);
    VORNA_NAMED_METHOD("get_fillOrder", GetFillOrder);
    VORNA_NAMED_METHOD("set_fillOrder", SetFillOrder);
    VORNA_NAMED_METHOD("get_cellExtent", GetCellExtent);
    VORNA_NAMED_METHOD("set_cellExtent", SetCellExtent);
    VORNA_NAMED_METHOD("get_cellGap", GetCellGap);
    VORNA_NAMED_METHOD("set_cellGap", SetCellGap);
    VORNA_NAMED_METHOD("get_countRule", GetCountRule);
    VORNA_NAMED_METHOD("set_countRule", SetCountRule);
    VORNA_NAMED_METHOD("get_fixedCount", GetFixedCount);
    VORNA_NAMED_METHOD("set_fixedCount", SetFixedCount);
    VORNA_METHOD(ComputeHorizontalInputs).Override();
    VORNA_METHOD(ComputeVerticalInputs).Override();
    VORNA_METHOD(ApplyHorizontalLayout).Override();
    VORNA_METHOD(ApplyVerticalLayout).Override();
    VORNA_METHOD(PlaceCellsOnAxis);
VORNA_CLASS_END
