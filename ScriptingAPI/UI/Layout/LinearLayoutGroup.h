// VornaEngine.UI.LinearLayoutGroup: children in a row or a column, with a gap between them.
// Along the direction, below the total minimum every child gets its minimum (the content runs
// over), between the totals every child goes from its minimum to its ideal by one fraction, and
// above the total ideal the surplus is shared by the grow weights; only when nothing grows does
// the anchor move the content as a whole. Across it, each child fills the inner size between its
// minimum and its ideal (the whole size when it grows), placed by the anchor.
#pragma once

#include "ScriptingAPI/UI/Layout/LayoutGroupBase.h"
#include "ScriptingAPI/UI/Layout/LayoutQueries.h"

namespace VornaEngine::UI
{
class LinearLayoutGroup : public LayoutGroupBase
{
    VORNA_CLASS(LinearLayoutGroup, LayoutGroupBase)
public:
    void Construct();

    float GetItemGap() const { return m_ItemGap; }
    void SetItemGap(float value) { SetFieldAndMarkDirty(m_ItemGap, value); }
    bool GetForceGrowWidth() const { return m_ForceGrowWidth; }
    void SetForceGrowWidth(bool value) { SetFieldAndMarkDirty(m_ForceGrowWidth, value); }
    bool GetForceGrowHeight() const { return m_ForceGrowHeight; }
    void SetForceGrowHeight(bool value) { SetFieldAndMarkDirty(m_ForceGrowHeight, value); }

    void ComputeAxisTotals(int32_t axis, bool vertical);
    void PlaceChildrenOnAxis(int32_t axis, bool vertical);

    float m_ItemGap = 0.0f;
    bool m_ForceGrowWidth = true;
    bool m_ForceGrowHeight = true;

private:
    using ChildSizes = LayoutQueries::AxisSizes;
    ChildSizes ReadChild(RectTransform* child, int32_t axis) const;
};
}
