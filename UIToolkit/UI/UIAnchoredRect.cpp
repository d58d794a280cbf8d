/*
 * Keeps a rectangle attached to other objects, each of its four sides following a target at a
 * fraction of the target's size plus a pixel offset. CacheAnchorTargets derives the rect and the
 * cameras behind each target, and must run again whenever a target changes. Update then calls
 * UpdateAnchorsForFrame when anchors are due, which brings the targets up to date before
 * ApplyAnchors moves this rect. Rects also register in their parent's childRects, which carries
 * FlagChanged down the tree, and cache their parent and root until the hierarchy changes. Side
 * points are returned in static storage, so callers must read them before asking for others.
 */
#include "UIToolkit/UI/UIAnchoredRect.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Plane.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::Camera;
using VornaEngine::GameObject;
using VornaEngine::Mathf;
using VornaEngine::Transform;
using VornaEngine::Vector3;

// Four points in the order left, top, right, bottom. One array serves all rects, and each
// SidePoints call that fills it overwrites the previous answer.
Managed::Ref<System::Array> UIAnchoredRect::s_SidesBuffer;

namespace
{
bool AnchoredRectHasTarget(const Managed::Ref<UIAnchoredRect::SideAnchor>& side)
{
    return VornaEngine::Object::OperatorBool(side->anchorTarget.Get());
}

// Rounds to the nearest whole pixel with halves going up: 2.5 gives 3 and -2.5 gives -2.
int32_t AnchoredRectFloorOffset(float value)
{
    return Mathf::FloorToInteger(value + 0.5f);
}
}

// --- SideAnchor ---

void UIAnchoredRect::SideAnchor::Set(float newFraction, float offset)
{
    fraction = newFraction;
    pixelOffset = AnchoredRectFloorOffset(offset);
}

// Only anchorTarget changes here; targetRect and targetViewCamera still describe the old target
// until CacheAnchorTargets runs.
void UIAnchoredRect::SideAnchor::SetWithTarget(Transform* target, float newFraction, float offset)
{
    anchorTarget = target;
    Set(newFraction, offset);
}

// Picks the fraction whose distance is strictly the smallest in magnitude, ignoring its sign.
// Distances of 12, -4 and 30 select r1 with a pixelOffset of -4.
void UIAnchoredRect::SideAnchor::SetToClosestOf(float r0, float r1, float r2, float a0, float a1, float a2)
{
    const float m0 = std::fabs(a0), m1 = std::fabs(a1), m2 = std::fabs(a2);
    if (m0 < m1 && m0 < m2)
        Set(r0, a0);
    else if (m1 < m0 && m1 < m2)
        Set(r1, a1);
    else
        Set(r2, a2);
}

// Returns the coordinate this side would have with no pixel offset, in the parent's space or in
// world space without a parent. A target with a rect is sampled at the fraction, from bottom to
// top or from left to right; a plain target gives its position and the fraction plays no part. In
// that case anchorTarget must be set.
float UIAnchoredRect::SideAnchor::AlignReference(Transform* parent, bool vertical)
{
    if (VornaEngine::Object::OperatorBool(targetRect.Get()))
    {
        System::Array& sides = *targetRect->SidePoints(parent);
        return vertical ? Mathf::LerpClamped(sides.At<Vector3>(3).y, sides.At<Vector3>(1).y, fraction)
                        : Mathf::LerpClamped(sides.At<Vector3>(0).x, sides.At<Vector3>(2).x, fraction);
    }
    Vector3 position = anchorTarget->GetPosition();
    if (VornaEngine::Object::OperatorBool(parent))
        position = parent->InverseTransformPoint(position);
    return vertical ? position.y : position.x;
}

// Keeps the fraction and solves for the offset. With the target's sides at 0 and 200 and a
// fraction of 0.5 the reference is 100, so a localX of 130.4 stores 30.
void UIAnchoredRect::SideAnchor::AlignToX(Transform* parent, float localX)
{
    pixelOffset = AnchoredRectFloorOffset(localX - AlignReference(parent, false));
}

void UIAnchoredRect::SideAnchor::AlignToY(Transform* parent, float localY)
{
    pixelOffset = AnchoredRectFloorOffset(localY - AlignReference(parent, true));
}

// A null result means the target has no extent, neither a rect nor a camera, or that there is no
// target. EdgesFromOneTarget relies on this to switch to the projected position.
System::Array* UIAnchoredRect::SideAnchor::SidePoints(Transform* relativeTo)
{
    if (!VornaEngine::Object::OperatorBool(anchorTarget.Get()))
        return nullptr;
    if (VornaEngine::Object::OperatorBool(targetRect.Get()))
        return targetRect->SidePoints(relativeTo);
    Managed::Ref<Camera> camera = anchorTarget->GetComponent<Camera>();
    if (VornaEngine::Object::OperatorBool(camera.Get()))
        return XeloTools::CameraViewSidesAtMiddle(camera.Get(), relativeTo);
    return nullptr;
}

// --- Caches and properties ---

void UIAnchoredRect::Construct()
{
    // With these fractions and zero offsets the rect covers its target exactly.
    leftSide = Managed::New<SideAnchor>();
    leftSide->fraction = 0.0f;
    rightSide = Managed::New<SideAnchor>();
    rightSide->fraction = 1.0f;
    bottomSide = Managed::New<SideAnchor>();
    bottomSide->fraction = 0.0f;
    topSide = Managed::New<SideAnchor>();
    topSide->fraction = 1.0f;
    childRects = Managed::New<RectList>();
}

System::Array& UIAnchoredRect::GetSidesBuffer()
{
    if (!s_SidesBuffer)
        s_SidesBuffer = System::Array::NewOf<Vector3>(4);
    return *s_SidesBuffer;
}

Managed::Ref<GameObject> UIAnchoredRect::GetCachedGameObject()
{
    if (!VornaEngine::Object::OperatorBool(gameObjectCache.Get()))
        gameObjectCache = GetGameObject();
    return gameObjectCache;
}

Managed::Ref<Transform> UIAnchoredRect::GetCachedTransform()
{
    return Managed::Ref<Transform>(CachedTransformPointer());
}

Transform* UIAnchoredRect::RefillTransformCache()
{
    transformCache = GetTransform();
    return transformCache.Get();
}

bool UIAnchoredRect::GetActiveAndEnabled()
{
    return GetActiveAndEnabledWith(GetActiveAndEnabledCalls());
}

const UIAnchoredRect::ActiveAndEnabledCalls& UIAnchoredRect::GetActiveAndEnabledCalls()
{
    // Fetched once: a call resolved stays resolved, as each member's own call keeps it.
    static const ActiveAndEnabledCalls s_Calls{VornaEngine::Behaviour::GetEnabledCall(), VornaEngine::GameObject::GetActiveInHierarchyCall()};
    return s_Calls;
}

Managed::Ref<Camera> UIAnchoredRect::GetLayerCamera()
{
    // Resolving the camera also resolves the anchor targets and marks the anchors as due.
    if (!anchorTargetsCached)
        CacheAnchorTargets();
    return anchorCamera;
}

bool UIAnchoredRect::GetHasHorizontalAnchor() const
{
    return AnchoredRectHasTarget(leftSide) || AnchoredRectHasTarget(rightSide);
}

bool UIAnchoredRect::GetHasVerticalAnchor() const
{
    return AnchoredRectHasTarget(bottomSide) || AnchoredRectHasTarget(topSide);
}

bool UIAnchoredRect::GetAllSidesAnchored() const
{
    return AnchoredRectHasTarget(leftSide) && AnchoredRectHasTarget(bottomSide) && AnchoredRectHasTarget(rightSide) &&
           AnchoredRectHasTarget(topSide);
}

bool UIAnchoredRect::GetHasAnyAnchor()
{
    return (GetHasHorizontalAnchor() || GetHasVerticalAnchor()) && GetAcceptsAnchors();
}

Managed::Ref<UIAnchoredRect> UIAnchoredRect::GetParent()
{
    return Managed::Ref<UIAnchoredRect>(ParentPointer());
}

// The flag is set even when nothing is found, so a missing parent is remembered as well. The
// search starts at the parent transform, otherwise this rect would find itself.
UIAnchoredRect* UIAnchoredRect::FindParentRect()
{
    parentKnown = true;
    parentCache = XeloTools::FindComponentUpwardFromTransform<UIAnchoredRect>(GetCachedTransform()->GetParent().Get());
    return parentCache.Get();
}

VornaEngine::Transform* UIAnchoredRect::ParentTransformPointer()
{
    if (!parentTransformKnown)
    {
        parentTransformKnown = true;
        parentTransformCache = CachedTransformPointer()->GetParentPointer();
    }
    return parentTransformCache.Get();
}

// Climbs to the topmost rect and stores the root there, so all rects below it share one lookup. A
// root that was not found is remembered too.
Managed::Ref<UIRoot> UIAnchoredRect::GetRoot()
{
    UIAnchoredRect* top = this;
    for (Managed::Ref<UIAnchoredRect> up = top->GetParent(); up; up = up->GetParent())
        top = up.Get();
    if (!top->rootKnown)
    {
        top->rootKnown = true;
        top->rootCache = XeloTools::FindComponentUpwardFromTransform<UIRoot>(top->GetCachedTransform().Get());
    }
    return top->rootCache;
}

// Gives the depth at which the camera's view should be measured for this rect, or 0 without a
// camera. For a perspective camera it is where the view axis meets the rect's plane: a camera at z
// = -10 looking along +z at an unrotated rect at z = 0 gives 10. An orthographic camera, or a ray
// that misses the plane, falls back to the middle depth.
float UIAnchoredRect::GetCameraPlaneDistance()
{
    Camera* camera = GetLayerCamera().Get();
    if (camera == nullptr)
        return 0.0f;
    if (!camera->GetOrthographic())
    {
        Managed::Ref<Transform> own = GetCachedTransform();
        Managed::Ref<Transform> view = camera->GetTransform();
        const VornaEngine::Plane plane =
            VornaEngine::Plane::ConstructFromNormalAndPoint(own->GetRotation() * Vector3::GetBack(), own->GetPosition());
        const VornaEngine::Ray ray{view->GetPosition(), view->GetRotation() * Vector3::GetForward()};
        float distance = 0.0f;
        if (plane.RaycastRay(ray, distance))
            return distance;
    }
    return XeloTools::MiddleDepth(camera);
}

// --- Changes and side points ---

void UIAnchoredRect::FlagChanged(bool includeChildren)
{
    geometryStale = true;
    if (!includeChildren)
        return;
    // Only children that have registered in childRects are reached, each passing the change on to
    // its own.
    for (int32_t i = 0; i < childRects->size; ++i)
        (*childRects)[i]->FlagChanged(true);
}

// Without a camera all four points are the rect's own position, so it acts as a target of zero
// size and fractions make no difference.
System::Array* UIAnchoredRect::SidePoints(Transform* relativeTo)
{
    if (Camera* camera = GetLayerCamera().Get())
        return XeloTools::CameraViewSides(camera, GetCameraPlaneDistance(), relativeTo);
    System::Array& sides = GetSidesBuffer();
    const Vector3 position = GetCachedTransform()->GetPosition();
    const Vector3 point = VornaEngine::Object::OperatorBool(relativeTo) ? relativeTo->InverseTransformPoint(position) : position;
    for (int32_t i = 0; i < 4; ++i)
        sides.At<Vector3>(i) = point;
    return &sides;
}

// Reads the target from leftSide alone, so it suits only rects whose four sides share one target,
// which must be set. True means the edges came from side points and projected was left untouched;
// false means the target is a single point, returned in projected, and only the pixel offsets
// separate the edges. With sides at -100 and 100, a right fraction of 1 and offset of -10 put the
// right edge at 90.
bool UIAnchoredRect::EdgesFromOneTarget(Transform* relativeTo, float& left, float& right, float& bottom, float& top, Vector3& projected)
{
    if (System::Array* sides = leftSide->SidePoints(relativeTo))
    {
        // The side points live in the shared buffer: read all four edges before any other query.
        const Vector3 l = sides->At<Vector3>(0), t = sides->At<Vector3>(1), r = sides->At<Vector3>(2), b = sides->At<Vector3>(3);
        left = XeloMath::Lerp(l.x, r.x, leftSide->fraction) + float(leftSide->pixelOffset);
        right = XeloMath::Lerp(l.x, r.x, rightSide->fraction) + float(rightSide->pixelOffset);
        bottom = XeloMath::Lerp(b.y, t.y, bottomSide->fraction) + float(bottomSide->pixelOffset);
        top = XeloMath::Lerp(b.y, t.y, topSide->fraction) + float(topSide->pixelOffset);
        return true;
    }
    projected = ProjectTarget(leftSide.Get(), relativeTo);
    left = projected.x + float(leftSide->pixelOffset);
    right = projected.x + float(rightSide->pixelOffset);
    bottom = projected.y + float(bottomSide->pixelOffset);
    top = projected.y + float(topSide->pixelOffset);
    return false;
}

// Finds where a target seen by another camera appears in this rect's view, going through viewport
// coordinates. If either camera is missing, the rect's own local position is returned.
Vector3 UIAnchoredRect::ProjectTarget(SideAnchor* anchor, Transform* relativeTo)
{
    Camera* own = GetLayerCamera().Get();
    Camera* targetCamera = anchor->targetViewCamera.Get();
    if (own == nullptr || targetCamera == nullptr)
        return GetCachedTransform()->GetLocalPosition();
    Vector3 point = targetCamera->WorldToViewportPoint(anchor->anchorTarget->GetPosition());
    const VornaEngine::Rect rect = targetCamera->GetRect();
    // Turns a position within the target camera's viewport into a share of the whole screen: 0.5
    // in a viewport that starts at 0.5 and is 0.5 wide becomes 0.75.
    point.x = point.x * rect.width + rect.x;
    point.y = point.y * rect.height + rect.y;
    point = own->ViewportToWorldPoint(point);
    if (VornaEngine::Object::OperatorBool(relativeTo))
        point = relativeTo->InverseTransformPoint(point);
    point.x = std::floor(point.x + 0.5f);
    point.y = std::floor(point.y + 0.5f);
    return point;
}

// --- Life cycle ---

void UIAnchoredRect::Awake()
{
    ++s_HierarchyStamp;
    hasStarted = false;
    gameObjectCache = GetGameObject();
    transformCache = GetTransform();
}

void UIAnchoredRect::OnEnable()
{
    ++s_HierarchyStamp;
    // -1 equals no frame number, so the next Update is not taken for a repeat.
    anchorFrame = -1;
    if (anchorTiming == EachEnable)
    {
        anchorTargetsCached = false;
        anchorsDue = true;
    }
    // The first enable comes before Start, which does the registering then; only later enables
    // register here.
    if (hasStarted)
        OnRegister();
    // Set again because an overridden OnRegister may have updated the anchors and stamped the
    // current frame.
    anchorFrame = -1;
}

void UIAnchoredRect::Start()
{
    hasStarted = true;
    OnRegister();
    OnStarted();
}

void UIAnchoredRect::Update()
{
    if (!anchorTargetsCached)
        CacheAnchorTargets();
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    // A rect anchored to this one may already have updated it during this frame.
    if (anchorFrame == frame)
        return;
    if (anchorTiming == EachFrame || anchorsDue)
        UpdateAnchorsForFrame(frame);
    OnFrame();
}

void UIAnchoredRect::OnDisable()
{
    ++s_HierarchyStamp;
    // Must come before parentCache is cleared, or the parent would keep a disabled child in its
    // list.
    if (VornaEngine::Object::OperatorBool(parentCache.Get()))
        parentCache->childRects->Remove(this);
    parentKnown = false;
    parentTransformKnown = false;
    rootKnown = false;
    parentCache = nullptr;
    rootCache = nullptr;
}

void UIAnchoredRect::OnRegister()
{
    // The cached parents and root are marked stale first, since the hierarchy may have changed
    // while this rect was disabled.
    rootKnown = false;
    geometryStale = true;
    parentKnown = false;
    parentTransformKnown = false;
    if (Managed::Ref<UIAnchoredRect> up = GetParent())
        up->childRects->Add(this);
}

void UIAnchoredRect::ParentChanged()
{
    ++s_HierarchyStamp;
    parentKnown = false;
    parentTransformKnown = false;
    Managed::Ref<UIAnchoredRect> found =
        XeloTools::FindComponentUpwardFromTransform<UIAnchoredRect>(GetCachedTransform()->GetParent().Get());
    // The child lists are touched only when the nearest parent rect really differs. Moving under
    // another plain transform below the same rect leaves the registration alone and avoids adding
    // this rect twice.
    if (found.Get() != parentCache.Get())
    {
        if (VornaEngine::Object::OperatorBool(parentCache.Get()))
            parentCache->childRects->Remove(this);
        parentCache = found;
        if (found)
            found->childRects->Add(this);
        rootKnown = false;
    }
}

// --- Anchors ---

void UIAnchoredRect::RefreshAnchorsNow()
{
    // With no anchors, or where the rect does not accept them, nothing is touched. Otherwise the
    // anchors are applied at once whatever anchorTiming says, and the current frame is stamped, so
    // a later Update in this frame returns early.
    if (!GetHasAnyAnchor())
        return;
    anchorFrame = -1;
    anchorsDue = true;
    UpdateAnchorsForFrame(VornaEngine::Time::GetFrameCount());
}

void UIAnchoredRect::UpdateAnchorsForFrame(int32_t frame)
{
    // Stamped before the targets are visited so that a cycle ends: if A and B are anchored to each
    // other, A calls B's Update, and B finds A already at this frame and does not call back.
    anchorFrame = frame;
    anchorsDue = false;
    bool anchored = false;
    for (SideAnchor* side : {leftSide.Get(), bottomSide.Get(), rightSide.Get(), topSide.Get()})
    {
        if (!VornaEngine::Object::OperatorBool(side->anchorTarget.Get()))
            continue;
        anchored = true;
        UIAnchoredRect* target = side->targetRect.Get();
        // Targets go first, otherwise ApplyAnchors would read their positions from before this
        // frame's update.
        if (VornaEngine::Object::OperatorBool(target) && target->anchorFrame != frame)
            target->Update();
    }
    if (anchored)
        ApplyAnchors();
}

void UIAnchoredRect::SetAllTargets(Transform* target)
{
    for (SideAnchor* side : {leftSide.Get(), bottomSide.Get(), rightSide.Get(), topSide.Get()})
        side->anchorTarget = target;
}

// A null target detaches all four sides: the caches are cleared and RefreshAnchorsNow finds
// nothing to apply. Fractions and offsets keep their values.
void UIAnchoredRect::AnchorTo(Transform* target)
{
    SetAllTargets(target);
    CacheAnchorTargets();
    RefreshAnchorsNow();
}

void UIAnchoredRect::AnchorToObject(GameObject* target)
{
    AnchorTo(target != nullptr ? target->GetTransform().Get() : nullptr);
}

// Offsets are added along +x and +y, so an inset needs negative right and top values: 10, 10, -10,
// -10 leaves a margin of 10 on each side.
void UIAnchoredRect::AnchorToWithOffsets(GameObject* target, int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    AnchorToWithBoth(target, 0.0f, left, 0.0f, bottom, 1.0f, right, 1.0f, top);
}

void UIAnchoredRect::AnchorToWithFractions(GameObject* target, float left, float bottom, float right, float top)
{
    AnchorToWithBoth(target, left, 0, bottom, 0, right, 0, top, 0);
}

void UIAnchoredRect::AnchorToWithBoth(GameObject* target, float leftFraction, int32_t leftOffset, float bottomFraction,
                                      int32_t bottomOffset, float rightFraction, int32_t rightOffset, float topFraction, int32_t topOffset)
{
    SetAllTargets(target != nullptr ? target->GetTransform().Get() : nullptr);
    leftSide->fraction = leftFraction;
    leftSide->pixelOffset = leftOffset;
    bottomSide->fraction = bottomFraction;
    bottomSide->pixelOffset = bottomOffset;
    rightSide->fraction = rightFraction;
    rightSide->pixelOffset = rightOffset;
    topSide->fraction = topFraction;
    topSide->pixelOffset = topOffset;
    CacheAnchorTargets();
    RefreshAnchorsNow();
}

void UIAnchoredRect::AnchorToParent(float leftFraction, int32_t leftOffset, float bottomFraction, int32_t bottomOffset, float rightFraction,
                                    int32_t rightOffset, float topFraction, int32_t topOffset)
{
    // Without a parent the target is null, which removes the anchors but still stores the
    // fractions and offsets.
    Managed::Ref<Transform> parent = GetCachedTransform()->GetParent();
    AnchorToWithBoth(parent ? parent->GetGameObject().Get() : nullptr, leftFraction, leftOffset, bottomFraction, bottomOffset,
                     rightFraction, rightOffset, topFraction, topOffset);
}

// Both vertical sides use the parent's left edge and both horizontal ones its top, so the size
// stays fixed when the parent is resized. Left 10, top 20, width 100 and height 50 give x offsets
// 10 and 110 and y offsets -70 and -20.
void UIAnchoredRect::PinToParentTopLeft(int32_t left, int32_t top, int32_t width, int32_t height)
{
    AnchorToParent(0.0f, left, 1.0f, -top - height, 0.0f, left + width, 1.0f, -top);
}

void UIAnchoredRect::CacheAnchorTargets()
{
    // Set first, so a GetLayerCamera call made during the work below does not start it again.
    anchorTargetsCached = true;
    for (SideAnchor* side : {leftSide.Get(), bottomSide.Get(), rightSide.Get(), topSide.Get()})
        side->targetRect = VornaEngine::Object::OperatorBool(side->anchorTarget.Get()) ? side->anchorTarget->GetComponent<UIAnchoredRect>() : nullptr;
    anchorCamera = XeloTools::CameraForLayer(GetCachedGameObject()->GetLayer());
    // Runs after targetRect has been filled in, because ResolveTargetCamera decides by it.
    for (SideAnchor* side : {leftSide.Get(), bottomSide.Get(), rightSide.Get(), topSide.Get()})
        ResolveTargetCamera(side);
    anchorsDue = true;
}

void UIAnchoredRect::RecacheAnchors()
{
    CacheAnchorTargets();
    RefreshAnchorsNow();
}

// Only a target without a rect needs a camera, for ProjectTarget; one with a rect supplies side
// points instead.
void UIAnchoredRect::ResolveTargetCamera(SideAnchor* anchor)
{
    if (!VornaEngine::Object::OperatorBool(anchor->anchorTarget.Get()) || VornaEngine::Object::OperatorBool(anchor->targetRect.Get()))
        anchor->targetViewCamera = nullptr;
    else
        anchor->targetViewCamera = XeloTools::CameraForLayer(anchor->anchorTarget->GetGameObject()->GetLayer());
}

VORNA_CLASS_BEGIN(UIAnchoredRect::SideAnchor, "", "SideAnchor", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(UIAnchoredRect);
    VORNA_FIELD(anchorTarget).Public();
    VORNA_FIELD(fraction).Public();
    VORNA_FIELD(pixelOffset).Public();
    VORNA_FIELD(targetRect);
    VORNA_FIELD(targetViewCamera);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD(".ctor", ConstructWithFraction);
    VORNA_METHOD(Set);
    // The managed name is shared by two overloads, which C++ keeps apart by separate method names.
    VORNA_NAMED_METHOD("Set", SetWithTarget);
    VORNA_METHOD(SetToClosest);
    VORNA_NAMED_METHOD("SetToClosest", SetToClosestOf);
    VORNA_METHOD(AlignToX);
    VORNA_METHOD(AlignToY);
    VORNA_METHOD(SidePoints);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIAnchoredRect, "", "UIAnchoredRect", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(leftSide).Public();
    VORNA_FIELD(rightSide).Public();
    VORNA_FIELD(bottomSide).Public();
    VORNA_FIELD(topSide).Public();
    VORNA_FIELD(anchorTiming).Public();
    VORNA_NAMED_FIELD("gameObjectCache", gameObjectCache);
    VORNA_NAMED_FIELD("transformCache", transformCache);
    VORNA_FIELD(childRects).Public();
    VORNA_FIELD(geometryStale);
    VORNA_FIELD(parentKnown);
    VORNA_FIELD(parentTransformCache);
    VORNA_FIELD(anchorsDue);
    VORNA_FIELD(anchorFrame);
    VORNA_FIELD(anchorTargetsCached);
    VORNA_FIELD(rootCache);
    VORNA_FIELD(parentCache);
    VORNA_FIELD(rootKnown);
    VORNA_FIELD(anchorCamera);
    VORNA_FIELD(hasStarted);
    VORNA_FIELD(chainAlpha).Public();
    c.Static("sidesBuffer", &s_SidesBuffer);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_cachedGameObject", GetCachedGameObject);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    VORNA_NAMED_METHOD("get_layerCamera", GetLayerCamera);
    VORNA_NAMED_METHOD("get_allSidesAnchored", GetAllSidesAnchored);
    VORNA_NAMED_METHOD("get_hasAnyAnchor", GetHasAnyAnchor);
    VORNA_NAMED_METHOD("get_parent", GetParent);
    VORNA_NAMED_METHOD("get_root", GetRoot);
    VORNA_NAMED_METHOD("get_cameraPlaneDistance", GetCameraPlaneDistance);
    VORNA_NAMED_METHOD("get_hasHorizontalAnchor", GetHasHorizontalAnchor).Virtual();
    VORNA_NAMED_METHOD("get_hasVerticalAnchor", GetHasVerticalAnchor).Virtual();
    VORNA_NAMED_METHOD("get_acceptsAnchors", GetAcceptsAnchors).Virtual();
    VORNA_NAMED_METHOD("get_alpha", GetAlpha).Virtual();
    VORNA_NAMED_METHOD("set_alpha", SetAlpha).Virtual();
    VORNA_METHOD(ChainAlphaForFrame).Virtual();
    VORNA_NAMED_METHOD("get_cornersLocal", GetCornersLocal).Virtual();
    VORNA_NAMED_METHOD("get_cornersWorld", GetCornersWorld).Virtual();
    VORNA_METHOD(FlagChanged).Virtual();
    VORNA_METHOD(SidePoints).Virtual();
    VORNA_METHOD(OnEnable).Virtual();
    VORNA_METHOD(OnRegister).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(Awake).Virtual();
    VORNA_METHOD(ApplyAnchors).Virtual();
    VORNA_METHOD(PlaceRect).Virtual();
    VORNA_METHOD(ParentChanged).Virtual();
    // Start and Update are registered below without Virtual and call these two, which are the
    // places for a subclass to add its own work.
    VORNA_METHOD(OnStarted).Virtual();
    VORNA_METHOD(OnFrame).Virtual();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnTransformParentChanged);
    VORNA_METHOD(ProjectTarget);
    VORNA_METHOD(RefreshAnchorsNow);
    VORNA_METHOD(UpdateAnchorsForFrame);
    VORNA_METHOD(AnchorTo);
    // All these overloads share one managed name, so their parameter lists must stay distinct.
    VORNA_NAMED_METHOD("AnchorTo", AnchorToObject);
    VORNA_NAMED_METHOD("AnchorTo", AnchorToWithOffsets);
    VORNA_NAMED_METHOD("AnchorTo", AnchorToWithFractions);
    VORNA_NAMED_METHOD("AnchorTo", AnchorToWithBoth);
    VORNA_NAMED_METHOD("AnchorTo", AnchorToParent);
    VORNA_METHOD(PinToParentTopLeft);
    VORNA_METHOD(CacheAnchorTargets);
    VORNA_METHOD(RecacheAnchors);
    VORNA_METHOD(ResolveTargetCamera);
VORNA_CLASS_END
