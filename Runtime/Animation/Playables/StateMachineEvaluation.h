// One update of a controller's state machine: it advances the current state (and the next one
// during a transition), takes a pending play request, tests the transitions that may fire in
// the order the running transition's interruption settings give, advances and completes the
// running transition, and drives the playables the controller playable built for it (state
// machine mixers, state mixers, clip and pose playables). It samples nothing itself.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ControllerMemory.h"

struct AnimationClipOverride;
class AnimationMixerPlayable;
class BehaviourMessageDispatcher;

namespace Kinetra
{
struct AnimationSetClipEntry;
}


struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const AnimationClipOverride* m_ClipOverrides = nullptr;
    uint32_t m_ClipOverrideCount = 0;
    const Kinetra::AnimationSetClipEntry* m_ClipList = nullptr;
    uint32_t m_ClipCount = 0;
    float m_Speed = 1.0f;
    const Kinetra::ValueArrayConstant* m_Parameters = nullptr;
    Kinetra::ValueArray* m_Values = nullptr;
    // Per motion set its share of the state's duration.
    const float* m_MotionSetWeights = nullptr;
    Kinetra::GotoStateRequest* m_Request = nullptr;
    uint32_t m_FirstEval = 0;
    BehaviourMessageDispatcher* m_Sender = nullptr;
    // The controller has state machine behaviours to tell about entry and exit nodes.
    bool m_HasBehaviours = false;
    int32_t m_LayerIndex = 0;
};

void EvaluateStateMachine(const Kinetra::StateMachineConstant& stateMachine, const StateMachineInput& input, Kinetra::StateMachineOutput& output,
                          Kinetra::StateMachineMemory& memory, Kinetra::StateMachineWorkspace& workspace);

// A behaviour message ended what may be sent (the controller went away): the update stops.
bool EvaluationMustStop(const StateMachineInput& input);
// The first state whose full path, path or name ID is the ID, −1 for none.
int32_t FindStateByID(const Kinetra::StateMachineConstant& stateMachine, uint32_t id);
bool TestCondition(const Kinetra::ConditionConstant& condition, const Kinetra::ValueArrayConstant& parameters, const Kinetra::ValueArray& values);
// The running transition, null for none.
const Kinetra::TransitionConstant* GetCurrentTransition(const Kinetra::StateMachineConstant& stateMachine, const Kinetra::StateMachineMemory& memory);
// The pass in which the running transition's own list is tested; −1 for no restriction.
int32_t GetOwnTransitionPass(uint32_t interruptionSource, int32_t kind);

// The state mixer of a side: a state machine mixer's input 0 for the current state (input 2
// while an interrupted transition holds the frozen pose at 0), input 1 for the next one.
AnimationMixerPlayable* StateMixerOf(const AnimationMixerPlayable& stateMachineMixer, const Kinetra::StateMachineMemory& memory, bool current);
