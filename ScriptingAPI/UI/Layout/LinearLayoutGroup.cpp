/*
 * Measures and places the children of a row or column, with the vertical flag choosing the
 * direction on each call. ComputeAxisTotals reduces the children's sizes to the group's own
 * totals, and PlaceChildrenOnAxis reads those back to divide the actual size, so an axis must be
 * measured before it is placed. Both walk m_LayoutChildren, which has to be collected beforehand,
 * and both use ReadChild, so forced growth counts equally in measuring and placing.
 */
#include "ScriptingAPI/UI/Layout/LinearLayoutGroup.h"

#include <algorithm>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
void LinearLayoutGroup::Construct()
{
    LayoutGroupBase::Construct();
    m_ItemGap = 0.0f;
    m_ForceGrowWidth = m_ForceGrowHeight = true;
}

LinearLayoutGroup::ChildSizes LinearLayoutGroup::ReadChild(RectTransform* child, int32_t axis) const
{
    ChildSizes sizes = LayoutQueries::GetAxisSizes(child, axis);
    // Forcing sets a floor, not a value: weight 0 becomes 1, while weight 3 stays 3.
    if (axis == 0 ? m_ForceGrowWidth : m_ForceGrowHeight)
        sizes.grow = std::max(sizes.grow, 1.0f);
    return sizes;
}

void LinearLayoutGroup::ComputeAxisTotals(int32_t axis, bool vertical)
{
    const float insets = GetAxisInsetSum(axis);
    // True for the y axis of a column and the x axis of a row.
    const bool along = (axis == 1) == vertical;
    float minimum = insets;
    float ideal = insets;
    float grow = 0.0f;
    const int32_t count = m_LayoutChildren->GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const ChildSizes child = ReadChild((*m_LayoutChildren)[i].Get(), axis);
        if (along)
        {
            minimum += child.minimum + m_ItemGap;
            ideal += child.ideal + m_ItemGap;
            grow += child.grow;
        }
        else
        {
            minimum = std::max(minimum, child.minimum + insets);
            ideal = std::max(ideal, child.ideal + insets);
            grow = std::max(grow, child.grow);
        }
    }
    // The loop adds one gap per child, one too many: three children with gap 5 add 15 where 10 is
    // wanted. An empty group added none and keeps just its insets.
    if (along && count > 0)
    {
        minimum -= m_ItemGap;
        ideal -= m_ItemGap;
    }
    SetAxisTotals(minimum, std::max(minimum, ideal), grow, axis);
}

void LinearLayoutGroup::PlaceChildrenOnAxis(int32_t axis, bool vertical)
{
    const float size = GetOwnSize(axis);
    const int32_t count = m_LayoutChildren->GetCount();
    if ((axis == 1) != vertical)
    {
        const float inner = size - GetAxisInsetSum(axis);
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* rect = (*m_LayoutChildren)[i].Get();
            const ChildSizes child = ReadChild(rect, axis);
            // With inner size 100, minimum 20 and ideal 60, a fixed child gets 60 and a growing
            // one 100. The minimum is tested first, so a child with minimum 120 gets 120 and runs
            // over.
            const float upper = child.grow > 0.0f ? size : child.ideal;
            float extent = inner;
            if (extent < child.minimum)
                extent = child.minimum;
            else if (extent > upper)
                extent = upper;
            PlaceChildOnAxis(rect, axis, GetAlignedStart(axis, extent), extent);
        }
        return;
    }
    const float totalMinimum = GetTotalMinimum(axis);
    const float totalIdeal = GetTotalIdeal(axis);
    const float totalGrow = GetTotalGrow(axis);
    float position = GetLeadingInset(axis);
    // The totals include the insets, but GetAlignedStart takes the bare content extent, so they
    // are subtracted.
    if (totalGrow == 0.0f && totalIdeal < size)
        position = GetAlignedStart(axis, totalIdeal - GetAxisInsetSum(axis));
    float fraction = 0.0f;
    // Equal totals would divide by zero. With totals 100 and 200 and size 150 the fraction is 0.5,
    // so a child ranging from 20 to 60 gets 40.
    if (totalMinimum != totalIdeal)
        fraction = std::clamp((size - totalMinimum) / (totalIdeal - totalMinimum), 0.0f, 1.0f);
    float share = 0.0f;
    // With size 300, ideal 200 and total weight 4 the share is 25, so a child of weight 2 gains
    // 50.
    if (size > totalIdeal && totalGrow > 0.0f)
        share = (size - totalIdeal) / totalGrow;
    for (int32_t i = 0; i < count; ++i)
    {
        RectTransform* rect = (*m_LayoutChildren)[i].Get();
        const ChildSizes child = ReadChild(rect, axis);
        const float extent = child.minimum + (child.ideal - child.minimum) * fraction + child.grow * share;
        PlaceChildOnAxis(rect, axis, position, extent);
        position += extent + m_ItemGap;
    }
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(LinearLayoutGroup, "VornaEngine.UI", "LinearLayoutGroup", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    using VornaEngine::SerializeField;
    VORNA_FIELD(m_ItemGap).Attribute<SerializeField>();
    VORNA_FIELD(m_ForceGrowWidth).Attribute<SerializeField>();
    VORNA_FIELD(m_ForceGrowHeight).Attribute<SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_itemGap", GetItemGap);
    VORNA_NAMED_METHOD("set_itemGap", SetItemGap);
    VORNA_NAMED_METHOD("get_forceGrowWidth", GetForceGrowWidth);
    VORNA_NAMED_METHOD("set_forceGrowWidth", SetForceGrowWidth);
    VORNA_NAMED_METHOD("get_forceGrowHeight", GetForceGrowHeight);
    VORNA_NAMED_METHOD("set_forceGrowHeight", SetForceGrowHeight);
    VORNA_METHOD(ComputeAxisTotals);
    VORNA_METHOD(PlaceChildrenOnAxis);
VORNA_CLASS_END
