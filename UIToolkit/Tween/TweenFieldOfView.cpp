#include "UIToolkit/Tween/TweenFieldOfView.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::Object;

Managed::Ref<VornaEngine::Camera> TweenFieldOfView::GetCachedCamera()
{
    if (!Object::OperatorBool(cachedCamera.Get()))
        cachedCamera = GetComponent<VornaEngine::Camera>();
    return cachedCamera;
}

void TweenFieldOfView::OnUpdate(float value, bool)
{
    SetValue(from * (1.0f - value) + to * value);
}

Managed::Ref<TweenFieldOfView> TweenFieldOfView::Begin(VornaEngine::GameObject* gameObject, float duration, float degrees)
{
    Managed::Ref<TweenFieldOfView> tween = UITweenBase::Begin<TweenFieldOfView>(gameObject, duration);
    if (!tween)
        return nullptr;
    tween->from = tween->GetValue();
    tween->to = degrees;
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

Managed::Ref<VornaEngine::Camera> TweenOrthographicSize::GetCachedCamera()
{
    if (!Object::OperatorBool(cachedCamera.Get()))
        cachedCamera = GetComponent<VornaEngine::Camera>();
    return cachedCamera;
}

void TweenOrthographicSize::OnUpdate(float value, bool)
{
    SetValue(from * (1.0f - value) + to * value);
}

Managed::Ref<TweenOrthographicSize> TweenOrthographicSize::Begin(VornaEngine::GameObject* gameObject, float duration, float size)
{
    Managed::Ref<TweenOrthographicSize> tween = UITweenBase::Begin<TweenOrthographicSize>(gameObject, duration);
    if (!tween)
        return nullptr;
    tween->from = tween->GetValue();
    tween->to = size;
    tween->EndAtOnceIfInstant(duration);
    return tween;
}

VORNA_CLASS_BEGIN(TweenFieldOfView, "", "TweenFieldOfView", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Field of View");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedCamera);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_fov", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_fov", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(OnUpdate).Override();
    VORNA_METHOD(SetFromCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'From' to current value");
    VORNA_METHOD(SetToCurrent).Override().Attribute<VornaEngine::ContextMenuAttribute>("Set 'To' to current value");
    VORNA_METHOD(AssumeFrom).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'From'");
    VORNA_METHOD(AssumeTo).Attribute<VornaEngine::ContextMenuAttribute>("Assume value of 'To'");
    VORNA_METHOD(Begin);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TweenOrthographicSize, "", "TweenOrthographicSize", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Orthographic Size");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(cachedCamera);
    VORNA_NAMED_METHOD("get_cachedCamera", GetCachedCamera);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_orthoSize", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_orthoSize", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(OnUpdate).Override();
    VORNA_METHOD(SetFromCurrent).Override();
    VORNA_METHOD(SetToCurrent).Override();
    VORNA_METHOD(Begin);
VORNA_CLASS_END
