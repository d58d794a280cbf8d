// PlayTriggerRules: what the event players (tweens, animations) share about their triggers: which
// message state starts a play, the two-way state read from the current touch on enable, and the
// subscription of their OnToggle to the toggle on their own object, their enable, and their
// finish list with its legacy message. A player has trigger, isStarted, isActivated, onFinished,
// legacyReceiver, legacyFunctionName, OnHover and a static current.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/EventDelegate.h"

namespace PlayTriggerRules
{
// The two-way trigger starts on either state, its forward-only form on true, its backward-only one on false.
bool Starts(int32_t trigger, int32_t twoWay, int32_t forwardOnly, int32_t backwardOnly, bool state);
// For press and hover triggers: whether the current touch presses, resp. is over, the object.
void ReadActivation(int32_t trigger, VornaEngine::GameObject* own, bool& isActivated);
// A callback-list entry calling the target's method by name.
Managed::Ref<EventDelegate> SelfEntry(VornaEngine::GameBehaviour* target, const char* method);
// Adds (follow) or removes the player's OnToggle on the change list of the toggle on its object.
void FollowToggle(VornaEngine::GameBehaviour& player, bool follow);
// In OnToggle: whether the current toggle's change starts the trigger, with its new state.
bool ToggleStarts(VornaEngine::GameBehaviour& player, int32_t trigger, bool& on);
// Sends the legacy finish message by name to the receiver, once: the receiver is cleared.
void SendLegacyFinish(Managed::Ref<VornaEngine::GameObject>& receiver, System::String* functionName);

// A re-enabled player takes the hover state the pointer gives it, reads its two-way state and
// follows its toggle again.
template<class Player>
void Enable(Player& player)
{
    Managed::Ref<VornaEngine::GameObject> own = player.GetGameObject();
    if (player.isStarted)
        player.OnHover(UICamera::IsHovered(own.Get()));
    ReadActivation(player.trigger, own.Get(), player.isActivated);
    FollowToggle(player, true);
}

// A finish list in use replaces the legacy receiver.
template<class Player>
void DropLegacyFinishIfListed(Player& player)
{
    if (VornaEngine::Object::OperatorBool(player.legacyReceiver.Get()) && EventDelegate::IsAnyValid(player.onFinished.Get()))
    {
        player.legacyReceiver = nullptr;
        player.legacyFunctionName = nullptr;
    }
}

// The finish list and the legacy message, with current naming the player while they run.
template<class Player>
void RunFinish(Player& player)
{
    Player::current = &player;
    EventDelegate::InvokeAll(player.onFinished.Get());
    SendLegacyFinish(player.legacyReceiver, player.legacyFunctionName.Get());
    Player::current = nullptr;
}
}
