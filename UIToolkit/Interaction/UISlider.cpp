#include "UIToolkit/Interaction/UISlider.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Object;
using VornaEngine::Vector2;

void UISlider::Construct()
{
    UIProgressBar::Construct();
    legacyRawValue = 1.0f;
    legacyDirection = kLegacyConverted;
}

bool UISlider::HasCollider(GameObject* gameObject)
{
    return Object::OperatorBool(gameObject->GetComponent<VornaEngine::Collider>().Get()) ||
           Object::OperatorBool(gameObject->GetComponent<VornaEngine::Collider2D>().Get());
}

bool UISlider::GetIsColliderEnabled()
{
    if (Ref<VornaEngine::Collider> collider = GetComponent<VornaEngine::Collider>(); Object::OperatorBool(collider.Get()))
        return collider->GetEnabled();
    Ref<VornaEngine::Collider2D> collider2D = GetComponent<VornaEngine::Collider2D>();
    return Object::OperatorBool(collider2D.Get()) && collider2D->GetEnabled();
}

void UISlider::UpgradeSettings()
{
    if (legacyDirection == kLegacyConverted)
        return;
    rawValue = legacyRawValue;
    if (Object::OperatorBool(legacyForeground.Get()))
        fillWidget = legacyForeground->GetComponent<UIWidget>();
    if (legacyDirection == kLegacyHorizontal)
        fillDirection = inverted ? FromRight : FromLeft;
    else
        fillDirection = inverted ? FromTop : FromBottom;
    legacyDirection = kLegacyConverted;
}

void UISlider::OnPan(const Vector2& delta)
{
    if (GetEnabled() && GetIsColliderEnabled())
        UIProgressBar::OnPan(delta);
}

bool UISlider::TakePointerCamera()
{
    if (UICamera::GetCurrentScheme() == UICamera::Controller)
        return false;
    cachedCamera = UICamera::currentCamera;
    return true;
}

float UISlider::ValueAtLastEvent()
{
    return ValueAtScreenPoint(UICamera::GetLastEventPosition());
}

void UISlider::FinishDrag()
{
    if (onDragDone)
        onDragDone->Invoke(nullptr);
}

void UISlider::OnPressBackground(GameObject*, bool pressed)
{
    if (!TakePointerCamera())
        return;
    SetValue(ValueAtLastEvent());
    if (!pressed)
        FinishDrag();
}

void UISlider::OnDragBackground(GameObject*, const Vector2&)
{
    if (TakePointerCamera())
        SetValue(ValueAtLastEvent());
}

void UISlider::OnPressForeground(GameObject*, bool pressed)
{
    if (!TakePointerCamera())
        return;
    if (pressed)
        dragOffset = Object::OperatorBool(fillWidget.Get()) ? GetValue() - ValueAtLastEvent() : 0.0f;
    else
        FinishDrag();
}

void UISlider::OnDragForeground(GameObject*, const Vector2&)
{
    if (TakePointerCamera())
        SetValue(dragOffset + ValueAtLastEvent());
}

VORNA_CLASS_BEGIN(UISlider, "", "UISlider", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Xelo Slider");
    VORNA_FIELD(legacyForeground).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyRawValue).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyDirection).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(inverted).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_isColliderEnabled", GetIsColliderEnabled);
    VORNA_NAMED_METHOD("get_legacyValue", GetLegacyValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_legacyValue", SetLegacyValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("get_legacyInvertedFill", GetLegacyInvertedFill).Attribute<System::ObsoleteAttribute>("Use 'fillDirection' instead");
    VORNA_NAMED_METHOD("set_legacyInvertedFill", SetLegacyInvertedFill).Attribute<System::ObsoleteAttribute>("Use 'fillDirection' instead");
    VORNA_METHOD(UpgradeSettings).Virtual();
    VORNA_METHOD(OnPan).Virtual();
    VORNA_METHOD(OnPressBackground);
    VORNA_METHOD(OnDragBackground);
    VORNA_METHOD(OnPressForeground);
    VORNA_METHOD(OnDragForeground);
VORNA_CLASS_END
