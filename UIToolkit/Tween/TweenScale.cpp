#include "UIToolkit/Tween/TweenScale.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Internal/GrowList.h"

Managed::Ref<VornaEngine::Transform> TweenScale::GetCachedTransform()
{
    if (!VornaEngine::Object::OperatorBool(cachedTransform.Get()))
        cachedTransform = GetTransform();
    return cachedTransform;
}

void TweenScale::OnUpdate(float value, bool)
{
    SetValue(from * (1.0f - value) + to * value);
    UITable::RepositionTableAbove(this, repositionTable, table);
}

Managed::Ref<TweenScale> TweenScale::Begin(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Vector3& scale)
{
    Managed::Ref<TweenScale> tween = UITweenBase::Begin<TweenScale>(gameObject, duration);
    if (!tween)
        return nullptr;
    tween->from = tween->GetValue();
    tween->to = scale;
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

VORNA_CLASS_BEGIN(TweenScale, "", "TweenScale", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Scale");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(repositionTable).Public();
    VORNA_FIELD(table).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_cachedTransform", GetCachedTransform);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_scale", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_scale", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(OnUpdate).Override();
    VORNA_METHOD(SetFromCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'From' to current value");
    VORNA_METHOD(SetToCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'To' to current value");
    VORNA_METHOD(AssumeFrom).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'From'");
    VORNA_METHOD(AssumeTo).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'To'");
    VORNA_METHOD(Begin);
VORNA_CLASS_END
