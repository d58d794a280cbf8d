// VornaEngine.RectTransformUtility: screen points against UI rectangles, and pixel snapping of
// points and rectangles to a screen-space canvas's pixel grid.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Camera;
class Canvas;
class Transform;

class RectTransformUtility : public System::Object
{
    VORNA_CLASS(RectTransformUtility, System::Object)
public:
    // Without a camera the point is compared in the rectangle's world x and y (its edges count
    // as inside); with one, the camera's ray through the point must hit the rectangle.
    static bool RectangleContainsScreenPoint(Transform* rectTransform, const Vector2& screenPoint, Camera* camera);
    static Vector2 PixelAdjustPoint(const Vector2& point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(Transform* rectTransform, Canvas* canvas);
};
}
