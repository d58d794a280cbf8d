/*
 * Turns pointer messages into a state and the state into a colour tween on the target. Handlers
 * ask ReadyForMessages first, then call SetState, which stores a changed state and has
 * ApplyStateColor start the tween. InitTarget runs on first use from whichever method needs it and
 * samples the target's present colour as the normal one. That sample must be taken before the
 * first tween, or a tinted colour would be taken for normal.
 */
#include "UIToolkit/UI/UIButtonColor.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenColor.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Color;
using VornaEngine::Object;

Color UIButtonColor::GetNormalColor()
{
    if (!isInitialized)
        InitTarget();
    return normalColor;
}

void UIButtonColor::SetNormalColor(const Color& color)
{
    // Initialising later would overwrite the colour stored below with the one read from the
    // target.
    if (!isInitialized)
        InitTarget();
    normalColor = color;
    // Passing through Disabled makes SetState see a change, so the state's colour is applied again.
    const int32_t remembered = state;
    state = Disabled;
    // For example, in Hover the state goes from 1 to 3 and back to 1, which starts a new tween to
    // hoverColor.
    SetState(remembered, false);
}

void UIButtonColor::CacheNormalColor()
{
    if (!isInitialized)
        InitTarget();
}

void UIButtonColor::InitTarget()
{
    // Set up front and taken back only when the target turns out to have nothing to tint.
    isInitialized = true;
    // Outside play mode a missing target defaults to this object; in play it stays missing.
    if (!Object::OperatorBool(colorTarget.Get()) && !VornaEngine::Application::GetIsPlaying())
        colorTarget = GetGameObject();
    if (Object::OperatorBool(colorTarget.Get()))
        targetWidget = colorTarget->GetComponent<UIWidget>();
    Color color{};
    // The first source found wins: widget, then renderer, then light. With no target at all the
    // method leaves with isInitialized still set, and the target check in ReadyForMessages keeps
    // the messages without effect.
    if (Object::OperatorBool(targetWidget.Get()))
        color = targetWidget->GetColor();
    else if (!Object::OperatorBool(colorTarget.Get()))
        return;
    else if (Managed::Ref<VornaEngine::Renderer> renderer = colorTarget->GetComponent<VornaEngine::Renderer>(); Object::OperatorBool(renderer.Get()))
    {
        Managed::Ref<VornaEngine::Material> material = VornaEngine::Application::GetIsPlaying() ? renderer->GetMaterial() : renderer->GetSharedMaterial();
        color = material->GetMainColor();
    }
    else if (Managed::Ref<VornaEngine::Light> light = colorTarget->GetComponent<VornaEngine::Light>(); Object::OperatorBool(light.Get()))
        color = light->GetColor();
    else
    {
        // Nothing here can be tinted. Clearing the flag as well lets a target assigned later be
        // initialised on the next use.
        colorTarget = nullptr;
        isInitialized = false;
        return;
    }
    // Both start equal. SetNormalColor changes only normalColor, so startingColor stays available
    // for ResetNormalColor.
    normalColor = color;
    startingColor = color;
}

void UIButtonColor::ApplyStateColor(bool instant)
{
    if (!Object::OperatorBool(colorTarget.Get()))
        return;
    // A state outside 1 to 3 falls through to normalColor.
    const Color color = state == Hover ? hoverColor : state == Pressed ? pressedColor : state == Disabled ? disabledColor : normalColor;
    Managed::Ref<TweenColor> tween = TweenColor::Begin(colorTarget.Get(), duration, color);
    // An instant change still begins a tween, then jumps to its end value and stops it, so both
    // ways go through the same component.
    if (instant && tween)
    {
        tween->SetValue(tween->to);
        tween->SetEnabled(false);
    }
}

void UIButtonColor::SetState(int32_t newState, bool instant)
{
    if (!isInitialized)
    {
        // Set before the call because InitTarget may clear it again when it drops the target.
        isInitialized = true;
        InitTarget();
    }
    // This test comes after initialising, so even a call with the present state leaves the target
    // sampled.
    if (newState == state)
        return;
    state = newState;
    ApplyStateColor(instant);
}

void UIButtonColor::Start()
{
    if (!isInitialized)
        InitTarget();
    // The state starts as Normal, so a button that begins disabled has to be moved to its disabled
    // colour, at once rather than with a fade.
    if (!GetIsEnabled())
        SetState(Disabled, true);
}

void UIButtonColor::OnEnable()
{
    Managed::Ref<VornaEngine::GameObject> own = GetGameObject();
    // On an enabling before Start nothing is initialised yet, and the hover check is left out.
    if (isInitialized)
        OnHover(UICamera::IsHovered(own.Get()));
    // The touch is looked at after hover so that it has the last word: a press that began here
    // gives Pressed, and a touch merely over the object gives Hover.
    if (UICamera::TouchRecord* touch = UICamera::currentTouch.Get())
    {
        if (touch->pressedObject.Get() == own.Get())
            OnPress(true);
        else if (touch->currentObject.Get() == own.Get())
            OnHover(true);
    }
}

void UIButtonColor::OnDisable()
{
    if (!isInitialized || state == Normal)
        return;
    SetState(Normal, true);
    if (!Object::OperatorBool(colorTarget.Get()))
        return;
    // Leaves the target's tween at normalColor and switched off, so no fade carries on after the
    // button is disabled.
    if (Managed::Ref<TweenColor> tween = colorTarget->GetComponent<TweenColor>(); Object::OperatorBool(tween.Get()))
    {
        tween->SetValue(normalColor);
        tween->SetEnabled(false);
    }
}

bool UIButtonColor::ReadyForMessages()
{
    // Tested first, so a disabled button does not initialise its target from here.
    if (!GetIsEnabled())
        return false;
    if (!isInitialized)
        InitTarget();
    // Checked last because InitTarget can drop a target that has nothing to tint.
    return Object::OperatorBool(colorTarget.Get());
}

void UIButtonColor::OnHover(bool isOver)
{
    if (ReadyForMessages())
        SetState(isOver ? Hover : Normal, false);
}

void UIButtonColor::OnPress(bool isPressed)
{
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    // A press means nothing without a touch record, since the release below has to know which
    // object the touch is over.
    if (touch == nullptr || !ReadyForMessages())
        return;
    if (isPressed)
    {
        SetState(Pressed, false);
        return;
    }
    Managed::Ref<VornaEngine::GameObject> own = GetGameObject();
    // Released over something else, so the button goes back to Normal.
    if (touch->currentObject.Get() != own.Get())
    {
        SetState(Normal, false);
        return;
    }
    const int32_t scheme = UICamera::GetCurrentScheme();
    // After a release on the button itself, a controller keeps it in Hover, the mouse does so only
    // while still over it, and a touch returns it to Normal.
    const bool hover = scheme == UICamera::Controller || (scheme == UICamera::Mouse && UICamera::IsHovered(own.Get()));
    SetState(hover ? Hover : Normal, false);
}

void UIButtonColor::OnDragOver()
{
    if (ReadyForMessages())
        SetState(Pressed, false);
}

void UIButtonColor::OnDragOut()
{
    if (ReadyForMessages())
        SetState(Normal, false);
}

VORNA_CLASS_BEGIN(UIButtonColor, "", "UIButtonColor", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Color");
    VORNA_FIELD(colorTarget).Public();
    VORNA_FIELD(hoverColor).Public();
    VORNA_FIELD(pressedColor).Public();
    VORNA_FIELD(disabledColor).Public();
    VORNA_FIELD(duration).Public();
    // From here to state the fields are runtime values, not saved; InitTarget and SetState build
    // them up again.
    VORNA_FIELD(startingColor).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(normalColor).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isInitialized).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(targetWidget).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(state).Flags(Managed::kFieldNotSerialized);
    // Registered as virtual so that UIButton can replace it with its collider-based version; the
    // handlers above go through it.
    VORNA_NAMED_METHOD("get_isEnabled", GetIsEnabled).Virtual();
    VORNA_NAMED_METHOD("set_isEnabled", SetIsEnabled).Virtual();
    VORNA_METHOD(InitTarget).Virtual();
    VORNA_METHOD(OnEnable).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(OnHover).Virtual();
    VORNA_METHOD(OnPress).Virtual();
    VORNA_METHOD(OnDragOver).Virtual();
    VORNA_METHOD(OnDragOut).Virtual();
    VORNA_METHOD(SetState).Virtual();
    VORNA_NAMED_METHOD("get_state", GetState);
    VORNA_NAMED_METHOD("set_state", SetStateProperty);
    VORNA_NAMED_METHOD("get_normalColor", GetNormalColor);
    VORNA_NAMED_METHOD("set_normalColor", SetNormalColor);
    VORNA_METHOD(ResetNormalColor);
    VORNA_METHOD(CacheNormalColor);
    VORNA_METHOD(Start);
    VORNA_METHOD(ApplyStateColor);
VORNA_CLASS_END
