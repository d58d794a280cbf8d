// PlayTriggerRules: what the event players (tweens, animations) share about their triggers: which
// message state starts a play, the two-way state read from the current touch on enable, and the
// subscription of their OnToggle to the toggle on their own object.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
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
}
