/*
 * Connects the rect transform's vectors and rectangle to engine calls and builds the corner, edge
 * and sizing helpers from them. No vector is cached here: the helpers read one from the engine,
 * change a single component and write the whole vector back, which leaves the other axis as it
 * was. The reapply notice is separate from this and rests on one static combined delegate, which
 * adding and removing replace and sending invokes.
 */
#include "ScriptingAPI/UI/RectTransform.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
// Null while no handler is subscribed, which SendReapplyDrivenProperties tests for.
Managed::Ref<RectTransform::ReapplyDrivenPropertiesHandler> RectTransform::s_ReapplyDrivenPropertiesHandlers;

// Each expansion defines a getter and a setter, each with its own static call object bound by a
// signature string. Name becomes part of that string, so it must match the engine's spelling
// exactly. The setter passes a copy because the engine call takes a non-const pointer.
#define RECTTRANSFORM_VECTOR(Getter, Setter, Name)                                                                       \
    Vector2 RectTransform::Getter()                                                                                      \
    {                                                                                                                    \
        static Managed::InternalCall<void(RectTransform*, Vector2*)> s_Call(                                             \
            "VornaEngine.RectTransform::INTERNAL_get_" Name "(VornaEngine.Vector2&)");                                  \
        return CallForRecord<Vector2>(s_Call, this);                                                                     \
    }                                                                                                                    \
    void RectTransform::Setter(const Vector2& value)                                                                     \
    {                                                                                                                    \
        static Managed::InternalCall<void(RectTransform*, Vector2*)> s_Call(                                             \
            "VornaEngine.RectTransform::INTERNAL_set_" Name "(VornaEngine.Vector2&)");                                  \
        Vector2 copy = value;                                                                                            \
        s_Call(this, &copy);                                                                                             \
    }
RECTTRANSFORM_VECTOR(GetAnchorMin, SetAnchorMin, "anchorMin")
RECTTRANSFORM_VECTOR(GetAnchorMax, SetAnchorMax, "anchorMax")
RECTTRANSFORM_VECTOR(GetAnchoredPosition, SetAnchoredPosition, "anchoredPosition")
RECTTRANSFORM_VECTOR(GetSizeDelta, SetSizeDelta, "sizeDelta")
RECTTRANSFORM_VECTOR(GetPivot, SetPivot, "pivot")
#undef RECTTRANSFORM_VECTOR

Rect RectTransform::GetRect()
{
    static Managed::InternalCall<void(RectTransform*, Rect*)> s_Call("VornaEngine.RectTransform::INTERNAL_get_rect(VornaEngine.Rect&)");
    // The engine writes the rectangle through a pointer, and CallForRecord turns that into a
    // return value.
    return CallForRecord<Rect>(s_Call, this);
}

void RectTransform::GetLocalCornersInto(System::Array* corners)
{
    if (corners == nullptr || corners->GetLength() < 4)
    {
        Debug::LogErrorMessage(System::String::New("Calling GetLocalCorners with an array that is null or has less than 4 elements.").Get());
        return;
    }
    // Read once, so the four corners agree with each other. A rectangle at (-50, -20) of size 100
    // by 40 gives (-50, -20), (-50, 20), (50, 20) and (50, -20), all with z 0.
    const Rect r = GetRect();
    corners->At<Vector3>(0) = Vector3{r.x, r.y, 0.0f};
    corners->At<Vector3>(1) = Vector3{r.x, r.y + r.height, 0.0f};
    corners->At<Vector3>(2) = Vector3{r.x + r.width, r.y + r.height, 0.0f};
    corners->At<Vector3>(3) = Vector3{r.x + r.width, r.y, 0.0f};
}

void RectTransform::GetWorldCornersInto(System::Array* corners)
{
    // GetLocalCornersInto makes the same test, but it would merely return, and the loop below
    // would then index the unusable array. Testing here also puts the right method name in the
    // error.
    if (corners == nullptr || corners->GetLength() < 4)
    {
        Debug::LogErrorMessage(System::String::New("Calling GetWorldCorners with an array that is null or has less than 4 elements.").Get());
        return;
    }
    GetLocalCornersInto(corners);
    // Converts in place: each element is read as a local corner and overwritten with its world
    // position, so no second array is needed.
    for (int32_t i = 0; i < 4; ++i)
        corners->At<Vector3>(i) = TransformPoint(corners->At<Vector3>(i));
}

void RectTransform::PlaceAtParentEdge(int32_t edge, float inset, float size)
{
    // Values outside the four edges are not rejected; they fall through to the x axis and the near
    // side, and so act as the left edge.
    const int32_t axis = edge == kEdgeTop || edge == kEdgeBottom ? 1 : 0;
    const bool far = edge == kEdgeTop || edge == kEdgeRight;
    const float anchor = far ? 1.0f : 0.0f;
    Vector2 anchorMin = GetAnchorMin();
    anchorMin.SetByIndex(axis, anchor);
    SetAnchorMin(anchorMin);
    Vector2 anchorMax = GetAnchorMax();
    anchorMax.SetByIndex(axis, anchor);
    SetAnchorMax(anchorMax);
    Vector2 sizeDelta = GetSizeDelta();
    // With both anchors at the same place on this axis, the size delta is the size itself.
    sizeDelta.SetByIndex(axis, size);
    SetSizeDelta(sizeDelta);
    Vector2 position = GetAnchoredPosition();
    const float pivot = GetPivot().GetByIndex(axis);
    // The anchored position runs from the anchor to the pivot. For inset 10, size 100 and pivot
    // 0.25, the left edge gives 10 + 25 = 35 and the right edge gives -10 - 75 = -85, negative
    // because it points back into the parent.
    position.SetByIndex(axis, far ? -inset - (1.0f - pivot) * size : inset + pivot * size);
    SetAnchoredPosition(position);
}

void RectTransform::SetAxisSizeWithAnchors(int32_t axis, float size)
{
    const Vector2 parentSize = GetParentRectSize();
    Vector2 sizeDelta = GetSizeDelta();
    // The anchors already span this fraction of the parent, and the size delta holds only the
    // rest. For parent size 400, anchors 0.25 and 0.75 and a wanted size of 300, the delta is 300
    // - 400 * 0.5 = 100. If the anchors coincide, the parent's size drops out.
    const float anchored = GetAnchorMax().GetByIndex(axis) - GetAnchorMin().GetByIndex(axis);
    sizeDelta.SetByIndex(axis, size - parentSize.GetByIndex(axis) * anchored);
    SetSizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentRectSize()
{
    Managed::Ref<Transform> parent = GetParent();
    // Comparing for the exact class is enough because RectTransform is registered as sealed, and
    // it is what makes the cast below valid. A plain Transform as parent counts as no parent.
    if (parent == nullptr || &parent->GetClass() != &RectTransform::StaticClass() || !VornaEngine::Object::IsNativeObjectAlive(parent.Get()))
        return Vector2{0.0f, 0.0f};
    const Rect rect = static_cast<RectTransform*>(parent.Get())->GetRect();
    return Vector2{rect.width, rect.height};
}

void RectTransform::AddReapplyDrivenProperties(ReapplyDrivenPropertiesHandler* handler)
{
    // Combining leaves the existing delegate unchanged and yields another, so the result has to be
    // stored. A handler added twice is called twice.
    Managed::Ref<System::MulticastDelegate> combined =
        System::MulticastDelegate::Combine(s_ReapplyDrivenPropertiesHandlers.Get(), handler);
    s_ReapplyDrivenPropertiesHandlers = Managed::Cast<ReapplyDrivenPropertiesHandler>(combined.Get());
}

void RectTransform::RemoveReapplyDrivenProperties(ReapplyDrivenPropertiesHandler* handler)
{
    // Takes out one matching entry at most; removing the last remaining handler yields null.
    Managed::Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(s_ReapplyDrivenPropertiesHandlers.Get(), handler);
    s_ReapplyDrivenPropertiesHandlers = Managed::Cast<ReapplyDrivenPropertiesHandler>(rest.Get());
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // The local reference keeps this list alive and fixed during the call: a handler that
    // subscribes or unsubscribes replaces the static field, and that takes effect from the next
    // notice.
    const Managed::Ref<ReapplyDrivenPropertiesHandler> handlers = s_ReapplyDrivenPropertiesHandlers;
    if (handlers == nullptr)
        return;
    // One entry for the single RectTransform parameter that the delegate's Invoke is declared with
    // below.
    void* arguments[] = {driven};
    handlers->Invoke(arguments);
}
}

VORNA_CLASS_BEGIN(VornaEngine::RectTransform::ReapplyDrivenPropertiesHandler, "VornaEngine", "ReapplyDrivenPropertiesHandler",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::RectTransform);
    c.AbstractMethod<void(VornaEngine::RectTransform*)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::RectTransform, "VornaEngine", "RectTransform", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.Static("reapplyDrivenPropertiesHandlers", &Self::s_ReapplyDrivenPropertiesHandlers);
    // The one property here without a setter: the rectangle is changed through the vectors that
    // follow.
    VORNA_NAMED_METHOD("get_rect", GetRect);
    VORNA_NAMED_METHOD("get_anchorMin", GetAnchorMin);
    VORNA_NAMED_METHOD("set_anchorMin", SetAnchorMin);
    VORNA_NAMED_METHOD("get_anchorMax", GetAnchorMax);
    VORNA_NAMED_METHOD("set_anchorMax", SetAnchorMax);
    VORNA_NAMED_METHOD("get_anchoredPosition", GetAnchoredPosition);
    VORNA_NAMED_METHOD("set_anchoredPosition", SetAnchoredPosition);
    VORNA_NAMED_METHOD("get_sizeDelta", GetSizeDelta);
    VORNA_NAMED_METHOD("set_sizeDelta", SetSizeDelta);
    VORNA_NAMED_METHOD("get_pivot", GetPivot);
    VORNA_NAMED_METHOD("set_pivot", SetPivot);
    VORNA_METHOD(GetLocalCornersInto);
    VORNA_METHOD(GetWorldCornersInto);
    VORNA_METHOD(PlaceAtParentEdge);
    VORNA_METHOD(SetAxisSizeWithAnchors);
    VORNA_METHOD(GetParentRectSize);
    VORNA_NAMED_METHOD("add_reapplyDrivenProperties", AddReapplyDrivenProperties);
    VORNA_NAMED_METHOD("remove_reapplyDrivenProperties", RemoveReapplyDrivenProperties);
    VORNA_METHOD(SendReapplyDrivenProperties);
VORNA_CLASS_END
