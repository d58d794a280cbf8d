/*
 * Moves an object between two points, with the route chosen on every write. OnUpdate blends the
 * ends and SetValue then shifts an anchored rect, or sets the world or local position directly.
 * Awake supplies the rect, so a write made before it takes the direct route.
 */
#include "UIToolkit/Tween/TweenPosition.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/UI/UIAnchoredRect.h"

using VornaEngine::Object;
using VornaEngine::Vector3;

void TweenPosition::Awake()
{
    // Looked up once; a rect added later is not noticed.
    rect = GetComponent<UIAnchoredRect>();
}

Vector3 TweenPosition::GetValue()
{
    return worldSpace ? CachedTransformPointer()->GetPosition() : CachedTransformPointer()->GetLocalPosition();
}

void TweenPosition::SetValue(const Vector3& position)
{
    if (Object::OperatorBool(rect.Get()) && rect->GetHasAnyAnchor() && !worldSpace)
    {
        // MoveRect takes an offset, not a position: at local x 10, a target of 25 passes 15. The z
        // difference is not passed on.
        const Vector3 current = CachedTransformPointer()->GetLocalPosition();
        XeloMath::MoveRect(rect.Get(), position.x - current.x, position.y - current.y);
    }
    else if (worldSpace)
        CachedTransformPointer()->SetPosition(position);
    else
        CachedTransformPointer()->SetLocalPosition(position);
}

void TweenPosition::OnUpdate(float value, bool)
{
    SetValue(LerpUnclamped(from, to, value));
}

Managed::Ref<TweenPosition> TweenPosition::BeginInSpace(VornaEngine::GameObject* gameObject, float duration, const Vector3& position, bool world)
{
    Managed::Ref<TweenPosition> tween = UITweenBase::Begin<TweenPosition>(gameObject, duration);
    if (!tween)
        return nullptr;
    tween->worldSpace = world;
    tween->from = tween->GetValue();
    tween->to = position;
    // Must follow the assignment of both ends, because an instant tween applies its end value
    // here.
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

VORNA_CLASS_BEGIN(TweenPosition, "", "TweenPosition", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Position");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(worldSpace).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(rect);
    VORNA_METHOD(Awake);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    RegisterValueTweenMethods(c, "get_position", "set_position", ValueTweenAssume::kWith);
    VORNA_METHOD(Begin);
    // Shares the managed name with the shorter Begin; the extra bool parameter tells the two
    // overloads apart.
    VORNA_NAMED_METHOD("Begin", BeginInSpace);
VORNA_CLASS_END
