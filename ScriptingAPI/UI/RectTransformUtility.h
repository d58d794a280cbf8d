// VornaEngine.RectTransformUtility: screen points against UI rectangles, and pixel snapping of
// points and rectangles to a screen-space canvas's pixel grid.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Camera;
class Canvas;
class RectTransform;
class Transform;

class RectTransformUtility : public System::Object
{
    VORNA_CLASS(RectTransformUtility, System::Object)
public:
    // Without a camera the point is compared in the rectangle's world x and y (its edges count
    // as inside); with one, the camera's ray through the point must hit the rectangle.
    static bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint, Camera* camera);
    static Vector2 PixelAdjustPoint(const Vector2& point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
    // The camera's ray through the point; without a live camera the ray from (x, y, -100) along +z.
    static Ray ScreenPointToRay(Camera* camera, const Vector2& screenPoint);
    // Where that ray meets the rectangle's plane (false and zero when it does not).
    static bool ScreenPointToWorldPoint(RectTransform* rect, const Vector2& screenPoint, Camera* camera, Vector3& worldPoint);
    static bool ScreenPointToLocalPoint(RectTransform* rect, const Vector2& screenPoint, Camera* camera, Vector2& localPoint);
    // Mirrors the pivot (and, unless keepPlacement, the position and anchors) along the axis;
    // children always with their placement.
    static void MirrorLayoutAlongAxis(RectTransform* rect, int32_t axis, bool keepPlacement, bool includeChildren);
    static void SwapLayoutAxes(RectTransform* rect, bool keepPlacement, bool includeChildren);
    static Vector2 SwapComponents(const Vector2& v) { return Vector2{v.y, v.x}; }
};
}
