// XeloMath's widget half: moving and resizing widgets on whole pixels with their anchors kept
// consistent, the bounds of widget hierarchies, and conversions between screen, world and local
// space through the camera that draws a layer.
#include <cfloat>
#include <cstdio>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Bounds;
using VornaEngine::Camera;
using VornaEngine::Mathf;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// Halves go upward whatever the sign: 2.5 gives 3 and −2.5 gives −2. Equal fractions therefore
// shift the same way on both sides of zero.
int32_t LayoutFloorHalfUp(float value)
{
    return Mathf::FloorToInteger(value + 0.5f);
}

template<class T>
T* LayoutRequire(T* object)
{
    // Returning the pointer lets callers check and use an object in one expression, so the
    // exception comes before the first access.
    if (object == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return object;
}

// Limits a size and returns the correction of the pivot's position that keeps the edge which
// did not move in place.
int32_t LayoutLimit(int32_t size, int32_t minimum, int32_t maximum, int32_t movedLow, float pivot, float& correction)
{
    int32_t limited = size;
    if (size < minimum)
        limited = minimum;
    else if (size > maximum)
        limited = maximum;
    // Positive when the minimum enlarged the size, negative when the maximum cut it.
    const float d = float(limited - size);
    if (limited != size)
    {
        // The share of the pivot is 1 − pivot when the low edge moved and pivot otherwise. With
        // width 100, minimum 80, pivot 0 and the left edge dragged by 30, the size 70 becomes 80
        // and the correction is −10: the pivot moves 20 instead of 30 and the right edge stays at
        // 100. When both edges moved, the low branch is taken and the high edge keeps its
        // requested place.
        if (movedLow != 0)
            correction -= Mathf::LerpClamped(d, 0.0f, pivot);
        else
            correction += Mathf::LerpClamped(0.0f, d, pivot);
    }
    return limited;
}
}

void XeloMath::MoveRect(UIAnchoredRect* rect, float x, float y)
{
    LayoutRequire(rect);
    // The rounded values serve both the transform and the anchor offsets; rounding them separately
    // could let the two drift apart.
    const int32_t ix = LayoutFloorHalfUp(x);
    const int32_t iy = LayoutFloorHalfUp(y);
    Managed::Ref<Transform> transform = rect->GetCachedTransform();
    transform->SetLocalPosition(transform->GetLocalPosition() + Vector3{float(ix), float(iy), 0.0f});
    int32_t anchored = 0;
    // An anchored side stores its distance from its target, so the same shift goes into that
    // offset; otherwise the refresh below would work from the old place. Sides without a target
    // need nothing.
    for (UIAnchoredRect::SideAnchor* side : {rect->leftSide.Get(), rect->rightSide.Get()})
        if (VornaEngine::Object::OperatorBool(side->anchorTarget.Get()))
        {
            side->pixelOffset += ix;
            ++anchored;
        }
    for (UIAnchoredRect::SideAnchor* side : {rect->bottomSide.Get(), rect->topSide.Get()})
        if (VornaEngine::Object::OperatorBool(side->anchorTarget.Get()))
        {
            side->pixelOffset += iy;
            ++anchored;
        }
    // One refresh after all offsets have changed, so it does not see a half-moved rectangle;
    // without anchors the new local position is enough.
    if (anchored > 0)
        rect->RefreshAnchorsNow();
}

void XeloMath::MoveWidget(UIWidget* widget, float x, float y)
{
    MoveRect(widget, x, y);
}

void XeloMath::ResizeWidgetByHandle(UIWidget* widget, UIWidgetPivot handle, float x, float y, int32_t minWidth, int32_t minHeight,
                                    int32_t maxWidth, int32_t maxHeight)
{
    LayoutRequire(widget);
    if (handle == UIWidgetPivot::Center)
    {
        // (x, y) is the wanted size: the centre stays, both sides move by half the difference.
        const int32_t dx = Mathf::RoundToInteger(x - float(widget->width)) & ~1;
        // Clearing the lowest bit makes the difference even, so each side moves by whole pixels: 7
        // becomes 6 and the sides move by −3 and 3. It rounds downward, so a difference of 1
        // changes nothing while −1 becomes −2.
        const int32_t dy = Mathf::RoundToInteger(y - float(widget->height)) & ~1;
        if (dx == 0 && dy == 0)
            return;
        ResizeWidgetLimited(widget, float(-dx / 2), float(-dy / 2), float(dx / 2), float(dy / 2), minWidth, minHeight, 100000, 100000);
        return;
    }
    // The drag arrives along the parent's axes, but the edges lie along the widget's own. For a
    // widget turned by 90 degrees about z, a drag of (0, 10) becomes (10, 0) and so acts on its
    // left or right edge.
    const Vector3 v = VornaEngine::Quaternion::Inverse(widget->GetCachedTransform()->GetLocalRotation()) * Vector3{x, y, 0.0f};
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    // A handle passes on only the components of the edges it touches. The rest stay 0, which
    // ResizeWidgetLimited takes as an edge that did not move.
    switch (handle)
    {
    case UIWidgetPivot::TopLeft: left = v.x; top = v.y; break;
    case UIWidgetPivot::Top: top = v.y; break;
    case UIWidgetPivot::TopRight: right = v.x; top = v.y; break;
    case UIWidgetPivot::Left: left = v.x; break;
    case UIWidgetPivot::Right: right = v.x; break;
    case UIWidgetPivot::BottomLeft: left = v.x; bottom = v.y; break;
    case UIWidgetPivot::Bottom: bottom = v.y; break;
    case UIWidgetPivot::BottomRight: right = v.x; bottom = v.y; break;
    default: return;
    }
    ResizeWidgetLimited(widget, left, bottom, right, top, minWidth, minHeight, maxWidth, maxHeight);
}

// Works in a fixed order: round the deltas, find how far the pivot travels with the edges, limit
// the size and correct that travel, apply both, and last rewrite the anchors from the final
// rectangle. The anchors must come last, as they depend on the limited size and the corrected
// position.
void XeloMath::ResizeWidgetLimited(UIWidget* widget, float left, float bottom, float right, float top, int32_t minWidth,
                                   int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    LayoutRequire(widget);
    const Vector2 p = widget->GetPivotOffset();
    Managed::Ref<Transform> transform = widget->GetCachedTransform();
    const VornaEngine::Quaternion rot = transform->GetLocalRotation();
    int32_t iLeft = LayoutFloorHalfUp(left), iBottom = LayoutFloorHalfUp(bottom);
    int32_t iRight = LayoutFloorHalfUp(right), iTop = LayoutFloorHalfUp(top);
    // A centred pivot moves by half the change: keep the halves whole.
    if (p.x == 0.5f && (iLeft == 0 || iRight == 0))
    {
        // A right delta of 5 becomes 4, so the pivot moves by 2; −5 becomes −6.
        iLeft &= ~1;
        iRight &= ~1;
    }
    if (p.y == 0.5f && (iBottom == 0 || iTop == 0))
    {
        iBottom &= ~1;
        iTop &= ~1;
    }
    // The deltas are along the widget's axes while its local position is in the parent's space, so
    // each displacement is rotated before it is added.
    const Vector3 tl = rot * Vector3{float(iLeft), float(iTop), 0.0f};
    const Vector3 tr = rot * Vector3{float(iRight), float(iTop), 0.0f};
    const Vector3 bl = rot * Vector3{float(iLeft), float(iBottom), 0.0f};
    const Vector3 br = rot * Vector3{float(iRight), float(iBottom), 0.0f};
    const Vector3 l = rot * Vector3{float(iLeft), 0.0f, 0.0f};
    const Vector3 r = rot * Vector3{float(iRight), 0.0f, 0.0f};
    const Vector3 t = rot * Vector3{0.0f, float(iTop), 0.0f};
    const Vector3 b = rot * Vector3{0.0f, float(iBottom), 0.0f};
    Vector3 move{};
    // The pivot follows the edges in proportion to its place: on an edge it takes that edge's full
    // shift, in the middle half the sum of both. With a centred pivot and only the right edge
    // moved by 4, it travels 2. The comparisons are exact, so an offset other than these nine
    // leaves move at zero.
    if (p.x == 0.0f && p.y == 1.0f)
        move = tl;
    else if (p.x == 1.0f && p.y == 0.0f)
        move = br;
    else if (p.x == 0.0f && p.y == 0.0f)
        move = bl;
    else if (p.x == 1.0f && p.y == 1.0f)
        move = tr;
    else if (p.x == 0.0f && p.y == 0.5f)
        move = l + (t + b) * 0.5f;
    else if (p.x == 1.0f && p.y == 0.5f)
        move = r + (t + b) * 0.5f;
    else if (p.x == 0.5f && p.y == 1.0f)
        move = t + (l + r) * 0.5f;
    else if (p.x == 0.5f && p.y == 0.0f)
        move = b + (l + r) * 0.5f;
    else if (p.x == 0.5f && p.y == 0.5f)
        move = (l + r + t + b) * 0.5f;
    // A widget tilted out of the plane would otherwise change its depth while being resized.
    move.z = 0.0f;
    // The widget's own smallest size wins over a lower limit from the caller.
    const int32_t minX = minWidth > widget->GetSmallestWidth() ? minWidth : widget->GetSmallestWidth();
    const int32_t minY = minHeight > widget->GetSmallestHeight() ? minHeight : widget->GetSmallestHeight();
    Vector3 correction{};
    // Moving the right edge up in x widens the widget and moving the left edge up narrows it,
    // hence the opposite signs. The rounded deltas are used, so size and pivot travel agree.
    int32_t w = LayoutLimit(widget->width + iRight - iLeft, minX, maxWidth, iLeft, p.x, correction.x);
    int32_t h = LayoutLimit(widget->height + iTop - iBottom, minY, maxHeight, iBottom, p.y, correction.y);
    // Repeated after the limits, since a limit or the old width can be odd; half of an odd width
    // would put the edges between pixels.
    if (p.x == 0.5f)
        w &= ~1;
    if (p.y == 0.5f)
        h &= ~1;
    // The correction was measured along the widget's axes, so it needs the same rotation as the
    // displacements.
    const Vector3 position = transform->GetLocalPosition() + move + rot * correction;
    transform->SetLocalPosition(position);
    widget->SetDimensions(w, h);
    if (!widget->GetHasAnyAnchor())
        return;
    Transform* parent = transform->GetParent().Get();
    // Steps back from the pivot to the low corner: at position 50 with pivot 0.5 and width 40, the
    // left side lies at 30 and the right at 70.
    const float x0 = position.x - p.x * float(w);
    const float y0 = position.y - p.y * float(h);
    // Each side is rewritten only when it has a target, so free sides keep their settings.
    if (VornaEngine::Object::OperatorBool(widget->leftSide->anchorTarget.Get()))
        widget->leftSide->AlignToX(parent, x0);
    if (VornaEngine::Object::OperatorBool(widget->rightSide->anchorTarget.Get()))
        widget->rightSide->AlignToX(parent, x0 + float(w));
    if (VornaEngine::Object::OperatorBool(widget->bottomSide->anchorTarget.Get()))
        widget->bottomSide->AlignToY(parent, y0);
    if (VornaEngine::Object::OperatorBool(widget->topSide->anchorTarget.Get()))
        widget->topSide->AlignToY(parent, y0 + float(h));
}

// --- Bounds ---

Bounds XeloMath::AbsoluteWidgetBounds(Transform* transform)
{
    if (!VornaEngine::Object::OperatorBool(transform))
        return Bounds::Construct(Vector3::GetZero(), Vector3::GetZero());
    // Without any widget the box has no size but still sits at the transform, unlike the box at
    // the origin for a missing transform.
    Managed::Ref<System::Array> widgets = transform->GetComponentsInChildrenDefault<UIWidget>();
    if (!widgets || widgets->GetLength() == 0)
        return Bounds::Construct(transform->GetPosition(), Vector3::GetZero());
    // The extremes start inverted, so the first corner replaces both.
    Vector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
    {
        UIWidget* widget = static_cast<UIWidget*>(widgets->GetRef(i));
        if (!widget->GetEnabled())
            continue;
        System::Array& corners = *widget->GetCornersWorld();
        for (int32_t c = 0; c < 4; ++c)
        {
            min = Vector3::ComponentMin(min, corners.At<Vector3>(c));
            max = Vector3::ComponentMax(max, corners.At<Vector3>(c));
        }
    }
    // Starts as a point at the minimum and grows to the maximum, which gives exactly the box
    // between them.
    Bounds bounds = Bounds::Construct(min, Vector3::GetZero());
    bounds.EncapsulatePoint(max);
    return bounds;
}

Bounds XeloMath::RelativeWidgetBounds(Transform* transform)
{
    return RelativeWidgetBoundsFull(transform, transform, false, true);
}

Bounds XeloMath::RelativeWidgetBoundsConsidering(Transform* transform, bool considerInactive)
{
    return RelativeWidgetBoundsFull(transform, transform, considerInactive, true);
}

Bounds XeloMath::RelativeWidgetBoundsOf(Transform* relativeTo, Transform* content)
{
    return RelativeWidgetBoundsFull(relativeTo, content, false, true);
}

Bounds XeloMath::RelativeWidgetBoundsFull(Transform* relativeTo, Transform* content, bool considerInactive, bool considerChildren)
{
    const Bounds none = Bounds::Construct(Vector3::GetZero(), Vector3::GetZero());
    if (!VornaEngine::Object::OperatorBool(relativeTo) || !VornaEngine::Object::OperatorBool(content))
        return none;
    // Fetched once and handed down the recursion, so all corners end up in the same space.
    const VornaEngine::Matrix4x4 matrix = relativeTo->GetWorldToLocalMatrix();
    Vector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool found = false;
    AccumulateWidgetBounds(content, considerInactive, true, matrix, min, max, found, considerChildren);
    // With nothing contributed the extremes are still inverted and would make a huge meaningless
    // box.
    if (!found)
        return none;
    Bounds bounds = Bounds::Construct(min, Vector3::GetZero());
    bounds.EncapsulatePoint(max);
    return bounds;
}

// Walks the hierarchy depth first and widens the caller's min and max in place; found tells the
// caller whether they hold real points.
void XeloMath::AccumulateWidgetBounds(Transform* node, bool considerInactive, bool isRoot, const VornaEngine::Matrix4x4& matrix,
                                      Vector3& min, Vector3& max, bool& found, bool considerChildren)
{
    if (!VornaEngine::Object::OperatorBool(node))
        return;
    // An inactive node drops its whole subtree. considerInactive lifts only this test: disabled
    // panels and widgets are still left out below.
    if (!considerInactive && !XeloTools::GetActive(node->GetGameObject().Get()))
        return;
    const auto contribute = [&](System::Array& corners) {
        for (int32_t c = 0; c < 4; ++c)
        {
            // The corners are transformed before comparison, so the box is aligned to the axes of
            // the reference transform and not to those of the world.
            const Vector3 point = VornaEngine::Matrix4x4::TransformPointAffine(matrix, corners.At<Vector3>(c));
            min = Vector3::ComponentMin(min, point);
            max = Vector3::ComponentMax(max, point);
            found = true;
        }
    };
    // The root's own panel is never consulted, so a panel's content is not cut by its clipping.
    if (!isRoot)
    {
        Managed::Ref<UIPanel> panel = node->GetComponent<UIPanel>();
        if (VornaEngine::Object::OperatorBool(panel.Get()))
        {
            // A disabled panel takes everything beneath it out of the bounds.
            if (!panel->GetEnabled())
                return;
            if (panel->clipping != UIPanel::Off)
            {
                // A clipping panel stands for its content with its own rectangle; walking on would
                // add parts that reach beyond the clipped area.
                contribute(*panel->GetCornersWorld());
                return;
            }
        }
    }
    Managed::Ref<UIWidget> widget = node->GetComponent<UIWidget>();
    if (VornaEngine::Object::OperatorBool(widget.Get()) && widget->GetEnabled())
    {
        contribute(*widget->GetCornersWorld());
        // Stops only after a widget has contributed: a root without an enabled widget is still
        // searched through its children. The recursion passes true, so the flag matters for the
        // root alone.
        if (!considerChildren)
            return;
    }
    for (int32_t i = 0; i < node->GetChildCount(); ++i)
        AccumulateWidgetBounds(node->GetChild(i).Get(), considerInactive, false, matrix, min, max, found, true);
}

// --- Screen, world and local space ---

Managed::Ref<Camera> XeloMath::CameraForPixels(Transform* relativeTo)
{
    const int32_t layer = relativeTo->GetGameObject()->GetLayer();
    Managed::Ref<Camera> camera = XeloTools::CameraForLayer(layer);
    // The missing camera is reported here, and the empty reference tells the callers to hand back
    // the screen position unchanged.
    if (!camera)
    {
        char number[16];
        std::snprintf(number, sizeof(number), "%d", layer);
        VornaEngine::Debug::LogWarningMessage(System::String::Concat(System::String::New(XeloToolkitTexts::kNoCameraForLayer).Get(),
                                                                     System::String::New(number).Get())
                                                  .Get());
    }
    return camera;
}

Vector2 XeloMath::ScreenToPixels(Vector2 position, Transform* relativeTo)
{
    LayoutRequire(relativeTo);
    Managed::Ref<Camera> camera = CameraForPixels(relativeTo);
    if (!camera)
        return position;
    // The result is in the space of relativeTo itself, so it shifts when that transform moves;
    // ScreenToLocalPixels uses the parent's space instead.
    const Vector3 local = relativeTo->InverseTransformPoint(camera->ScreenToWorldPoint(Vector3{position.x, position.y, 0.0f}));
    return Vector2{local.x, local.y};
}

Vector2 XeloMath::ScreenToLocalPixels(Vector2 position, Transform* relativeTo)
{
    LayoutRequire(relativeTo);
    Managed::Ref<Camera> camera = CameraForPixels(relativeTo);
    if (!camera)
        return position;
    // A local position is expressed in the parent's space, so the result can serve as one for
    // relativeTo. A transform without a parent falls back to its own space.
    Managed::Ref<Transform> space = relativeTo->GetParent();
    if (!VornaEngine::Object::OperatorBool(space.Get()))
        space = relativeTo;
    const Vector3 local = space->InverseTransformPoint(camera->ScreenToWorldPoint(Vector3{position.x, position.y, 0.0f}));
    return Vector2{local.x, local.y};
}

Vector3 XeloMath::WorldToLocalPoint(Vector3 worldPosition, Camera* worldCamera, Camera* uiCamera, Transform* relativeTo)
{
    // Viewport coordinates are the common ground of the two cameras: a point seen at the middle of
    // the world camera's view comes out at the middle of the UI camera's view. The depth travels
    // along in z.
    const Vector3 viewport = LayoutRequire(worldCamera)->WorldToViewportPoint(worldPosition);
    const Vector3 world = LayoutRequire(uiCamera)->ViewportToWorldPoint(viewport);
    if (!VornaEngine::Object::OperatorBool(relativeTo))
        return world;
    Managed::Ref<Transform> parent = relativeTo->GetParent();
    // Without a parent, local and world positions are the same, so the point needs no conversion.
    return VornaEngine::Object::OperatorBool(parent.Get()) ? parent->InverseTransformPoint(world) : world;
}

void XeloMath::PlaceOverlay(Transform* transform, Vector3 worldPosition, Camera* worldCamera, Camera* uiCamera)
{
    // WorldToLocalPoint answers in the space of the transform's parent, which is what a local
    // position needs; z is replaced as well.
    LayoutRequire(transform)->SetLocalPosition(WorldToLocalPoint(worldPosition, worldCamera, uiCamera, transform));
}

void XeloMath::PlaceOverlayThroughLayer(Transform* transform, Vector3 worldPosition, Camera* worldCamera)
{
    Managed::Ref<Camera> uiCamera = XeloTools::CameraForLayer(LayoutRequire(transform)->GetGameObject()->GetLayer());
    // Without a camera for the layer the transform silently keeps its place.
    if (uiCamera)
        PlaceOverlay(transform, worldPosition, worldCamera, uiCamera.Get());
}

void XeloMath::PlaceOverlayOverTarget(Transform* transform, Transform* target)
{
    Managed::Ref<Camera> uiCamera = XeloTools::CameraForLayer(LayoutRequire(transform)->GetGameObject()->GetLayer());
    Managed::Ref<Camera> worldCamera = XeloTools::CameraForLayer(LayoutRequire(target)->GetGameObject()->GetLayer());
    // Both cameras must exist, as PlaceOverlay raises on a null one; with either missing the
    // overlay stays where it is.
    if (uiCamera && worldCamera)
        PlaceOverlay(transform, target->GetPosition(), worldCamera.Get(), uiCamera.Get());
}

float XeloMath::DistanceToRectangleThroughCamera(System::Array* worldPoints, Vector2 point, Camera* camera)
{
    // Checked before the loop, so a short array raises before any point is projected.
    LayoutRequire(worldPoints)->CheckIndex(3);
    LayoutRequire(camera);
    // A new array keeps the caller's world points intact and supplies the Vector2 elements that
    // DistanceToRectangle reads.
    Managed::Ref<System::Array> screen = System::Array::NewOf<Vector2>(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 p = camera->WorldToScreenPoint(worldPoints->At<Vector3>(i));
        screen->At<Vector2>(i) = Vector2{p.x, p.y};
    }
    return DistanceToRectangle(screen.Get(), point);
}
