/*
 * Adds drag following to the shared pose feedback. OnPress records the press state and then hands
 * over to the base handler; while that state is set, dragging over the object tweens the target to
 * its hovered pose and dragging out tweens it back to rest.
 */
#include "UIToolkit/Interaction/UIButtonOffset.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenPosition.h"

void UIButtonOffset::OnPress(bool pressed)
{
    isPressed = pressed;
    UIButtonPoseFeedback::OnPress(pressed);
}

void UIButtonOffset::OnDragOver()
{
    if (!isPressed)
        return;
    StartOnce();
    // The goal is the hovered pose although the control is still pressed; with the default zero
    // hoverOffset it equals the rest position.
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
    Self::RegisterHandlers(c);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
VORNA_CLASS_END
