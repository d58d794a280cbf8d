/*
 * Connects four touch buttons with the direction bits of the base pad. OnStarted finds the buttons
 * on their objects, and HasStick then decides which way the state flows. Without a stick,
 * UpdateWithoutStick copies each button's Pressed into its bit; with one, OnDirectionChanged
 * forces the button to match the bit.
 */
#include "Game/Controls/TouchButtonPad.h"

#include "Game/Controls/TouchButton.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

void TouchButtonPad::OnStarted()
{
    const auto take = [](VornaEngine::GameObject* object) {
        // A missing object or component gives null, which the other methods accept: that direction
        // simply reads as not pressed.
        return VornaEngine::Object::OperatorBool(object) ? object->GetComponent<TouchButton>() : Managed::Ref<TouchButton>();
    };
    LeftButton = take(LeftObject.Get());
    RightButton = take(RightObject.Get());
    UpButton = take(UpObject.Get());
    DownButton = take(DownObject.Get());
    SetDirectionSilently(kLeft | kRight | kUp | kDown, false);
    if (!HasStick())
        return;
    for (TouchButton* button : {LeftButton.Get(), RightButton.Get(), UpButton.Get(), DownButton.Get()})
        if (VornaEngine::Object::OperatorBool(button) && !button->Disabled)
        {
            TouchControlUtil::Warn(GameNames::Controls::kPadButtonDisabled);
            // A disabled button skips touches in its own Update, so fingers cannot work against
            // the state forced from the stick.
            button->Disabled = true;
        }
}

TouchButton* TouchButtonPad::ButtonFor(int32_t direction) const
{
    switch (direction)
    {
    case kLeft: return LeftButton.Get();
    case kRight: return RightButton.Get();
    case kUp: return UpButton.Get();
    case kDown: return DownButton.Get();
    // A mask of several directions matches no case and also gives null.
    default: return nullptr;
    }
}

void TouchButtonPad::OnDirectionChanged(int32_t direction, bool on)
{
    TouchButton* button = ButtonFor(direction);
    // Without a stick the button is itself the source. Forcing it then would keep it pressed after
    // the finger is lifted, because a forced button does not release.
    if (HasStick() && VornaEngine::Object::OperatorBool(button))
        button->SetForced(on);
}

void TouchButtonPad::UpdateWithoutStick()
{
    const auto pressed = [this](int32_t direction) {
        TouchButton* button = ButtonFor(direction);
        return VornaEngine::Object::OperatorBool(button) && button->Pressed;
    };
    // The bits of an axis that is switched off are left as they are, not cleared.
    if (Horizontal)
    {
        SetDirection(kLeft, pressed(kLeft));
        SetDirection(kRight, pressed(kRight));
    }
    if (Vertical)
    {
        SetDirection(kUp, pressed(kUp));
        SetDirection(kDown, pressed(kDown));
    }
}

VORNA_CLASS_BEGIN(TouchButtonPad, "", "TouchButtonPad", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(LeftObject).Public();
    VORNA_FIELD(RightObject).Public();
    VORNA_FIELD(UpObject).Public();
    VORNA_FIELD(DownObject).Public();
    VORNA_FIELD(LeftButton);
    VORNA_FIELD(RightButton);
    VORNA_FIELD(UpButton);
    VORNA_FIELD(DownButton);
VORNA_CLASS_END
