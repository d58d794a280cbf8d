// The handler pattern shared by the pointer-feedback components (offset, rotation, scale): the
// target's rest value is captured once, hover and press poses are derived from it, and every
// change starts a new eased tween of the matching kind. A component supplies StartOnce,
// Hovered, Pressed, Rest, TweenTo and SnapBack; these functions are its message handlers.
// UIButtonPoseFeedback is the whole of such a component but its pose fields.
#pragma once

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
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

// A feedback component tweening its target with Tween: Derived holds target, duration,
// isStarted and its pose fields, captures its rest value (CaptureRest) and derives Rest, Hovered
// and Pressed from it. Managed code sees Derived directly below GameBehaviour.
template<class Derived, class Tween>
class UIButtonPoseFeedback : public VornaEngine::GameBehaviour
{
public:
    void Start() { StartOnce(); }
    void OnEnable() { UIButtonFeedback::OnEnable(AsDerived()); }
    void OnDisable() { UIButtonFeedback::OnDisable<Tween>(AsDerived()); }
    void OnHover(bool isOver) { UIButtonFeedback::OnHover(AsDerived(), isOver); }
    void OnPress(bool isPressed) { UIButtonFeedback::OnPress(AsDerived(), isPressed); }
    void OnSelect(bool isSelected) { UIButtonFeedback::OnSelect(AsDerived(), isSelected); }

    // The target defaults to this object's transform; its rest value is read once.
    void StartOnce()
    {
        Derived& self = AsDerived();
        if (self.isStarted)
            return;
        self.isStarted = true;
        if (!VornaEngine::Object::OperatorBool(self.target.Get()))
            self.target = GetTransform();
        self.CaptureRest();
    }
    template<class Value>
    void TweenTo(const Value& pose)
    {
        UIButtonFeedback::Begin<Tween>(AsDerived().target->GetGameObject().Get(), AsDerived().duration, pose);
    }
    void SnapBack(Tween& tween) { tween.SetValue(AsDerived().Rest()); }

    // The message handlers in their managed order.
    static void RegisterHandlers(Managed::ClassBuilder<Derived>& c)
    {
        using Self = Derived;
        VORNA_METHOD(Start);
        VORNA_METHOD(OnEnable);
        VORNA_METHOD(OnDisable);
        VORNA_METHOD(OnHover);
        VORNA_METHOD(OnPress);
        VORNA_METHOD(OnSelect);
    }

private:
    Derived& AsDerived() { return static_cast<Derived&>(*this); }
};
