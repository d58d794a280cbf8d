// VornaEngine.UI.LayoutGroupBase: what every layout group shares. It collects the children that
// take part (active rects not excluded by all their exclusions), reports its content's totals
// plus its insets upwards as a size source (so groups nest), and places one child on one axis
// from its leading edge; the content anchor places content smaller than the group. A nested group
// is laid out by its parent's rebuild, so only a top group reacts to its own resize.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/LayoutDriverTracker.h"

namespace VornaEngine
{
class RectTransform;
}

namespace VornaEngine::UI
{
class LayoutGroupBase : public UIComponentBase
{
    VORNA_CLASS(LayoutGroupBase, UIComponentBase)
public:
    using RectList = System::Collections::Generic::List<Managed::Ref<RectTransform>>;

    void Construct();

    RectOffset* GetInsets() const { return m_Insets.Get(); }
    void SetInsets(RectOffset* value) { SetFieldAndMarkDirty(m_Insets, value); }
    int32_t GetContentAnchor() const { return m_ContentAnchor; }
    void SetContentAnchor(int32_t value) { SetFieldAndMarkDirty(m_ContentAnchor, value); }
    RectList* GetLayoutChildren() const { return m_LayoutChildren.Get(); }
    RectTransform* GetOwnRectTransform();

    // The size source: the totals, priority 0.
    virtual void ComputeHorizontalInputs();
    virtual void ComputeVerticalInputs() = 0;
    virtual float GetMinimumWidth() { return m_TotalMinimum.x; }
    virtual float GetIdealWidth() { return m_TotalIdeal.x; }
    virtual float GetGrowWidth() { return m_TotalGrow.x; }
    virtual float GetMinimumHeight() { return m_TotalMinimum.y; }
    virtual float GetIdealHeight() { return m_TotalIdeal.y; }
    virtual float GetGrowHeight() { return m_TotalGrow.y; }
    virtual int32_t GetSizePriority() { return 0; }
    virtual void ApplyHorizontalLayout() = 0;
    virtual void ApplyVerticalLayout() = 0;

    void CollectLayoutChildren();
    void SetAxisTotals(float minimum, float ideal, float grow, int32_t axis);
    float GetTotalMinimum(int32_t axis) const { return m_TotalMinimum.GetByIndex(axis); }
    float GetTotalIdeal(int32_t axis) const { return m_TotalIdeal.GetByIndex(axis); }
    float GetTotalGrow(int32_t axis) const { return m_TotalGrow.GetByIndex(axis); }
    // Where content of the size (insets not included) starts on the axis, by the anchor.
    float GetAlignedStart(int32_t axis, float contentSize);
    // The child's leading edge at position from the group's left (axis 0) or top (axis 1) edge.
    void PlaceChildOnAxis(RectTransform* child, int32_t axis, float position, float size);
    void MarkLayoutDirty();
    bool IsTopLayoutGroup();
    // left + right for axis 0, top + bottom for axis 1; the leading inset is left or top.
    float GetAxisInsetSum(int32_t axis);
    float GetLeadingInset(int32_t axis);
    float GetOwnSize(int32_t axis);

    template<class T>
    void SetFieldAndMarkDirty(T& field, T value)
    {
        if (PropertyChangeGuard::SetValueIfChanged(field, value))
            MarkLayoutDirty();
    }
    void SetFieldAndMarkDirty(Managed::Ref<RectOffset>& field, RectOffset* value)
    {
        if (PropertyChangeGuard::SetReferenceIfChanged(field, value))
            MarkLayoutDirty();
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnDidApplyAnimationProperties() override;
    void OnTransformChildrenChanged();

    Managed::Ref<RectOffset> m_Insets;
    int32_t m_ContentAnchor = 0;
    Managed::Ref<RectTransform> m_Rect;
    LayoutDriverTracker m_DrivenTracker;
    Vector2 m_TotalMinimum{};
    Vector2 m_TotalIdeal{};
    Vector2 m_TotalGrow{};
    Managed::Ref<RectList> m_LayoutChildren;
};
}
