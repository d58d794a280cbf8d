// What changes while a controller plays, kept apart from its constant: the controller memory
// (parameter values, layer weights, one state machine memory per state machine; a relocatable
// blob), the inputs (speed and one pending state request per layer), and the workspace (the
// blend-tree scratch, per-frame state machine outputs and consumed-trigger flags). All are
// made from one allocator when a controller is bound and freed together, in reverse order.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"

// Declared only, since this header uses nothing but pointers to it.
class AnimationMixerPlayable;

namespace Kinetra
{
// The playing position of one state machine: current, next and exit state with their timing, and
// the transition between them. Its one array is held by offset, so the memory can be stored and
// restored through Transfer.
struct StateMachineMemory
{
    // The length of the weight array below; the two must change together.
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    // 0 is a valid index, so the absence of a transition needs a value outside the range; the
    // source state below starts the same way.
    uint32_t m_TransitionIndex = 0xFFFFFFFFu;
    uint32_t m_TransitionSourceStateIndex = 0xFFFFFFFFu;
    uint32_t m_TransitionType = 1;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_NextStateBaseDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_CurrentStateSpeedModifier = 0.0f;
    float m_NextStateSpeedModifier = 0.0f;
    float m_ExitStateSpeedModifier = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
    bool m_FixedTransition = false;
    bool m_CleanAfterTransition = false;
    bool m_ResetPlayableGraph = false;

    static const char* GetTypeString() { return "StateMachineMemory"; }
    // The order of the calls fixes the order of the stored data, so moving, adding or dropping a
    // line changes the format. A new field that must survive a save has to be added here as well
    // as above.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The count travels with the array, so it has no line of its own.
        TransferBlobArray(transfer, m_MotionSetCount, m_MotionSetAutoWeightArray, "m_MotionSetAutoWeightArray");
        transfer.Transfer(m_CurrentStateIndex, "m_CurrentStateIndex");
        transfer.Transfer(m_NextStateIndex, "m_NextStateIndex");
        transfer.Transfer(m_ExitStateIndex, "m_ExitStateIndex");
        transfer.Transfer(m_TransitionIndex, "m_TransitionIndex");
        transfer.Transfer(m_TransitionSourceStateIndex, "m_TransitionSourceStateIndex");
        transfer.Transfer(m_TransitionType, "m_TransitionType");
        transfer.Transfer(m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
        transfer.Transfer(m_NextStatePreviousTime, "m_NextStatePreviousTime");
        transfer.Transfer(m_CurrentStateDuration, "m_CurrentStateDuration");
        transfer.Transfer(m_NextStateDuration, "m_NextStateDuration");
        transfer.Transfer(m_NextStateBaseDuration, "m_NextStateBaseDuration");
        transfer.Transfer(m_ExitStateDuration, "m_ExitStateDuration");
        transfer.Transfer(m_CurrentStateSpeedModifier, "m_CurrentStateSpeedModifier");
        transfer.Transfer(m_NextStateSpeedModifier, "m_NextStateSpeedModifier");
        transfer.Transfer(m_ExitStateSpeedModifier, "m_ExitStateSpeedModifier");
        transfer.Transfer(m_TransitionStartTime, "m_TransitionStartTime");
        transfer.Transfer(m_TransitionTime, "m_TransitionTime");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_InInterruptedTransition, "m_InInterruptedTransition");
        transfer.Transfer(m_InTransition, "m_InTransition");
        transfer.Transfer(m_InDynamicTransition, "m_InDynamicTransition");
        transfer.Transfer(m_ActiveGotoState, "m_ActiveGotoState");
        transfer.Transfer(m_FixedTransition, "m_FixedTransition");
        transfer.Transfer(m_CleanAfterTransition, "m_CleanAfterTransition");
        transfer.Transfer(m_ResetPlayableGraph, "m_ResetPlayableGraph");
        // Seven bools end the record; aligning after them keeps whatever follows from starting at
        // an odd position.
        transfer.Align();
    }
};

// Holds offsets where the inputs and the workspace hold plain pointers: this is the part that is
// transferred, while those are scratch or per-frame data.
struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<float> m_LayerWeights;
    // Stays null when the constant has no parameter list.
    OffsetPtr<ValueArray> m_Values;
    // 0 never evaluated with time, 1 first evaluation in progress, 2 evaluated before.
    uint32_t m_FirstEval = 0;
    bool m_InPlayback = false;

    static const char* GetTypeString() { return "ControllerMemory"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Machines and layers are counted separately, because a layer may have no state machine
        // and need not match one by position.
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachineMemory, "m_StateMachineMemory");
        TransferBlobArray(transfer, m_LayerCount, m_LayerWeights, "m_LayerWeights");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_InPlayback, "m_InPlayback");
        transfer.Align();
    }
    // Neither the index nor the pointers are tested: i must be below m_StateMachineCount and that
    // machine's memory must have been allocated. Being const protects only the offsets; the
    // machine returned can be changed.
    StateMachineMemory& StateMachine(uint32_t i) const { return *m_StateMachineMemory.Get()[i]; }
};

// Does not name its layer, which follows from the slot it occupies in the inputs.
struct GotoStateRequest
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TimeOffsetSeconds = 0.0f;
    bool m_FixedDuration = false;
};

// Owns the request array through a plain pointer, so a copy of this struct shares the requests and
// must not be destroyed as well.
struct ControllerInputs
{
    float m_Speed = 1.0f;
    uint32_t m_RequestCount = 0;
    GotoStateRequest* m_Requests = nullptr;
};

// The state message masks: enter, exit, update, move, IK; none.
enum StateMessage : uint32_t
{
    kStateMessageOnEnter = 1,
    kStateMessageOnExit = 2,
    kStateMessageOnUpdate = 4,
    kStateMessageOnMove = 8,
    kStateMessageOnIK = 16,
    kStateMessageOnStateMachineEnter = 32,
    kStateMessageOnStateMachineExit = 64,
    // None has a bit of its own instead of being 0, so a test for any of the other bits fails on
    // it.
    kStateMessageNone = 128,
    // 16 + 8 + 1: IK, move and enter.
    kStateMessagesEntered = 25,
    // 16 + 8 + 2: IK, move and exit.
    kStateMessagesLeft = 26,
    // 16 + 8 + 4: IK, move and update.
    kStateMessagesPlaying = 28,
};

struct BlendLeaf
{
    float m_Weight = 0.0f;
    int32_t m_ClipIndex = 0;
    float m_TimeScale = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    int32_t m_InputIndex = 0;
};

// The capacity is the room in the array, not the number of leaves in use, which is not stored
// here.
struct BlendLeafList
{
    BlendLeaf* m_Leaves = nullptr;
    uint32_t m_Capacity = 0;
    float m_Duration = 0.0f;
};

// The two belong together: an entry of the constant gives a parameter's type and index, and the
// index selects a value in the array of that type. Both are borrowed.
struct BlendParameterBinding
{
    const ValueArrayConstant* m_Constant = nullptr;
    const ValueArray* m_Values = nullptr;
};

// Scratch for evaluating one tree at a time. The leaves and the four arrays are made with the same
// length, but only the leaf list records it; the parameter binding is not freed with them.
struct BlendTreeWorkspace
{
    BlendParameterBinding m_Parameters;
    BlendLeafList m_LeafList;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    int32_t* m_ChildIndices = nullptr;
    float2* m_Points = nullptr;
};

// Starts with no messages for either state.
struct StateMachineOutput
{
    bool m_IKOnFeet = false;
    uint32_t m_CurrentStateMessages = kStateMessageNone;
    uint32_t m_NextStateMessages = kStateMessageNone;
    // One state machine mixer per motion set (the controller playable's graph).
    AnimationMixerPlayable* const* m_StateMixers = nullptr;
    bool m_Interrupted = false;
};

// Owns the blend-tree scratch alone. The parameters and the trigger flags are not allocated with
// it, and destroying it leaves them untouched.
struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    BlendTreeWorkspace* m_BlendTrees = nullptr;
    const ValueArrayConstant* m_Parameters = nullptr;
    uint8_t* m_TriggerConsumed = nullptr;
    uint32_t m_LeafCapacity = 0;
};

// The workspace and output arrays run in parallel, both indexed by state machine, and each entry
// is allocated on its own.
struct ControllerWorkspace
{
    uint32_t m_StateMachineCount = 0;
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    // Bools are counted along with triggers, so this can exceed the number of triggers.
    uint32_t m_TriggerCount = 0;
    uint8_t* m_TriggerConsumed = nullptr;
    // The largest count of any machine; a single machine may use fewer of the weights.
    uint32_t m_MotionSetCount = 0;
    float* m_MotionSetWeights = nullptr;
};

// The largest node count of the trees the states name for motion sets below the state
// machine's count (0 without trees).
uint32_t ComputeLeafCapacity(const StateMachineConstant& stateMachine);

ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& stateMachine, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
ControllerInputs* CreateControllerInputs(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerInputs(ControllerInputs* inputs, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
// leafCapacity should come from ComputeLeafCapacity for the same machine, or a larger tree would
// overrun the scratch.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& stateMachine, uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& stateMachine, memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspaces(uint32_t motionSetCount, uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyBlendTreeWorkspaces(BlendTreeWorkspace* workspaces, uint32_t motionSetCount, memory::Allocator& allocator);
}
