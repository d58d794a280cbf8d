#include "ScriptingAPI/Animation/StateMachineBehaviour.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Animation/Animator.h"

namespace
{
using BehaviourPlayable = VornaEngine::StateMachineBehaviour::ControllerPlayable;
using StateCall = void (VornaEngine::StateMachineBehaviour::*)(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo, int32_t);
using StateCallWithPlayable = void (VornaEngine::StateMachineBehaviour::*)(VornaEngine::Animator*, VornaEngine::AnimatorStateInfo, int32_t,
                                                                            BehaviourPlayable);
using MachineCall = void (VornaEngine::StateMachineBehaviour::*)(VornaEngine::Animator*, int32_t);
using MachineCallWithPlayable = void (VornaEngine::StateMachineBehaviour::*)(VornaEngine::Animator*, int32_t, BehaviourPlayable);
}

VORNA_CLASS_BEGIN(VornaEngine::StateMachineBehaviour, "VornaEngine", "StateMachineBehaviour", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSerializable)
    VORNA_METHOD_OVERLOAD(OnStateEnter, StateCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateUpdate, StateCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateExit, StateCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateMove, StateCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateIK, StateCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateMachineEnter, MachineCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateMachineExit, MachineCall).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateEnter, StateCallWithPlayable).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateUpdate, StateCallWithPlayable).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateExit, StateCallWithPlayable).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateMove, StateCallWithPlayable).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateIK, StateCallWithPlayable).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateMachineEnter, MachineCallWithPlayable).Virtual();
    VORNA_METHOD_OVERLOAD(OnStateMachineExit, MachineCallWithPlayable).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::SharedBetweenAnimatorsAttribute, "VornaEngine", "SharedBetweenAnimatorsAttribute", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
VORNA_CLASS_END
