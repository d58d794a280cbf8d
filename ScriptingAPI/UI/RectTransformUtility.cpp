/*
 * Converts screen points into rays, world points and local points of a rect, and rewrites a rect's
 * layout when it is mirrored or its axes are swapped. The conversions are stacked:
 * ScreenPointToLocalPoint uses ScreenPointToWorldPoint, which uses ScreenPointToRay, and a ray
 * that misses the rect's plane comes back as false. The containment test and the pixel adjustments
 * are left to the engine. The two layout rewrites recurse through the live rect children before
 * they change the rect itself.
 */
#include "ScriptingAPI/UI/RectTransformUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine
{
bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rectTransform, const Vector2& screenPoint, Camera* camera)
{
    static Managed::InternalCall<bool(RectTransform*, const Vector2*, Camera*)> s_Call(
        "VornaEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(VornaEngine.RectTransform,VornaEngine.Vector2&,"
        "VornaEngine.Camera)");
    return s_Call(rectTransform, &screenPoint, camera);
}

Vector2 RectTransformUtility::PixelAdjustPoint(const Vector2& point, Transform* elementTransform, Canvas* canvas)
{
    static Managed::InternalCall<void(const Vector2*, Transform*, Canvas*, Vector2*)> s_Call(
        "VornaEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(VornaEngine.Vector2&,VornaEngine.Transform,"
        "VornaEngine.Canvas,VornaEngine.Vector2&)");
    // The engine delivers its answer through the last pointer, so the result is declared first and
    // returned after the call.
    Vector2 result{};
    s_Call(&point, elementTransform, canvas, &result);
    return result;
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    static Managed::InternalCall<void(RectTransform*, Canvas*, Rect*)> s_Call(
        "VornaEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(VornaEngine.RectTransform,VornaEngine.Canvas,VornaEngine.Rect&)");
    Rect result{};
    s_Call(rectTransform, canvas, &result);
    return result;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* camera, const Vector2& screenPoint)
{
    // A camera whose native object is gone is treated like no camera at all.
    if (camera != nullptr && VornaEngine::Object::IsNativeObjectAlive(camera))
        return camera->ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    // Without a camera, screen coordinates are taken as world x and y. The point (200, 150) gives
    // a ray from (200, 150, -100) along +z, which meets the plane z = 0 at distance 100.
    return Ray{Vector3{screenPoint.x, screenPoint.y, -100.0f}, Vector3{0.0f, 0.0f, 1.0f}};
}

bool RectTransformUtility::ScreenPointToWorldPoint(RectTransform* rect, const Vector2& screenPoint, Camera* camera, Vector3& worldPoint)
{
    // Set before anything can fail, so a miss leaves zero and not the caller's old value.
    worldPoint = Vector3{0.0f, 0.0f, 0.0f};
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    if (rect == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Vector3 position = rect->GetPosition();
    // The normal turns with the rect, so a tilted rect is hit on its own plane. That plane has no
    // borders: a point outside the rectangle still gives a result.
    const Vector3 normal = rect->GetRotation() * Vector3{0.0f, 0.0f, -1.0f};
    const Plane plane = Plane::ConstructFromNormalAndPoint(normal, position);
    float enter = 0.0f;
    if (!plane.RaycastRay(ray, enter))
        return false;
    worldPoint = ray.GetPointAtDistance(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPoint(RectTransform* rect, const Vector2& screenPoint, Camera* camera, Vector2& localPoint)
{
    localPoint = Vector2{0.0f, 0.0f};
    Vector3 world{};
    if (!ScreenPointToWorldPoint(rect, screenPoint, camera, world))
        return false;
    // The null rect case has already raised in the call above. The hit lies in the rect's plane,
    // so its local z is zero apart from rounding and can be dropped.
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2{local.x, local.y};
    return true;
}

namespace recttransformutility
{
// The live rect-transform children of rect (exactly that class), in index order.
template<class Visit>
void ForEachRectChild(RectTransform& rect, Visit&& visit)
{
    for (int32_t i = 0; i < rect.GetChildCount(); ++i)
    {
        Managed::Ref<Transform> child = rect.GetChild(i);
        if (child != nullptr && &child->GetClass() == &RectTransform::StaticClass() && VornaEngine::Object::IsNativeObjectAlive(child.Get()))
            visit(*static_cast<RectTransform*>(child.Get()));
    }
}
}

void RectTransformUtility::MirrorLayoutAlongAxis(RectTransform* rect, int32_t axis, bool keepPlacement, bool includeChildren)
{
    if (rect == nullptr || !VornaEngine::Object::IsNativeObjectAlive(rect))
        return;
    // Children get keepPlacement false whatever the caller passed, because they must move within
    // their mirrored parent; the caller's flag spares only the topmost rect.
    if (includeChildren)
        recttransformutility::ForEachRectChild(*rect, [axis](RectTransform& child) { MirrorLayoutAlongAxis(&child, axis, false, true); });
    Vector2 pivot = rect->GetPivot();
    // A pivot of 0.2 becomes 0.8, and 0.5 stays as it is.
    pivot.SetByIndex(axis, 1.0f - pivot.GetByIndex(axis));
    rect->SetPivot(pivot);
    if (keepPlacement)
        return;
    Vector2 position = rect->GetAnchoredPosition();
    position.SetByIndex(axis, -position.GetByIndex(axis));
    rect->SetAnchoredPosition(position);
    Vector2 anchorMin = rect->GetAnchorMin();
    Vector2 anchorMax = rect->GetAnchorMax();
    // Both values are saved first because each new anchor comes from the opposite old one. Anchors
    // 0.1 and 0.4 become 0.6 and 0.9; mirroring each in its own place would give 0.9 and 0.6, with
    // the minimum above the maximum.
    const float low = anchorMin.GetByIndex(axis);
    const float high = anchorMax.GetByIndex(axis);
    anchorMin.SetByIndex(axis, 1.0f - high);
    anchorMax.SetByIndex(axis, 1.0f - low);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
}

void RectTransformUtility::SwapLayoutAxes(RectTransform* rect, bool keepPlacement, bool includeChildren)
{
    if (rect == nullptr || !VornaEngine::Object::IsNativeObjectAlive(rect))
        return;
    if (includeChildren)
        recttransformutility::ForEachRectChild(*rect, [](RectTransform& child) { SwapLayoutAxes(&child, false, true); });
    rect->SetPivot(SwapComponents(rect->GetPivot()));
    // Done before the keepPlacement test, so a rect that keeps its place still trades width for
    // height. MirrorLayoutAlongAxis, in contrast, leaves the size delta alone.
    rect->SetSizeDelta(SwapComponents(rect->GetSizeDelta()));
    if (keepPlacement)
        return;
    rect->SetAnchoredPosition(SwapComponents(rect->GetAnchoredPosition()));
    rect->SetAnchorMin(SwapComponents(rect->GetAnchorMin()));
    rect->SetAnchorMax(SwapComponents(rect->GetAnchorMax()));
}
}

VORNA_CLASS_BEGIN(VornaEngine::RectTransformUtility, "VornaEngine", "RectTransformUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(RectangleContainsScreenPoint);
    VORNA_METHOD(PixelAdjustPoint);
    VORNA_METHOD(PixelAdjustRect);
    VORNA_METHOD(ScreenPointToRay);
    // This method and the next hand back their point through a reference parameter, and the bool
    // tells a hit from a miss.
    VORNA_METHOD(ScreenPointToWorldPoint);
    VORNA_METHOD(ScreenPointToLocalPoint);
    VORNA_METHOD(MirrorLayoutAlongAxis);
    VORNA_METHOD(SwapLayoutAxes);
    VORNA_METHOD(SwapComponents);
VORNA_CLASS_END
