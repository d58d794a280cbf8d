/*
 * Relays interaction messages to another object by name. Each message method passes its own
 * switch, the message name and an object argument to Forward, which decides whether to send. The
 * static s_Depth is shared by all forwarders and counts nested sends, because a forwarder on the
 * receiving object handles the message inside the SendMessage call of the previous one.
 */
#include "UIToolkit/Interaction/UIForwardEvents.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

void UIForwardEvents::Forward(bool wanted, const char* message, System::Object* argument)
{
    // A missing or destroyed target is a normal case and ends silently, as does a switch that is
    // off.
    if (!wanted || !VornaEngine::Object::OperatorBool(forwardTarget.Get()))
        return;
    // Sends that start at depths 0 to 9 go through. The tenth raises the count to 10, so an
    // eleventh nested one is logged and dropped, which unwinds the whole chain.
    if (s_Depth >= kMaxDepth)
    {
        VornaEngine::Debug::LogWarningMessageWithContext(System::String::New(XeloToolkitTexts::kForwardTooDeep).Get(), this);
        return;
    }
    ++s_Depth;
    // The destructor lowers the count on every way out of the send, exceptions included. It is
    // declared after the increment, so the early returns above leave the count alone.
    struct Leave
    {
        ~Leave() { --s_Depth; }
    } leave;
    forwardTarget->SendMessage(System::String::New(message).Get(), argument, VornaEngine::kSendMessageDontRequireReceiver);
}

void UIForwardEvents::OnHover(bool isOver)
{
    // The argument travels as an object, so plain values are boxed first; this happens even when
    // the switch is off. The message text must match the receiving method's name exactly.
    Forward(forwardHover, "OnHover", Managed::Box(isOver).Get());
}

void UIForwardEvents::OnPress(bool isPressed)
{
    Forward(forwardPress, "OnPress", Managed::Box(isPressed).Get());
}

void UIForwardEvents::OnClick()
{
    Forward(forwardClick, "OnClick", nullptr);
}

void UIForwardEvents::OnDoubleClick()
{
    Forward(forwardDoubleClick, "OnDoubleClick", nullptr);
}

void UIForwardEvents::OnSelect(bool selected)
{
    Forward(forwardSelect, "OnSelect", Managed::Box(selected).Get());
}

void UIForwardEvents::OnDrag(const VornaEngine::Vector2& delta)
{
    Forward(forwardDrag, "OnDrag", Managed::Box(delta).Get());
}

void UIForwardEvents::OnDrop(VornaEngine::GameObject* dropped)
{
    // A game object is already an object and needs no boxing.
    Forward(forwardDrop, "OnDrop", dropped);
}

void UIForwardEvents::OnSubmit()
{
    Forward(forwardSubmit, "OnSubmit", nullptr);
}

void UIForwardEvents::OnScroll(float delta)
{
    Forward(forwardScroll, "OnScroll", Managed::Box(delta).Get());
}

VORNA_CLASS_BEGIN(UIForwardEvents, "", "UIForwardEvents", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Forward Events (Legacy)");
    VORNA_FIELD(forwardTarget).Public();
    VORNA_FIELD(forwardHover).Public();
    VORNA_FIELD(forwardPress).Public();
    VORNA_FIELD(forwardClick).Public();
    VORNA_FIELD(forwardDoubleClick).Public();
    VORNA_FIELD(forwardSelect).Public();
    VORNA_FIELD(forwardDrag).Public();
    VORNA_FIELD(forwardDrop).Public();
    VORNA_FIELD(forwardSubmit).Public();
    VORNA_FIELD(forwardScroll).Public();
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnDrop);
    VORNA_METHOD(OnSubmit);
    VORNA_METHOD(OnScroll);
VORNA_CLASS_END
