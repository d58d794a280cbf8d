#include "UIToolkit/Interaction/UIButtonScale.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenScale.h"

void UIButtonScale::StartOnce()
{
    if (isStarted)
        return;
    isStarted = true;
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        target = GetTransform();
    restScale = target->GetLocalScale();
}

void UIButtonScale::TweenTo(const VornaEngine::Vector3& scale)
{
    UIButtonFeedback::Begin<TweenScale>(target->GetGameObject().Get(), duration, scale);
}

void UIButtonScale::SnapBack(TweenScale& tween)
{
    tween.SetValue(restScale);
}

void UIButtonScale::OnEnable()
{
    UIButtonFeedback::OnEnable(*this);
}

void UIButtonScale::OnDisable()
{
    UIButtonFeedback::OnDisable<TweenScale>(*this);
}

void UIButtonScale::OnHover(bool isOver)
{
    UIButtonFeedback::OnHover(*this, isOver);
}

void UIButtonScale::OnPress(bool isPressed)
{
    UIButtonFeedback::OnPress(*this, isPressed);
}

void UIButtonScale::OnSelect(bool isSelected)
{
    UIButtonFeedback::OnSelect(*this, isSelected);
}

VORNA_CLASS_BEGIN(UIButtonScale, "", "UIButtonScale", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Scale");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(hoverScale).Public();
    VORNA_FIELD(pressedScale).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(restScale).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
VORNA_CLASS_END
