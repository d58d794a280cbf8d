/*
 * Steps one layer's state machine by a frame and writes the outcome into its playables.
 * EvaluateStateMachine drives the rest: it advances the current state, takes a pending request or
 * tests transitions, freezes the pose of an interrupted one, then advances the next state and
 * blends the two. What lasts between frames lives in StateMachineMemory, while the mixers and clip
 * playables hold the weights, clips and times of the present frame. Memory and mixer ports have to
 * agree on which mixer is the current one, so the order of the steps matters, above all around
 * swaps and interruptions.
 */
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/BehaviourMessageDispatcher.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"

using namespace Kinetra;

namespace
{
// In m_TransitionSourceStateIndex it means the any-state list; in m_TransitionIndex it means that
// no listed transition is running, which is also the case for a requested one.
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
// Duration of a state whose speed is zero. Dividing by it gives 0, so offsets in seconds vanish
// for such a state.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Input ports of a state machine mixer. During an interrupted transition the roles of the first
// and last are exchanged: the frozen pose sits at port 0 and the current state's mixer waits at
// port 2, so the current state's mixer must be looked up through StateMixerOf.
enum StateMachineMixerInput : int32_t
{
    kMixerCurrent = 0,
    kMixerNext = 1,
    kMixerInterruptionPose = 2,
};

// Outcome of testing one transition.
struct TransitionTest
{
    bool fires = false;
    // How far the time ran past the exit time, in normalized time of the state whose list was
    // tested; 0 for a transition without exit time.
    float overshoot = 0.0f;
};

// The stretch of time a transition list is tested against.
struct TimeInput
{
    // Normalized time, where 1 is one pass through the state and 2.5 is halfway through the third.
    float time;
    float previous;
    // Goes into the memory as the transition's source when one fires: a state index, or kNoIndex
    // for the any-state list.
    uint32_t source;
};

// Null when the ID is not in the table. The entry's m_Index counts within the values of its own
// type, so it has to be checked against that type's count before use.
const ValueConstant* FindParameter(const ValueArrayConstant* parameters, uint32_t id)
{
    const int32_t entry = FindIndexInIDArray(parameters, id);
    return entry >= 0 ? &parameters->m_ValueArray.Get()[entry] : nullptr;
}

// On failure the value is left untouched, so callers put their default in it first. An ID of 0
// means that no parameter is set.
bool ReadFloat(const StateMachineInput& input, uint32_t id, float& value)
{
    const ValueConstant* entry = id != 0 ? FindParameter(input.m_Parameters, id) : nullptr;
    if (entry == nullptr || entry->m_Type != kValueTypeFloat || input.m_Values == nullptr || entry->m_Index >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues.Get()[entry->m_Index];
    return true;
}

// Same contract as ReadFloat. Triggers are accepted too because they share the bool values.
bool ReadBool(const StateMachineInput& input, uint32_t id, bool& value)
{
    const ValueConstant* entry = id != 0 ? FindParameter(input.m_Parameters, id) : nullptr;
    if (entry == nullptr || (entry->m_Type != kValueTypeBool && entry->m_Type != kValueTypeTrigger) || input.m_Values == nullptr ||
        entry->m_Index >= input.m_Values->m_BoolCount)
        return false;
    value = input.m_Values->m_BoolValues.Get()[entry->m_Index];
    return true;
}

// The cast is unchecked, so the port must be one that holds a mixer at the moment; port 0 of an
// interrupted state machine holds a pose instead.
AnimationMixerPlayable* MixerInput(const Playable& mixer, int32_t port)
{
    Playable* source = mixer.GetInputSource(uint32_t(port));
    return IsRealPlayable(source) ? static_cast<AnimationMixerPlayable*>(source) : nullptr;
}

// Null means that there is nothing to drive for this motion set, and callers skip it. The index is
// not checked here.
AnimationMixerPlayable* MachineMixer(const StateMachineOutput& output, uint32_t motionSet)
{
    return output.m_StateMixers != nullptr ? output.m_StateMixers[motionSet] : nullptr;
}

// The clip playables of a state mixer are its inputs before the last (the pose slot).
AnimationClipPlayable* ClipPlayableAt(AnimationMixerPlayable& mixer, uint32_t input)
{
    // With three inputs, 0 and 1 are clips and 2 gives null. Adding to the input instead of
    // subtracting from the count keeps an empty mixer from wrapping below zero.
    return input + 1 < mixer.GetInputCount() ? static_cast<AnimationClipPlayable*>(mixer.GetInputSource(input)) : nullptr;
}

AnimationPosePlayable* PoseSlot(AnimationMixerPlayable& mixer)
{
    const uint32_t count = mixer.GetInputCount();
    return count > 0 ? static_cast<AnimationPosePlayable*>(mixer.GetInputSource(count - 1)) : nullptr;
}

// The index is returned unchecked; callers compare it with the state count.
uint32_t SideState(const StateMachineMemory& memory, bool current)
{
    return current ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
}

// Tells whether a side contributes something in a motion set. The pose slot counts as well, so a
// state that merely holds its pose is not taken for an empty one. The frozen pose of an
// interrupted transition stands in for the current state and counts as weight.
bool StateMixerHasWeight(const StateMachineOutput& output, const StateMachineMemory& memory, uint32_t motionSet, bool current)
{
    if (current && memory.m_InInterruptedTransition)
        return true;
    AnimationMixerPlayable* machine = MachineMixer(output, motionSet);
    AnimationMixerPlayable* mixer = machine != nullptr ? StateMixerOf(*machine, memory, current) : nullptr;
    for (uint32_t i = 0; mixer != nullptr && i < mixer->GetInputCount(); ++i)
        if (mixer->GetInputWeight(i) != 0.0f)
            return true;
    return false;
}

// A state mixer holds the controller's clip playables and its pose slot, nothing else.
void SendMessagesToStateClips(uint32_t mask, const StateMachineMemory& memory, const StateMachineOutput& output, bool current)
{
    // Playables without weight get kStateMessageNone whatever the mask. None also works as "not
    // decided yet": EvaluateState replaces it on weighted clips and leaves other masks alone.
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
    {
        AnimationMixerPlayable* machine = MachineMixer(output, k);
        AnimationMixerPlayable* mixer = machine != nullptr ? StateMixerOf(*machine, memory, current) : nullptr;
        const uint32_t inputs = mixer != nullptr ? mixer->GetInputCount() : 0;
        for (uint32_t i = 0; i + 1 < inputs; ++i)
            if (AnimationClipPlayable* playable = ClipPlayableAt(*mixer, i))
                playable->m_StateMessages = mixer->GetInputWeight(i) > 0.0f ? mask : kStateMessageNone;
    }
}

// Follows the override list for one clip of the controller. An override whose replacement is not
// found or is not an animation clip is passed over, and the controller's own clip is the fallback.
AnimationClip* ResolveClip(const StateMachineInput& input, uint32_t clipIndex)
{
    if (clipIndex >= input.m_ClipCount)
        return nullptr;
    AnimationClip* clip = const_cast<AnimationClip*>(input.m_ClipList[clipIndex].m_Clip);
    if (clip == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < input.m_ClipOverrideCount; ++i)
        if (input.m_ClipOverrides[i].originalInstanceID == clip->GetInstanceID())
        {
            Object* replacement = Object::IDToPointer(input.m_ClipOverrides[i].replacementInstanceID);
            if (replacement != nullptr && replacement->IsDerivedFromClassID(AnimationClip::kClassID))
                return static_cast<AnimationClip*>(replacement);
        }
    return clip;
}

// Puts the clips of a side's state into its mixer. Weights and times are set later by
// EvaluateState, so this has to run before it whenever the side changes to another state.
void BindStateClips(const StateMachineConstant& stateMachine, const StateMachineInput& input, const StateMachineOutput& output,
                    const StateMachineMemory& memory, bool current)
{
    const uint32_t stateIndex = SideState(memory, current);
    if (stateIndex >= stateMachine.m_StateCount)
        return;
    const StateConstant& state = stateMachine.State(stateIndex);
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
    {
        const BlendTreeConstant* tree = state.BlendTree(k);
        AnimationMixerPlayable* machine = MachineMixer(output, k);
        AnimationMixerPlayable* mixer = machine != nullptr ? StateMixerOf(*machine, memory, current) : nullptr;
        if (tree == nullptr || mixer == nullptr)
            continue;
        uint32_t leaf = 0;
        for (uint32_t n = 0; n < tree->m_NodeCount; ++n)
        {
            const BlendNodeConstant& node = tree->Node(n);
            // Nodes without a clip use up no input. For the nodes inner, A, B the clips go to
            // inputs 0 and 1, the numbering that EvaluateStateMotions addresses through the leaf's
            // m_InputIndex.
            if (node.m_ClipIndex == kNoClip)
                continue;
            AnimationClipPlayable* playable = ClipPlayableAt(*mixer, leaf++);
            if (playable == nullptr)
                break;
            if (AnimationClip* clip = ResolveClip(input, node.m_ClipIndex))
                playable->SetClip(clip);
        }
        // The mixer may have more inputs than this tree has clips. The rest are emptied so that
        // clips of a state bound earlier do not stay behind.
        for (AnimationClipPlayable* playable = ClipPlayableAt(*mixer, leaf); playable != nullptr; playable = ClipPlayableAt(*mixer, ++leaf))
            playable->SetClip(nullptr);
    }
}

// Makes the mixer of the finished transition's next state the current one. The memory already
// calls that state current, so this must run before the current side is looked up again.
void SwapStateMixers(const StateMachineOutput& output, StateMachineMemory& memory)
{
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
    {
        AnimationMixerPlayable* machine = MachineMixer(output, k);
        if (machine == nullptr)
            continue;
        // Ports 0, 1, 2 hold the frozen pose, the next state and the old current state. They are
        // rotated so that the next state lands on 0, the old mixer on 1 for reuse, and the pose
        // returns to its resting place on 2.
        if (memory.m_InInterruptedTransition)
        {
            Playable* pose = machine->GetInputSource(kMixerCurrent);
            Playable* next = machine->GetInputSource(kMixerNext);
            Playable* old = machine->GetInputSource(kMixerInterruptionPose);
            // All three ports are freed before one is connected again, since the sources change
            // places among themselves.
            for (int32_t port = kMixerInterruptionPose; port >= 0; --port)
                AnimationPlayable::DisconnectInternal(machine, port);
            AnimationPlayable::ConnectInternal(next, machine, 0, kMixerCurrent);
            AnimationPlayable::ConnectInternal(old, machine, 0, kMixerNext);
            AnimationPlayable::ConnectInternal(pose, machine, 0, kMixerInterruptionPose);
        }
        else
        {
            Playable* current = machine->GetInputSource(kMixerCurrent);
            Playable* next = machine->GetInputSource(kMixerNext);
            AnimationPlayable::DisconnectInternal(machine, kMixerNext);
            AnimationPlayable::DisconnectInternal(machine, kMixerCurrent);
            AnimationPlayable::ConnectInternal(next, machine, 0, kMixerCurrent);
            AnimationPlayable::ConnectInternal(current, machine, 0, kMixerNext);
            // The old mixer becomes the empty next side: clip weights go to zero and the clips are
            // let go. The loop stops before the pose slot, which holds no clip.
            if (auto* old = static_cast<AnimationMixerPlayable*>(current))
                for (uint32_t i = 0; i + 1 < old->GetInputCount(); ++i)
                {
                    Playable::SetInputWeight(*old, int32_t(i), 0.0f);
                    if (AnimationClipPlayable* clip = ClipPlayableAt(*old, i))
                        clip->SetClip(nullptr);
                }
        }
        Playable::SetInputWeight(*machine, kMixerNext, 0.0f);
        Playable::SetInputWeight(*machine, kMixerInterruptionPose, 0.0f);
    }
    // Cleared after the loop because the interruption flag picks the branch for every motion set.
    memory.m_CleanAfterTransition = false;
    memory.m_InInterruptedTransition = false;
}

// Leaves out the sign of the state's own speed, which reaches the clips through m_SpeedFactor. A
// state speed of -2 with a parameter of 0.5 and an animator speed of 1 gives 1. The parameter
// keeps its sign, so the result can still be negative. The modifier is also stored for its side,
// and stays 1 without a readable parameter.
float ComputeStateSpeed(const StateConstant& state, const StateMachineInput& input, StateMachineMemory& memory, bool current)
{
    float modifier = 1.0f;
    if (state.m_SpeedParamID != 0)
        ReadFloat(input, state.m_SpeedParamID, modifier);
    (current ? memory.m_CurrentStateSpeedModifier : memory.m_NextStateSpeedModifier) = modifier;
    return modifier * std::fabs(state.m_Speed) * input.m_Speed;
}

// Evaluates the blend tree of each motion set, hands the leaves' weights and settings to the clip
// playables, and returns the state's duration in seconds before speed, blended over the motion
// sets. The result is 0 when no motion contributes.
float EvaluateStateMotions(const StateConstant& state, const StateMachineOutput& output, StateMachineWorkspace& workspace,
                           const StateMachineInput& input, const StateMachineMemory& memory, bool current)
{
    bool mirror = state.m_Mirror;
    if (state.m_MirrorParamID != 0)
        ReadBool(input, state.m_MirrorParamID, mirror);
    float cycle = state.m_CycleOffset;
    if (state.m_CycleOffsetParamID != 0)
        ReadFloat(input, state.m_CycleOffsetParamID, cycle);
    cycle = std::clamp(cycle, 0.0f, 1.0f);
    // Half a cycle is added for a mirrored state, so that the opposite side of the motion lines up
    // in time.
    const float mirrorShift = mirror ? 0.5f : 0.0f;
    const BlendClipList clips{input.m_ClipList, input.m_ClipCount};
    float duration = 0.0f;
    for (uint32_t k = 0; k < state.m_MotionSetCount && k < workspace.m_MotionSetCount; ++k)
    {
        AnimationMixerPlayable* machine = MachineMixer(output, k);
        AnimationMixerPlayable* mixer = machine != nullptr ? StateMixerOf(*machine, memory, current) : nullptr;
        if (mixer == nullptr)
            continue;
        // The leaf list names just the leaves in use, so the weights of the last frame, the pose
        // slot's included, must be wiped first.
        for (uint32_t i = 0; i < mixer->GetInputCount(); ++i)
            Playable::SetInputWeight(*mixer, int32_t(i), 0.0f);
        const BlendTreeConstant* tree = state.BlendTree(k);
        if (tree == nullptr)
            continue;
        BlendTreeWorkspace& blend = workspace.m_BlendTrees[k];
        blend.m_Parameters = BlendParameterBinding{input.m_Parameters, input.m_Values};
        EvaluateBlendTree(*tree, blend, clips);
        // An entry with clip index -1 ends the list early; a full list has no such entry and ends
        // at its capacity.
        for (uint32_t l = 0; l < blend.m_LeafList.m_Capacity && blend.m_LeafList.m_Leaves[l].m_ClipIndex != -1; ++l)
        {
            const BlendLeaf& leaf = blend.m_LeafList.m_Leaves[l];
            Playable::SetInputWeight(*mixer, leaf.m_InputIndex, leaf.m_Weight);
            if (AnimationClipPlayable* playable = ClipPlayableAt(*mixer, uint32_t(leaf.m_InputIndex)))
            {
                playable->m_SpeedFactor = state.m_Speed * leaf.m_TimeScale;
                // Mirroring of state and leaf cancel out when both are set.
                playable->m_Mirror = mirror != leaf.m_Mirror;
                playable->m_CycleOffset = cycle + leaf.m_CycleOffset + mirrorShift;
                playable->m_NameID = state.m_NameID;
                playable->m_PathID = state.m_PathID;
                playable->m_FullPathID = state.m_FullPathID;
                playable->m_TagID = state.m_TagID;
                playable->m_Loop = state.m_Loop ? 1u : 0u;
            }
        }
        // Later motion sets with a tree take their weight out of the earlier ones' share. With
        // weights 1 and 0.25 and durations 2 and 4, the first set has a share of 0.75 and adds
        // 1.5, the second adds 4 * 0.25 = 1, and the state lasts 2.5 seconds.
        float share = 1.0f;
        for (uint32_t j = state.m_MotionSetCount; j-- > k + 1;)
            if (state.BlendTree(j) != nullptr)
                share -= share * input.m_MotionSetWeights[j];
        duration += share * blend.m_LeafList.m_Duration * input.m_MotionSetWeights[k];
    }
    return duration;
}

// Advances one side's state by the frame: works out its duration and normalized time, then writes
// both into the side's slots of the memory and into the clip playables. The clips must be bound
// already. applyRequestOffset is for the next state in the call that took a play request.
void EvaluateState(const StateConstant& state, const StateMachineInput& input, StateMachineOutput& output, StateMachineMemory& memory,
                   StateMachineWorkspace& workspace, bool current, bool applyRequestOffset)
{
    float motionDuration = EvaluateStateMotions(state, output, workspace, input, memory, current);
    // A state without motion runs as if it were one second long, which also keeps the divisions
    // below defined.
    if (motionDuration == 0.0f)
        motionDuration = 1.0f;
    // Kept before speed is applied; EvaluateStateMachine divides it by the current speed while a
    // frozen pose plays.
    if (!current)
        memory.m_NextStateBaseDuration = motionDuration;
    const float speed = ComputeStateSpeed(state, input, memory, current);
    float& durationSlot = current ? memory.m_CurrentStateDuration : memory.m_NextStateDuration;
    float& timeSlot = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    durationSlot = speed == 0.0f ? kInfinity : motionDuration / std::fabs(speed);
    // The step in normalized time. For speed 2, a frame of 0.1 and a motion of 4 seconds it is
    // 0.05, and the state's duration is 2 seconds.
    const float advance = speed * input.m_DeltaTime / motionDuration;
    GotoStateRequest* request = input.m_Request;
    float t;
    // State ID 0 marks the start that EvaluateTransitionList left in the request. An offset of
    // 0.25 with 0.1 seconds of overshoot in a state of 2 seconds starts at 0.3. The flag and the
    // seconds are cleared so that the start is applied once.
    if (memory.m_ActiveGotoState && request != nullptr && request->m_StateID == 0)
    {
        t = request->m_NormalizedTime + request->m_TimeOffsetSeconds / durationSlot;
        memory.m_ActiveGotoState = false;
        request->m_TimeOffsetSeconds = 0.0f;
        // The frame's step is not added to the start time. The previous time is set one step
        // behind instead, so the clips still see a normal stretch of time.
        timeSlot = t - advance;
    }
    else if (applyRequestOffset && request != nullptr)
    {
        // Taking the request already stored its normalized start in the next state's slot; what is
        // left to add is the offset in seconds.
        t = memory.m_NextStatePreviousTime + request->m_TimeOffsetSeconds / durationSlot;
        request->m_TimeOffsetSeconds = 0.0f;
        timeSlot = t - advance;
    }
    else
        t = timeSlot + advance;
    const uint32_t entered = input.m_FirstEval == 1 ? kStateMessagesEntered : kStateMessagesPlaying;
    for (uint32_t k = 0; k < state.m_MotionSetCount; ++k)
    {
        AnimationMixerPlayable* machine = MachineMixer(output, k);
        AnimationMixerPlayable* mixer = machine != nullptr ? StateMixerOf(*machine, memory, current) : nullptr;
        const uint32_t inputs = mixer != nullptr ? mixer->GetInputCount() : 0;
        if (state.BlendTree(k) == nullptr || inputs <= 1)
            continue;
        bool weighted = false;
        for (uint32_t j = 0; j + 1 < inputs; ++j)
        {
            AnimationClipPlayable* playable = ClipPlayableAt(*mixer, j);
            AnimationClip* clip = playable != nullptr ? playable->GetClip() : nullptr;
            const float weight = mixer->GetInputWeight(j);
            weighted = weighted || weight > 0.0f;
            if (clip == nullptr)
                continue;
            // Clips that were given other messages earlier keep them.
            if ((playable->m_StateMessages & kStateMessageNone) != 0 && weight > 0.0f)
                playable->m_StateMessages = entered;
            const float clipDuration = clip->GetDuration();
            playable->m_IKOnFeet = state.m_IKOnFeet;
            // Clips of different lengths stay in phase because they share the normalized time: at
            // 1.5 a clip of 2 seconds is at 3 seconds. The value runs on past the clip's end and
            // is not wrapped here.
            playable->m_Time = t * clipDuration;
            playable->m_PreviousTime = timeSlot * clipDuration;
            playable->m_StateMemory = &memory;
            playable->m_FirstEval = input.m_FirstEval;
            playable->m_WriteDefaults = state.m_WriteDefaultValues;
            playable->m_StateNormalizedTime = t;
            playable->m_StateDuration = durationSlot;
            playable->m_StateSpeed = state.m_Speed;
            playable->m_StateSpeedModifier = current ? memory.m_CurrentStateSpeedModifier : memory.m_NextStateSpeedModifier;
        }
        AnimationPosePlayable* pose = PoseSlot(*mixer);
        // With no weighted clip and no default values to write, the pose slot takes full weight so
        // the state has something to put out. The weight is set back to zero once a clip plays.
        const bool holdPose = !weighted && !state.m_WriteDefaultValues;
        Playable::SetInputWeight(*mixer, int32_t(inputs - 1), holdPose ? 1.0f : 0.0f);
        if (holdPose && pose != nullptr)
            pose->RequestCapture();
    }
    // A mask set when a transition or request started has priority over the plain playing mask.
    uint32_t& messages = current ? output.m_CurrentStateMessages : output.m_NextStateMessages;
    if ((messages & kStateMessageNone) != 0)
        messages = entered;
    // Stored last, because the loop above still reads the slot as the previous time.
    timeSlot = t;
    output.m_IKOnFeet = output.m_IKOnFeet || state.m_IKOnFeet;
}

// An empty list holds. That lets an entry or exit transition without conditions serve as the way
// out when those before it fail.
bool TestConditions(uint32_t count, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, const StateMachineInput& input)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!TestCondition(*conditions.Get()[i], *input.m_Parameters, *input.m_Values))
            return false;
    return true;
}

// Triggers are flagged in the workspace and their values stay as they are, so later tests in the
// same evaluation still read them as set. Conditions other than kConditionIf do not use up a
// trigger.
void MarkConsumedTriggers(uint32_t count, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, const StateMachineInput& input,
                          StateMachineWorkspace& workspace)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions.Get()[i];
        if (condition.m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* entry = FindParameter(input.m_Parameters, condition.m_ParameterID);
        if (entry != nullptr && entry->m_Type == kValueTypeTrigger && workspace.m_TriggerConsumed != nullptr)
            workspace.m_TriggerConsumed[entry->m_Index] = 1;
    }
}

// Turns a transition's destination into a state index. Values below kEntryExitNodeBase are states
// already; from there on they number entry and exit nodes, which are followed through their first
// transition that holds. On the way it sends the enter and exit messages, marks triggers and
// records the kinds of node passed.
uint32_t ResolveDestination(const StateMachineConstant& stateMachine, uint32_t destination, const StateMachineInput& input,
                            StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    // Nodes leading to one another without end resolve, like a node without a way out, to 0.
    for (uint32_t step = 0; step <= stateMachine.m_EntryExitNodeCount; ++step)
    {
        if (EvaluationMustStop(input) || destination == kNoState)
            return 0;
        if (destination < kEntryExitNodeBase)
            return destination;
        const uint32_t index = destination - kEntryExitNodeBase;
        if (index >= stateMachine.m_EntryExitNodeCount)
            return 0;
        const EntryExitNodeConstant& node = stateMachine.EntryExitNode(index);
        // Adds to the 1 that EvaluateTransitionList sets beforehand. Leaving through an exit node
        // and coming in through an entry node gives 1 + 4 + 2 = 7.
        memory.m_TransitionType |= node.m_IsEntry ? 2u : 4u;
        if (input.m_HasBehaviours && input.m_Sender != nullptr)
        {
            input.m_Sender->SendStateMachineMessage(node.m_FullPathID, input.m_LayerIndex,
                                                    node.m_IsEntry ? kStateMessageOnStateMachineEnter : kStateMessageOnStateMachineExit);
            // The message may leave the sender unable to send, so it is asked again before the
            // evaluation goes on.
            if (EvaluationMustStop(input))
                return 0;
        }
        const EntryExitTransitionConstant* taken = nullptr;
        for (uint32_t t = 0; t < node.m_TransitionCount && taken == nullptr; ++t)
            if (TestConditions(node.Transition(t).m_ConditionCount, node.Transition(t).m_Conditions, input))
                taken = &node.Transition(t);
        if (taken == nullptr)
            return 0;
        MarkConsumedTriggers(taken->m_ConditionCount, taken->m_Conditions, input, workspace);
        destination = taken->m_DestinationState;
    }
    return 0;
}

// Decides whether a transition fires for the time passed since the last step. The time window is
// open at the previous time and closed at the present one, so an exit time hit exactly fires once
// and not again in the next frame.
void TestTransition(const TransitionConstant& transition, const TimeInput& time, TransitionTest& result, const StateMachineInput& input)
{
    // Without an exit time at least one condition is needed; a transition with neither does not
    // fire.
    result.fires = transition.m_ConditionCount != 0;
    result.overshoot = 0.0f;
    if (transition.m_HasExitTime)
    {
        result.fires = false;
        const float e = transition.m_ExitTime, c = time.time, p = time.previous;
        // An exit time above 1 is an absolute point and is crossed a single time when time runs
        // forward: 2.5 fires between 2.4 and 2.6 with an overshoot of 0.1.
        if (e > 1.0f)
        {
            if (p < e && e <= c)
            {
                result.fires = true;
                result.overshoot = c - e;
            }
        }
        else
        {
            // Exit times up to 1 come round in every loop, so whole loops are taken off first. For
            // 0.9, a step from 3.85 to 3.95 becomes 0.85 to 0.95 and fires with 0.05 over.
            const float wp = std::trunc(p), wc = std::trunc(c);
            if (p - wp < e && e <= c - wp)
            {
                result.fires = true;
                result.overshoot = c - wp - e;
            }
            else if (wp != wc && p - wc < e && e <= c - wc)
            {
                result.fires = true;
                result.overshoot = c - wc - e;
            }
        }
    }
    // Conditions come last and can still hold back a transition whose exit time was reached.
    if (result.fires)
        result.fires = TestConditions(transition.m_ConditionCount, transition.m_Conditions, input);
}

// Fires the first transition of the list that holds: the memory enters it.
bool EvaluateTransitionList(const OffsetPtr<OffsetPtr<TransitionConstant>>& list, uint32_t count, const TimeInput& time, TransitionTest& result,
                            const StateMachineConstant& stateMachine, const StateMachineInput& input, StateMachineOutput& output,
                            StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *list.Get()[i];
        TestTransition(transition, time, result, input);
        if (!result.fires)
            continue;
        // Applies while no transition is running, and compares the destination as written, before
        // entry and exit nodes are resolved.
        if (!transition.m_CanTransitionToSelf && !memory.m_InTransition && transition.m_DestinationState == memory.m_CurrentStateIndex)
        {
            // The caller goes on to use this result, so a transition that was passed over must not
            // look as if it fired.
            result.fires = false;
            continue;
        }
        MarkConsumedTriggers(transition.m_ConditionCount, transition.m_Conditions, input, workspace);
        memory.m_InTransition = true;
        // Has to be set before ResolveDestination, which adds its bits to it.
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = ResolveDestination(stateMachine, transition.m_DestinationState, input, memory, workspace);
        if (EvaluationMustStop(input))
            return false;
        // Index and source together identify the running transition for GetCurrentTransition.
        memory.m_TransitionIndex = i;
        memory.m_TransitionSourceStateIndex = time.source;
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionStartTime = transition.m_HasExitTime ? transition.m_ExitTime : time.time;
        memory.m_ActiveGotoState = true;
        memory.m_FixedTransition = transition.m_HasFixedDuration;
        // The request doubles as the carrier for the start of the next state, which EvaluateState
        // picks up later in the same call. The overshoot travels in seconds because the two states
        // differ in length: 0.05 of a state of 2 seconds is 0.1 seconds, or 0.2 of a state lasting
        // 0.5. An infinite duration is left out, as 0 times infinity is not a number.
        if (GotoStateRequest* request = input.m_Request)
        {
            request->m_StateID = 0;
            request->m_NormalizedTime = memory.m_TransitionOffset;
            request->m_TimeOffsetSeconds = std::isinf(memory.m_CurrentStateDuration) ? 0.0f : result.overshoot * memory.m_CurrentStateDuration;
        }
        output.m_NextStateMessages = kStateMessagesEntered;
        return true;
    }
    return false;
}

// For a source that is no longer connected elsewhere on the mixer; its old port has to be freed
// first.
void DisconnectAndConnect(AnimationMixerPlayable& machine, int32_t port, Playable* source)
{
    AnimationPlayable::DisconnectInternal(&machine, port);
    AnimationPlayable::ConnectInternal(source, &machine, 0, port);
}
}

// The one place that knows where the current state's mixer is during an interruption.
AnimationMixerPlayable* StateMixerOf(const AnimationMixerPlayable& stateMachineMixer, const StateMachineMemory& memory, bool current)
{
    if (!current)
        return MixerInput(stateMachineMixer, kMixerNext);
    return MixerInput(stateMachineMixer, memory.m_InInterruptedTransition ? kMixerInterruptionPose : kMixerCurrent);
}

// Behaviour messages can end the sender's ability to send in the middle of an evaluation. Code
// that may have sent one asks here and returns without going further. Having no sender is not a
// reason to stop.
bool EvaluationMustStop(const StateMachineInput& input)
{
    return input.m_Sender != nullptr && !input.m_Sender->CanSend();
}

// Accepts the full path, path or name ID. When several states share a name the one with the lowest
// index wins. Returns -1 when none matches.
int32_t FindStateByID(const StateMachineConstant& stateMachine, uint32_t id)
{
    for (uint32_t i = 0; i < stateMachine.m_StateCount; ++i)
    {
        const StateConstant& state = stateMachine.State(i);
        if (state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

// The parameter's type decides which modes make sense; a mode that does not fit, such as
// kConditionEquals on a float, fails. A parameter that does not exist fails too, even for
// kConditionIfNot.
bool TestCondition(const ConditionConstant& condition, const ValueArrayConstant& parameters, const ValueArray& values)
{
    const ValueConstant* entry = FindParameter(&parameters, condition.m_ParameterID);
    if (entry == nullptr)
        return false;
    const uint32_t mode = condition.m_ConditionMode;
    switch (entry->m_Type)
    {
        case kValueTypeBool:
        case kValueTypeTrigger:
        {
            if (entry->m_Index >= values.m_BoolCount)
                return false;
            const bool set = values.m_BoolValues.Get()[entry->m_Index];
            return (mode == kConditionIf && set) || (mode == kConditionIfNot && !set);
        }
        case kValueTypeInt:
        {
            if (entry->m_Index >= values.m_IntCount)
                return false;
            const float value = float(values.m_IntValues.Get()[entry->m_Index]);
            switch (mode)
            {
                case kConditionEquals: return value == condition.m_Threshold;
                case kConditionNotEqual: return value != condition.m_Threshold;
                case kConditionGreater: return value > condition.m_Threshold;
                case kConditionLess: return value < condition.m_Threshold;
                default: return false;
            }
        }
        case kValueTypeFloat:
        {
            if (entry->m_Index >= values.m_FloatCount)
                return false;
            const float value = values.m_FloatValues.Get()[entry->m_Index];
            return (mode == kConditionGreater && value > condition.m_Threshold) || (mode == kConditionLess && value < condition.m_Threshold);
        }
        default: return false;
    }
}

// Null when no transition runs, when the running one came from a play request, or when the stored
// index is out of range for its list.
const TransitionConstant* GetCurrentTransition(const StateMachineConstant& stateMachine, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex == kNoIndex)
        return nullptr;
    if (memory.m_TransitionSourceStateIndex == kNoIndex)
        return memory.m_TransitionIndex < stateMachine.m_AnyStateTransitionCount ? &stateMachine.AnyStateTransition(memory.m_TransitionIndex) : nullptr;
    if (memory.m_TransitionSourceStateIndex >= stateMachine.m_StateCount)
        return nullptr;
    const StateConstant& source = stateMachine.State(memory.m_TransitionSourceStateIndex);
    return memory.m_TransitionIndex < source.m_TransitionCount ? &source.Transition(memory.m_TransitionIndex) : nullptr;
}

// Gives the pass in which EvaluateStateMachine walks the list that holds the running transition,
// or -1 when that list is not walked. Kind 0 is the any-state list, 1 the current state's, 2
// another state's. For source then destination, kind 1 gives pass 1 and kind 2 gives pass 2. The
// answers must match the choice of list in the pass loop.
int32_t GetOwnTransitionPass(uint32_t source, int32_t kind)
{
    if (kind == 0)
        return 0;
    if (kind == 1)
        return source == kInterruptionSource || source == kInterruptionSourceThenDestination ? 1 : (source == kInterruptionDestinationThenSource ? 2 : -1);
    if (kind == 2)
        return source == kInterruptionDestination || source == kInterruptionDestinationThenSource ? 1 : (source == kInterruptionSourceThenDestination ? 2 : -1);
    return -1;
}

// Call once per frame and layer. The current state is advanced first because transitions are
// tested against the time it has just covered, and the next state last because a transition fired
// in this call must already show in its weights. Once the sender can no longer send, it returns
// early.
void EvaluateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input, StateMachineOutput& output,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    const float dt = input.m_DeltaTime;
    const float speed = input.m_Speed;
    output.m_Interrupted = false;
    // Without states the motion sets get no weight, and the playables are left as they are.
    if (stateMachine.m_StateCount == 0)
    {
        for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
            memory.m_MotionSetAutoWeightArray.Get()[k] = 0.0f;
        return;
    }
    // Reset first, since EvaluateState fills in just those masks that are still None.
    output.m_CurrentStateMessages = output.m_NextStateMessages = kStateMessageNone;
    SendMessagesToStateClips(kStateMessageNone, memory, output, true);
    SendMessagesToStateClips(kStateMessageNone, memory, output, false);
    // Finishes the transition that ended in the last call, before the current side is read.
    if (memory.m_CleanAfterTransition)
        SwapStateMixers(output, memory);
    // No weight in motion set 0 means that the current side may not have been set up yet; after a
    // graph rebuild the new playables have no clips at all.
    if (!StateMixerHasWeight(output, memory, 0, true) || memory.m_ResetPlayableGraph)
        BindStateClips(stateMachine, input, output, memory, true);
    // The weights for a state playing alone. Step 13 overwrites them while a transition runs.
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
        if (AnimationMixerPlayable* machine = MachineMixer(output, k))
        {
            Playable::SetInputWeight(*machine, kMixerCurrent, 1.0f);
            Playable::SetInputWeight(*machine, kMixerNext, 0.0f);
        }
    // Saved before EvaluateState moves the slot forward, as exit times need both ends of the step.
    const float previousTime = memory.m_CurrentStatePreviousTime;
    // An index past the end falls back to the last state.
    const StateConstant& currentState = stateMachine.State(std::min(memory.m_CurrentStateIndex, stateMachine.m_StateCount - 1));

    // Step 7: the current state (only its speed while a frozen pose plays in its place).
    if (memory.m_InInterruptedTransition)
    {
        const float s = ComputeStateSpeed(currentState, input, memory, true);
        memory.m_CurrentStateDuration = s == 0.0f ? kInfinity : memory.m_NextStateBaseDuration / std::fabs(s);
    }
    else
        EvaluateState(currentState, input, output, memory, workspace, true, false);

    TransitionTest result;
    const bool wasInTransition = memory.m_InTransition;
    // A motion set in which the current state plays nothing gets 0. Step 13 turns this into a fade
    // when just one side of a transition has motion.
    for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
        memory.m_MotionSetAutoWeightArray.Get()[k] = StateMixerHasWeight(output, memory, k, true) ? 1.0f : 0.0f;

    // Step 9: a pending request.
    bool requestTaken = false;
    GotoStateRequest* request = input.m_Request;
    if (memory.m_ActiveGotoState && request != nullptr)
    {
        const int32_t destination = FindStateByID(stateMachine, request->m_StateID);
        // When the ID matches no state the request is not taken and the transitions are tested as
        // usual.
        if (destination != -1)
        {
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = memory.m_InDynamicTransition = true;
            memory.m_NextStateIndex = uint32_t(destination);
            // No listed transition stands behind a request, so GetCurrentTransition must return
            // null for it.
            memory.m_TransitionIndex = memory.m_TransitionSourceStateIndex = kNoIndex;
            memory.m_TransitionDuration = request->m_TransitionDuration;
            memory.m_TransitionOffset = request->m_NormalizedTime;
            memory.m_TransitionStartTime = memory.m_CurrentStatePreviousTime;
            memory.m_TransitionTime = request->m_TransitionTime;
            memory.m_FixedTransition = request->m_FixedDuration;
            // The next state starts as far in as the transition itself; EvaluateState adds the
            // offset in seconds.
            memory.m_NextStatePreviousTime = request->m_NormalizedTime + request->m_TransitionTime;
            output.m_Interrupted = wasInTransition;
            output.m_NextStateMessages = kStateMessagesEntered;
            requestTaken = true;
        }
    }
    if (input.m_Sender == nullptr)
        return;

    // Step 11: the transitions that may fire, pass by pass.
    bool fired = false;
    const TransitionConstant* running = GetCurrentTransition(stateMachine, memory);
    // How many passes a running transition allows, by its interruption source. 0 means that it
    // cannot be interrupted, not even from the any-state list; 2 is that list and one state's; 3
    // is that list and both states'. With no transition running, two passes cover the any-state
    // list and the current state's.
    static const int32_t kPassesBySource[5] = {0, 2, 2, 3, 3};
    const int32_t passes = running == nullptr ? 2 : (running->m_InterruptionSource < 5 ? kPassesBySource[running->m_InterruptionSource] : 0);
    const int32_t kind =
        memory.m_TransitionSourceStateIndex == kNoIndex ? 0 : (memory.m_TransitionSourceStateIndex == memory.m_CurrentStateIndex ? 1 : 2);
    const int32_t own = running != nullptr ? GetOwnTransitionPass(running->m_InterruptionSource, kind) : -1;
    const uint32_t runningIndex = memory.m_TransitionIndex;
    // A transition started by a request is not interrupted by listed transitions; another request
    // can still replace it.
    for (int32_t pass = 0; pass < passes && !requestTaken && !memory.m_InDynamicTransition && !fired; ++pass)
    {
        bool next = false;
        if (pass > 0 && running != nullptr)
        {
            const uint32_t source = running->m_InterruptionSource;
            // Whether this pass walks the next state's list. For destination then source that is
            // pass 1, for source then destination pass 2.
            next = source == kInterruptionDestination || (source == kInterruptionSourceThenDestination && pass == 2) ||
                   (source == kInterruptionDestinationThenSource && pass == 1);
        }
        const StateConstant& listState = stateMachine.State(std::min(next ? memory.m_NextStateIndex : memory.m_CurrentStateIndex, stateMachine.m_StateCount - 1));
        const bool anyState = pass == 0;
        const OffsetPtr<OffsetPtr<TransitionConstant>>& list = anyState ? stateMachine.m_AnyStateTransitions : listState.m_Transitions;
        uint32_t count = anyState ? stateMachine.m_AnyStateTransitionCount : listState.m_TransitionCount;
        // With ordered interruption, transitions ahead of the running one may replace it. If it is
        // number 2 in the current state's list under source then destination, pass 0 walks the
        // whole any-state list, pass 1 tests numbers 0 and 1, and pass 2 tests nothing. For kind 2
        // the list of its own pass is not shortened.
        if (running != nullptr && wasInTransition && running->m_OrderedInterruption && own >= 0)
        {
            if (pass > own)
                count = 0;
            else if (pass == own && kind != 2)
                count = std::min(count, runningIndex);
        }
        TimeInput time;
        if (next)
        {
            // The next state has not been advanced yet in this call, so this is where its last
            // step ended. The memory keeps no earlier time for it, so the start of that step is
            // worked out backwards.
            time.time = memory.m_NextStatePreviousTime;
            time.previous = time.time - dt * speed / memory.m_NextStateDuration;
            time.source = memory.m_NextStateIndex;
        }
        else
        {
            time.time = memory.m_CurrentStatePreviousTime;
            time.previous = previousTime;
            time.source = anyState ? kNoIndex : memory.m_CurrentStateIndex;
        }
        fired = EvaluateTransitionList(list, count, time, result, stateMachine, input, output, memory, workspace);
        if (EvaluationMustStop(input))
            return;
        // A taken request skips this loop, so the value it set is kept.
        output.m_Interrupted = fired && wasInTransition;
    }

    // Step 12: an interrupted transition's blended pose becomes the frozen source.
    if (output.m_Interrupted)
    {
        for (uint32_t k = 0; k < memory.m_MotionSetCount; ++k)
        {
            AnimationMixerPlayable* machine = MachineMixer(output, k);
            if (machine == nullptr)
                continue;
            // On the first interruption the pose moves to the current port and the current state's
            // mixer is parked at the pose's port. On a further one they are already in these
            // places and the pose is just captured anew.
            if (!memory.m_InInterruptedTransition)
            {
                Playable* pose = machine->GetInputSource(kMixerInterruptionPose);
                Playable* current = machine->GetInputSource(kMixerCurrent);
                if (IsRealPlayable(pose))
                    static_cast<AnimationPosePlayable*>(pose)->SetStoredIKOnFeet(output.m_IKOnFeet);
                // Both ports are freed before either source is connected to its new one.
                AnimationPlayable::DisconnectInternal(machine, kMixerInterruptionPose);
                DisconnectAndConnect(*machine, kMixerCurrent, pose);
                AnimationPlayable::ConnectInternal(current, machine, 0, kMixerInterruptionPose);
            }
            if (Playable* frozen = machine->GetInputSource(kMixerCurrent); IsRealPlayable(frozen))
                static_cast<AnimationPosePlayable*>(frozen)->RequestCapture();
        }
        // Set after the loop, since the motion sets still to come need the old value to know that
        // their ports have not been exchanged.
        memory.m_InInterruptedTransition = true;
    }

    // Step 13: the running transition.
    if (!memory.m_InTransition)
        return;
    const bool started = fired || requestTaken;
    // Must come before the next state is evaluated, which writes times and weights to the clips
    // bound here.
    if (started || memory.m_ResetPlayableGraph)
        BindStateClips(stateMachine, input, output, memory, false);
    const TransitionConstant* transition = GetCurrentTransition(stateMachine, memory);
    const bool fixed = memory.m_FixedTransition || (transition != nullptr && transition->m_HasFixedDuration);
    // A fixed transition is measured in seconds, another in parts of the current state's duration.
    // With a length of 0.25, a frame of 0.1 and a state of 2 seconds, the first moves on by 0.1 /
    // 0.25 = 0.4 and the second by 0.05 / 0.25 = 0.2.
    const float unit = fixed ? 1.0f : (memory.m_CurrentStateDuration == 0.0f ? 1.0f : memory.m_CurrentStateDuration);
    // In the frame in which it fires, a transition moves on by the overshoot alone, because the
    // time before the exit point belonged to the old state.
    const float advance = result.fires ? 0.0f : dt * speed / unit;
    // Brings the overshoot from normalized time to seconds for a fixed transition: 0.05 of a state
    // of 2 seconds is 0.1.
    const float scale = fixed ? (std::isinf(memory.m_CurrentStateDuration) ? 1.0f : memory.m_CurrentStateDuration) : 1.0f;
    // A length of zero completes the transition in this call.
    memory.m_TransitionTime += memory.m_TransitionDuration == 0.0f ? 1.0f : (advance + result.overshoot * scale) / memory.m_TransitionDuration;
    const StateConstant& nextState = stateMachine.State(std::min(memory.m_NextStateIndex, stateMachine.m_StateCount - 1));
    EvaluateState(nextState, input, output, memory, workspace, false, started && memory.m_InDynamicTransition);
    output.m_IKOnFeet = output.m_IKOnFeet || nextState.m_IKOnFeet;
    // Comes after EvaluateState, which has marked the weighted clips as playing; in the starting
    // frame they need the entered messages instead.
    if (started)
        SendMessagesToStateClips(kStateMessagesEntered, memory, output, false);
    // The transition time can run past 1 in its last step; the weights must not.
    const float b = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);
    for (uint32_t k = 0; k < stateMachine.m_MotionSetCount && k < memory.m_MotionSetCount; ++k)
    {
        AnimationMixerPlayable* machine = MachineMixer(output, k);
        if (machine == nullptr)
            continue;
        const bool a = StateMixerHasWeight(output, memory, k, true);
        const bool n = StateMixerHasWeight(output, memory, k, false);
        float currentWeight = 1.0f - b, nextWeight = b;
        // Blending with an empty side would pull the result towards nothing, so the side with
        // motion keeps full weight and the motion set's own weight fades. At b = 0.3 a set that
        // just the current state moves gets 1 and 0 with an auto weight of 0.7; one that just the
        // next state moves gets 0 and 1 with 0.3.
        if (a && !n)
        {
            currentWeight = 1.0f;
            nextWeight = 0.0f;
            memory.m_MotionSetAutoWeightArray.Get()[k] = 1.0f - b;
        }
        else if (n && !a)
        {
            currentWeight = 0.0f;
            nextWeight = 1.0f;
            memory.m_MotionSetAutoWeightArray.Get()[k] = b;
        }
        Playable::SetInputWeight(*machine, kMixerCurrent, currentWeight);
        Playable::SetInputWeight(*machine, kMixerNext, nextWeight);
    }
    if (memory.m_TransitionTime < 1.0f)
        return;
    // The leaving state is saved for state queries before the next state's values replace it
    // below.
    memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
    memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
    memory.m_ExitStateSpeedModifier = memory.m_CurrentStateSpeedModifier;
    output.m_CurrentStateMessages = kStateMessagesLeft;
    // Must run before the swap, while the current side still finds the leaving state's mixer.
    SendMessagesToStateClips(kStateMessagesLeft, memory, output, true);
    memory.m_InTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionIndex = memory.m_TransitionSourceStateIndex = kNoIndex;
    memory.m_TransitionOffset = 0.0f;
    memory.m_InDynamicTransition = false;
    // From here the memory calls the next state current while the mixers keep their old places.
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
    // The swap waits for the start of the next call, so the playables keep this frame's
    // connections, weights and leaving messages until then.
    memory.m_CleanAfterTransition = true;
}
