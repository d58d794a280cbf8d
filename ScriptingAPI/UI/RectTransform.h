// VornaEngine.RectTransform: the transform of UI elements, a rectangle placed by anchors in its
// parent's rectangle: the five layout vectors and the rectangle from the engine, and managed
// corner arrays, edge placement, axis sizing, and the static notice through which the engine
// asks layout scripts to re-apply the properties they drive.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class RectTransform : public Transform
{
    VORNA_CLASS(RectTransform, Transform)
public:
    // VornaEngine.RectTransform/ReapplyDrivenPropertiesHandler (RectTransform).
    class ReapplyDrivenPropertiesHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(ReapplyDrivenPropertiesHandler, System::MulticastDelegate)
    };
    // Edge numbers of PlaceAtParentEdge.
    enum : int32_t
    {
        kEdgeLeft = 0,
        kEdgeRight = 1,
        kEdgeTop = 2,
        kEdgeBottom = 3,
    };

    Rect GetRect();
    Vector2 GetAnchorMin();
    void SetAnchorMin(const Vector2& value);
    Vector2 GetAnchorMax();
    void SetAnchorMax(const Vector2& value);
    Vector2 GetAnchoredPosition();
    void SetAnchoredPosition(const Vector2& value);
    Vector2 GetSizeDelta();
    void SetSizeDelta(const Vector2& value);
    Vector2 GetPivot();
    void SetPivot(const Vector2& value);

    // An array of Vector3 with at least four elements (else one logged error, nothing written):
    // lower left, upper left, upper right, lower right.
    void GetLocalCornersInto(System::Array* corners);
    void GetWorldCornersInto(System::Array* corners);
    // Anchors both at the edge, the size along its axis and the inset from it.
    void PlaceAtParentEdge(int32_t edge, float inset, float size);
    // The size along the axis (0 x, 1 y; others raise IndexOutOfRangeException) with the anchors kept.
    void SetAxisSizeWithAnchors(int32_t axis, float size);
    // The parent rect transform's size; (0, 0) without one.
    Vector2 GetParentRectSize();

    static void AddReapplyDrivenProperties(ReapplyDrivenPropertiesHandler* handler);
    static void RemoveReapplyDrivenProperties(ReapplyDrivenPropertiesHandler* handler);
    static void SendReapplyDrivenProperties(RectTransform* driven);

    static Managed::Ref<ReapplyDrivenPropertiesHandler> s_ReapplyDrivenPropertiesHandlers;
};
}
