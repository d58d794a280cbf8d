#include "UIToolkit/Interaction/UIButtonRotation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenRotation.h"

void UIButtonRotation::StartOnce()
{
    if (isStarted)
        return;
    isStarted = true;
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        target = GetTransform();
    restRotation = target->GetLocalRotation();
}

void UIButtonRotation::TweenTo(const VornaEngine::Quaternion& rotation)
{
    UIButtonFeedback::Begin<TweenRotation>(target->GetGameObject().Get(), duration, rotation);
}

void UIButtonRotation::SnapBack(TweenRotation& tween)
{
    tween.SetValue(restRotation);
}

void UIButtonRotation::OnEnable()
{
    UIButtonFeedback::OnEnable(*this);
}

void UIButtonRotation::OnDisable()
{
    UIButtonFeedback::OnDisable<TweenRotation>(*this);
}

void UIButtonRotation::OnHover(bool isOver)
{
    UIButtonFeedback::OnHover(*this, isOver);
}

void UIButtonRotation::OnPress(bool isPressed)
{
    UIButtonFeedback::OnPress(*this, isPressed);
}

void UIButtonRotation::OnSelect(bool isSelected)
{
    UIButtonFeedback::OnSelect(*this, isSelected);
}

VORNA_CLASS_BEGIN(UIButtonRotation, "", "UIButtonRotation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Rotation");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(hoverRotation).Public();
    VORNA_FIELD(pressedRotation).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(restRotation).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
VORNA_CLASS_END
