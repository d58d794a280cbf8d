/*
 * Turns a value between 0 and 1 into a fill, a knob position and change callbacks, and turns
 * screen points and pans back into values. The unrounded position is stored apart from the value
 * that is read, which snaps to steps when there are at least two. A change runs in a fixed order:
 * store, compare the stepped values, redraw, then notify. Swapping a widget only marks the bar,
 * and the next Update redraws it, while a new value or direction redraws at once.
 */
#include "UIToolkit/UI/UIProgressBar.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UISpriteBase.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

// Set only while FireChangeCallbacks runs the list, so a callback shared by several bars can tell
// which one changed. Start also reads it to see whether callbacks are already running.
Ref<UIProgressBar> UIProgressBar::s_Current;

namespace UIProgressBarDetail
{
// The widget's collider (3D, else 2D) follows whether it can be seen.
void ApplyAlphaToWidget(UIWidget* widget, float alpha)
{
    if (!Object::OperatorBool(widget))
        return;
    widget->SetAlpha(alpha);
    // The alpha is read back from the widget, so the collider follows what the widget holds, not
    // what was asked for. An alpha of exactly 0.001 already counts as unseen.
    const bool visible = widget->GetAlpha() > 0.001f;
    if (Ref<VornaEngine::Collider> collider = widget->GetComponent<VornaEngine::Collider>(); Object::OperatorBool(collider.Get()))
        collider->SetEnabled(visible);
    else if (Ref<VornaEngine::Collider2D> collider2D = widget->GetComponent<VornaEngine::Collider2D>(); Object::OperatorBool(collider2D.Get()))
        collider2D->SetEnabled(visible);
}
}

void UIProgressBar::Construct()
{
    changeCallbacks = Managed::New<EventDelegate::List>();
}

Ref<VornaEngine::Transform> UIProgressBar::GetCachedTransform()
{
    if (!Object::OperatorBool(cachedTransform.Get()))
        cachedTransform = GetTransform();
    return cachedTransform;
}

// The camera is chosen by the object's layer on first use and then kept: a later change of layer
// does not replace it while the kept camera still exists.
Ref<VornaEngine::Camera> UIProgressBar::GetCachedCamera()
{
    if (!Object::OperatorBool(cachedCamera.Get()))
        cachedCamera = XeloTools::CameraForLayer(GetGameObject()->GetLayer());
    return cachedCamera;
}

void UIProgressBar::SetFillWidget(UIWidget* widget)
{
    if (fillWidget.Get() == widget)
        return;
    fillWidget = widget;
    // The redraw waits for Update, so setting both widgets in one frame costs a single
    // RefreshVisuals.
    needsRefresh = true;
}

void UIProgressBar::SetTrackWidget(UIWidget* widget)
{
    if (trackWidget.Get() == widget)
        return;
    trackWidget = widget;
    needsRefresh = true;
}

void UIProgressBar::SetFillDirection(int32_t direction)
{
    if (fillDirection == direction)
        return;
    fillDirection = direction;
    RefreshVisuals();
}

// With fewer than two steps the raw position is the value. Otherwise n steps give n - 1 equal
// intervals with both ends included: stepCount 5 and rawValue 0.3 give round(1.2) / 4 = 0.25. The
// check for two also keeps the divisor from being zero.
float UIProgressBar::GetValue() const
{
    if (stepCount < 2)
        return rawValue;
    const float steps = static_cast<float>(stepCount - 1);
    return static_cast<float>(Mathf::RoundToInteger(rawValue * steps)) / steps;
}

void UIProgressBar::SetValue(float value)
{
    const float clamped = Mathf::ClampToUnit(value);
    if (rawValue == clamped)
        return;
    // The stepped value is taken before and after the store. With 5 steps, going from 0.25 to 0.3
    // keeps the new raw position but reads as 0.25 both times, so nothing is redrawn and no
    // callback runs.
    const float before = GetValue();
    rawValue = clamped;
    if (before == GetValue())
        return;
    RefreshVisuals();
    // The visuals are already up to date when callbacks run. An inactive or disabled bar still
    // stores and redraws its value, but notifies nobody.
    if (XeloTools::GetActiveAndEnabled(this) && EventDelegate::IsAnyValid(changeCallbacks.Get()))
        FireChangeCallbacks();
}

void UIProgressBar::FireChangeCallbacks()
{
    s_Current = this;
    EventDelegate::InvokeAll(changeCallbacks.Get());
    s_Current = nullptr;
}

// The fill widget answers for the whole bar, then the track; a bar with neither counts as opaque.
float UIProgressBar::GetAlpha()
{
    if (Object::OperatorBool(fillWidget.Get()))
        return fillWidget->GetAlpha();
    if (Object::OperatorBool(trackWidget.Get()))
        return trackWidget->GetAlpha();
    return 1.0f;
}

void UIProgressBar::SetAlpha(float alpha)
{
    UIProgressBarDetail::ApplyAlphaToWidget(fillWidget.Get(), alpha);
    UIProgressBarDetail::ApplyAlphaToWidget(trackWidget.Get(), alpha);
    if (Object::OperatorBool(knob.Get()))
        UIProgressBarDetail::ApplyAlphaToWidget(knob->GetComponent<UIWidget>().Get(), alpha);
}

void UIProgressBar::RefreshVisuals()
{
    // Cleared first, so a mark set while the redraw runs survives until the next Update.
    needsRefresh = false;
    bool hide = false;
    const float v = GetValue();
    if (Object::OperatorBool(fillWidget.Get()))
    {
        UISpriteBase* sprite = Managed::As<UISpriteBase>(fillWidget.Get());
        if (sprite != nullptr && sprite->GetSpriteType() == UISpriteBase::Filled)
        {
            // Only the two straight fills take their axis and sense from the bar; a sprite with
            // another fill direction keeps its own and receives just the fraction.
            if (sprite->GetFillDirection() == UISpriteBase::HorizontalBar || sprite->GetFillDirection() == UISpriteBase::VerticalBar)
            {
                sprite->SetFillDirection(GetRunsHorizontally() ? UISpriteBase::HorizontalBar : UISpriteBase::VerticalBar);
                sprite->SetFillReversed(GetRunsBackward());
            }
            sprite->SetFillFraction(v);
        }
        else
        {
            // The region is left, bottom, right, top in fractions of the widget. At v = 0.25 a bar
            // running forward horizontally shows {0, 0, 0.25, 1}, and one running backward shows
            // {0.75, 0, 1, 1}.
            Vector4 region{};
            if (GetRunsHorizontally())
                region = GetRunsBackward() ? Vector4{1.0f - v, 0.0f, 1.0f, 1.0f} : Vector4{0.0f, 0.0f, v, 1.0f};
            else
                region = GetRunsBackward() ? Vector4{0.0f, 1.0f - v, 1.0f, 1.0f} : Vector4{0.0f, 0.0f, 1.0f, v};
            fillWidget->SetFillRegion(region);
            fillWidget->SetEnabled(true);
            // Below 0.001 the region is practically empty, so the widget is switched off at the
            // end. It is enabled again on every redraw, which brings it back once the value rises.
            hide = v < 0.001f;
        }
    }
    // The knob travels along the fill widget, or along the track when there is no fill.
    UIWidget* along = Object::OperatorBool(fillWidget.Get()) ? fillWidget.Get() : trackWidget.Get();
    if (Object::OperatorBool(knob.Get()) && Object::OperatorBool(along))
    {
        System::Array& corners = *along->GetCornersLocal();
        // Corners run bottom left, top left, top right, bottom right. The border insets are
        // applied in local space, before the transform to world space, so they scale and rotate
        // with the widget.
        Vector3 c[4] = {corners.At<Vector3>(0), corners.At<Vector3>(1), corners.At<Vector3>(2), corners.At<Vector3>(3)};
        const Vector4 border = along->GetBorderInsets();
        c[0].x += border.x;
        c[1].x += border.x;
        c[2].x -= border.z;
        c[3].x -= border.z;
        c[0].y += border.y;
        c[3].y += border.y;
        c[1].y -= border.w;
        c[2].y -= border.w;
        Ref<VornaEngine::Transform> transform = along->GetCachedTransform();
        for (Vector3& corner : c)
            corner = transform->TransformPoint(corner);
        Vector3 start;
        Vector3 end;
        // The knob's path joins the midpoints of two opposite edges: left to right, or bottom to
        // top. A backward bar mirrors the fraction, so v = 0.25 lands at 0.75 of the path.
        if (GetRunsHorizontally())
        {
            start = Vector3::LerpClamped(c[0], c[1], 0.5f);
            end = Vector3::LerpClamped(c[2], c[3], 0.5f);
        }
        else
        {
            start = Vector3::LerpClamped(c[0], c[3], 0.5f);
            end = Vector3::LerpClamped(c[1], c[2], 0.5f);
        }
        PlaceKnob(Vector3::LerpClamped(start, end, GetRunsBackward() ? 1.0f - v : v));
    }
    // Set only in the branch that found a live fill widget, so no second check is needed here.
    if (hide)
        fillWidget->SetEnabled(false);
}

void UIProgressBar::PlaceKnob(const Vector3& worldPosition)
{
    Ref<VornaEngine::Transform> parent = knob->GetParent();
    if (Object::OperatorBool(parent.Get()))
    {
        // Under a parent the knob snaps to whole local units and to z = 0, so x = 12.4 becomes 12.
        // The distance checks skip writing a transform that would not really move.
        Vector3 local = parent->InverseTransformPoint(worldPosition);
        local.x = static_cast<float>(Mathf::RoundToInteger(local.x));
        local.y = static_cast<float>(Mathf::RoundToInteger(local.y));
        local.z = 0.0f;
        if ((knob->GetLocalPosition() - local).GetMagnitude() > 0.001f)
            knob->SetLocalPosition(local);
    }
    else if ((knob->GetPosition() - worldPosition).GetMagnitude() > 0.00001f)
        knob->SetPosition(worldPosition);
}

// The point is cast from the camera onto the bar's own plane, so tilted bars work too. If the ray
// misses the plane, the current value comes back and a caller storing it leaves the stepped value
// as it was.
float UIProgressBar::ValueAtScreenPoint(const Vector2& screenPoint)
{
    Ref<VornaEngine::Transform> transform = GetCachedTransform();
    const VornaEngine::Plane plane =
        VornaEngine::Plane::ConstructFromNormalAndPoint(transform->GetRotation() * Vector3{0.0f, 0.0f, -1.0f}, transform->GetPosition());
    const VornaEngine::Ray ray = GetCachedCamera()->ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    float distance = 0.0f;
    if (!plane.RaycastRay(ray, distance))
        return GetValue();
    const Vector3 local = transform->InverseTransformPoint(ray.GetPointAtDistance(distance));
    return ValueAtLocalPoint(Vector2{local.x, local.y});
}

float UIProgressBar::ValueAtLocalPoint(const Vector2& localPoint)
{
    if (!Object::OperatorBool(fillWidget.Get()))
        return GetValue();
    System::Array& corners = *fillWidget->GetCornersLocal();
    const Vector3 bottomLeft = corners.At<Vector3>(0);
    const Vector3 size = corners.At<Vector3>(2) - bottomLeft;
    const float r = GetRunsHorizontally() ? (localPoint.x - bottomLeft.x) / size.x : (localPoint.y - bottomLeft.y) / size.y;
    return GetRunsBackward() ? 1.0f - r : r;
}

void UIProgressBar::OnPan(const Vector2& delta)
{
    if (!GetEnabled())
        return;
    // The pan adds to the raw position, not the stepped value, so small movements add up until
    // they reach the next step. The delta is in units of the value: 0.1 is a tenth of the bar.
    float moved = rawValue;
    switch (fillDirection)
    {
    case FromLeft: moved += delta.x; break;
    case FromRight: moved -= delta.x; break;
    case FromBottom: moved += delta.y; break;
    case FromTop: moved -= delta.y; break;
    default: return;
    }
    moved = Mathf::ClampToUnit(moved);
    SetValue(moved);
    rawValue = moved;
}

void UIProgressBar::Start()
{
    // Runs before anything reads the settings, since an override may change them.
    UpgradeSettings();
    if (VornaEngine::Application::GetIsPlaying())
    {
        if (Object::OperatorBool(trackWidget.Get()))
            trackWidget->resizeColliderWithSize = true;
        OnStarting();
        // Listeners get the starting value once, without a change. This is skipped if the bar
        // starts inside another bar's callbacks, as firing here would overwrite and then clear the
        // current bar they rely on.
        if (!s_Current && changeCallbacks)
            FireChangeCallbacks();
    }
    RefreshVisuals();
}

void UIProgressBar::Update()
{
    if (needsRefresh)
        RefreshVisuals();
}

void UIProgressBar::OnValidate()
{
    // Values are limited even on an inactive bar; only the upgrade and redraw need it active. A
    // stepCount of 0 or 1 stays valid and means no steps.
    const float clamped = Mathf::ClampToUnit(rawValue);
    if (clamped != rawValue)
        rawValue = clamped;
    stepCount = Mathf::ClampInt(stepCount, 0, 20);
    if (!XeloTools::GetActiveAndEnabled(this))
        return;
    UpgradeSettings();
    needsRefresh = true;
    RefreshVisuals();
}

VORNA_CLASS_BEGIN(UIProgressBar::DragDoneHandler, "", "DragDoneHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIProgressBar);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIProgressBar, "", "UIProgressBar", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Xelo Progress Bar");
    VORNA_FIELD(onDragDone).Public();
    VORNA_FIELD(knob).Public();
    VORNA_FIELD(trackWidget).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fillWidget).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(rawValue).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(fillDirection).Attribute<VornaEngine::SerializeField>();
    // The cached references and the redraw mark are run-time state, looked up or set again as
    // needed, so they are kept out of the saved data.
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(needsRefresh).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(cachedCamera).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragOffset).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(stepCount).Public();
    VORNA_FIELD(changeCallbacks).Public();
    c.Static("current", &s_Current);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    VORNA_NAMED_METHOD("get_fillWidget", GetFillWidget);
    VORNA_NAMED_METHOD("set_fillWidget", SetFillWidget);
    VORNA_NAMED_METHOD("get_trackWidget", GetTrackWidget);
    VORNA_NAMED_METHOD("set_trackWidget", SetTrackWidget);
    VORNA_NAMED_METHOD("get_fillDirection", GetFillDirection);
    VORNA_NAMED_METHOD("set_fillDirection", SetFillDirection);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_alpha", GetAlpha);
    VORNA_NAMED_METHOD("set_alpha", SetAlpha);
    VORNA_NAMED_METHOD("get_runsHorizontally", GetRunsHorizontally);
    VORNA_NAMED_METHOD("get_runsBackward", GetRunsBackward);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnValidate);
    VORNA_METHOD(ValueAtScreenPoint);
    VORNA_METHOD(PlaceKnob);
    // These are the points where a derived bar can change behaviour; the base methods reach them
    // through ordinary calls, such as SetValue calling RefreshVisuals.
    VORNA_METHOD(UpgradeSettings).Virtual();
    VORNA_METHOD(OnStarting).Virtual();
    VORNA_METHOD(ValueAtLocalPoint).Virtual();
    VORNA_METHOD(RefreshVisuals).Virtual();
    VORNA_METHOD(OnPan).Virtual();
VORNA_CLASS_END
