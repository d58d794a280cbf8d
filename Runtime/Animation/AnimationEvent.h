// A named call stored in a clip at a point of its timeline: when a player passes that point,
// the method of that name is called on every script component of the animated game object,
// with at most one argument taken from the event.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class AnimationState;
struct AnimatorClipInfo;
struct AnimatorStateInfo;
namespace Vorna
{
class Component;
}

struct AnimationEvent
{
    float time = 0.0f;
    core::string functionName;
    // The string argument.
    core::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    // Stored and handed to scripts; the call does not use it.
    int32_t messageOptions = 0;
    // Set only during a call: the legacy state that fires the event, or the state-machine
    // player's state and clip information.
    AnimationState* stateSender = nullptr;
    const AnimatorStateInfo* animatorStateInfo = nullptr;
    const AnimatorClipInfo* animatorClipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// Calls the event's method on the script components of the component's game object, in
// component order. False when that game object is not active.
bool FireAnimationEvent(AnimationEvent& event, Vorna::Component& component, AnimationState* state, const AnimatorStateInfo* stateInfo,
                        const AnimatorClipInfo* clipInfo);

// The managed AnimationState of a legacy state (null for none), installed by the legacy
// animation player; without it events carry no state sender.
using AnimationStateWrapperGetter = ScriptingObjectPtr (*)(AnimationState* state);
void SetAnimationStateWrapperGetter(AnimationStateWrapperGetter getter);
