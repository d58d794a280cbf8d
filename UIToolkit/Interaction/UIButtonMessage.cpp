/*
 * Turns pointer, selection and click events into a named message. Each handler compares its event
 * with the one configured trigger and calls Send on a match. Send delivers to the target alone or
 * to the objects of the transforms found beneath it, passing this component's object as the
 * argument.
 */
#include "UIToolkit/Interaction/UIButtonMessage.h"

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIButtonFeedback.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::GameObject;
using VornaEngine::Object;

void UIButtonMessage::OnEnable()
{
    // Replays the hover state, so enabling can itself send: with HoverOut and no pointer over the
    // object, OnHover(false) matches.
    if (isStarted)
        OnHover(UICamera::IsHovered(GetGameObject().Get()));
}

void UIButtonMessage::OnHover(bool isOver)
{
    if (GetEnabled() && ((isOver && trigger == HoverIn) || (!isOver && trigger == HoverOut)))
        Send();
}

void UIButtonMessage::OnPress(bool isPressed)
{
    if (GetEnabled() && ((isPressed && trigger == Press) || (!isPressed && trigger == Release)))
        Send();
}

void UIButtonMessage::OnSelect(bool isSelected)
{
    // The shared handler calls back into OnHover, so a selection change can fire the HoverIn and
    // HoverOut triggers. Selecting counts only under the controller scheme, while deselecting
    // counts under any.
    UIButtonFeedback::OnSelect(*this, isSelected);
}

void UIButtonMessage::OnClick()
{
    if (GetEnabled() && trigger == Click)
        Send();
}

void UIButtonMessage::OnDoubleClick()
{
    if (GetEnabled() && trigger == DoubleClick)
        Send();
}

void UIButtonMessage::Send()
{
    if (functionName.Get() == nullptr || functionName->GetLength() == 0)
        return;
    Managed::Ref<GameObject> own = GetGameObject();
    // The fallback is stored in the field, so later sends keep using this object until target is
    // set again.
    if (!Object::OperatorBool(target.Get()))
        target = own;
    if (!includeChildren)
    {
        // The argument is the sending object, even when the receiver is a different one. A
        // receiver without such a method is accepted silently.
        target->SendMessage(functionName.Get(), own.Get(), VornaEngine::kSendMessageDontRequireReceiver);
        return;
    }
    // Collected before the first message goes out, so objects that a receiver adds meanwhile are
    // not in this round.
    Managed::Ref<System::Array> transforms = target->GetTransform()->GetComponentsInChildrenDefault<VornaEngine::Transform>();
    for (int32_t i = 0; i < transforms->GetLength(); ++i)
    {
        Managed::Ref<GameObject> child = static_cast<VornaEngine::Transform*>(transforms->GetRef(i))->GetGameObject();
        child->SendMessage(functionName.Get(), own.Get(), VornaEngine::kSendMessageDontRequireReceiver);
    }
}

VORNA_CLASS_BEGIN(UIButtonMessage, "", "UIButtonMessage", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Message (Legacy)");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(functionName).Public();
    VORNA_FIELD(trigger).Public();
    VORNA_FIELD(includeChildren).Public();
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(Send);
VORNA_CLASS_END
