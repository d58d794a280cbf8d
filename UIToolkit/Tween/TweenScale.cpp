/*
 * Scales a transform step by step and keeps the surrounding table layout in line with it. Begin
 * leaves the setup to the shared BeginTo; the table work happens in OnUpdate.
 */
#include "UIToolkit/Tween/TweenScale.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Internal/GrowList.h"

void TweenScale::OnUpdate(float value, bool)
{
    SetValue(LerpUnclamped(from, to, value));
    // Comes after the scale is written, so the table lays out with the new size. Calling SetValue
    // directly skips this.
    UITable::RepositionTableAbove(this, repositionTable, table);
}

Managed::Ref<TweenScale> TweenScale::Begin(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Vector3& scale)
{
    return BeginTo(gameObject, duration, scale);
}

VORNA_CLASS_BEGIN(TweenScale, "", "TweenScale", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Scale");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(repositionTable).Public();
    // Runtime reference, left out of the saved data.
    VORNA_FIELD(table).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    RegisterValueTweenMethods(c, "get_scale", "set_scale", ValueTweenAssume::kWith);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
