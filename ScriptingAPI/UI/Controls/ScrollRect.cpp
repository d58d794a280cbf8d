/*
 * Moves a content rectangle within a view rectangle in response to dragging, the wheel and scroll
 * fractions, with momentum and a spring back at the edges. The work rests on two boxes in the
 * view's local space, which go stale when the content moves and so are measured again around each
 * move. Pointer handlers move the content or record the drag. LateUpdate then runs spring and
 * momentum, derives the drag's speed, and compares position and boxes with those last remembered
 * to decide whether bars and listeners must be told. The tables at the end describe the types to
 * the managed runtime.
 */
#include "ScriptingAPI/UI/Controls/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/ReceiverInterfaces.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace
{
Bounds ScrollViewBoxOf(const Rect& rect)
{
    // A rect's x and y are its lower corner, so half the size is added to reach the centre: x =
    // -50 with a width of 100 gives 0. The box is flat in z.
    return Bounds::Construct(Vector3{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f}, Vector3{rect.width, rect.height, 0.0f});
}
}

void ScrollRect::Construct()
{
    m_AllowHorizontal = m_AllowVertical = true;
    m_BoundsMode = ScrollBoundsMode::Springy;
    m_SpringTime = 0.1f;
    m_KeepMomentum = true;
    // The share of speed left after one second without a drag; LateUpdate raises it to the frame's
    // length.
    m_MomentumRetention = 0.135f;
    m_WheelScale = 1.0f;
    m_HorizontalBarMode = m_VerticalBarMode = ScrollBarShowMode::AlwaysShown;
    m_OnValueUpdate = Managed::New<ScrollRectValueEvent>();
    // Reused by each content measurement, so measuring several times a frame allocates nothing. It
    // holds the rectangle's four corners.
    m_CornerScratch = System::Array::NewOf<Vector3>(4);
}

RectTransform* ScrollRect::GetOwnRect()
{
    if (!VornaEngine::Object::OperatorBool(m_OwnRect.Get()))
        m_OwnRect = GetComponent<RectTransform>();
    return m_OwnRect.Get();
}

// Also requires a content, so handlers that ask this first may use m_ScrolledContent without a
// check of their own.
bool ScrollRect::IsOperating()
{
    return UIComponentBase::IsOperating() && VornaEngine::Object::OperatorBool(m_ScrolledContent.Get());
}

// Falls back to the component's own transform when no view area is set. The choice is cached, so a
// changed view area has to clear the cache.
RectTransform* ScrollRect::GetViewRectangle()
{
    if (m_ViewRectCache == nullptr)
        m_ViewRectCache = m_ViewArea;
    if (m_ViewRectCache == nullptr)
        m_ViewRectCache = Managed::Cast<RectTransform>(GetTransform().Get());
    return m_ViewRectCache.Get();
}

void ScrollRect::SetViewArea(RectTransform* value)
{
    m_ViewArea = value;
    // Without this GetViewRectangle would go on returning the former view.
    m_ViewRectCache = nullptr;
    RequestRecacheAndRelayout();
}

void ScrollRect::SetHorizontalBarMode(ScrollBarShowMode value)
{
    m_HorizontalBarMode = value;
    RequestRecacheAndRelayout();
}

void ScrollRect::SetVerticalBarMode(ScrollBarShowMode value)
{
    m_VerticalBarMode = value;
    RequestRecacheAndRelayout();
}

void ScrollRect::SetHorizontalBarGap(float value)
{
    m_HorizontalBarGap = value;
    // A gap only needs a new layout. The bar modes above also queue this object, so that
    // CacheBarLayout runs again.
    RequestRelayout();
}

void ScrollRect::SetVerticalBarGap(float value)
{
    m_VerticalBarGap = value;
    RequestRelayout();
}

// Before layout the bar settings are cached; after it, with final sizes, the boxes are measured
// and the bars brought in line.
void ScrollRect::RunRebuildStage(RebuildStage stage)
{
    if (stage == RebuildStage::BeforeLayout)
        CacheBarLayout();
    else if (stage == RebuildStage::AfterLayout)
    {
        RecomputeBoxes();
        SyncBars(Vector2{});
        // Makes the laid-out state the reference, so the next LateUpdate does not report the
        // layout itself as scrolling.
        RememberFrameState();
        m_LayoutSettled = true;
    }
}

void ScrollRect::RequestRelayout()
{
    if (IsOperating())
        LayoutRebuildTask::RequestLayoutRebuild(GetOwnRect());
}

// Queuing this object leads to RunRebuildStage, while the second request has the rectangle laid
// out again.
void ScrollRect::RequestRecacheAndRelayout()
{
    if (!IsOperating())
        return;
    CanvasRebuildRegistry::QueueLayoutRebuild(this);
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRect());
}

void ScrollRect::EnsureLayoutSettled()
{
    // Until the first layout has run, the sizes cannot be relied on, so one is forced. Inside a
    // running layout pass that would start a rebuild within a rebuild.
    if (!m_LayoutSettled && !CanvasRebuildRegistry::IsLayoutPassRunning())
        Canvas::ForceRebuildAll();
}

Vector2 ScrollRect::ContentPosition()
{
    return VornaEngine::Object::OperatorBool(m_ScrolledContent.Get()) ? m_ScrolledContent->GetAnchoredPosition() : Vector2{};
}

void ScrollRect::MeasureBoxes()
{
    m_ViewBox = ScrollViewBoxOf(GetViewRectangle()->GetRect());
    m_ContentBox = MeasureContentBox();
}

// Callers that read the boxes afterwards can count on a content box at least as large as the view,
// provided there is a content.
void ScrollRect::RecomputeBoxes()
{
    MeasureBoxes();
    if (!VornaEngine::Object::OperatorBool(m_ScrolledContent.Get()))
        return;
    Vector3 size = m_ContentBox.GetSize();
    Vector3 centre = m_ContentBox.GetCenter();
    const Vector3 viewSize = m_ViewBox.GetSize();
    const Vector2 pivot = m_ScrolledContent->GetPivot();
    // A content smaller than the view counts as large as the view, grown away from its pivot.
    if (viewSize.x - size.x > 0.0f)
    {
        // Keeps the pivot's side in place. With a view 100 wide and a content from -20 to 20 with
        // pivot 0, the centre moves by 60 * 0.5 to 30 and the box becomes -20 to 80. A pivot of
        // 0.5 leaves the centre alone.
        centre.x -= (viewSize.x - size.x) * (pivot.x - 0.5f);
        size.x = viewSize.x;
    }
    if (viewSize.y - size.y > 0.0f)
    {
        centre.y -= (viewSize.y - size.y) * (pivot.y - 0.5f);
        size.y = viewSize.y;
    }
    m_ContentBox.SetSize(size);
    m_ContentBox.SetCenter(centre);
}

// Carries the content's world corners into the view's space and takes their extremes, so a scaled
// or rotated content gets its upright enclosing box. Without a content the box is empty.
Bounds ScrollRect::MeasureContentBox()
{
    if (!VornaEngine::Object::OperatorBool(m_ScrolledContent.Get()))
        return Bounds{};
    constexpr float kLargest = std::numeric_limits<float>::max();
    Vector3 low{kLargest, kLargest, kLargest};
    // The negated maximum is needed, because numeric_limits<float>::min() is the smallest positive
    // value and would hide negative corners.
    Vector3 high{-kLargest, -kLargest, -kLargest};
    m_ScrolledContent->GetWorldCornersInto(m_CornerScratch.Get());
    const Matrix4x4 toView = GetViewRectangle()->GetWorldToLocalMatrix();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 corner = Matrix4x4::TransformPointAffine(toView, m_CornerScratch->At<Vector3>(i));
        low = Vector3{std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
        high = Vector3{std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
    }
    // Starts as a point on the lowest corner; a default box would pull the view's origin into the
    // result.
    Bounds box = Bounds::Construct(low, Vector3{});
    box.EncapsulatePoint(high);
    return box;
}

// Returns the correction that closes a gap at an edge once the content has moved by delta. With a
// view from 0 to 100 and a content from 0 to 300, a delta of 20 gives -20 and a delta of -250
// gives 50. Since RecomputeBoxes makes the content no smaller than the view, two opposite edges do
// not gap together. Unbounded views get zero.
Vector2 ScrollRect::OverflowOffset(Vector2 delta)
{
    Vector2 offset{};
    if (m_BoundsMode == ScrollBoundsMode::Unbounded)
        return offset;
    const Vector3 viewMin = m_ViewBox.GetMin();
    const Vector3 viewMax = m_ViewBox.GetMax();
    const Vector3 contentMin = m_ContentBox.GetMin();
    const Vector3 contentMax = m_ContentBox.GetMax();
    if (m_AllowHorizontal)
    {
        const float low = contentMin.x + delta.x;
        const float high = contentMax.x + delta.x;
        if (low > viewMin.x)
            offset.x = viewMin.x - low;
        else if (high < viewMax.x)
            offset.x = viewMax.x - high;
    }
    if (m_AllowVertical)
    {
        const float low = contentMin.y + delta.y;
        const float high = contentMax.y + delta.y;
        if (high < viewMax.y)
            offset.y = viewMax.y - high;
        else if (low > viewMin.y)
            offset.y = viewMin.y - low;
    }
    return offset;
}

// Turns the distance dragged past an edge into the distance shown. It grows ever more slowly and
// stays below the view's size: in a view of 100, an overshoot of 100 shows about 35.5. The sign is
// kept.
float ScrollRect::StretchResistance(float overshoot, float viewSize)
{
    const float sign = overshoot >= 0.0f ? 1.0f : -1.0f;
    return (1.0f - 1.0f / (std::fabs(overshoot) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Registered as virtual, so a subclass may replace the move. LateUpdate therefore calls
// MoveContentAndMeasure directly only for an object of exactly this class.
void ScrollRect::MoveContentTo(Vector2 position)
{
    MoveContentAndMeasure(position);
}

// An axis that may not scroll keeps its present position. Returns true only if the content moved,
// in which case the boxes have been measured again.
bool ScrollRect::MoveContentAndMeasure(Vector2 position)
{
    const Vector2 current = m_ScrolledContent->GetAnchoredPosition();
    if (!m_AllowHorizontal)
        position.x = current.x;
    if (!m_AllowVertical)
        position.y = current.y;
    if (position == current)
        return false;
    m_ScrolledContent->SetAnchoredPosition(position);
    RecomputeBoxes();
    return true;
}

// LateUpdate compares against these three to detect a change, and also takes a drag's speed from
// the remembered position.
void ScrollRect::RememberFrameState()
{
    m_LastContentPosition = ContentPosition();
    m_LastViewBox = m_ViewBox;
    m_LastContentBox = m_ContentBox;
}

// Reads the boxes as they stand, so the caller must have measured them. With a view from 0 to 100
// and a content from -50 to 250, the result is 50 / 200 = 0.25.
float ScrollRect::FractionOfBoxes(int32_t axis) const
{
    const auto along = [axis](const Vector3& v) { return axis == 0 ? v.x : v.y; };
    const float contentSize = along(m_ContentBox.GetSize());
    const float viewSize = along(m_ViewBox.GetSize());
    const float viewMin = along(m_ViewBox.GetMin());
    const float contentMin = along(m_ContentBox.GetMin());
    // Nothing is hidden here, and the division below would be by zero or a negative size. As
    // RecomputeBoxes enlarges small contents, they normally arrive with equal sizes.
    if (contentSize <= viewSize)
        return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::GetHorizontalFraction()
{
    RecomputeBoxes();
    return FractionOfBoxes(0);
}

float ScrollRect::GetVerticalFraction()
{
    RecomputeBoxes();
    return FractionOfBoxes(1);
}

Vector2 ScrollRect::GetScrollFraction()
{
    // Both fractions from one measurement of the boxes (nothing moves between the two).
    RecomputeBoxes();
    return Vector2{FractionOfBoxes(0), FractionOfBoxes(1)};
}

void ScrollRect::SetScrollFraction(Vector2 value)
{
    SetFraction(value.x, 0);
    SetFraction(value.y, 1);
}

// The inverse of FractionOfBoxes: finds where the content's lower edge must lie and shifts the
// content by the difference. For 0.25, a view from 0 to 100 and a content of 300, that edge goes
// to -50. The value is not limited to 0 to 1.
void ScrollRect::SetFraction(float value, int32_t axis)
{
    EnsureLayoutSettled();
    RecomputeBoxes();
    if (!VornaEngine::Object::OperatorBool(m_ScrolledContent.Get()))
        return;
    const float hidden = m_ContentBox.GetSize().GetByIndex(axis) - m_ViewBox.GetSize().GetByIndex(axis);
    const float wantedMin = m_ViewBox.GetMin().GetByIndex(axis) - value * hidden;
    Vector3 local = m_ScrolledContent->GetLocalPosition();
    const float current = local.GetByIndex(axis);
    const float moved = current + wantedMin - m_ContentBox.GetMin().GetByIndex(axis);
    // A shift this small changes nothing, and the speed is kept too.
    if (std::fabs(current - moved) <= 0.01f)
        return;
    local.SetByIndex(axis, moved);
    m_ScrolledContent->SetLocalPosition(local);
    // Otherwise momentum left on this axis would carry the content off the position just set.
    m_ScrollVelocity.SetByIndex(axis, 0.0f);
    RecomputeBoxes();
}

void ScrollRect::HandleDragPrepare(PointerEventRecord* data)
{
    // Stops content that is still gliding, before the drag itself begins.
    if (data->GetPointerButton() == kPointerLeft)
        m_ScrollVelocity = Vector2{};
}

void ScrollRect::HandleDragStart(PointerEventRecord* data)
{
    if (data->GetPointerButton() != kPointerLeft || !IsOperating())
        return;
    RecomputeBoxes();
    // Stays zero if the screen point cannot be converted.
    m_DragStartPointer = Vector2{};
    Vector2 local{};
    if (RectTransformUtility::ScreenPointToLocalPoint(GetViewRectangle(), data->GetScreenPosition(), data->PressCamera().Get(), local))
        m_DragStartPointer = local;
    // HandleDrag works from this position and the pointer's start instead of adding up steps, so
    // rounding does not build up.
    m_DragStartContentPosition = m_ScrolledContent->GetAnchoredPosition();
    m_DragActive = true;
}

void ScrollRect::HandleDrag(PointerEventRecord* data)
{
    if (data->GetPointerButton() != kPointerLeft || !IsOperating())
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPoint(GetViewRectangle(), data->GetScreenPosition(), data->PressCamera().Get(), local))
        return;
    RecomputeBoxes();
    Vector2 position = m_DragStartContentPosition + (local - m_DragStartPointer);
    // The boxes were measured at the content's present position, so the delta must be counted from
    // there and not from the drag's start.
    const Vector2 offset = OverflowOffset(position - m_ScrolledContent->GetAnchoredPosition());
    position = position + offset;
    if (m_BoundsMode == ScrollBoundsMode::Springy)
    {
        // Adding the offset has put the content on the edge; subtracting the damped overshoot lets
        // it past again by less than the pointer moved. An offset of -100 in a view of 100 ends
        // about 35.5 beyond the edge. With HardStop it stays on the edge.
        if (offset.x != 0.0f)
            position.x -= StretchResistance(offset.x, m_ViewBox.GetSize().x);
        if (offset.y != 0.0f)
            position.y -= StretchResistance(offset.y, m_ViewBox.GetSize().y);
    }
    MoveContentTo(position);
}

void ScrollRect::HandleDragEnd(PointerEventRecord* data)
{
    // The speed LateUpdate gathered is left alone and carries on as momentum. IsOperating is not
    // asked, so the flag is cleared even if the content has gone.
    if (data->GetPointerButton() == kPointerLeft)
        m_DragActive = false;
}

void ScrollRect::HandleScroll(PointerEventRecord* data)
{
    if (!IsOperating())
        return;
    EnsureLayoutSettled();
    RecomputeBoxes();
    Vector2 delta = data->GetScrollAmount();
    // A positive vertical amount thus lowers the content's anchored position.
    delta.y = -delta.y;
    if (m_AllowVertical && !m_AllowHorizontal)
    {
        // With one axis allowed, the stronger of the two amounts drives it, so a sideways wheel
        // also scrolls a vertical view: (5, -2) becomes (0, 5).
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_AllowHorizontal && !m_AllowVertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 current = m_ScrolledContent->GetAnchoredPosition();
    Vector2 position = current + delta * m_WheelScale;
    // Only HardStop corrects the position here. A springy view may pass the edge, and LateUpdate
    // brings it back.
    if (m_BoundsMode == ScrollBoundsMode::HardStop)
        position = position + OverflowOffset(position - current);
    MoveContentTo(position);
    // An overriding MoveContentTo may not have measured the boxes after its move.
    RecomputeBoxes();
}

void ScrollRect::LateUpdate()
{
    if (!VornaEngine::Object::OperatorBool(m_ScrolledContent.Get()))
        return;
    // Layout and bar visibility come before the measurement, since both can change the view's
    // size.
    EnsureLayoutSettled();
    UpdateBarVisibility();
    // An unbounded view of this very class reads no box before its own move, which measures them
    // again: there they are measured once, after the move (or without one, after the momentum).
    const bool measureAfterMove = m_BoundsMode == ScrollBoundsMode::Unbounded && &GetClass() == &StaticClass();
    bool measured = !measureAfterMove;
    if (measured)
        RecomputeBoxes();
    // Unscaled, so scrolling goes on at normal speed while the game's time is slowed or stopped.
    const float dt = Time::GetUnscaledDeltaTime();
    Vector2 offset = OverflowOffset(Vector2{});
    // During a drag the pointer alone places the content; spring and momentum wait until it ends.
    if (!m_DragActive && (offset != Vector2{} || m_ScrollVelocity != Vector2{}))
    {
        const Vector2 anchored = m_ScrolledContent->GetAnchoredPosition();
        Vector2 position = anchored;
        // The frame's momentum factor, the same for both axes: worked out once, when needed.
        float retention = 0.0f;
        bool retentionKnown = false;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            float velocity = m_ScrollVelocity.GetByIndex(axis);
            const float from = anchored.GetByIndex(axis);
            const float overflow = offset.GetByIndex(axis);
            // An axis past its edge is pulled back by the spring, whose speed is carried to the
            // next frame in m_ScrollVelocity. The other axis may glide on in the same frame.
            if (m_BoundsMode == ScrollBoundsMode::Springy && overflow != 0.0f)
            {
                position.SetByIndex(axis, Mathf::CriticallyDampedStep(from, from + overflow, velocity, m_SpringTime,
                                                                      std::numeric_limits<float>::infinity(), dt));
                // Cuts off the long tail of a motion that would otherwise creep towards its end.
                if (std::fabs(velocity) < 1.0f)
                    velocity = 0.0f;
            }
            else if (m_KeepMomentum)
            {
                if (!retentionKnown)
                {
                    // The power makes the slowdown independent of the frame rate: with 0.135, a
                    // frame of half a second keeps about 0.367, and two of them keep 0.135 as one
                    // full second does.
                    retention = std::pow(m_MomentumRetention, dt);
                    retentionKnown = true;
                }
                velocity *= retention;
                if (std::fabs(velocity) < 1.0f)
                    velocity = 0.0f;
                position.SetByIndex(axis, position.GetByIndex(axis) + velocity * dt);
            }
            else
                velocity = 0.0f;
            m_ScrollVelocity.SetByIndex(axis, velocity);
        }
        if (m_ScrollVelocity != Vector2{})
        {
            if (m_BoundsMode == ScrollBoundsMode::HardStop)
            {
                // Stops the glide at the edge. The new offset replaces the earlier one and is also
                // what SyncBars gets below.
                offset = OverflowOffset(position - anchored);
                position = position + offset;
            }
            if (measureAfterMove)
                measured = MoveContentAndMeasure(position);
            else
                MoveContentTo(position);
        }
    }
    if (!measured)
        RecomputeBoxes();
    // A frame whose clock did not advance measures nothing (the speed would be infinite or NaN).
    if (m_DragActive && m_KeepMomentum && dt > 0.0f)
    {
        const Vector2 measured = (m_ScrolledContent->GetAnchoredPosition() - m_LastContentPosition) / dt;
        // Blends the drag's speed over several frames, so one jerky frame does not decide the
        // release. At 0.02 seconds the speed goes a fifth of the way to the new one; from 0.1
        // seconds on it takes it over fully.
        m_ScrollVelocity = m_ScrollVelocity + (measured - m_ScrollVelocity) * Mathf::ClampToUnit(dt * 10.0f);
    }
    if (m_ViewBox != m_LastViewBox || m_ContentBox != m_LastContentBox || m_ScrolledContent->GetAnchoredPosition() != m_LastContentPosition)
    {
        // The boxes measured above still hold unless a bar's value listeners moved something or a
        // subclass's move left them unmeasured.
        const bool boxesHold = !VornaEngine::Object::OperatorBool(m_HorizontalBar.Get()) && !VornaEngine::Object::OperatorBool(m_VerticalBar.Get()) &&
                               &GetClass() == &StaticClass();
        SyncBars(offset);
        if (m_OnValueUpdate != nullptr)
            m_OnValueUpdate->InvokeWithArguments(boxesHold ? Vector2{FractionOfBoxes(0), FractionOfBoxes(1)} : GetScrollFraction());
        // Comes after the listeners, so a move one of them made through SetFraction counts as
        // known and is not reported again next frame.
        RememberFrameState();
    }
}

void ScrollRect::OnEnable()
{
    UIComponentBase::OnEnable();
    ListenToBar(m_HorizontalBar.Get(), true, true);
    ListenToBar(m_VerticalBar.Get(), false, true);
    // Has the rebuild stages run for this object, which cache the bar layout and mark the layout
    // as settled.
    CanvasRebuildRegistry::QueueLayoutRebuild(this);
}

void ScrollRect::OnDisable()
{
    CanvasRebuildRegistry::DequeueTarget(this);
    ListenToBar(m_HorizontalBar.Get(), true, false);
    ListenToBar(m_VerticalBar.Get(), false, false);
    // After being enabled again, the first use must wait for a new layout or force one.
    m_LayoutSettled = false;
    m_DrivenTracker.Clear();
    m_ScrollVelocity = Vector2{};
    // Requested directly, because RequestRelayout does nothing once IsOperating is false.
    LayoutRebuildTask::RequestLayoutRebuild(GetOwnRect());
    UIComponentBase::OnDisable();
}

void ScrollRect::OnRectTransformDimensionsChange()
{
    UIComponentBase::OnRectTransformDimensionsChange();
    RequestRelayout();
}
}

using namespace VornaEngine::UI;

// From here on the types are described to the managed runtime. A field or method added to the
// class needs an entry here to be known to it.
VORNA_VALUE_TYPE_BEGIN(ScrollBoundsMode, "VornaEngine.UI", "ScrollBoundsMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(ScrollBarShowMode, "VornaEngine.UI", "ScrollBarShowMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScrollRectValueEvent, "VornaEngine.UI", "ScrollRectValueEvent", GetUIAssembly, Managed::kClassPublic | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScrollRect, "VornaEngine.UI", "ScrollRect", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kScrollRectMenu, 37);
    c.Attribute<VornaEngine::RequiredComponentsAttribute>("VornaEngine.RectTransform");
    VORNA_IMPLEMENTS(DragPrepareReceiver);
    VORNA_IMPLEMENTS(DragStartReceiver);
    VORNA_IMPLEMENTS(DragReceiver);
    VORNA_IMPLEMENTS(DragEndReceiver);
    VORNA_IMPLEMENTS(ScrollReceiver);
    VORNA_UI_IMPLEMENTS(ICanvasRebuildTarget);
    VORNA_UI_IMPLEMENTS(ILayoutSizeSource);
    VORNA_UI_CHILD_DRIVER();
    VORNA_FIELD(m_ScrolledContent).Attribute<SerializeField>();
    VORNA_FIELD(m_AllowHorizontal).Attribute<SerializeField>();
    VORNA_FIELD(m_AllowVertical).Attribute<SerializeField>();
    VORNA_FIELD(m_BoundsMode).Attribute<SerializeField>();
    VORNA_FIELD(m_SpringTime).Attribute<SerializeField>();
    VORNA_FIELD(m_KeepMomentum).Attribute<SerializeField>();
    VORNA_FIELD(m_MomentumRetention).Attribute<SerializeField>();
    VORNA_FIELD(m_WheelScale).Attribute<SerializeField>();
    VORNA_FIELD(m_ViewArea).Attribute<SerializeField>();
    VORNA_FIELD(m_HorizontalBar).Attribute<SerializeField>();
    VORNA_FIELD(m_VerticalBar).Attribute<SerializeField>();
    VORNA_FIELD(m_HorizontalBarMode).Attribute<SerializeField>();
    VORNA_FIELD(m_VerticalBarMode).Attribute<SerializeField>();
    VORNA_FIELD(m_HorizontalBarGap).Attribute<SerializeField>();
    VORNA_FIELD(m_VerticalBarGap).Attribute<SerializeField>();
    VORNA_FIELD(m_OnValueUpdate).Attribute<SerializeField>();
    // The fields from here on hold run-time state and are registered without SerializeField,
    // unlike the settings above.
    VORNA_FIELD(m_DragStartPointer);
    VORNA_FIELD(m_DragStartContentPosition);
    VORNA_FIELD(m_ViewRectCache);
    VORNA_FIELD(m_ContentBox);
    VORNA_FIELD(m_ViewBox);
    VORNA_FIELD(m_ScrollVelocity);
    VORNA_FIELD(m_DragActive);
    VORNA_FIELD(m_LastContentPosition);
    VORNA_FIELD(m_LastContentBox);
    VORNA_FIELD(m_LastViewBox);
    VORNA_FIELD(m_LayoutSettled);
    VORNA_FIELD(m_HorizontalBarGrowsView);
    VORNA_FIELD(m_VerticalBarGrowsView);
    VORNA_FIELD(m_HorizontalBarHeight);
    VORNA_FIELD(m_VerticalBarWidth);
    VORNA_FIELD(m_OwnRect);
    VORNA_FIELD(m_HorizontalBarRect);
    VORNA_FIELD(m_VerticalBarRect);
    VORNA_FIELD(m_DrivenTracker);
    VORNA_FIELD(m_CornerScratch);
    VORNA_CONSTRUCTOR(Construct);
    // Accessors are registered under property-style names, so the quoted text, not the C++ name,
    // is what a lookup by name has to match.
    VORNA_NAMED_METHOD("get_scrolledContent", GetScrolledContent);
    VORNA_NAMED_METHOD("set_scrolledContent", SetScrolledContent);
    VORNA_NAMED_METHOD("get_allowHorizontal", GetAllowHorizontal);
    VORNA_NAMED_METHOD("set_allowHorizontal", SetAllowHorizontal);
    VORNA_NAMED_METHOD("get_allowVertical", GetAllowVertical);
    VORNA_NAMED_METHOD("set_allowVertical", SetAllowVertical);
    VORNA_NAMED_METHOD("get_boundsMode", GetBoundsMode);
    VORNA_NAMED_METHOD("set_boundsMode", SetBoundsMode);
    VORNA_NAMED_METHOD("get_springTime", GetSpringTime);
    VORNA_NAMED_METHOD("set_springTime", SetSpringTime);
    VORNA_NAMED_METHOD("get_keepMomentum", GetKeepMomentum);
    VORNA_NAMED_METHOD("set_keepMomentum", SetKeepMomentum);
    VORNA_NAMED_METHOD("get_momentumRetention", GetMomentumRetention);
    VORNA_NAMED_METHOD("set_momentumRetention", SetMomentumRetention);
    VORNA_NAMED_METHOD("get_wheelScale", GetWheelScale);
    VORNA_NAMED_METHOD("set_wheelScale", SetWheelScale);
    VORNA_NAMED_METHOD("get_viewArea", GetViewArea);
    VORNA_NAMED_METHOD("set_viewArea", SetViewArea);
    VORNA_NAMED_METHOD("get_horizontalBar", GetHorizontalBar);
    VORNA_NAMED_METHOD("set_horizontalBar", SetHorizontalBar);
    VORNA_NAMED_METHOD("get_verticalBar", GetVerticalBar);
    VORNA_NAMED_METHOD("set_verticalBar", SetVerticalBar);
    VORNA_NAMED_METHOD("get_horizontalBarMode", GetHorizontalBarMode);
    VORNA_NAMED_METHOD("set_horizontalBarMode", SetHorizontalBarMode);
    VORNA_NAMED_METHOD("get_verticalBarMode", GetVerticalBarMode);
    VORNA_NAMED_METHOD("set_verticalBarMode", SetVerticalBarMode);
    VORNA_NAMED_METHOD("get_horizontalBarGap", GetHorizontalBarGap);
    VORNA_NAMED_METHOD("set_horizontalBarGap", SetHorizontalBarGap);
    VORNA_NAMED_METHOD("get_verticalBarGap", GetVerticalBarGap);
    VORNA_NAMED_METHOD("set_verticalBarGap", SetVerticalBarGap);
    VORNA_NAMED_METHOD("get_onValueUpdate", GetOnValueUpdate);
    VORNA_NAMED_METHOD("set_onValueUpdate", SetOnValueUpdate);
    VORNA_NAMED_METHOD("get_scrollVelocity", GetScrollVelocity);
    VORNA_NAMED_METHOD("set_scrollVelocity", SetScrollVelocity);
    VORNA_NAMED_METHOD("get_ownRect", GetOwnRect);
    VORNA_NAMED_METHOD("get_viewRectangle", GetViewRectangle);
    VORNA_NAMED_METHOD("get_horizontalFraction", GetHorizontalFraction);
    VORNA_NAMED_METHOD("set_horizontalFraction", SetHorizontalFraction);
    VORNA_NAMED_METHOD("get_verticalFraction", GetVerticalFraction);
    VORNA_NAMED_METHOD("set_verticalFraction", SetVerticalFraction);
    VORNA_NAMED_METHOD("get_scrollFraction", GetScrollFraction);
    VORNA_NAMED_METHOD("set_scrollFraction", SetScrollFraction);
    VORNA_NAMED_METHOD("get_needsHorizontalScroll", GetNeedsHorizontalScroll);
    VORNA_NAMED_METHOD("get_needsVerticalScroll", GetNeedsVerticalScroll);
    VORNA_METHOD(IsOperating).Override();
    VORNA_METHOD(RunRebuildStage);
    VORNA_METHOD(OnLayoutRebuildDone);
    VORNA_METHOD(OnGraphicRebuildDone);
    VORNA_METHOD(IsElementDestroyed);
    VORNA_NAMED_METHOD("get_elementTransform", GetElementTransform);
    VORNA_METHOD(RequestRelayout);
    VORNA_METHOD(RequestRecacheAndRelayout);
    VORNA_METHOD(EnsureLayoutSettled);
    VORNA_METHOD(HaltMotion);
    VORNA_METHOD(RecomputeBoxes);
    VORNA_METHOD(MeasureContentBox);
    VORNA_METHOD(OverflowOffset);
    VORNA_METHOD(StretchResistance);
    // Subclasses can replace this one, which is why LateUpdate compares the object's class with
    // this class before skipping a measurement.
    VORNA_METHOD(MoveContentTo).Virtual();
    VORNA_METHOD(RememberFrameState);
    VORNA_METHOD(SetFraction);
    VORNA_METHOD(HandleDragPrepare).Virtual();
    VORNA_METHOD(HandleDragStart).Virtual();
    VORNA_METHOD(HandleDrag).Virtual();
    VORNA_METHOD(HandleDragEnd).Virtual();
    VORNA_METHOD(HandleScroll).Virtual();
    VORNA_METHOD(LateUpdate).Virtual();
    VORNA_METHOD(OnHorizontalBarValue);
    VORNA_METHOD(OnVerticalBarValue);
    VORNA_METHOD(CacheBarLayout);
    VORNA_METHOD(UpdateBarVisibility);
    VORNA_METHOD(SyncBars);
    VORNA_METHOD(LayoutBars);
    VORNA_UI_SIZE_SOURCE_METHODS();
    VORNA_METHOD(ApplyHorizontalLayout);
    VORNA_METHOD(ApplyVerticalLayout);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(OnRectTransformDimensionsChange).Override();
VORNA_CLASS_END
