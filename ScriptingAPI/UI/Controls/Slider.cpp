/*
 * Keeps a number within two bounds and turns it into a fraction that places the fill bar and
 * thumb. A pointer position takes the opposite path: it becomes a fraction of the track, then a
 * value, which ApplyValue constrains, stores, shows and announces. Drawing depends on the parent
 * rects and fill image that CacheRectParts looks up, so that lookup must run before
 * RefreshBarAndThumb whenever a part changes. Values written directly by an animation bypass the
 * setters and are reconciled afterwards from what the bar or thumb still shows.
 */
#include "ScriptingAPI/UI/Controls/Slider.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace
{
// Returns a reference so that a single component of an anchor can be assigned. Axis 0 is x and any
// other number is y.
float& Along(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

// Serves constant vectors and temporaries, such as a rect's size, which the overload above cannot
// bind.
float Along(const Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

// The parent's rect transform of a live part, else null.
RectTransform* ParentRectOf(RectTransform* part, Managed::Ref<Transform>& partTransform)
{
    // The part's own transform is handed back even when no usable parent is found.
    partTransform = part->GetTransform();
    Managed::Ref<Transform> parent = partTransform->GetParent();
    if (!VornaEngine::Object::OperatorBool(parent.Get()))
        return nullptr;
    Managed::Ref<RectTransform> rect = parent->GetComponent<RectTransform>();
    return rect.Get();
}
}

// The event must exist before the first change of value, because ApplyValue invokes it without a
// null test.
void Slider::Construct()
{
    Selectable::Construct();
    m_FillDirection = SliderFillDirection::Rightward;
    m_LowerBound = 0.0f;
    m_UpperBound = 1.0f;
    m_IntegerSteps = false;
    m_CurrentValue = 0.0f;
    m_OnValueUpdate = Managed::New<SliderValueEvent>();
}

// The direction is passed on as its number, so the enumeration's values 0 to 3 are part of the
// contract with the direction helpers.
int32_t Slider::AxisOfFill() const
{
    return AxisOfDirection(int32_t(m_FillDirection));
}

bool Slider::GetIsReversed() const
{
    return IsReversedDirection(int32_t(m_FillDirection));
}

void Slider::SetFillBar(RectTransform* value)
{
    if (!PropertyChangeGuard::SetReferenceIfChanged(m_FillBar, value))
        return;
    // The lookup comes first because the refresh reads the parent rect and the image, which would
    // still belong to the previous bar.
    CacheRectParts();
    RefreshBarAndThumb();
}

void Slider::SetThumb(RectTransform* value)
{
    if (!PropertyChangeGuard::SetReferenceIfChanged(m_Thumb, value))
        return;
    CacheRectParts();
    RefreshBarAndThumb();
}

// The value stays as it is, so the parts are redrawn but no event is sent.
void Slider::SetFillDirection(SliderFillDirection value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_FillDirection, value))
        RefreshBarAndThumb();
}

void Slider::SetLowerBound(float value)
{
    if (!PropertyChangeGuard::SetValueIfChanged(m_LowerBound, value))
        return;
    // Fits the stored value to the new bound, with an event if that moves it: 0.2 becomes 0.5 when
    // the lower bound rises to 0.5.
    ApplyValue(m_CurrentValue, true);
    // ApplyValue returns early when the value still fits, yet its fraction may have changed. With
    // an upper bound of 10 and a value of 5, moving the lower bound from 0 to -10 shifts the
    // fraction from 0.5 to 0.75.
    RefreshBarAndThumb();
}

void Slider::SetUpperBound(float value)
{
    if (!PropertyChangeGuard::SetValueIfChanged(m_UpperBound, value))
        return;
    ApplyValue(m_CurrentValue, true);
    RefreshBarAndThumb();
}

void Slider::SetIntegerSteps(bool value)
{
    if (!PropertyChangeGuard::SetValueIfChanged(m_IntegerSteps, value))
        return;
    // Switching whole steps on rounds the stored value at once, so 0.4 becomes 0 and listeners
    // hear of it.
    ApplyValue(m_CurrentValue, true);
    RefreshBarAndThumb();
}

// The stored number is a serialized field and may hold a fraction that never passed through
// ApplyValue, so it is rounded again on reading.
float Slider::GetCurrentValue()
{
    return m_IntegerSteps ? Mathf::RoundFloat(m_CurrentValue) : m_CurrentValue;
}

// Nearly equal bounds give 0, which avoids dividing by a vanishing range. Otherwise 15 between 10
// and 20 gives 0.5.
float Slider::GetUnitValue()
{
    if (Mathf::NearlyEqual(m_LowerBound, m_UpperBound))
        return 0.0f;
    return Mathf::InverseLerpClamped(m_LowerBound, m_UpperBound, GetCurrentValue());
}

// The fraction read back can differ from the one set. With whole steps between 0 and 5, setting
// 0.5 gives 2.5, which rounds to 2, and the fraction then reads 0.4.
void Slider::SetUnitValue(float value)
{
    SetCurrentValue(Mathf::LerpClamped(m_LowerBound, m_UpperBound, value));
}

float Slider::ConstrainValue(float value)
{
    float constrained = value < m_LowerBound ? m_LowerBound : (value > m_UpperBound ? m_UpperBound : value);
    if (m_IntegerSteps)
        constrained = Mathf::RoundFloat(constrained);
    return constrained;
}

void Slider::ApplyValue(float value, bool notify)
{
    const float constrained = ConstrainValue(value);
    // An unchanged value causes neither a redraw nor an event, which is why the property setters
    // refresh the parts themselves.
    if (constrained == m_CurrentValue)
        return;
    // The value is stored before the refresh, which reads it back as a fraction, and listeners are
    // called last, so they find both the value and the parts up to date.
    m_CurrentValue = constrained;
    RefreshBarAndThumb();
    if (notify)
        m_OnValueUpdate->InvokeWithArguments(constrained);
}

// A null area afterwards means that the part is missing or its parent has no rect transform. The
// other methods test the area alone before using the part, so both areas are cleared when their
// part is gone.
void Slider::CacheRectParts()
{
    if (VornaEngine::Object::OperatorBool(m_FillBar.Get()))
    {
        m_FillArea = ParentRectOf(m_FillBar.Get(), m_FillBarTransform);
        m_FillBarImage = m_FillBar->GetComponent<Image>();
    }
    else
    {
        m_FillArea = nullptr;
        m_FillBarImage = nullptr;
    }
    if (VornaEngine::Object::OperatorBool(m_Thumb.Get()))
        m_ThumbArea = ParentRectOf(m_Thumb.Get(), m_ThumbTransform);
    else
        m_ThumbArea = nullptr;
}

// The image kind is read on each call, so a change of kind counts from the next refresh.
bool Slider::FillsByImage()
{
    return VornaEngine::Object::OperatorBool(m_FillBarImage.Get()) && m_FillBarImage->GetImageKind() == ImageKind::Fill;
}

void Slider::RefreshBarAndThumb()
{
    // The tracker is emptied and refilled on each refresh, so a replaced part does not stay listed
    // as driven.
    m_DrivenTracker.Clear();
    const int32_t axis = AxisOfFill();
    const bool reversed = GetIsReversed();
    if (VornaEngine::Object::OperatorBool(m_FillArea.Get()))
    {
        m_DrivenTracker.Add(this, m_FillBar.Get(), LayoutDriverTracker::kAnchors);
        // The full span from 0 to 1 stays on the cross axis, and on both axes when the image shows
        // the fraction. Otherwise, at 0.3 the bar spans 0 to 0.3 along its axis, or 0.7 to 1 when
        // reversed.
        Vector2 anchorMin{0.0f, 0.0f}, anchorMax{1.0f, 1.0f};
        if (FillsByImage())
            m_FillBarImage->SetFillFraction(GetUnitValue());
        else if (reversed)
            Along(anchorMin, axis) = 1.0f - GetUnitValue();
        else
            Along(anchorMax, axis) = GetUnitValue();
        m_FillBar->SetAnchorMin(anchorMin);
        m_FillBar->SetAnchorMax(anchorMax);
    }
    if (VornaEngine::Object::OperatorBool(m_ThumbArea.Get()))
    {
        m_DrivenTracker.Add(this, m_Thumb.Get(), LayoutDriverTracker::kAnchors);
        const float f = reversed ? 1.0f - GetUnitValue() : GetUnitValue();
        Vector2 anchorMin{0.0f, 0.0f}, anchorMax{1.0f, 1.0f};
        // Both anchors meet at one point along the axis, so the thumb is placed there rather than
        // stretched: at 0.3, or at 0.7 when reversed.
        Along(anchorMin, axis) = f;
        Along(anchorMax, axis) = f;
        m_Thumb->SetAnchorMin(anchorMin);
        m_Thumb->SetAnchorMax(anchorMax);
    }
}

void Slider::DragToPointer(PointerEventRecord* record, Camera* camera)
{
    // The thumb's parent is the track when there is one; the fill bar's parent serves a slider
    // without a thumb.
    RectTransform* area = VornaEngine::Object::OperatorBool(m_ThumbArea.Get()) ? m_ThumbArea.Get() : m_FillArea.Get();
    if (!VornaEngine::Object::OperatorBool(area))
        return;
    const int32_t axis = AxisOfFill();
    const Rect rect = area->GetRect();
    const float size = Along(rect.GetSize(), axis);
    // Rejects a track without length before the division below; written this way, the test also
    // rejects NaN.
    if (!(size > 0.0f))
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPoint(area, record->GetScreenPosition(), camera, local))
        return;
    // Moves the origin from the pivot to the rect's minimum corner. For a track with x -100 and
    // width 200, a local x of 50 becomes 150 and gives 0.75; a grab offset of 10 lowers that to
    // 0.7.
    local = local - Vector2{rect.x, rect.y};
    const float t = Mathf::ClampToUnit(Along(local - m_GrabOffset, axis) / size);
    SetUnitValue(GetIsReversed() ? 1.0f - t : t);
}



void Slider::HandlePress(PointerEventRecord* data)
{
    if (!CanDragWith(data))
        return;
    Selectable::HandlePress(data);
    // Cleared on each accepted press, or a press on the track would be shifted by the offset of an
    // earlier grab.
    m_GrabOffset = Vector2{0.0f, 0.0f};
    if (VornaEngine::Object::OperatorBool(m_ThumbArea.Get()) &&
        RectTransformUtility::RectangleContainsScreenPoint(m_Thumb.Get(), data->GetScreenPosition(), data->EnterCamera().Get()))
    {
        Vector2 local;
        // Remembers where on the thumb the pointer took hold. The value does not change on such a
        // press, so the thumb does not jump.
        if (RectTransformUtility::ScreenPointToLocalPoint(m_Thumb.Get(), data->GetScreenPosition(), data->PressCamera().Get(), local))
            m_GrabOffset = local;
        return;
    }
    // A press beside the thumb, or on a slider without one, moves the value to the pointer at
    // once.
    DragToPointer(data, data->PressCamera().Get());
}

// Permission is asked again for each drag event, so the value stops following as soon as dragging
// is refused. The press camera keeps the conversion the same throughout the drag.
void Slider::HandleDrag(PointerEventRecord* data)
{
    if (CanDragWith(data))
        DragToPointer(data, data->PressCamera().Get());
}










// Recovers the fraction shown before the animation by undoing the mapping of RefreshBarAndThumb: a
// reversed bar whose minimum anchor is 0.7 showed 0.3. It must be read before the refresh
// overwrites it.
void Slider::OnDidApplyAnimationProperties()
{
    m_CurrentValue = ConstrainValue(m_CurrentValue);
    const int32_t axis = AxisOfFill();
    const bool reversed = GetIsReversed();
    // With neither area present nothing shows an older fraction, so this start value makes the
    // comparison below equal and no event is sent.
    float old = GetUnitValue();
    if (VornaEngine::Object::OperatorBool(m_FillArea.Get()))
    {
        if (FillsByImage())
            old = m_FillBarImage->GetFillFraction();
        else
            old = reversed ? 1.0f - Along(m_FillBar->GetAnchorMin(), axis) : Along(m_FillBar->GetAnchorMax(), axis);
    }
    else if (VornaEngine::Object::OperatorBool(m_ThumbArea.Get()))
    {
        const float at = Along(m_Thumb->GetAnchorMin(), axis);
        old = reversed ? 1.0f - at : at;
    }
    RefreshBarAndThumb();
    if (old != GetUnitValue())
        m_OnValueUpdate->InvokeWithArguments(m_CurrentValue);
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(SliderFillDirection, "VornaEngine.UI", "SliderFillDirection", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SliderValueEvent, "VornaEngine.UI", "SliderValueEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Slider, "VornaEngine.UI", "Slider", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kSliderMenu, 33);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_IMPLEMENTS(DragReceiver);
    VORNA_IMPLEMENTS(DragPrepareReceiver);
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_FIELD(m_FillBar).Attribute<SerializeField>();
    VORNA_FIELD(m_Thumb).Attribute<SerializeField>();
    VORNA_FIELD(m_FillDirection).Attribute<SerializeField>();
    VORNA_FIELD(m_LowerBound).Attribute<SerializeField>();
    VORNA_FIELD(m_UpperBound).Attribute<SerializeField>();
    VORNA_FIELD(m_IntegerSteps).Attribute<SerializeField>();
    VORNA_FIELD(m_CurrentValue).Attribute<SerializeField>();
    VORNA_FIELD(m_OnValueUpdate).Attribute<SerializeField>();
    // The fields from here on carry no SerializeField, since they are working state:
    // CacheRectParts finds the parts again, a press sets the grab offset and a refresh refills the
    // tracker.
    VORNA_FIELD(m_FillBarImage);
    VORNA_FIELD(m_FillBarTransform);
    VORNA_FIELD(m_FillArea);
    VORNA_FIELD(m_ThumbTransform);
    VORNA_FIELD(m_ThumbArea);
    VORNA_FIELD(m_GrabOffset);
    VORNA_FIELD(m_DrivenTracker);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_fillBar", GetFillBar);
    VORNA_NAMED_METHOD("set_fillBar", SetFillBar);
    VORNA_NAMED_METHOD("get_thumb", GetThumb);
    VORNA_NAMED_METHOD("set_thumb", SetThumb);
    VORNA_NAMED_METHOD("get_fillDirection", GetFillDirection);
    VORNA_NAMED_METHOD("set_fillDirection", SetFillDirection);
    VORNA_NAMED_METHOD("get_lowerBound", GetLowerBound);
    VORNA_NAMED_METHOD("set_lowerBound", SetLowerBound);
    VORNA_NAMED_METHOD("get_upperBound", GetUpperBound);
    VORNA_NAMED_METHOD("set_upperBound", SetUpperBound);
    VORNA_NAMED_METHOD("get_integerSteps", GetIntegerSteps);
    VORNA_NAMED_METHOD("set_integerSteps", SetIntegerSteps);
    VORNA_NAMED_METHOD("get_currentValue", GetCurrentValue).Virtual();
    VORNA_NAMED_METHOD("set_currentValue", SetCurrentValue).Virtual();
    VORNA_METHOD(ApplyValue).Virtual();
    // Managed code sees a second ApplyValue that takes the value alone and notifies.
    VORNA_NAMED_METHOD("ApplyValue", ApplyValueNotifying);
    VORNA_NAMED_METHOD("get_unitValue", GetUnitValue);
    VORNA_NAMED_METHOD("set_unitValue", SetUnitValue);
    // There is no setter because the step is derived: 1 with whole steps, otherwise a tenth of the
    // range, so 5 for bounds 0 and 50.
    VORNA_NAMED_METHOD("get_keyStep", GetKeyStep);
    VORNA_NAMED_METHOD("get_onValueUpdate", GetOnValueUpdate);
    VORNA_NAMED_METHOD("set_onValueUpdate", SetOnValueUpdate);
    VORNA_NAMED_METHOD("get_axisIndex", GetAxisIndex);
    VORNA_NAMED_METHOD("get_isReversed", GetIsReversed);
    VORNA_METHOD(ConstrainValue);
    VORNA_METHOD(CacheRectParts);
    VORNA_METHOD(RefreshBarAndThumb);
    VORNA_METHOD(DragToPointer);
    VORNA_METHOD(CanDragWith);
    VORNA_METHOD(ChangeDirection);
    VORNA_METHOD(HandlePress).Override();
    VORNA_METHOD(HandleDrag).Virtual();
    VORNA_UI_AXIS_CONTROL_METHODS();
    VORNA_METHOD(OnDidApplyAnimationProperties).Override();
VORNA_CLASS_END
