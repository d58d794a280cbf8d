#include "UIToolkit/Interaction/UIButtonOffset.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenPosition.h"

void UIButtonOffset::StartOnce()
{
    if (isStarted)
        return;
    isStarted = true;
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        target = GetTransform();
    restPosition = target->GetLocalPosition();
}

void UIButtonOffset::TweenTo(const VornaEngine::Vector3& position)
{
    UIButtonFeedback::Begin<TweenPosition>(target->GetGameObject().Get(), duration, position);
}

void UIButtonOffset::SnapBack(TweenPosition& tween)
{
    tween.SetValue(restPosition);
}

void UIButtonOffset::OnEnable()
{
    UIButtonFeedback::OnEnable(*this);
}

void UIButtonOffset::OnDisable()
{
    UIButtonFeedback::OnDisable<TweenPosition>(*this);
}

void UIButtonOffset::OnHover(bool isOver)
{
    UIButtonFeedback::OnHover(*this, isOver);
}

void UIButtonOffset::OnPress(bool pressed)
{
    isPressed = pressed;
    UIButtonFeedback::OnPress(*this, pressed);
}

void UIButtonOffset::OnSelect(bool isSelected)
{
    UIButtonFeedback::OnSelect(*this, isSelected);
}

void UIButtonOffset::OnDragOver()
{
    if (!isPressed)
        return;
    StartOnce();
    TweenTo(Hovered());
}

void UIButtonOffset::OnDragOut()
{
    if (!isPressed)
        return;
    StartOnce();
    TweenTo(Rest());
}

VORNA_CLASS_BEGIN(UIButtonOffset, "", "UIButtonOffset", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Offset");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(hoverOffset).Public();
    VORNA_FIELD(pressedOffset).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(restPosition).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isPressed).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
VORNA_CLASS_END
