// VornaEngine.StateMachineBehaviour: the base of the script objects an animator controller
// attaches to its states and state machines. Every callback is empty, in both its forms (with
// and without the controller playable), so a subclass overrides only what it needs; the
// animator calls the most derived one. SharedBetweenAnimatorsAttribute marks a behaviour class
// whose one instance serves every animator instead of a copy for each.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Animation/AnimatorInfo.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/Director/Playable.h"

namespace VornaEngine
{
class Animator;

class StateMachineBehaviour : public ScriptableObject
{
    VORNA_CLASS(StateMachineBehaviour, ScriptableObject)
public:
    using ControllerPlayable = Experimental::Director::AnimatorControllerPlayable;

    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateMachineEnter(Animator*, int32_t) {}
    virtual void OnStateMachineExit(Animator*, int32_t) {}
    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable) {}
    virtual void OnStateMachineEnter(Animator*, int32_t, ControllerPlayable) {}
    virtual void OnStateMachineExit(Animator*, int32_t, ControllerPlayable) {}
};

class SharedBetweenAnimatorsAttribute : public System::Object
{
    VORNA_CLASS(SharedBetweenAnimatorsAttribute, System::Object)
};
}
