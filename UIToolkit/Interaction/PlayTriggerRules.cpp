/*
 * Decides whether an event's state starts a player's trigger and ties the player to the toggle on
 * its object. FollowToggle subscribes the player's OnToggle by name, and ToggleStarts reads the
 * notifying toggle and passes its value to the matching rule in Starts.
 */
#include "UIToolkit/Interaction/PlayTriggerRules.h"

#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Tween/UITweenBase.h"

using Managed::Ref;

namespace PlayTriggerRules
{
bool Starts(int32_t trigger, int32_t twoWay, int32_t forwardOnly, int32_t backwardOnly, bool state)
{
    // For the toggle triggers with state false, ToggleChanged and ToggledOff start a play and
    // ToggledOn does not.
    return trigger == twoWay || (trigger == forwardOnly && state) || (trigger == backwardOnly && !state);
}

void ReadActivation(int32_t trigger, VornaEngine::GameObject* own, bool& isActivated)
{
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    // With no current touch, or with a trigger not tested below, isActivated keeps its previous
    // value.
    if (touch == nullptr)
        return;
    if (trigger == PlayTrigger::Press || trigger == PlayTrigger::PressDown)
        isActivated = touch->pressedObject.Get() == own;
    if (trigger == PlayTrigger::Hover || trigger == PlayTrigger::HoverIn)
        isActivated = touch->currentObject.Get() == own;
}

Ref<EventDelegate> SelfEntry(VornaEngine::GameBehaviour* target, const char* method)
{
    Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithTarget(target, System::String::New(method).Get());
    return entry;
}

void FollowToggle(VornaEngine::GameBehaviour& player, bool follow)
{
    Ref<UIToggle> toggle = player.GetComponent<UIToggle>();
    if (!VornaEngine::Object::OperatorBool(toggle.Get()))
        return;
    // Removal also passes a newly made entry, so it depends on a match by target and method name,
    // not by object identity.
    Ref<EventDelegate> entry = SelfEntry(&player, "OnToggle");
    if (follow)
        EventDelegate::AddEntry(toggle->onChange.Get(), entry.Get());
    else
        EventDelegate::RemoveEntry(toggle->onChange.Get(), entry.Get());
}

bool ToggleStarts(VornaEngine::GameBehaviour& player, int32_t trigger, bool& on)
{
    UIToggle* toggle = UIToggle::GetCurrent();
    // Returning here leaves the caller's on unwritten; past this point it is set even if the
    // trigger does not start.
    if (!player.GetEnabled() || toggle == nullptr)
        return false;
    on = toggle->GetValue();
    return Starts(trigger, PlayTrigger::ToggleChanged, PlayTrigger::ToggledOn, PlayTrigger::ToggledOff, on);
}

void SendLegacyFinish(Ref<VornaEngine::GameObject>& receiver, System::String* functionName)
{
    if (VornaEngine::Object::OperatorBool(receiver.Get()) && functionName && functionName->GetLength() > 0)
        receiver->SendMessage(functionName, nullptr, VornaEngine::kSendMessageDontRequireReceiver);
    // The reference is the caller's own field, so it is cleared even when an empty name meant that
    // nothing was sent.
    receiver = nullptr;
}
}
