/*
 * Keeps a panel's clip rectangle, its place in the depth-ordered registry and the widgets it
 * draws. Setters only store a value and reset a frame stamp or raise a flag; the matrix, clip
 * bounds and inherited alpha are worked out on the next query and kept for that frame. Visibility
 * tests and content constraining read that cached state, and widget tests also climb the
 * enclosingPanel chain. OnRegister must run before a panel can be found in the registry, and
 * OnDisable takes it out again. The class description at the end binds these methods to their
 * runtime names.
 */
#include "UIToolkit/UI/UIPanel.h"

#include "UIToolkit/Interaction/UIScrollView.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Mathf;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

// Registered panels, kept sorted by CompareByDepth. Reach it through GetAllPanels, which creates
// it on first use; the pointer is null until then.
Managed::Ref<UIPanel::List> UIPanel::s_AllPanels;
// One four-corner array shared by all panels. A result of GetCornersLocal or GetCornersWorld is
// overwritten by the next such call on any panel, so copy the values to keep them.
Managed::Ref<System::Array> UIPanel::s_CornerBuffer;

namespace
{
// The engine's own object test. The loops up the enclosingPanel chain rely on it being false for
// null, which is how they end at the outermost panel.
bool PanelIsLive(const VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}

// Tolerance for clip changes: 10 against 10.0005 counts as equal, 10 against 10.002 as different.
// A NaN on either side makes the comparison false and so reads as no difference.
bool PanelDiffers(float a, float b)
{
    return std::fabs(a - b) > 0.001f;
}

// Rounds halves upward, also below zero: 2.5 gives 3 and -2.5 gives -2.
int32_t PanelFloorHalfUp(float value)
{
    return Mathf::FloorToInteger(value + 0.5f);
}
}

// The base part is built first. The matrix member starts out all zeros, so identity is set here to
// give panelFromWorld a usable value before the first UpdateClipMatrix.
void UIPanel::Construct()
{
    UIAnchoredRect::Construct();
    widgetList = Managed::New<WidgetList>();
    drawCallList = Managed::New<DrawCallList>();
    panelFromWorld = VornaEngine::Matrix4x4::GetIdentity();
}

UIPanel::List& UIPanel::GetAllPanels()
{
    if (!s_AllPanels)
        s_AllPanels = Managed::New<List>();
    return *s_AllPanels;
}

System::Array& UIPanel::CornerBuffer()
{
    if (!s_CornerBuffer)
        s_CornerBuffer = System::Array::NewOf<Vector3>(4);
    return *s_CornerBuffer;
}

// --- Properties ---

void UIPanel::SetAlpha(float value)
{
    // Clamping comes before the comparison, so setting 1.5 on a panel already at 1 changes nothing
    // and dirties nothing.
    const float clamped = Mathf::ClampToUnit(value);
    if (clamped == alpha)
        return;
    // -1 matches no frame number, so the next ChainAlphaForFrame has to multiply the chain again.
    // The same convention holds for matrixStamp.
    alphaStamp = -1;
    recheckVisibility = true;
    alpha = clamped;
    MarkAllDirty();
}

// The registry is sorted again at once, because its order depends on depth. Writing the depth
// field directly would leave the list out of order.
void UIPanel::SetDepth(int32_t value)
{
    if (value == depth)
        return;
    depth = value;
    GetAllPanels().SortWith([](Managed::Ref<UIPanel>& a, Managed::Ref<UIPanel>& b) { return CompareByDepth(a.Get(), b.Get()); });
}

void UIPanel::SetSortingLayerName(System::String* value)
{
    // Two nulls count as the same name. With a stored name, its own Equals decides, so an equal
    // string in another object does not reapply the draw call settings.
    const bool same = sortingLayerName ? sortingLayerName->Equals(value) : value == nullptr;
    if (same)
        return;
    sortingLayerName = value;
    ApplyDrawCallSettings();
}

void UIPanel::SetClipping(int32_t value)
{
    if (value == clipping)
        return;
    recheckVisibility = true;
    clipping = value;
    // ViewExtent switches between the region's size and the screen size with the clipping mode, so
    // clipMin and clipMax taken earlier this frame no longer hold.
    matrixStamp = -1;
}

// Counts this panel and its ancestors whose mode is ByTexture or Soft. A Soft panel inside a
// CullOnly panel inside a ByTexture panel gives 2, as CullOnly does not count.
int32_t UIPanel::GetClipLevels()
{
    int32_t levels = 0;
    for (UIPanel* panel = this; PanelIsLive(panel); panel = panel->enclosingPanel.Get())
        if (panel->GetHasClipping())
            ++levels;
    return levels;
}

void UIPanel::NotifyClipMoved()
{
    if (clipMoved)
    {
        void* arguments[] = {this};
        clipMoved->Invoke(arguments);
    }
}

// Scrolling moves the region through this offset and leaves baseClipRegion alone. Nested panels
// are told through ClipRegionChanged before the clipMoved handlers run, so a handler already sees
// their caches reset.
void UIPanel::SetClipOffset(const Vector2& value)
{
    if (!PanelDiffers(value.x, clipOffset.x) && !PanelDiffers(value.y, clipOffset.y))
        return;
    clipOffset = value;
    ClipRegionChanged();
    NotifyClipMoved();
}

// The region is stored as centre x, centre y, width, height. A change within the tolerance in all
// four parts is dropped, which lets ApplyAnchors call this repeatedly without raising clipMoved
// each time.
void UIPanel::SetBaseClipRegion(const Vector4& value)
{
    if (!PanelDiffers(value.x, baseClipRegion.x) && !PanelDiffers(value.y, baseClipRegion.y) && !PanelDiffers(value.z, baseClipRegion.z) &&
        !PanelDiffers(value.w, baseClipRegion.w))
        return;
    recheckVisibility = true;
    baseClipRegion = value;
    matrixStamp = -1;
    // A scroll view on the same object updates its scroll bars from the new region before the
    // clipMoved handlers are told.
    if (Managed::Ref<UIScrollView> view = GetComponent<UIScrollView>(); PanelIsLive(view.Get()))
        view->ApplyScrollBarValues();
    NotifyClipMoved();
}

// The region with the scroll offset applied, again as centre and size. Base {0, 0, 300, 200} with
// offset (0, -40) gives {0, -40, 300, 200}. With clipping Off it is the screen size centred on
// zero, and both base and offset are ignored.
Vector4 UIPanel::GetFinalClipRegion()
{
    const Vector2 view = ViewExtent();
    if (clipping == Off)
        return Vector4{0.0f, 0.0f, view.x, view.y};
    return Vector4{baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, view.x, view.y};
}

void UIPanel::SetSoftEdge(const Vector2& value)
{
    if (Vector2::OperatorNotEquals(softEdge, value))
        softEdge = value;
}

Vector2 UIPanel::ViewExtent()
{
    return clipping != Off ? Vector2{baseClipRegion.z, baseClipRegion.w} : XeloTools::GetScreenSize();
}

// Screen size multiplied by the root's scale for the current screen height. Without a root the raw
// pixel size is returned.
Vector2 UIPanel::ScaledScreenSize()
{
    Vector2 size = XeloTools::GetScreenSize();
    if (Managed::Ref<UIRoot> root = GetRoot())
    {
        const float scale = root->PixelScaleFor(Mathf::RoundToInteger(size.y));
        size = Vector2{size.x * scale, size.y * scale};
    }
    return size;
}

bool UIPanel::GetHasOrthographicCamera()
{
    Managed::Ref<VornaEngine::Camera> camera = GetLayerCamera();
    return PanelIsLive(camera.Get()) && camera->GetOrthographic();
}

// Gives a sub-pixel shift for an orthographic camera, and zero for other cameras or none. An axis
// moves when halfPixelShift and the oddness of its size disagree. With halfPixelShift false, a
// scaled size of 1281 by 720, adjustment 1 and orthographic size 1, m is 1/720: x moves by -1/720
// since 1281 is odd, and y stays at 0.
Vector3 UIPanel::GetPixelAlignOffset()
{
    if (!GetHasOrthographicCamera())
        return Vector3{};
    const Vector2 size = ScaledScreenSize();
    Managed::Ref<UIRoot> root = GetRoot();
    const float adjustment = root ? root->GetPixelSizeAdjustment() : 1.0f;
    const float m = adjustment / size.y / GetLayerCamera()->GetOrthographicSize();
    const bool oddWidth = (Mathf::RoundToInteger(size.x) & 1) == 1;
    const bool oddHeight = (Mathf::RoundToInteger(size.y) & 1) == 1;
    return Vector3{halfPixelShift != oddWidth ? -m : 0.0f, halfPixelShift != oddHeight ? m : 0.0f, 0.0f};
}

// --- Registry ---

int32_t UIPanel::NextFreeDepth()
{
    List& panels = GetAllPanels();
    if (panels.size == 0)
        return 0;
    // Scans the whole list instead of trusting the last entry. The result follows the highest
    // depth even below zero: a single panel at -5 gives -4, while an empty registry gives 0.
    int32_t highest = panels[0]->depth;
    for (int32_t i = 1; i < panels.size; ++i)
        highest = panels[i]->depth > highest ? panels[i]->depth : highest;
    return highest + 1;
}

// Sort order of the registry. Equal depths fall back to the instance id, so two distinct panels
// keep a definite order between sorts. A null on either side compares as equal.
int32_t UIPanel::CompareByDepth(UIPanel* a, UIPanel* b)
{
    if (a == b || a == nullptr || b == nullptr)
        return 0;
    if (a->depth != b->depth)
        return a->depth < b->depth ? -1 : 1;
    return a->ReadInstanceId() < b->ReadInstanceId() ? -1 : 1;
}

// Resets this panel, then each registered panel directly enclosed by it, which does the same for
// its own children. The recursion ends because a panel's encloser is looked up above it in the
// hierarchy. Each step scans the whole registry.
void UIPanel::ClipRegionChanged()
{
    recheckVisibility = true;
    matrixStamp = -1;
    List& panels = GetAllPanels();
    for (int32_t i = 0; i < panels.size; ++i)
        if (UIPanel* panel = panels[i].Get(); panel != this && panel->enclosingPanel.Get() == this)
            panel->ClipRegionChanged();
}

void UIPanel::UpdateClipMatrix()
{
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    // Asked once per widget a frame; the panel's own cache holds its transform.
    Transform* transform = CachedTransformPointer();
    // A move of the transform cancels this frame's cached matrix. The flag is cleared here, so
    // this method consumes the change; WorldToPanelMatrix only reads it and leaves the refresh to
    // this method.
    if (transform->GetHasChanged())
    {
        transform->SetHasChanged(false);
        matrixStamp = -1;
    }
    if (matrixStamp == frame)
        return;
    matrixStamp = frame;
    panelFromWorld = transform->GetWorldToLocalMatrix();
    // The bounds are in panel space, taken from centre and half size. Region {0, 0, 300, 200} with
    // offset (0, 50) gives clipMin (-150, -50) and clipMax (150, 150).
    const Vector2 view = ViewExtent();
    const Vector2 half{view.x * 0.5f, view.y * 0.5f};
    const Vector2 centre{clipOffset.x + baseClipRegion.x, clipOffset.y + baseClipRegion.y};
    clipMin = Vector2{centre.x - half.x, centre.y - half.y};
    clipMax = Vector2{centre.x + half.x, centre.y + half.y};
}

// Leaves the stamp, the changed flag and the bounds untouched, so a later UpdateClipMatrix still
// notices that the transform moved.
VornaEngine::Matrix4x4 UIPanel::WorldToPanelMatrix()
{
    Transform* transform = CachedTransformPointer();
    if (matrixStamp == VornaEngine::Time::GetFrameCount() && !transform->GetHasChanged())
        return panelFromWorld;
    return transform->GetWorldToLocalMatrix();
}

// Compares the axis-aligned box around the four corners, in panel space, with the clip bounds. A
// rotated widget can therefore count as shown when only its box overlaps, and touching an edge
// counts as shown.
bool UIPanel::ShowsCorners(System::Array* worldCorners)
{
    UpdateClipMatrix();
    Vector3 p = VornaEngine::Matrix4x4::TransformPointAffine(panelFromWorld, worldCorners->At<Vector3>(0));
    float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (int32_t i = 1; i < 4; ++i)
    {
        p = VornaEngine::Matrix4x4::TransformPointAffine(panelFromWorld, worldCorners->At<Vector3>(i));
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
    }
    if (maxX < clipMin.x || maxY < clipMin.y || minX > clipMax.x)
        return false;
    return !(minY > clipMax.y);
}

// A panel with its own alpha below 0.001 shows nothing. Off and ConstrainOnly do not cut by
// position, so any point passes there. Only this panel is tested, not its ancestors.
bool UIPanel::ShowsPoint(const Vector3& worldPoint)
{
    if (alpha < 0.001f)
        return false;
    if (clipping == Off || clipping == ConstrainOnly)
        return true;
    UpdateClipMatrix();
    const Vector3 p = VornaEngine::Matrix4x4::TransformPointAffine(panelFromWorld, worldPoint);
    return p.x >= clipMin.x && p.y >= clipMin.y && p.x <= clipMax.x && p.y <= clipMax.y;
}

bool UIPanel::ShowsWidget(UIWidget* widget)
{
    System::Array* corners = nullptr;
    for (UIPanel* panel = this; PanelIsLive(panel); panel = panel->enclosingPanel.Get())
    {
        // A panel that is Off or ConstrainOnly hides nothing by itself, so it is passed over
        // unless the widget asks to be culled outside panels. CullOnly panels do take part.
        if ((panel->clipping == Off || panel->clipping == ConstrainOnly) && !widget->cullWhenOffPanel)
            continue;
        // The corners are fetched only when the first panel needs them and then reused up the
        // chain, since they are in world space and do not depend on the panel tested.
        if (corners == nullptr)
            corners = widget->GetCornersWorld();
        if (!panel->ShowsCorners(corners))
            return false;
    }
    return true;
}

// Looks for the widget's panel at or above this one. The equality test comes first, so a panel
// covers its own widgets even with no clipping at all; the climb stops with false once nothing at
// or above the current panel clips.
bool UIPanel::Covers(UIWidget* widget)
{
    if (widget == nullptr || !PanelIsLive(widget->panel.Get()))
        return false;
    for (UIPanel* panel = this; PanelIsLive(panel); panel = panel->enclosingPanel.Get())
    {
        if (panel == widget->panel.Get())
            return true;
        if (panel->GetClipLevels() == 0)
            return false;
    }
    return false;
}

void UIPanel::MarkAllDirty()
{
    FlagChanged(true);
}

// The search starts at the parent transform, so the panel does not find itself. The result is
// cached in enclosingPanel, which the clipping and visibility walks follow, so it has to be
// refreshed after a change of parent.
Managed::Ref<UIPanel> UIPanel::FindParentPanel()
{
    Managed::Ref<Transform> parent = GetCachedTransform()->GetParent();
    enclosingPanel = PanelIsLive(parent.Get()) ? XeloTools::FindComponentUpward<UIPanel>(parent->GetGameObject().Get()) : nullptr;
    return enclosingPanel;
}

// --- Widgets ---

void UIPanel::AdmitWidget(UIWidget* widget)
{
    scrollViewPending = true;
    WidgetList& widgets = *widgetList;
    int32_t index = 0;
    // Finds the place after any widgets that compare equal, so equals stay in order of joining. If
    // the present widgets compare -1, 0, 0 and 1 to the new one, it goes in at index 3. This
    // counts on the list being sorted already.
    while (index < widgets.size && UIWidget::CompareInPanel(widgets[index].Get(), widget) <= 0)
        ++index;
    widgets.Insert(index, widget);
    AttachToDrawCall(widget);
}

void UIPanel::DismissWidget(UIWidget* widget)
{
    // A widget that is not in this panel's list is left alone, so a repeated call does nothing.
    if (!widgetList->Remove(widget))
        return;
    UIDrawCall* drawCall = widget->ownDrawCall.Get();
    if (drawCall == nullptr)
        return;
    // Removing a widget at the edge of the draw call's depth range may change that range, so the
    // whole panel is rebuilt. For a range of 5 to 9, removing depth 7 only marks the draw call
    // dirty, while 5 or 9 sets rebuildAll too.
    if (widget->depth == drawCall->firstDepth || widget->depth == drawCall->lastDepth)
        rebuildAll = true;
    drawCall->isDirty = true;
    widget->ownDrawCall = nullptr;
}

void UIPanel::SortWidgets()
{
    widgetList->SortWith([](Managed::Ref<UIWidget>& a, Managed::Ref<UIWidget>& b) { return UIWidget::CompareInPanel(a.Get(), b.Get()); });
}

// --- Alpha, corners and sides ---

float UIPanel::RecomputeChainAlpha(int32_t frame)
{
    alphaStamp = frame;
    UIAnchoredRect* up = ParentPointer();
    // Own alpha times the parent's chain alpha for the same frame: 0.5 under a parent at 0.8 gives
    // 0.4. The parent is asked by frame, so a panel above can answer from its own cache.
    chainAlpha = up != nullptr ? alpha * up->ChainAlphaForFrame(frame) : alpha;
    return chainAlpha;
}

// Dropping the stamp before the base class passes the change on lets a new alpha show within the
// same frame instead of the next one.
void UIPanel::FlagChanged(bool includeChildren)
{
    alphaStamp = -1;
    UIAnchoredRect::FlagChanged(includeChildren);
}

// Left, bottom, right and top edges in panel space, scroll offset included. The default region {0,
// 0, 300, 200} without offset gives -150, -100, 150, 100.
void UIPanel::ClipEdges(float& x0, float& y0, float& x1, float& y1) const
{
    x0 = clipOffset.x + baseClipRegion.x - 0.5f * baseClipRegion.z;
    y0 = clipOffset.y + baseClipRegion.y - 0.5f * baseClipRegion.w;
    x1 = x0 + baseClipRegion.z;
    y1 = y0 + baseClipRegion.w;
}

// Corners run bottom left, top left, top right, bottom right, and ShowsCorners and the world
// version use the same four slots.
System::Array* UIPanel::GetCornersLocal()
{
    System::Array& corners = CornerBuffer();
    if (clipping != Off)
    {
        float x0, y0, x1, y1;
        ClipEdges(x0, y0, x1, y1);
        corners.At<Vector3>(0) = Vector3{x0, y0, 0.0f};
        corners.At<Vector3>(1) = Vector3{x0, y1, 0.0f};
        corners.At<Vector3>(2) = Vector3{x1, y1, 0.0f};
        corners.At<Vector3>(3) = Vector3{x1, y0, 0.0f};
        return &corners;
    }
    // Fills the shared buffer with world corners, which the loop then converts in place. This does
    // not recurse back, because with clipping Off GetCornersWorld never calls this method.
    GetCornersWorld();
    Managed::Ref<Transform> transform = GetCachedTransform();
    for (int32_t i = 0; i < 4; ++i)
        corners.At<Vector3>(i) = transform->InverseTransformPoint(corners.At<Vector3>(i));
    return &corners;
}

System::Array* UIPanel::GetCornersWorld()
{
    System::Array& corners = CornerBuffer();
    Managed::Ref<Transform> transform = GetCachedTransform();
    if (clipping != Off)
    {
        GetCornersLocal();
        for (int32_t i = 0; i < 4; ++i)
            corners.At<Vector3>(i) = transform->TransformPoint(corners.At<Vector3>(i));
        return &corners;
    }
    if (Managed::Ref<VornaEngine::Camera> camera = GetLayerCamera())
    {
        // The view corners are copied into the shared buffer because GetCornersLocal reads them
        // from there and ignores the returned array.
        System::Array& view = *XeloTools::CameraViewCorners(camera.Get(), GetCameraPlaneDistance(), nullptr);
        for (int32_t i = 0; i < 4; ++i)
            corners.At<Vector3>(i) = view.At<Vector3>(i);
        return &corners;
    }
    // Without a camera the panel is taken as a screen-sized rectangle around the world origin,
    // moved by the panel's position only if offsetByPosition is set.
    const Vector2 view = ViewExtent();
    const float w = view.x * 0.5f, h = view.y * 0.5f;
    const Vector3 shift = offsetByPosition ? transform->GetPosition() : Vector3{};
    corners.At<Vector3>(0) = Vector3{-w, -h, 0.0f} + shift;
    corners.At<Vector3>(1) = Vector3{-w, h, 0.0f} + shift;
    corners.At<Vector3>(2) = Vector3{w, h, 0.0f} + shift;
    corners.At<Vector3>(3) = Vector3{w, -h, 0.0f} + shift;
    return &corners;
}

// Midpoints of the sides in the order left, top, right, bottom, which AnchoredPanelEdge depends
// on. They are in world space, or in the space of relativeTo when that is given. With clipping Off
// the camera's view is used only together with offsetByPosition; otherwise the base class answers.
System::Array* UIPanel::SidePoints(Transform* relativeTo)
{
    const bool express = PanelIsLive(relativeTo);
    if (clipping != Off)
    {
        float x0, y0, x1, y1;
        ClipEdges(x0, y0, x1, y1);
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        const Vector3 local[4] = {{x0, cy, 0.0f}, {cx, y1, 0.0f}, {x1, cy, 0.0f}, {cx, y0, 0.0f}};
        System::Array& sides = GetSidesBuffer();
        Managed::Ref<Transform> transform = GetCachedTransform();
        for (int32_t i = 0; i < 4; ++i)
        {
            const Vector3 world = transform->TransformPoint(local[i]);
            sides.At<Vector3>(i) = express ? relativeTo->InverseTransformPoint(world) : world;
        }
        return &sides;
    }
    Managed::Ref<VornaEngine::Camera> camera = GetLayerCamera();
    if (camera && offsetByPosition)
    {
        System::Array& sides = *XeloTools::CameraViewSides(camera.Get(), GetCameraPlaneDistance(), nullptr);
        const Vector3 position = GetCachedTransform()->GetPosition();
        for (int32_t i = 0; i < 4; ++i)
        {
            const Vector3 world = sides.At<Vector3>(i) + position;
            sides.At<Vector3>(i) = express ? relativeTo->InverseTransformPoint(world) : world;
        }
        return &sides;
    }
    return UIAnchoredRect::SidePoints(relativeTo);
}

// --- Placement ---

float UIPanel::AnchoredPanelEdge(SideAnchor& side, Transform* parent, bool vertical)
{
    // Interpolates between opposite sides of the target, left to right or bottom to top, then adds
    // the pixel offset. Sides at x -100 and 100 with fraction 0.25 and offset 10 give -50 + 10 =
    // -40. A target without sides is treated as a single projected point.
    if (System::Array* sides = side.SidePoints(parent))
        return (vertical ? XeloMath::Lerp(sides->At<Vector3>(3).y, sides->At<Vector3>(1).y, side.fraction)
                         : XeloMath::Lerp(sides->At<Vector3>(0).x, sides->At<Vector3>(2).x, side.fraction)) +
               float(side.pixelOffset);
    const Vector3 p = ProjectTarget(&side, parent);
    return (vertical ? p.y : p.x) + float(side.pixelOffset);
}

// Turns the four side anchors into a new base region. It does nothing while clipping is Off, in
// line with GetAcceptsAnchors, as there is then no region to drive.
void UIPanel::ApplyAnchors()
{
    if (clipping == Off)
        return;
    Managed::Ref<Transform> transform = GetCachedTransform();
    Transform* parent = transform->GetParent().Get();
    const Vector2 size = ViewExtent();
    const Vector3 offset = transform->GetLocalPosition();
    float left, right, bottom, top;
    VornaEngine::Object* target = leftSide->anchorTarget.Get();
    // When all four sides share one target, the edges come from a single call instead of a
    // separate lookup for each side.
    if (VornaEngine::Object::OperatorEquals(target, rightSide->anchorTarget.Get()) &&
        VornaEngine::Object::OperatorEquals(target, bottomSide->anchorTarget.Get()) &&
        VornaEngine::Object::OperatorEquals(target, topSide->anchorTarget.Get()))
    {
        Vector3 projected;
        EdgesFromOneTarget(parent, left, right, bottom, top, projected);
    }
    else
    {
        left = PanelIsLive(leftSide->anchorTarget.Get()) ? AnchoredPanelEdge(*leftSide, parent, false) : baseClipRegion.x - size.x * 0.5f;
        right = PanelIsLive(rightSide->anchorTarget.Get()) ? AnchoredPanelEdge(*rightSide, parent, false) : baseClipRegion.x + size.x * 0.5f;
        bottom = PanelIsLive(bottomSide->anchorTarget.Get()) ? AnchoredPanelEdge(*bottomSide, parent, true) : baseClipRegion.y - size.y * 0.5f;
        top = PanelIsLive(topSide->anchorTarget.Get()) ? AnchoredPanelEdge(*topSide, parent, true) : baseClipRegion.y + size.y * 0.5f;
    }
    // Anchored edges are measured in the parent's space, so the panel's local position is taken
    // off. The scroll offset goes too, because the base region is stored without it: an edge at
    // 110 with local x 100 and offset 20 becomes -10.
    left -= offset.x + clipOffset.x;
    right -= offset.x + clipOffset.x;
    bottom -= offset.y + clipOffset.y;
    top -= offset.y + clipOffset.y;
    // The region may not get smaller than the soft border or 2 units, even if the anchors cross.
    // Since the centre is the midpoint of the edges, it grows evenly: edges 10 and 11 with
    // softEdge.x 4 give centre 10.5 and width 4.
    const float minWidth = softEdge.x > 2.0f ? softEdge.x : 2.0f;
    const float minHeight = softEdge.y > 2.0f ? softEdge.y : 2.0f;
    float width = right - left;
    float height = top - bottom;
    width = width > minWidth ? width : minWidth;
    height = height > minHeight ? height : minHeight;
    SetBaseClipRegion(Vector4{Mathf::LerpClamped(left, right, 0.5f), Mathf::LerpClamped(bottom, top, 0.5f), width, height});
}

void UIPanel::PlaceRect(float x, float y, float width, float height)
{
    // Sizes are rounded and then cut to an even number, so half the size is whole and, with the
    // rounded centre, the stored edges are whole too. A width of 101.2 becomes 100; zero and
    // negative sizes become 2.
    int32_t fw = PanelFloorHalfUp(width) & ~1;
    int32_t fh = PanelFloorHalfUp(height) & ~1;
    fw = fw > 2 ? fw : 2;
    fh = fh > 2 ? fh : 2;
    SetBaseClipRegion(Vector4{float(PanelFloorHalfUp(x)), float(PanelFloorHalfUp(y)), float(fw), float(fh)});
    if (!GetHasAnyAnchor())
        return;
    // Sides with a live target get their anchors realigned, so that the next ApplyAnchors does not
    // pull the panel back. They receive the values as passed in, not the rounded ones.
    Transform* parent = GetCachedTransform()->GetParent().Get();
    if (PanelIsLive(leftSide->anchorTarget.Get()))
        leftSide->AlignToX(parent, x);
    if (PanelIsLive(rightSide->anchorTarget.Get()))
        rightSide->AlignToX(parent, x + width);
    if (PanelIsLive(bottomSide->anchorTarget.Get()))
        bottomSide->AlignToY(parent, y);
    if (PanelIsLive(topSide->anchorTarget.Get()))
        topSide->AlignToY(parent, y + height);
}

// The shift that brings the content box into the clip region, in panel space. With padBySoftness
// and Soft clipping, the soft border is kept free: a 300 by 200 region with a border of 4 leaves
// -146 to 146 across and -96 to 96 up.
Vector3 UIPanel::InsideOffset(Vector2 contentMin, Vector2 contentMax)
{
    const Vector4 r = GetFinalClipRegion();
    Vector2 areaMin{r.x - r.z * 0.5f, r.y - r.w * 0.5f};
    Vector2 areaMax{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    if (padBySoftness && clipping == Soft)
    {
        areaMin = Vector2{areaMin.x + softEdge.x, areaMin.y + softEdge.y};
        areaMax = Vector2{areaMax.x - softEdge.x, areaMax.y - softEdge.y};
    }
    const Vector2 offset = XeloMath::ConstrainRect(contentMin, contentMax, areaMin, areaMax);
    return Vector3{offset.x, offset.y, 0.0f};
}

bool UIPanel::KeepInsideClipBounds(Transform* target, VornaEngine::Bounds& bounds, bool immediate)
{
    float s = 1.0f;
    Vector3 min = bounds.GetMin();
    Vector3 max = bounds.GetMax();
    // With clipping Off the region is the raw screen size, so the bounds are divided by the root's
    // pixel size adjustment and the result is multiplied back. With an adjustment of 2, a content
    // edge at 400 is tested as 200, and a shift of 5 moves the target by 10.
    if (clipping == Off)
    {
        Managed::Ref<UIRoot> root = GetRoot();
        if (root && root->GetPixelSizeAdjustment() != 1.0f)
        {
            s = root->GetPixelSizeAdjustment();
            min = Vector3::DivideByScalar(min, s);
            max = Vector3::DivideByScalar(max, s);
        }
    }
    const Vector3 offset = Vector3::MultiplyByScalar(InsideOffset(Vector2{min.x, min.y}, Vector2{max.x, max.y}), s);
    if (!(offset.GetSquaredMagnitude() > 0.0f))
        return false;
    if (immediate)
    {
        target->SetLocalPosition(target->GetLocalPosition() + offset);
        // The caller's bounds move along with the target, so they can be used again without
        // measuring. The spring branch leaves them as they were, since the target has not moved
        // yet.
        bounds.center = bounds.center + offset;
        // A spring still running from an earlier call would drag the target away from the place
        // just set, so it is switched off.
        Managed::Ref<SpringPosition> spring = target->GetComponent<SpringPosition>();
        if (PanelIsLive(spring.Get()))
            spring->SetEnabled(false);
        return true;
    }
    Managed::Ref<SpringPosition> spring = SpringPosition::Begin(target->GetGameObject().Get(), target->GetLocalPosition() + offset, 13.0f);
    spring->ignoreTimeScale = true;
    // The destination above is a local position, so the spring must work in local space.
    spring->worldSpace = false;
    return true;
}

// Measures the widgets below the target relative to this panel, the space InsideOffset works in.
// The bounds are a local value, so the caller does not see their shift.
bool UIPanel::KeepInsideClip(Transform* target, bool immediate)
{
    VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBoundsOf(GetCachedTransform().Get(), target);
    return KeepInsideClipBounds(target, bounds, immediate);
}

Managed::Ref<UIPanel> UIPanel::ForTransform(Transform* transform)
{
    return ForTransformOnLayer(transform, false, -1);
}

Managed::Ref<UIPanel> UIPanel::ForTransformCreating(Transform* transform, bool create)
{
    return ForTransformOnLayer(transform, create, -1);
}

// Looks for a panel from the transform upward. If there is none, it climbs to the topmost
// transform and, when create is set, makes the UI hierarchy there instead of at the transform
// passed in. Without create the result is null; a null transform raises an exception.
Managed::Ref<UIPanel> UIPanel::ForTransformOnLayer(Transform* transform, bool create, int32_t layer)
{
    if (transform == nullptr)
        Managed::Raise<System::NullReferenceException>();
    if (Managed::Ref<UIPanel> found = XeloTools::FindComponentUpwardFromTransform<UIPanel>(transform))
        return found;
    Managed::Ref<Transform> top = transform;
    for (Managed::Ref<Transform> up = top->GetParent(); PanelIsLive(up.Get()); up = up->GetParent())
        top = up;
    return create ? XeloTools::CreateUIHierarchyOn(top.Get(), false, layer) : nullptr;
}

// --- Life cycle ---

void UIPanel::Awake()
{
    UIAnchoredRect::Awake();
    const int32_t platform = VornaEngine::Application::GetPlatform();
    halfPixelShift = false;
    // On these platforms halfPixelShift starts as true. If the device version text holds the
    // marker, the shader level decides instead: 30 keeps it true, 50 makes it false.
    // GetPixelAlignOffset then swaps which sizes, odd or even, get shifted.
    if (platform == 2 || platform == 7 || platform == 10)
    {
        halfPixelShift = true;
        core::string device = VornaEngine::SystemInfo::GetGraphicsDeviceVersion()->ToUTF8();
        if (device.find(XeloToolkitTexts::kHalfPixelDeviceMarker) != core::string::npos)
            halfPixelShift = VornaEngine::SystemInfo::GetGraphicsShaderLevel() < 40;
    }
}

void UIPanel::OnEnable()
{
    rebuildAll = true;
    matrixStamp = -1;
    alphaStamp = -1;
    OnStarted();
    UIAnchoredRect::OnEnable();
    // Reset a second time so that a matrix taken during the base class's OnEnable is not reused
    // for the rest of the frame.
    matrixStamp = -1;
}

void UIPanel::OnStarted()
{
    lastLayer = GetCachedGameObject()->GetLayer();
}

// Adds the panel to the registry once; a second call returns before it can add a duplicate.
void UIPanel::OnRegister()
{
    List& panels = GetAllPanels();
    if (panels.Contains(this))
        return;
    UIAnchoredRect::OnRegister();
    // The encloser must be known before the body check below, as only a panel without one gets a
    // body. An object that already has a body keeps it unchanged.
    FindParentPanel();
    Managed::Ref<VornaEngine::GameObject> object = GetCachedGameObject();
    if (!PanelIsLive(object->GetComponent<VornaEngine::Rigidbody>().Get()) && !enclosingPanel)
    {
        Managed::Ref<VornaEngine::Camera> camera = GetLayerCamera();
        Managed::Ref<UICamera> eventCamera = PanelIsLive(camera.Get()) ? camera->GetComponent<UICamera>() : nullptr;
        // An event camera that finds hits with 3D physics needs a body under moving colliders.
        if (PanelIsLive(eventCamera.Get()) && eventCamera->raycastMode < UICamera::World2D)
        {
            // A program without 3D physics cannot make the body; the engine has logged why.
            Managed::Ref<VornaEngine::Rigidbody> body = object->AddComponentOfType<VornaEngine::Rigidbody>();
            if (PanelIsLive(body.Get()))
            {
                // Kinematic and without gravity, the body follows the transform and does not fall
                // or react to forces.
                body->SetIsKinematic(true);
                body->SetUseGravity(false);
            }
        }
    }
    rebuildAll = true;
    matrixStamp = -1;
    alphaStamp = -1;
    panels.Add(this);
    panels.SortWith([](Managed::Ref<UIPanel>& a, Managed::Ref<UIPanel>& b) { return CompareByDepth(a.Get(), b.Get()); });
}

// Draw calls are released while the panel is still registered. When the last panel goes, the draw
// calls and update frame shared by all panels are reset as well.
void UIPanel::OnDisable()
{
    ReleaseDrawCalls();
    GetAllPanels().Remove(this);
    matrixStamp = -1;
    alphaStamp = -1;
    if (GetAllPanels().size == 0)
    {
        UIDrawCall::DestroyAll();
        s_LastUpdateFrame = -1;
    }
    UIAnchoredRect::OnDisable();
}

// The cached encloser belongs to the old place in the hierarchy; without a new search, clipping
// would go on following the former ancestors.
void UIPanel::ParentChanged()
{
    UIAnchoredRect::ParentChanged();
    FindParentPanel();
}

VORNA_CLASS_BEGIN(UIPanel::ClipMovedHandler, "", "ClipMovedHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIPanel);
    c.AbstractMethod<void(UIPanel*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIPanel::AfterGeometryHandler, "", "AfterGeometryHandler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIPanel);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIPanel, "", "UIPanel", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Xelo Panel");
    VORNA_FIELD(afterGeometry).Public();
    VORNA_FIELD(showInTools).Public();
    VORNA_FIELD(emitNormals).Public();
    VORNA_FIELD(staticWidgets).Public();
    VORNA_FIELD(cullDuringDrag).Public();
    VORNA_FIELD(keepBounds).Public();
    VORNA_FIELD(offsetByPosition).Public();
    VORNA_FIELD(padBySoftness).Public();
    VORNA_FIELD(renderQueueMode).Public();
    VORNA_FIELD(firstRenderQueue).Public();
    VORNA_FIELD(widgetList).Public();
    VORNA_FIELD(panelFromWorld);
    VORNA_FIELD(shaderClipRect);
    VORNA_FIELD(clipMoved).Public();
    // This field and the others marked SerializeField are described without Public. Most have
    // properties below, and writing through those runs the setter's work, such as resetting
    // stamps, sorting the registry or raising clipMoved.
    VORNA_FIELD(alpha).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(clipping).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(baseClipRegion).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(softEdge).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(depth).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(sortingOrder).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(sortingLayerName).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(pendingRenderHandler);
    VORNA_FIELD(rebuildAll);
    VORNA_FIELD(drawCallList);
    VORNA_FIELD(maskTexture).Attribute<VornaEngine::SerializeField>();
    // Described by address, so the runtime's static and the C++ variable are the same storage.
    c.Static("lastUpdateFrame", &s_LastUpdateFrame);
    VORNA_METHOD(LateUpdate);
    VORNA_METHOD(UpdatePanel);
    VORNA_METHOD(SyncLayer);
    VORNA_METHOD(UpdateWidgetGeometry);
    VORNA_METHOD(BuildDrawCalls);
    VORNA_METHOD(RefillDrawCall);
    VORNA_METHOD(ApplyDrawCallSettings);
    VORNA_METHOD(AttachToDrawCall);
    VORNA_METHOD(ForceRebuild).Attribute<VornaEngine::ContextMenuAttribute>("Force Refresh");
    VORNA_FIELD(recheckVisibility);
    VORNA_FIELD(clipOffset).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(matrixStamp);
    VORNA_FIELD(alphaStamp);
    VORNA_FIELD(lastLayer);
    VORNA_FIELD(clipMin);
    VORNA_FIELD(clipMax);
    VORNA_FIELD(halfPixelShift);
    VORNA_FIELD(scrollViewPending);
    VORNA_FIELD(enclosingPanel);
    VORNA_FIELD(forcedVisible);
    c.Static("allPanels", &s_AllPanels);
    c.Static("cornerBuffer", &s_CornerBuffer);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_acceptsAnchors", GetAcceptsAnchors).Override();
    VORNA_NAMED_METHOD("get_alpha", GetAlpha).Override();
    VORNA_NAMED_METHOD("set_alpha", SetAlpha).Override();
    VORNA_NAMED_METHOD("get_depth", GetDepth);
    VORNA_NAMED_METHOD("set_depth", SetDepth);
    VORNA_NAMED_METHOD("set_sortingOrder", SetSortingOrder);
    VORNA_NAMED_METHOD("set_sortingLayerName", SetSortingLayerName);
    VORNA_NAMED_METHOD("get_clipping", GetClipping);
    VORNA_NAMED_METHOD("set_clipping", SetClipping);
    VORNA_NAMED_METHOD("get_clipLevels", GetClipLevels);
    VORNA_NAMED_METHOD("get_hasClipping", GetHasClipping);
    VORNA_NAMED_METHOD("get_hasCumulativeClipping", GetHasCumulativeClipping);
    // An older name bound to the same getter as hasCumulativeClipping, so it also reports clipping
    // by ancestors and not just by this panel.
    VORNA_NAMED_METHOD("get_clipsChildren", GetHasCumulativeClipping)
        .Attribute<System::ObsoleteAttribute>("Use 'hasClipping' or 'hasCumulativeClipping' instead");
    VORNA_NAMED_METHOD("get_clipOffset", GetClipOffset);
    VORNA_NAMED_METHOD("set_clipOffset", SetClipOffset);
    VORNA_NAMED_METHOD("get_baseClipRegion", GetBaseClipRegion);
    VORNA_NAMED_METHOD("set_baseClipRegion", SetBaseClipRegion);
    // Both clipRange accessors go to the base region, so reading it leaves out the scroll offset,
    // which finalClipRegion includes.
    VORNA_NAMED_METHOD("get_clipRange", GetBaseClipRegion).Attribute<System::ObsoleteAttribute>("Use 'finalClipRegion' or 'baseClipRegion' instead");
    VORNA_NAMED_METHOD("set_clipRange", SetBaseClipRegion).Attribute<System::ObsoleteAttribute>("Use 'finalClipRegion' or 'baseClipRegion' instead");
    VORNA_NAMED_METHOD("get_finalClipRegion", GetFinalClipRegion);
    VORNA_NAMED_METHOD("get_softEdge", GetSoftEdge);
    VORNA_NAMED_METHOD("set_softEdge", SetSoftEdge);
    VORNA_NAMED_METHOD("get_viewSize", ViewExtent);
    VORNA_NAMED_METHOD("get_viewHeight", GetViewHeight);
    VORNA_NAMED_METHOD("get_hasOrthographicCamera", GetHasOrthographicCamera);
    VORNA_NAMED_METHOD("get_pixelAlignOffset", GetPixelAlignOffset);
    VORNA_METHOD(ViewExtent);
    VORNA_METHOD(ScaledScreenSize);
    VORNA_METHOD(NextFreeDepth);
    VORNA_METHOD(CompareByDepth);
    VORNA_METHOD(ClipRegionChanged);
    VORNA_METHOD(UpdateClipMatrix);
    // The C++ methods have distinct names but share one runtime name as overloads told apart by
    // their parameter. KeepInsideClip and ForTransform below do the same.
    VORNA_NAMED_METHOD("Shows", ShowsCorners);
    VORNA_NAMED_METHOD("Shows", ShowsPoint);
    VORNA_NAMED_METHOD("Shows", ShowsWidget);
    VORNA_METHOD(Covers);
    VORNA_METHOD(MarkAllDirty);
    VORNA_METHOD(RequestRebuild);
    VORNA_METHOD(FindParentPanel);
    // Virtual, so a derived panel can change how content is constrained; KeepInsideClipBounds goes
    // through it and picks up the change.
    VORNA_METHOD(InsideOffset).Virtual();
    VORNA_NAMED_METHOD("KeepInsideClip", KeepInsideClipBounds);
    VORNA_METHOD(KeepInsideClip);
    VORNA_METHOD(ForTransform);
    VORNA_NAMED_METHOD("ForTransform", ForTransformCreating);
    VORNA_NAMED_METHOD("ForTransform", ForTransformOnLayer);
    VORNA_METHOD(AdmitWidget);
    VORNA_METHOD(DismissWidget);
    VORNA_METHOD(ChainAlphaForFrame).Override();
    VORNA_NAMED_METHOD("get_cornersLocal", GetCornersLocal).Override();
    VORNA_NAMED_METHOD("get_cornersWorld", GetCornersWorld).Override();
    VORNA_METHOD(FlagChanged).Override();
    VORNA_METHOD(SidePoints).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnRegister).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_METHOD(Awake).Override();
    VORNA_METHOD(ApplyAnchors).Override();
    VORNA_METHOD(PlaceRect).Override();
    VORNA_METHOD(ParentChanged).Override();
    VORNA_METHOD(OnStarted).Override();
VORNA_CLASS_END
