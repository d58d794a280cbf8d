/*
 * Scrolls content by moving the panel's transform one way and its clip offset the other, so the
 * clip window stays put while the content slides. Drags and bar changes do this at once, while the
 * wheel feeds momentum that LateUpdate spends frame by frame until the view rests.
 * ConstrainContentAlong brings content back inside after a release or during the glide. The moving
 * flag gates that glide, boundsValid guards the cached content bounds, and ignoreBarCallbacks
 * keeps bar updates from scrolling the view again.
 */
#include "UIToolkit/Interaction/UIScrollView.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Interaction/UICenterScrollViewOnChild.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIProgressBar.h"

using Managed::Ref;
using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace UIScrollViewDetail
{
// The button colour's parameterless set-up, asked of every bar before the view sets its alpha.
const char* const kPrepareBarMessage = "CacheNormalColor";

float RoundHalfEven(float value)
{
    return static_cast<float>(Mathf::RoundToInteger(value));
}
}

void UIScrollView::Construct()
{
    keepInsidePanel = true;
    smoothDragStart = true;
    rubberBand = true;
    dragEffect = MomentumAndSpring;
    wheelFactor = 0.25f;
    momentumFactor = 35.0f;
    dampingStrength = 9.0f;
    barVisibility = WhenScrollable;
    customAxes = Vector2{1.0f, 0.0f};
    legacyScale = Vector3{1.0f, 0.0f, 0.0f};
    dragTouchID = kNoDrag;
}

UIScrollView::List& UIScrollView::GetEnabledViews()
{
    static Ref<List> s_Views = Managed::New<List>();
    return *s_Views;
}

bool UIScrollView::GetAllowsHorizontal() const
{
    return movement == Horizontal || movement == Both || (movement == Custom && customAxes.x != 0.0f);
}

bool UIScrollView::GetAllowsVertical() const
{
    return movement == Vertical || movement == Both || (movement == Custom && customAxes.y != 0.0f);
}

void UIScrollView::SetVelocity(const Vector3& value)
{
    momentum = value;
    // Without this, LateUpdate would return before spending the momentum of a view at rest.
    moving = true;
}

bool UIScrollView::IsLiveAndActive()
{
    return GetEnabled() && GetGameObject()->GetActiveInHierarchy();
}

void UIScrollView::Notify(DragNotification* notification)
{
    if (notification != nullptr)
        notification->Invoke(nullptr);
}

// Measures the widgets in the view's own local space, so scrolling the transform leaves the cached
// result valid. A change in the content does not: boundsValid must then be cleared, as a press,
// RefreshScrollBars(true) and ResetToContentPivot do.
VornaEngine::Bounds UIScrollView::GetBounds()
{
    if (!boundsValid)
    {
        boundsValid = true;
        cachedTransform = GetTransform();
        contentBounds = XeloMath::RelativeWidgetBoundsOf(cachedTransform.Get(), cachedTransform.Get());
    }
    return contentBounds;
}

bool UIScrollView::GetOverflowsHorizontally()
{
    float w = GetBounds().GetSize().x;
    if (panel->GetClipping() == UIPanel::Soft)
        w += panel->GetSoftEdge().x * 2.0f;
    // Rounding keeps a difference below half a unit from counting as overflow. With soft clipping,
    // content 300 wide and a soft edge of 10 count as 320, which a view extent of 320 still holds.
    return Mathf::RoundToInteger(w - panel->ViewExtent().x) > 0;
}

bool UIScrollView::GetOverflowsVertically()
{
    float h = GetBounds().GetSize().y;
    if (panel->GetClipping() == UIPanel::Soft)
        h += panel->GetSoftEdge().y * 2.0f;
    return Mathf::RoundToInteger(h - panel->ViewExtent().y) > 0;
}

// Decides whether input may move the view. Without lockWhenFits the answer is yes even for content
// that fits; with it, the content must cross the clip region on an allowed axis. The region holds
// its centre in x and y and its size in z and w: centre 0 and width 200 are exceeded by content
// reaching 120.
bool UIScrollView::GetNeedsScrolling()
{
    if (!lockWhenFits)
        return true;
    if (!Object::OperatorBool(panel.Get()))
        panel = GetComponent<UIPanel>();
    const Vector4 clip = panel->GetFinalClipRegion();
    const Vector2 screen = XeloTools::GetScreenSize();
    const float hx = clip.z == 0.0f ? screen.x : clip.z * 0.5f;
    const float hy = clip.w == 0.0f ? screen.y : clip.w * 0.5f;
    const VornaEngine::Bounds b = GetBounds();
    const Vector3 min = b.GetMin();
    const Vector3 max = b.GetMax();
    if (GetAllowsHorizontal() && (min.x < clip.x - hx || max.x > clip.x + hx))
        return true;
    if (GetAllowsVertical() && (min.y < clip.y - hy || max.y > clip.y + hy))
        return true;
    return false;
}

void UIScrollView::Awake()
{
    cachedTransform = GetTransform();
    panel = GetComponent<UIPanel>();
    if (!Object::OperatorBool(panel.Get()))
    {
        VornaEngine::Debug::LogWarningMessageWithContext(
            System::String::New(XeloToolkitTexts::kScrollViewWithoutPanel).Get(), this);
        SetEnabled(false);
        return;
    }
    // The release and the glide skip pulling content back on a panel whose clipping is Off, so the
    // view needs at least ConstrainOnly.
    if (panel->GetClipping() == UIPanel::Off)
        panel->SetClipping(UIPanel::ConstrainOnly);
    // Turns the old per-axis scale into a movement mode: (1, 0) is Horizontal, (0, 1) Vertical,
    // (1, 1) Both, and a pair such as (1, 0.5) becomes Custom with those factors. A movement
    // already Custom is left alone, and zeroing the scale marks it as converted.
    if (movement != Custom && legacyScale.GetSquaredMagnitude() > 0.001f)
    {
        if (legacyScale.x == 1.0f && legacyScale.y == 0.0f)
            movement = Horizontal;
        else if (legacyScale.x == 0.0f && legacyScale.y == 1.0f)
            movement = Vertical;
        else if (legacyScale.x == 1.0f && legacyScale.y == 1.0f)
            movement = Both;
        else
        {
            movement = Custom;
            customAxes = Vector2{legacyScale.x, legacyScale.y};
        }
        legacyScale = Vector3{};
    }
    // The old offset applies while contentPivot is still 0. Its y is flipped on the way, so (1, 0)
    // is looked up as (1, 1).
    if (contentPivot == 0 && Vector2::Subtract(legacyResetOffset, Vector2{}).GetSquaredMagnitude() >= 1e-10f)
    {
        contentPivot = static_cast<int32_t>(XeloMath::GetPivot(Vector2{legacyResetOffset.x, 1.0f - legacyResetOffset.y}));
        legacyResetOffset = Vector2{};
    }
}

void UIScrollView::OnEnable()
{
    GetEnabledViews().Add(this);
    // The first enable comes before Start, so hooking waits for Start; later enables hook here.
    if (started && VornaEngine::Application::GetIsPlaying())
        HookScrollBars();
}

void UIScrollView::Start()
{
    started = true;
    if (VornaEngine::Application::GetIsPlaying())
        HookScrollBars();
}

void UIScrollView::OnDisable()
{
    GetEnabledViews().Remove(this);
    // A view disabled in mid-press would otherwise still count as pressed when enabled again, and
    // LateUpdate would hold back its glide.
    pressed = false;
}

// Ties the bars to this view: each one present gets a callback to OnScrollBarChanged, given by
// name, and a starting alpha of 1 or 0. Unless barVisibility is Always, LateUpdate fades the bars
// from there.
void UIScrollView::HookScrollBars()
{
    UIProgressBar* bars[2] = {horizontalBar.Get(), verticalBar.Get()};
    for (int32_t i = 0; i < 2; ++i)
    {
        UIProgressBar* bar = bars[i];
        if (!Object::OperatorBool(bar))
            continue;
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(this, System::String::New("OnScrollBarChanged").Get());
        EventDelegate::AddEntry(bar->changeCallbacks.Get(), entry.Get());
        bar->GetGameObject()->BroadcastMessage(System::String::New(UIScrollViewDetail::kPrepareBarMessage).Get(), nullptr,
                                               VornaEngine::kSendMessageDontRequireReceiver);
        const bool shown = barVisibility == Always || (i == 0 ? GetOverflowsHorizontally() : GetOverflowsVertically());
        bar->SetAlpha(shown ? 1.0f : 0.0f);
    }
}

// A spring left enabled would go on pulling the panel towards its old target against a press, a
// wheel turn or a direct scroll.
void UIScrollView::StopPanelSpring()
{
    Ref<SpringPanel> spring = GetComponent<SpringPanel>();
    if (Object::OperatorBool(spring.Get()))
        spring->SetEnabled(false);
}

// An offset of (10, 0) adds 10 to the position's x and takes 10 from the clip offset's x; changing
// one alone would break the scroll. The bars can use the cached bounds, since a move does not
// alter them.
void UIScrollView::MoveByLocal(const Vector3& offset)
{
    cachedTransform->SetLocalPosition(cachedTransform->GetLocalPosition() + offset);
    const Vector2 clip = panel->GetClipOffset();
    panel->SetClipOffset(Vector2{clip.x - offset.x, clip.y - offset.y});
    RefreshScrollBars(false);
}

void UIScrollView::MoveByWorld(const Vector3& offset)
{
    // Subtracting the transformed origin removes the translation and leaves a pure offset, with
    // rotation and scale undone: under a scale of 0.01 a world offset of 1 becomes 100 local
    // units.
    MoveByLocal(cachedTransform->InverseTransformPoint(offset) - cachedTransform->InverseTransformPoint(Vector3{}));
}

Vector3 UIScrollView::AlongAllowedAxes(const Vector3& local) const
{
    switch (movement)
    {
    case Horizontal: return Vector3{local.x, 0.0f, 0.0f};
    case Vertical: return Vector3{0.0f, local.y, 0.0f};
    case Both: return Vector3{local.x, local.y, 0.0f};
    default: return Vector3{local.x * customAxes.x, local.y * customAxes.y, 0.0f};
    }
}

// Returns true when a correction was needed, even if a spring will carry it out over later frames.
// The correction is dropped on an axis passed as false, so a view that scrolls one way is not
// shifted the other way.
bool UIScrollView::ConstrainContentAlong(bool instant, bool horizontal, bool vertical)
{
    if (!Object::OperatorBool(panel.Get()))
        return false;
    const VornaEngine::Bounds b = GetBounds();
    const Vector3 min = b.GetMin();
    const Vector3 max = b.GetMax();
    Vector3 c = panel->InsideOffset(Vector2{min.x, min.y}, Vector2{max.x, max.y});
    if (!horizontal)
        c.x = 0.0f;
    if (!vertical)
        c.y = 0.0f;
    // The limit is on the squared length, so corrections shorter than about 0.32 units are left as
    // they are.
    if (c.GetSquaredMagnitude() <= 0.1f)
        return false;
    if (!instant && dragEffect == MomentumAndSpring)
    {
        // A correction of -12 at y = 100 gives the spring a target of 88, rounded so that the
        // content settles on whole units. Momentum is not cleared on this path.
        Vector3 target = cachedTransform->GetLocalPosition() + c;
        target.x = UIScrollViewDetail::RoundHalfEven(target.x);
        target.y = UIScrollViewDetail::RoundHalfEven(target.y);
        SpringPanel::Begin(panel->GetGameObject().Get(), target, 8.0f)->strength = 8.0f;
        return true;
    }
    // Moving at once also stops the momentum on the corrected axes, which would push the content
    // straight out again on the next step.
    MoveByLocal(c);
    if (Mathf::AbsFloat(c.x) > 0.01f)
        momentum.x = 0.0f;
    if (Mathf::AbsFloat(c.y) > 0.01f)
        momentum.y = 0.0f;
    if (Mathf::AbsFloat(c.z) > 0.01f)
        momentum.z = 0.0f;
    wheelAccumulator = 0.0f;
    return true;
}

// Tells each bar how far the content reaches past both sides of the clip region. With recalculate
// set it also measures the content anew and decides again whether the view may move; without bars
// it just marks the bounds as stale.
void UIScrollView::RefreshScrollBars(bool recalculate)
{
    if (!Object::OperatorBool(panel.Get()))
        return;
    const bool horizontal = Object::OperatorBool(horizontalBar.Get());
    const bool vertical = Object::OperatorBool(verticalBar.Get());
    if (!horizontal && !vertical)
    {
        if (recalculate)
            boundsValid = false;
        return;
    }
    if (recalculate)
    {
        boundsValid = false;
        moving = GetNeedsScrolling();
    }
    const VornaEngine::Bounds b = GetBounds();
    const Vector3 min = b.GetMin();
    const Vector3 max = b.GetMax();
    const Vector4 clip = panel->GetFinalClipRegion();
    const bool soft = panel->GetClipping() == UIPanel::Soft;
    // Even clip widths keep the bar's halves on whole pixels.
    const auto evenHalf = [](float size) {
        int32_t n = Mathf::RoundToInteger(size);
        if ((n & 1) != 0)
            n -= 1;
        return static_cast<float>(n) * 0.5f;
    };
    // Content with no extent is skipped, since RefreshBar divides by its size.
    if (horizontal && max.x > min.x)
    {
        float half = evenHalf(clip.z);
        if (soft)
            half -= panel->GetSoftEdge().x;
        RefreshBar(horizontalBar.Get(), clip.x - half - min.x, max.x - (clip.x + half), max.x - min.x, half * 2.0f, false);
    }
    if (vertical && max.y > min.y)
    {
        float half = evenHalf(clip.w);
        if (soft)
            half -= panel->GetSoftEdge().y;
        RefreshBar(verticalBar.Get(), clip.y - half - min.y, max.y - (clip.y + half), max.y - min.y, half * 2.0f, true);
    }
}

void UIScrollView::RefreshBar(UIProgressBar* bar, float contentMin, float contentMax, float contentSize, float viewSize, bool inverted)
{
    if (bar == nullptr)
        return;
    // Setting the value or size can fire the bar's callbacks, which must not scroll the view. The
    // flag is cleared on return whatever the caller had set, so a caller holding it should refresh
    // the bars last.
    ignoreBarCallbacks = true;
    float a;
    float b;
    const bool overflows = viewSize < contentSize;
    if (overflows)
    {
        a = Mathf::ClampToUnit(contentMin / contentSize);
        b = Mathf::ClampToUnit(contentMax / contentSize);
    }
    else
    {
        // Content that fits gives negative lengths: 100 centred in 200 has -50 on both sides, so a
        // and b are 0.5 and so is the value. The second division below leaves p at 0.01 and the
        // thumb at 0.99.
        a = Mathf::ClampToUnit(-contentMin / contentSize);
        b = Mathf::ClampToUnit(-contentMax / contentSize);
    }
    float p = a + b;
    if (inverted)
        bar->SetValue(p > 0.001f ? 1.0f - a / p : 0.0f);
    else
        bar->SetValue(p > 0.001f ? a / p : 1.0f);
    if (!overflows && contentSize > 0.0f)
    {
        a = Mathf::ClampToUnit(a / contentSize);
        b = Mathf::ClampToUnit(b / contentSize);
        p = a + b;
    }
    if (UIScrollBar* scrollBar = Managed::As<UIScrollBar>(bar))
        scrollBar->SetBarSize(1.0f - p);
    ignoreBarCallbacks = false;
}

// Fractions run from 0 at the left and top to 1 at the right and bottom. The limits are the clip
// centres at which content and view edges meet: content from 0 to 400 in a view of 200 gives left
// = 100 and right = 300, so x = 0.25 centres the clip at 150. Content without width or height is
// left alone.
void UIScrollView::SetScrollFraction(float x, float y, bool updateBars)
{
    if (!Object::OperatorBool(panel.Get()))
        panel = GetComponent<UIPanel>();
    StopPanelSpring();
    const VornaEngine::Bounds b = GetBounds();
    const Vector3 min = b.GetMin();
    const Vector3 max = b.GetMax();
    if (min.x == max.x || min.y == max.y)
        return;
    const Vector4 clip = panel->GetFinalClipRegion();
    float left = min.x + clip.z * 0.5f;
    float right = max.x - clip.z * 0.5f;
    float bottom = min.y + clip.w * 0.5f;
    float top = max.y - clip.w * 0.5f;
    if (panel->GetClipping() == UIPanel::Soft)
    {
        const Vector2 soft = panel->GetSoftEdge();
        left -= soft.x;
        right += soft.x;
        bottom -= soft.y;
        top += soft.y;
    }
    const float ox = Mathf::LerpClamped(left, right, x);
    const float oy = Mathf::LerpClamped(top, bottom, y);
    // The transform moves against the clip centre: taking the centre from 100 to 150 takes 50 from
    // the position. With updateBars set, the transform stays and just the clip offset is written.
    if (!updateBars)
    {
        Vector3 position = cachedTransform->GetLocalPosition();
        if (GetAllowsHorizontal())
            position.x += clip.x - ox;
        if (GetAllowsVertical())
            position.y += clip.y - oy;
        cachedTransform->SetLocalPosition(position);
    }
    const Vector4 base = panel->GetBaseClipRegion();
    const float centreX = GetAllowsHorizontal() ? ox : clip.x;
    const float centreY = GetAllowsVertical() ? oy : clip.y;
    panel->SetClipOffset(Vector2{centreX - base.x, centreY - base.y});
    if (updateBars)
        RefreshScrollBars(dragTouchID == kNoDrag);
}

void UIScrollView::ResetToContentPivot()
{
    if (!IsLiveAndActive())
        return;
    boundsValid = false;
    const Vector2 pivot = XeloMath::GetPivotOffset(static_cast<UIWidgetPivot>(contentPivot));
    // The first call puts content and clip window in place. The second arrives at the same clip
    // centre, so it moves nothing and serves to refresh the bars. Fractions count from the top and
    // the pivot from the bottom, hence 1 - y.
    SetScrollFraction(pivot.x, 1.0f - pivot.y, false);
    SetScrollFraction(pivot.x, 1.0f - pivot.y, true);
}

// Unlike OnScrollBarChanged, this measures the content anew and writes the result back to the
// bars, and an axis without a bar takes the content pivot instead of 0.
void UIScrollView::ApplyScrollBarValues()
{
    if (ignoreBarCallbacks || (!horizontalBar && !verticalBar))
        return;
    ignoreBarCallbacks = true;
    boundsValid = false;
    const Vector2 pivot = XeloMath::GetPivotOffset(static_cast<UIWidgetPivot>(contentPivot));
    const float x = Object::OperatorBool(horizontalBar.Get()) ? horizontalBar->GetValue() : pivot.x;
    const float y = Object::OperatorBool(verticalBar.Get()) ? verticalBar->GetValue() : 1.0f - pivot.y;
    SetScrollFraction(x, y, false);
    RefreshScrollBars(true);
    ignoreBarCallbacks = false;
}

void UIScrollView::OnScrollBarChanged()
{
    if (ignoreBarCallbacks)
        return;
    ignoreBarCallbacks = true;
    const float x = Object::OperatorBool(horizontalBar.Get()) ? horizontalBar->GetValue() : 0.0f;
    const float y = Object::OperatorBool(verticalBar.Get()) ? verticalBar->GetValue() : 0.0f;
    SetScrollFraction(x, y, false);
    ignoreBarCallbacks = false;
}

void UIScrollView::HandlePress(bool isPressed)
{
    if (UICamera::GetCurrentScheme() == UICamera::Controller)
        return;
    if (smoothDragStart && isPressed)
    {
        dragStarted = false;
        dragStartOffset = Vector2{};
    }
    if (!IsLiveAndActive())
        return;
    if (!isPressed && dragTouchID == UICamera::currentTouchID)
        dragTouchID = kNoDrag;
    boundsValid = false;
    moving = GetNeedsScrolling();
    if (!moving)
        return;
    pressed = isPressed;
    if (isPressed)
    {
        // A press catches a gliding view: momentum, pending wheel motion and the spring all end
        // before the drag plane is laid through the hit point, square to the content's own z axis.
        momentum = Vector3{};
        wheelAccumulator = 0.0f;
        StopPanelSpring();
        lastWorldPosition = UICamera::lastHitWorldPosition;
        dragPlane = VornaEngine::Plane::ConstructFromNormalAndPoint(cachedTransform->GetRotation() * Vector3{0.0f, 0.0f, -1.0f},
                                                                    lastWorldPosition);
        const Vector2 clip = panel->GetClipOffset();
        panel->SetClipOffset(Vector2{UIScrollViewDetail::RoundHalfEven(clip.x), UIScrollViewDetail::RoundHalfEven(clip.y)});
        Vector3 position = cachedTransform->GetLocalPosition();
        position.x = UIScrollViewDetail::RoundHalfEven(position.x);
        position.y = UIScrollViewDetail::RoundHalfEven(position.y);
        cachedTransform->SetLocalPosition(position);
        if (!smoothDragStart)
        {
            dragStarted = true;
            dragStartOffset = Vector2{};
            Notify(onDragStarted.Get());
        }
        return;
    }
    if (Object::OperatorBool(childCentering.Get()))
    {
        childCentering->Recenter();
        return;
    }
    if (keepInsidePanel && panel->GetClipping() != UIPanel::Off)
        ConstrainContentAlong(dragEffect == None, GetAllowsHorizontal(), GetAllowsVertical());
    if (dragStarted)
        Notify(onDragFinished.Get());
    if (!moving)
        Notify(onStopped.Get());
}

void UIScrollView::HandleDrag()
{
    if (!pressed || UICamera::GetCurrentScheme() == UICamera::Controller || !IsLiveAndActive() || !moving)
        return;
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    if (touch == nullptr)
        return;
    if (dragTouchID == kNoDrag)
        dragTouchID = UICamera::currentTouchID;
    touch->clickMode = UICamera::TouchRecord::UntilMoved;
    if (smoothDragStart && !dragStarted)
    {
        dragStarted = true;
        // The distance already covered when the drag begins is taken off later points, so the
        // content does not jump. A first drag event 12 pixels from the press counts as 0, and one
        // at 17 as 5.
        dragStartOffset = touch->totalDelta;
        Notify(onDragStarted.Get());
    }
    const Vector2 point = smoothDragStart ? Vector2::Subtract(touch->position, dragStartOffset) : touch->position;
    const VornaEngine::Ray ray = UICamera::currentCamera->ScreenPointToRay(Vector3{point.x, point.y, 0.0f});
    float distance = 0.0f;
    if (!dragPlane.RaycastRay(ray, distance))
        return;
    const Vector3 hit = ray.GetPointAtDistance(distance);
    Vector3 offset = hit - lastWorldPosition;
    lastWorldPosition = hit;
    // The axis limits apply in the view's local space, so a rotated view still slides along its
    // own axes.
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)
        offset = cachedTransform->TransformDirection(AlongAllowedAxes(cachedTransform->InverseTransformDirection(offset)));
    // With a momentumFactor of 35, a drag of 10 from rest aims at 3.5 and, blended by 0.67, leaves
    // 2.345.
    if (dragEffect == None)
        momentum = Vector3{};
    else
        momentum = Vector3::LerpClamped(momentum, momentum + offset * (0.01f * momentumFactor), 0.67f);
    if (!rubberBand || dragEffect != MomentumAndSpring)
    {
        MoveByWorld(offset);
        return;
    }
    const VornaEngine::Bounds b = GetBounds();
    const Vector3 min = b.GetMin();
    const Vector3 max = b.GetMax();
    // Content more than one unit outside follows the pointer at half speed, and the halved
    // momentum softens the throw after release.
    if (panel->InsideOffset(Vector2{min.x, min.y}, Vector2{max.x, max.y}).GetMagnitude() > 1.0f)
    {
        MoveByWorld(offset * 0.5f);
        momentum = momentum * 0.5f;
    }
    else
        MoveByWorld(offset);
}

void UIScrollView::HandleWheel(float delta)
{
    if (!IsLiveAndActive() || wheelFactor == 0.0f)
        return;
    StopPanelSpring();
    moving = moving || GetNeedsScrolling();
    const bool accumulatedUp = wheelAccumulator >= 0.0f;
    // Turning the wheel the other way drops what is still pending: 0.5 left and a delta of -1 at a
    // factor of 0.25 give -0.25, not 0.25.
    if (accumulatedUp != (delta >= 0.0f))
        wheelAccumulator = 0.0f;
    wheelAccumulator += delta * wheelFactor;
}

// Bars take the pan when there are any. A view without them treats it as wheel input, and one that
// moves both ways uses the x part alone.
void UIScrollView::HandlePan(const Vector2& delta)
{
    const bool horizontal = Object::OperatorBool(horizontalBar.Get());
    const bool vertical = Object::OperatorBool(verticalBar.Get());
    if (horizontal)
        horizontalBar->OnPan(delta);
    if (vertical)
        verticalBar->OnPan(delta);
    if (horizontal || vertical)
        return;
    if (GetAllowsHorizontal())
        HandleWheel(delta.x);
    else if (GetAllowsVertical())
        HandleWheel(delta.y);
}

void UIScrollView::LateUpdate()
{
    if (!VornaEngine::Application::GetIsPlaying() || !Object::OperatorBool(panel.Get()))
        return;
    const float dt = UnscaledClock::GetDeltaTime();
    const bool horizontal = Object::OperatorBool(horizontalBar.Get());
    const bool vertical = Object::OperatorBool(verticalBar.Get());
    if (barVisibility != Always && (horizontal || vertical))
    {
        bool showV = false;
        bool showH = false;
        if (barVisibility != WhileDragging || dragTouchID != kNoDrag || momentum.GetMagnitude() > 0.01f)
        {
            showV = GetOverflowsVertically();
            showH = GetOverflowsHorizontally();
        }
        if (vertical)
        {
            // At these rates a full fade in takes a sixth of a second and a full fade out a third.
            const float alpha = Mathf::ClampToUnit(verticalBar->GetAlpha() + dt * (showV ? 6.0f : -3.0f));
            if (verticalBar->GetAlpha() != alpha)
                verticalBar->SetAlpha(alpha);
        }
        if (horizontal)
        {
            const float alpha = Mathf::ClampToUnit(horizontalBar->GetAlpha() + dt * (showH ? 6.0f : -3.0f));
            if (horizontalBar->GetAlpha() != alpha)
                horizontalBar->SetAlpha(alpha);
        }
    }
    if (!moving)
        return;
    // While the view is held, the offset returned by the damping is not used: the pointer moves
    // the content and the momentum just fades, so a pause before release weakens the throw.
    if (pressed)
    {
        wheelAccumulator = 0.0f;
        XeloMath::SpringDamping(momentum, 9.0f, dt);
        return;
    }
    if (momentum.GetMagnitude() > 0.0001f || wheelAccumulator != 0.0f)
    {
        // A pending 0.25 takes 0.0125 from the momentum this frame and then shrinks towards 0,
        // which spreads one turn of the wheel over several frames.
        const float s = wheelAccumulator * 0.05f;
        Vector3 wheel{};
        switch (movement)
        {
        case Horizontal: wheel = Vector3{s, 0.0f, 0.0f}; break;
        case Vertical: wheel = Vector3{0.0f, s, 0.0f}; break;
        case Both: wheel = Vector3{s, s, 0.0f}; break;
        default: wheel = Vector3{s * customAxes.x, s * customAxes.y, 0.0f}; break;
        }
        momentum = momentum - cachedTransform->TransformDirection(wheel);
        wheelAccumulator = XeloMath::SpringApproach(wheelAccumulator, 0.0f, 20.0f, dt);
        // The approach stalls on the smallest floats, which would keep the view moving forever.
        if (Mathf::AbsFloat(wheelAccumulator) <= 0.0001f)
            wheelAccumulator = 0.0f;
        MoveByWorld(XeloMath::SpringDamping(momentum, dampingStrength, dt));
        if (keepInsidePanel && panel->GetClipping() != UIPanel::Off)
        {
            if (Object::OperatorBool(childCentering.Get()) && XeloTools::GetActiveAndEnabled(childCentering.Get()))
            {
                if (childCentering->nextPageThreshold != 0.0f)
                {
                    momentum = Vector3{};
                    wheelAccumulator = 0.0f;
                }
                else
                    childCentering->Recenter();
            }
            else
                ConstrainContentAlong(false, GetAllowsHorizontal(), GetAllowsVertical());
        }
        Notify(onMomentumStep.Get());
        return;
    }
    wheelAccumulator = 0.0f;
    momentum = Vector3{};
    Ref<SpringPanel> spring = GetComponent<SpringPanel>();
    // A spring still pulling keeps moving set, so onStopped waits for it. Once moving is cleared,
    // the early return above keeps the notice from repeating each frame.
    if (Object::OperatorBool(spring.Get()) && spring->GetEnabled())
        return;
    moving = false;
    Notify(onStopped.Get());
}

VORNA_CLASS_BEGIN(UIScrollView::DragNotification, "", "DragNotification", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIScrollView);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIScrollView, "", "UIScrollView", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Scroll View");
    VORNA_FIELD(movement).Public();
    VORNA_FIELD(dragEffect).Public();
    VORNA_FIELD(keepInsidePanel).Public();
    VORNA_FIELD(lockWhenFits).Public();
    VORNA_FIELD(smoothDragStart).Public();
    VORNA_FIELD(rubberBand).Public();
    VORNA_FIELD(wheelFactor).Public();
    VORNA_FIELD(momentumFactor).Public();
    VORNA_FIELD(dampingStrength).Public();
    VORNA_FIELD(horizontalBar).Public();
    VORNA_FIELD(verticalBar).Public();
    VORNA_FIELD(barVisibility).Public();
    VORNA_FIELD(customAxes).Public();
    VORNA_FIELD(contentPivot).Public();
    VORNA_FIELD(onDragStarted).Public();
    VORNA_FIELD(onDragFinished).Public();
    VORNA_FIELD(onMomentumStep).Public();
    VORNA_FIELD(onStopped).Public();
    // The old fields stay serialized so that Awake can convert them, and hidden because movement,
    // customAxes and contentPivot replace them.
    VORNA_FIELD(legacyScale).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyResetOffset).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(childCentering).Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(panel).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(pressed).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(momentum).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(wheelAccumulator).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(boundsValid).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(moving).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(ignoreBarCallbacks).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragTouchID).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragStartOffset).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(started).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_panel", GetPanel);
    VORNA_NAMED_METHOD("get_isBeingDragged", GetIsBeingDragged);
    VORNA_NAMED_METHOD("get_allowsHorizontal", GetAllowsHorizontal);
    VORNA_NAMED_METHOD("get_allowsVertical", GetAllowsVertical);
    VORNA_NAMED_METHOD("get_velocity", GetVelocity);
    VORNA_NAMED_METHOD("set_velocity", SetVelocity);
    VORNA_NAMED_METHOD("get_bounds", GetBounds).Virtual();
    VORNA_NAMED_METHOD("get_overflowsHorizontally", GetOverflowsHorizontally).Virtual();
    VORNA_NAMED_METHOD("get_overflowsVertically", GetOverflowsVertically).Virtual();
    VORNA_NAMED_METHOD("get_needsScrolling", GetNeedsScrolling).Virtual();
    VORNA_METHOD(RefreshScrollBars).Virtual();
    VORNA_METHOD(SetScrollFraction).Virtual();
    VORNA_METHOD(MoveByLocal).Virtual();
    VORNA_NAMED_METHOD("RefreshNow", RefreshScrollBarsNow);
    VORNA_METHOD(MoveByWorld);
    VORNA_METHOD(ConstrainContent);
    VORNA_NAMED_METHOD("ConstrainContent", ConstrainContentAlong);
    VORNA_METHOD(StopPanelSpring);
    VORNA_METHOD(MarkBoundsDirty);
    VORNA_METHOD(ResetToContentPivot).Attribute<VornaEngine::ContextMenuAttribute>("Reset Clipping Position");
    VORNA_NAMED_METHOD("UpdatePosition", ApplyScrollBarValues);
    // HookScrollBars names this method in a string, so the two must be renamed together.
    VORNA_METHOD(OnScrollBarChanged);
    VORNA_METHOD(HandlePress);
    VORNA_METHOD(HandleDrag);
    VORNA_METHOD(HandleWheel);
    VORNA_METHOD(HandlePan);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END
