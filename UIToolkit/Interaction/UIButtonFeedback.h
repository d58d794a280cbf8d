// The handler pattern shared by the pointer-feedback components (offset, rotation, scale): the
// target's rest value is captured once, hover and press poses are derived from it, and every
// change starts a new eased tween of the matching kind. A component supplies StartOnce,
// Hovered, Pressed, Rest, TweenTo and SnapBack; these functions are its message handlers.
#pragma once

#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Tween/UITweenBase.h"

namespace UIButtonFeedback
{
// Starts the tween toward a pose with ease-in-out, as every feedback change does.
template<class Tween, class Value>
void Begin(VornaEngine::GameObject* target, float duration, const Value& value)
{
    if (Managed::Ref<Tween> tween = Tween::Begin(target, duration, value))
        tween->easing = UITweenBase::EaseInOut;
}

template<class Button>
void OnHover(Button& button, bool isOver)
{
    if (!button.GetEnabled())
        return;
    button.StartOnce();
    button.TweenTo(isOver ? button.Hovered() : button.Rest());
}

template<class Button>
void OnPress(Button& button, bool isPressed)
{
    if (!button.GetEnabled())
        return;
    button.StartOnce();
    if (isPressed)
        button.TweenTo(button.Pressed());
    else
        button.TweenTo(UICamera::IsHovered(button.GetGameObject().Get()) ? button.Hovered() : button.Rest());
}

// Selection counts as hover only under a controller; deselection always ends it.
template<class Button>
void OnSelect(Button& button, bool isSelected)
{
    if (button.GetEnabled() && (!isSelected || UICamera::GetCurrentScheme() == UICamera::Controller))
        button.OnHover(isSelected);
}

// A re-enabled control takes the pose the pointer asks for.
template<class Button>
void OnEnable(Button& button)
{
    if (button.isStarted)
        button.OnHover(UICamera::IsHovered(button.GetGameObject().Get()));
}

// The target snaps back to rest and its tween stops.
template<class Tween, class Button>
void OnDisable(Button& button)
{
    if (!button.isStarted || !VornaEngine::Object::OperatorBool(button.target.Get()))
        return;
    Managed::Ref<Tween> tween = button.target->template GetComponent<Tween>();
    if (!VornaEngine::Object::OperatorBool(tween.Get()))
        return;
    button.SnapBack(*tween);
    tween->SetEnabled(false);
}
}
