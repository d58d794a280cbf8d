#include "ScriptingAPI/UI/RectTransformUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/Canvas.h"

namespace VornaEngine
{
bool RectTransformUtility::RectangleContainsScreenPoint(Transform* rectTransform, const Vector2& screenPoint, Camera* camera)
{
    static Managed::InternalCall<bool(Transform*, const Vector2*, Camera*)> s_Call(
        "VornaEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(VornaEngine.RectTransform,VornaEngine.Vector2&,"
        "VornaEngine.Camera)");
    return s_Call(rectTransform, &screenPoint, camera);
}

Vector2 RectTransformUtility::PixelAdjustPoint(const Vector2& point, Transform* elementTransform, Canvas* canvas)
{
    static Managed::InternalCall<void(const Vector2*, Transform*, Canvas*, Vector2*)> s_Call(
        "VornaEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(VornaEngine.Vector2&,VornaEngine.Transform,"
        "VornaEngine.Canvas,VornaEngine.Vector2&)");
    Vector2 result{};
    s_Call(&point, elementTransform, canvas, &result);
    return result;
}

Rect RectTransformUtility::PixelAdjustRect(Transform* rectTransform, Canvas* canvas)
{
    static Managed::InternalCall<void(Transform*, Canvas*, Rect*)> s_Call(
        "VornaEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(VornaEngine.RectTransform,VornaEngine.Canvas,VornaEngine.Rect&)");
    Rect result{};
    s_Call(rectTransform, canvas, &result);
    return result;
}
}

VORNA_CLASS_BEGIN(VornaEngine::RectTransformUtility, "VornaEngine", "RectTransformUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(RectangleContainsScreenPoint);
    VORNA_METHOD(PixelAdjustPoint);
    VORNA_METHOD(PixelAdjustRect);
VORNA_CLASS_END
