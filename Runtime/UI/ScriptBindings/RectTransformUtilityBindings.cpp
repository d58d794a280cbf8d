/*
 * Answers two kinds of script question about rect transforms: whether a screen point falls on a
 * rectangle, and where a point or rectangle lands when aligned to whole canvas pixels. The hit
 * test moves the corners to world space, then uses a camera ray or, without a camera, a flat
 * polygon test. The adjust calls share PixelSnap, whose Prepare must succeed before Snap is used.
 * When Prepare refuses, they return the input geometry unchanged.
 */
#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/RayGeometry.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/ScriptBindings/UIScriptBindings.h"

namespace RectTransformUtilityBindings
{
// Even-odd crossing over the corners' x and y, or on an edge (the boundary is inside).
bool PolygonContains(const Vector2f* corners, int32_t count, const Vector2f& p)
{
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is covered too.
    for (int32_t i = 0, j = count - 1; i < count; j = i++)
    {
        const Vector2f& a = corners[i];
        const Vector2f& b = corners[j];
        const Vector2f edge(b.x - a.x, b.y - a.y);
        const float cross = edge.x * (p.y - a.y) - edge.y * (p.x - a.x);
        const float along = edge.x * (p.x - a.x) + edge.y * (p.y - a.y);
        if (cross == 0.0f && along >= 0.0f && along <= edge.x * edge.x + edge.y * edge.y)
            return true;
        // The first test skips horizontal edges, which also keeps the divisor from being zero. In
        // a square from 0 to 10, the point (5, 5) lies left of the edge at x = 10 but not of the
        // one at x = 0: one toggle, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObjectPtr rectTransform, const Vector2f* screenPoint, ScriptingObjectPtr camera)
{
    UI::RectTransform* transform = UIBindings::NativeArgument<UI::RectTransform>(rectTransform);
    if (transform == nullptr)
        return false;
    const Rectf& r = transform->GetRect();
    const Matrix4x4f toWorld = transform->GetLocalToWorldMatrix();
    // The corners go round the rectangle from (x, y); the triangles and the polygon test below
    // both rely on neighbours being adjacent in this order.
    Vector3f c[4] = {Vector3f(r.x, r.y, 0.0f), Vector3f(r.x, r.y + r.height, 0.0f), Vector3f(r.x + r.width, r.y + r.height, 0.0f),
                     Vector3f(r.x + r.width, r.y, 0.0f)};
    for (Vector3f& corner : c)
        corner = toWorld.MultiplyPoint3(corner);
    if (Camera* cam = UIBindings::NativeArgument<Camera>(camera))
    {
        const Ray ray = cam->ScreenPointToRay(Vector3f(screenPoint->x, screenPoint->y, 0.0f));
        // The two triangles share the diagonal from c[0] to c[2] and together cover the rectangle.
        return IntersectRayTriangle(ray, c[0], c[1], c[2]) || IntersectRayTriangle(ray, c[0], c[2], c[3]);
    }
    // Without a camera, world x and y are compared directly with the screen point and z is
    // dropped.
    const Vector2f flat[4] = {Vector2f(c[0].x, c[0].y), Vector2f(c[1].x, c[1].y), Vector2f(c[2].x, c[2].y), Vector2f(c[3].x, c[3].y)};
    return PolygonContains(flat, 4, *screenPoint);
}

// M with its perspective division; a w of (almost) zero gives the origin.
Vector3f TransformWithDivision(const Matrix4x4f& m, const Vector3f& p)
{
    // For an affine matrix the last row is 0, 0, 0, 1, so w is 1 and the division changes nothing.
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    if (std::fabs(w) <= 0.0000001f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f q = m.MultiplyPoint3(p);
    return Vector3f(q.x / w, q.y / w, q.z / w);
}

// What pixel snapping needs: the canvas's rect transform R, the root's scale s, M (element to
// R) and its inverse, and the residual the element's ancestors below R leave after rounding.
struct PixelSnap
{
    UI::RectTransform* canvasRect = nullptr;
    float scale = 0.0f;
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    Vector2f residual;

    bool Prepare(Transform* element, UI::Canvas* canvas)
    {
        if (element == nullptr || canvas == nullptr || canvas->GetRenderMode() == kCanvasRenderWorld)
            return false;
        scale = canvas->GetRootCanvas().GetScaleFactor();
        Transform* transform = canvas->GetGameObject().GetTransform();
        canvasRect = transform != nullptr && transform->IsDerivedFromClassID(UI::RectTransform::kClassID) ? static_cast<UI::RectTransform*>(transform)
                                                                                                   : nullptr;
        // The scale is a divisor here and in Snap, and Snap reads the canvas rect, so neither may
        // be missing.
        if (scale == 0.0f || canvasRect == nullptr)
            return false;
        toCanvas = canvasRect->GetWorldToLocalMatrix();
        toCanvas.Multiply(element->GetLocalToWorldMatrix());
        toCanvas.Invert(fromCanvas);
        float rx = 0.0f;
        float ry = 0.0f;
        // Starts at the parent, so the element's own offset is not part of the residual.
        for (Transform* a = element->GetParent(); a != nullptr && a != canvasRect; a = a->GetParent())
        {
            const Vector3f local = a->GetLocalPosition();
            // At scale 2 a local x of 10.3 is 20.6 pixels and rounds to 21, adding 0.4, or 0.2
            // units after the division below. Adding 0.4999 makes an exact half round down: 20.5
            // gives 20.
            rx += std::floor(local.x * scale + 0.4999f) - local.x * scale;
            ry += std::floor(local.y * scale + 0.4999f) - local.y * scale;
        }
        residual = Vector2f(rx / scale, ry / scale);
        return true;
    }

    Vector2f Snap(const Vector2f& point)
    {
        Vector3f q = TransformWithDivision(toCanvas, Vector3f(point.x + residual.x, point.y + residual.y, 0.0f));
        const Rectf& rect = canvasRect->GetRect();
        // Rounds in pixels counted from the rect's x. With scale 2, rect.x -50 and q.x 10.3,
        // floor(20.6 + 50 + 0.5) is 71, -50 + 71 is 21, and the result is 10.5.
        q.x = (rect.x + std::floor(scale * q.x - rect.x + 0.5f)) / scale;
        q.y = (rect.y + std::floor(scale * q.y - rect.y + 0.5f)) / scale;
        const Vector3f back = TransformWithDivision(fromCanvas, q);
        return Vector2f(back.x, back.y);
    }
};

void INTERNAL_CALL_PixelAdjustPoint(const Vector2f* point, ScriptingObjectPtr elementTransform, ScriptingObjectPtr canvas, Vector2f* result)
{
    PixelSnap snap;
    *result = snap.Prepare(UIBindings::NativeArgument<Transform>(elementTransform), UIBindings::NativeArgument<UI::Canvas>(canvas))
                  ? snap.Snap(*point)
                  : *point;
}

void INTERNAL_CALL_PixelAdjustRect(ScriptingObjectPtr rectTransform, ScriptingObjectPtr canvas, Rectf* result)
{
    UI::RectTransform* transform = UIBindings::NativeArgument<UI::RectTransform>(rectTransform);
    if (transform == nullptr)
    {
        *result = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const Rectf r = transform->GetRect();
    PixelSnap snap;
    if (!snap.Prepare(transform, UIBindings::NativeArgument<UI::Canvas>(canvas)))
    {
        *result = r;
        return;
    }
    // Each edge is snapped at its midpoint and supplies one coordinate, so the size follows from
    // the snapped edges. At scale 1, with no residual and both rects in the same space from a
    // whole-numbered canvas x, x 0.3 and width 10.4 become x 0 and width 11.
    const Vector2f left = snap.Snap(Vector2f(r.x, r.y + r.height * 0.5f));
    const Vector2f bottom = snap.Snap(Vector2f(r.x + r.width * 0.5f, r.y));
    const Vector2f right = snap.Snap(Vector2f(r.x + r.width, r.y + r.height * 0.5f));
    const Vector2f top = snap.Snap(Vector2f(r.x + r.width * 0.5f, r.y + r.height));
    *result = Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
} // namespace RectTransformUtilityBindings

void RegisterRectTransformUtilityBindings()
{
#define RECTTRANSFORMUTILITY_BINDING(name) \
    RegisterInternalCall("VornaEngine.RectTransformUtility::" #name, reinterpret_cast<const void*>(&RectTransformUtilityBindings::name))
    RECTTRANSFORMUTILITY_BINDING(INTERNAL_CALL_RectangleContainsScreenPoint);
    RECTTRANSFORMUTILITY_BINDING(INTERNAL_CALL_PixelAdjustPoint);
    RECTTRANSFORMUTILITY_BINDING(INTERNAL_CALL_PixelAdjustRect);
#undef RECTTRANSFORMUTILITY_BINDING
}
