// VornaEngine.UI.Slider: a number between two bounds, shown by anchors (the fill bar from the
// start of its parent to the value's fraction, the thumb at that fraction of its parent) or by a
// Fill image's fraction. It follows drags (keeping the grab point under the pointer), jumps to a
// press on the track and steps with key moves along its axis; its event carries each new value.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Controls/AxisControl.h"

namespace VornaEngine
{
class Camera;
}

namespace VornaEngine::UI
{
enum class SliderFillDirection : int32_t
{
    Rightward = 0,
    Leftward = 1,
    Upward = 2,
    Downward = 3,
};

// The new value.
class SliderValueEvent : public Events::PersistentEventOf<float>
{
    VORNA_CLASS(SliderValueEvent, Events::PersistentEventOf<float>)
};

class Slider : public AxisControl<Slider>
{
    VORNA_CLASS(Slider, Selectable)
public:
    void Construct();

    RectTransform* GetFillBar() const { return m_FillBar.Get(); }
    void SetFillBar(RectTransform* value);
    RectTransform* GetThumb() const { return m_Thumb.Get(); }
    void SetThumb(RectTransform* value);
    SliderFillDirection GetFillDirection() const { return m_FillDirection; }
    void SetFillDirection(SliderFillDirection value);
    float GetLowerBound() const { return m_LowerBound; }
    void SetLowerBound(float value);
    float GetUpperBound() const { return m_UpperBound; }
    void SetUpperBound(float value);
    bool GetIntegerSteps() const { return m_IntegerSteps; }
    void SetIntegerSteps(bool value);
    // Rounded to whole numbers (halves to even) with integer steps.
    virtual float GetCurrentValue();
    virtual void SetCurrentValue(float value) { ApplyValue(value, true); }
    float GetUnitValue();
    void SetUnitValue(float value);
    float GetKeyStep() const { return m_IntegerSteps ? 1.0f : (m_UpperBound - m_LowerBound) * 0.1f; }
    SliderValueEvent* GetOnValueUpdate() const { return m_OnValueUpdate.Get(); }
    void SetOnValueUpdate(SliderValueEvent* value) { m_OnValueUpdate = value; }
    int32_t GetAxisIndex() const { return AxisOfFill(); }
    bool GetIsReversed() const;

    float ConstrainValue(float value);
    virtual void ApplyValue(float value, bool notify);
    void ApplyValueNotifying(float value) { ApplyValue(value, true); }
    void CacheRectParts();
    void RefreshBarAndThumb();
    void DragToPointer(PointerEventRecord* record, Camera* camera);
    void ChangeDirection(SliderFillDirection direction, bool flipLayout) { ChangeDirectionWith(&Slider::SetFillDirection, direction, flipLayout); }

    void HandlePress(PointerEventRecord* data) override;
    void HandleDrag(PointerEventRecord* data);

    VORNA_UI_QUIET_REBUILD_TARGET()

    void OnDidApplyAnimationProperties() override;

    Managed::Ref<RectTransform> m_FillBar;
    Managed::Ref<RectTransform> m_Thumb;
    SliderFillDirection m_FillDirection = SliderFillDirection::Rightward;
    float m_LowerBound = 0.0f;
    float m_UpperBound = 1.0f;
    bool m_IntegerSteps = false;
    float m_CurrentValue = 0.0f;
    Managed::Ref<SliderValueEvent> m_OnValueUpdate;
    Managed::Ref<Image> m_FillBarImage;
    Managed::Ref<Transform> m_FillBarTransform;
    Managed::Ref<RectTransform> m_FillArea;
    Managed::Ref<Transform> m_ThumbTransform;
    Managed::Ref<RectTransform> m_ThumbArea;
    Vector2 m_GrabOffset{};
    LayoutDriverTracker m_DrivenTracker;

private:
    int32_t AxisOfFill() const;
    bool FillsByImage();
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::SliderFillDirection)
