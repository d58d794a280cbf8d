/*
 * Keeps a raw value between 0 and 1, turns it into thumb anchors inside the thumb's parent rect,
 * and turns pointer positions back into values. Value changes from setters, dragging and
 * held-press paging meet in ApplyValue, which clamps, redraws and then raises the event.
 * RefreshBarAndThumb places nothing until CacheRectParts has found the track. A press starts the
 * paging coroutine, and m_PagingWhileHeld is the flag through which a release or a drag start ends
 * it. The closing part registers the types with the managed runtime.
 */
#include "ScriptingAPI/UI/Controls/Scrollbar.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace
{
// Returns a reference so the caller can write one component in place; axis 0 is x, other numbers
// give y.
float& On(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
}

void Scrollbar::Construct()
{
    Selectable::Construct();
    m_BarDirection = ScrollbarDirection::Rightward;
    m_CurrentValue = 0.0f;
    m_ThumbSize = 0.2f;
    m_StepCount = 0;
    m_OnValueUpdate = Managed::New<ScrollbarValueEvent>();
}

int32_t Scrollbar::GetAxisIndex() const
{
    return AxisOfDirection(int32_t(m_BarDirection));
}

bool Scrollbar::GetIsReversed() const
{
    return IsReversedDirection(int32_t(m_BarDirection));
}

void Scrollbar::SetThumb(RectTransform* value)
{
    if (!PropertyChangeGuard::SetReferenceIfChanged(m_Thumb, value))
        return;
    // The track comes from the thumb's parent, so it is looked up again before the refresh reads
    // m_TrackArea.
    CacheRectParts();
    RefreshBarAndThumb();
}

void Scrollbar::SetBarDirection(ScrollbarDirection value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_BarDirection, value))
        RefreshBarAndThumb();
}

float Scrollbar::GetCurrentValue() const
{
    // With 5 steps a stored 0.3 reads as round(1.2) / 4 = 0.25. Counts of 1 or less return the raw
    // value, which also keeps the divisor from being zero.
    if (m_StepCount > 1)
        return Mathf::RoundFloat(m_CurrentValue * float(m_StepCount - 1)) / float(m_StepCount - 1);
    return m_CurrentValue;
}

void Scrollbar::SetThumbSize(float value)
{
    // Clamping precedes the comparison, so setting 1.5 on a bar already at 1 counts as no change.
    if (PropertyChangeGuard::SetValueIfChanged(m_ThumbSize, Mathf::ClampToUnit(value)))
        RefreshBarAndThumb();
}

void Scrollbar::SetStepCount(int32_t value)
{
    if (!PropertyChangeGuard::SetValueIfChanged(m_StepCount, value))
        return;
    // The raw value is passed back in because a new step count can alter the reading while the
    // stored number stays: 0.3 reads 0.25 at 5 steps, and listeners are told.
    ApplyValue(m_CurrentValue, true);
    RefreshBarAndThumb();
}

void Scrollbar::ApplyValue(float value, bool notify)
{
    const float previous = m_CurrentValue;
    m_CurrentValue = Mathf::ClampToUnit(value);
    if (previous == GetCurrentValue())
        return;
    // The thumb moves before the event fires, so listeners find anchors that match the value.
    RefreshBarAndThumb();
    if (notify)
        m_OnValueUpdate->InvokeWithArguments(GetCurrentValue());
}

void Scrollbar::CacheRectParts()
{
    // Reset first, so a missing thumb or parent leaves the track null, which refreshing and
    // dragging test before they touch the thumb.
    m_TrackArea = nullptr;
    if (!VornaEngine::Object::OperatorBool(m_Thumb.Get()))
        return;
    Managed::Ref<Transform> parent = m_Thumb->GetTransform()->GetParent();
    if (VornaEngine::Object::OperatorBool(parent.Get()))
        m_TrackArea = parent->GetComponent<RectTransform>();
}

void Scrollbar::RefreshBarAndThumb()
{
    m_DrivenTracker.Clear();
    if (!VornaEngine::Object::OperatorBool(m_TrackArea.Get()))
        return;
    m_DrivenTracker.Add(this, m_Thumb.Get(), LayoutDriverTracker::kAnchors);
    // The cross axis keeps 0 to 1, so the thumb's anchors span the track's full breadth.
    Vector2 anchorMin{0.0f, 0.0f}, anchorMax{1.0f, 1.0f};
    // Value 0.25 with size 0.2 gives travel 0.25 * 0.8 = 0.2: the thumb spans 0.2 to 0.4 of the
    // track, or 0.6 to 0.8 when reversed.
    const float travel = GetCurrentValue() * (1.0f - m_ThumbSize);
    const int32_t axis = GetAxisIndex();
    if (GetIsReversed())
    {
        On(anchorMin, axis) = 1.0f - travel - m_ThumbSize;
        On(anchorMax, axis) = 1.0f - travel;
    }
    else
    {
        On(anchorMin, axis) = travel;
        On(anchorMax, axis) = travel + m_ThumbSize;
    }
    m_Thumb->SetAnchorMin(anchorMin);
    m_Thumb->SetAnchorMax(anchorMax);
}


void Scrollbar::DragToPointer(PointerEventRecord* record)
{
    if (record->GetPointerButton() != kPointerLeft || !VornaEngine::Object::OperatorBool(m_TrackArea.Get()))
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPoint(m_TrackArea.Get(), record->GetScreenPosition(), record->PressCamera().Get(), local))
        return;
    const Rect track = m_TrackArea->GetRect();
    // Where the thumb's centre belongs, measured from the track's minimum corner. Taking off the
    // grab offset keeps the grabbed spot under the pointer.
    const Vector2 centre = local - m_GrabOffset - Vector2{track.x, track.y};
    // Size minus size delta is the extent the anchors give the thumb. On a 200 wide track with
    // size 0.2 that is 40, so a centre at 60 puts the corner at 40.
    const Vector2 corner = centre - (m_Thumb->GetRect().GetSize() - m_Thumb->GetSizeDelta()) * 0.5f;
    const float span = (GetAxisIndex() == 0 ? track.width : track.height) * (1.0f - m_ThumbSize);
    // A thumb of size 1 has no room to move; leaving here also avoids dividing by zero.
    if (span <= 0.0f)
        return;
    float value = 0.0f;
    switch (m_BarDirection)
    {
        // With span 160 and corner 40 this gives 0.25, and 0.75 for the leftward bar. Results
        // beyond the ends are clamped by ApplyValue.
        case ScrollbarDirection::Rightward: value = corner.x / span; break;
        case ScrollbarDirection::Leftward: value = 1.0f - corner.x / span; break;
        case ScrollbarDirection::Upward: value = corner.y / span; break;
        case ScrollbarDirection::Downward: value = 1.0f - corner.y / span; break;
    }
    ApplyValue(value, true);
}


// The handle is passed by value, so the coroutine frame holds its own copy across yields, and the
// pointer position is read afresh on each pass.
Managed::Enumerator Scrollbar::RepeatPagingRoutine(Managed::Ref<PointerEventRecord> record)
{
    while (m_PagingWhileHeld)
    {
        Vector2 local;
        // Paging pauses while the pointer is over the thumb, but the loop goes on, so it resumes
        // if the pointer moves off while held.
        if (!RectTransformUtility::RectangleContainsScreenPoint(m_Thumb.Get(), record->GetScreenPosition(), record->EnterCamera().Get()) &&
            RectTransformUtility::ScreenPointToLocalPoint(m_Thumb.Get(), record->GetScreenPosition(), record->PressCamera().Get(), local))
        {
            const float coordinate = GetAxisIndex() == 0 ? local.x : local.y;
            // Lower values lie on the negative side unless the bar is reversed.
            const bool towardsLower = GetIsReversed() ? coordinate > 0.0f : coordinate < 0.0f;
            ApplyValue(towardsLower ? GetCurrentValue() - m_ThumbSize : GetCurrentValue() + m_ThumbSize, true);
        }
        co_yield Managed::New<WaitForEndOfFrame>();
    }
}

void Scrollbar::HandlePress(PointerEventRecord* data)
{
    if (!CanDragWith(data))
        return;
    Selectable::HandlePress(data);
    // Must be set before the routine starts, since its loop tests the flag on entry.
    m_PagingWhileHeld = true;
    // One paging routine at a time: a new press replaces the one still waiting for its frame end.
    if (m_RepeatRoutine)
        StopCoroutineHandle(m_RepeatRoutine.Get());
    m_RepeatRoutine = StartCoroutineFromEnumerator(Managed::Ref<System::Object>(RepeatPagingRoutine(data)).Get());
}

void Scrollbar::HandleRelease(PointerEventRecord* data)
{
    Selectable::HandleRelease(data);
    // The routine is not stopped here; it sees the lowered flag when it next resumes and ends by
    // itself.
    m_PagingWhileHeld = false;
}

void Scrollbar::HandleDragStart(PointerEventRecord* data)
{
    // Cleared ahead of the checks, so paging ends even when the drag is refused below.
    m_PagingWhileHeld = false;
    if (!CanDragWith(data) || !VornaEngine::Object::OperatorBool(m_TrackArea.Get()))
        return;
    // A drag that starts outside the thumb keeps this zero offset, so the thumb centres itself on
    // the pointer.
    m_GrabOffset = Vector2{0.0f, 0.0f};
    if (!RectTransformUtility::RectangleContainsScreenPoint(m_Thumb.Get(), data->GetScreenPosition(), data->EnterCamera().Get()))
        return;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPoint(m_Thumb.Get(), data->GetScreenPosition(), data->PressCamera().Get(), local))
        m_GrabOffset = local - m_Thumb->GetRect().GetCenter();
}

void Scrollbar::HandleDrag(PointerEventRecord* data)
{
    if (CanDragWith(data) && VornaEngine::Object::OperatorBool(m_TrackArea.Get()))
        DragToPointer(data);
}









}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(ScrollbarDirection, "VornaEngine.UI", "ScrollbarDirection", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScrollbarValueEvent, "VornaEngine.UI", "ScrollbarValueEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Scrollbar, "VornaEngine.UI", "Scrollbar", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kScrollbarMenu, 34);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_IMPLEMENTS(DragStartReceiver);
    VORNA_IMPLEMENTS(DragReceiver);
    VORNA_IMPLEMENTS(DragPrepareReceiver);
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_FIELD(m_Thumb).Attribute<SerializeField>();
    VORNA_FIELD(m_BarDirection).Attribute<SerializeField>();
    VORNA_FIELD(m_CurrentValue).Attribute<SerializeField>();
    VORNA_FIELD(m_ThumbSize).Attribute<SerializeField>();
    VORNA_FIELD(m_StepCount).Attribute<SerializeField>();
    VORNA_FIELD(m_OnValueUpdate).Attribute<SerializeField>();
    // From here on the fields carry no SerializeField: they are working state, filled in at run
    // time.
    VORNA_FIELD(m_TrackArea);
    VORNA_FIELD(m_GrabOffset);
    VORNA_FIELD(m_DrivenTracker);
    VORNA_FIELD(m_RepeatRoutine);
    VORNA_FIELD(m_PagingWhileHeld);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_thumb", GetThumb);
    VORNA_NAMED_METHOD("set_thumb", SetThumb);
    VORNA_NAMED_METHOD("get_barDirection", GetBarDirection);
    VORNA_NAMED_METHOD("set_barDirection", SetBarDirection);
    VORNA_NAMED_METHOD("get_currentValue", GetCurrentValue);
    VORNA_NAMED_METHOD("set_currentValue", SetCurrentValue);
    VORNA_NAMED_METHOD("get_thumbSize", GetThumbSize);
    VORNA_NAMED_METHOD("set_thumbSize", SetThumbSize);
    VORNA_NAMED_METHOD("get_stepCount", GetStepCount);
    VORNA_NAMED_METHOD("set_stepCount", SetStepCount);
    VORNA_NAMED_METHOD("get_onValueUpdate", GetOnValueUpdate);
    VORNA_NAMED_METHOD("set_onValueUpdate", SetOnValueUpdate);
    VORNA_NAMED_METHOD("get_keyStep", GetKeyStep);
    VORNA_NAMED_METHOD("get_axisIndex", GetAxisIndex);
    VORNA_NAMED_METHOD("get_isReversed", GetIsReversed);
    VORNA_METHOD(ApplyValue);
    // Shares its managed name with the two-argument method above; this one-argument form notifies.
    VORNA_NAMED_METHOD("ApplyValue", ApplyValueNotifying);
    VORNA_METHOD(CacheRectParts);
    VORNA_METHOD(RefreshBarAndThumb);
    VORNA_METHOD(CanDragWith);
    VORNA_METHOD(DragToPointer);
    VORNA_METHOD(ChangeDirection);
    VORNA_METHOD(HandlePress).Override();
    VORNA_METHOD(HandleRelease).Override();
    VORNA_METHOD(HandleDragStart).Virtual();
    VORNA_METHOD(HandleDrag).Virtual();
    VORNA_UI_AXIS_CONTROL_METHODS();
VORNA_CLASS_END
