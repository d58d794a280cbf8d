// The steps the slider and the scroll bar take alike, over what each control defines itself: its
// axis (GetAxisIndex, GetIsReversed), its value (GetCurrentValue, ApplyValue, GetKeyStep,
// m_CurrentValue) and its parts (CacheRectParts, RefreshBarAndThumb, m_DrivenTracker). A C++
// layer only: the managed parent of both stays Selectable, and each registers these methods.
#pragma once

#include "ScriptingAPI/UI/Controls/ControlAxis.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/LayoutDriverTracker.h"

namespace VornaEngine::UI
{
template<class Control>
class AxisControl : public Selectable
{
public:
    bool CanDragWith(PointerEventRecord* record)
    {
        return IsOperating() && AcceptsInteraction() && record->GetPointerButton() == kPointerLeft;
    }

    void HandleDragPrepare(PointerEventRecord* data) { data->SetApplyDragDistance(false); }

    // A key move along the axis with no neighbour that way steps the value; any other navigates.
    void HandleMove(MoveEventData* data) override
    {
        Control& self = Self();
        float sign = 0.0f;
        if (IsOperating() && AcceptsInteraction() && MoveChangesValue(*this, data->m_MoveDirection, self.GetAxisIndex(), self.GetIsReversed(), sign))
            self.ApplyValue(self.GetCurrentValue() + sign * self.GetKeyStep(), true);
        else
            Selectable::HandleMove(data);
    }

    Selectable* FindNeighbourLeft() override { return HidesNeighboursAlong(*this, 0, Self().GetAxisIndex()) ? nullptr : Selectable::FindNeighbourLeft(); }
    Selectable* FindNeighbourRight() override { return HidesNeighboursAlong(*this, 0, Self().GetAxisIndex()) ? nullptr : Selectable::FindNeighbourRight(); }
    Selectable* FindNeighbourUp() override { return HidesNeighboursAlong(*this, 1, Self().GetAxisIndex()) ? nullptr : Selectable::FindNeighbourUp(); }
    Selectable* FindNeighbourDown() override { return HidesNeighboursAlong(*this, 1, Self().GetAxisIndex()) ? nullptr : Selectable::FindNeighbourDown(); }

    void OnEnable() override
    {
        Selectable::OnEnable();
        Control& self = Self();
        self.CacheRectParts();
        self.ApplyValue(self.m_CurrentValue, false);
        self.RefreshBarAndThumb();
    }

    void OnDisable() override
    {
        Self().m_DrivenTracker.Clear();
        Selectable::OnDisable();
    }

    void OnRectTransformDimensionsChange() override
    {
        Selectable::OnRectTransformDimensionsChange();
        if (IsOperating())
            Self().RefreshBarAndThumb();
    }

protected:
    // Sets the direction through the control's setter and, with flipLayout, swaps or mirrors the
    // control's own layout to match.
    template<class Direction>
    void ChangeDirectionWith(void (Control::*setDirection)(Direction), Direction direction, bool flipLayout)
    {
        Control& self = Self();
        const int32_t oldAxis = self.GetAxisIndex();
        const bool oldReversed = self.GetIsReversed();
        (self.*setDirection)(direction);
        if (flipLayout)
            FlipControlLayout(*this, oldAxis, oldReversed, self.GetAxisIndex(), self.GetIsReversed());
    }

private:
    Control& Self() { return static_cast<Control&>(*this); }
};
}

// The registrations of the steps above, with the rebuild target's, in both controls' order.
#define VORNA_UI_AXIS_CONTROL_METHODS()                              \
    VORNA_METHOD(HandleDragPrepare).Virtual();                       \
    VORNA_METHOD(HandleMove).Override();                             \
    VORNA_METHOD(FindNeighbourLeft).Override();                      \
    VORNA_METHOD(FindNeighbourRight).Override();                     \
    VORNA_METHOD(FindNeighbourUp).Override();                        \
    VORNA_METHOD(FindNeighbourDown).Override();                      \
    VORNA_METHOD(RunRebuildStage);                                   \
    VORNA_METHOD(OnLayoutRebuildDone);                               \
    VORNA_METHOD(OnGraphicRebuildDone);                              \
    VORNA_METHOD(IsElementDestroyed);                                \
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform); \
    VORNA_METHOD(OnEnable).Override();                               \
    VORNA_METHOD(OnDisable).Override();                              \
    VORNA_METHOD(OnRectTransformDimensionsChange).Override()
