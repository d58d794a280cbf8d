/*
 * Runs an animator controller as a playable: it keeps the controller's runtime records and owns a
 * sub-graph of mixers, clips and poses that its state machines drive. Setting a controller, or
 * finding its constant replaced, rebuilds records and graph together, because the mixer table and
 * the layer ports follow the constant's layout. Each playing frame steps the state machines and
 * then sets the layer weights; Evaluate blends the graph and feeds animated values back into the
 * parameters. Parameter and state calls work on the same records, so what they write takes effect
 * at the next state machine step.
 */
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/GameObjectUtility/CloneObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/Utilities/Logging.h"

using namespace Kinetra;

namespace
{
constexpr uint8_t kAllLocks = kPlayableLockInputs | kPlayableLockWeights | kPlayableLockDestroy;
// Behaviour copies are neither saved nor shown.
constexpr uint32_t kBehaviourCopyHideFlags = 61;

// Playables the controller builds for itself carry all three locks, while the controller's own
// constructor leaves out the destroy lock.
template<class T>
T* NewLockedPlayable()
{
    T* playable = NewAnimationPlayable<T>();
    playable->SetLocks(kAllLocks);
    return playable;
}

// BindAnimator and UnbindAnimator both rely on this answer: a behaviour that is not shared is
// cloned by the first and destroyed by the second, so the two must agree. An object that is no
// GameBehaviour, or has no script cache, counts as not shared.
bool IsSharedBehaviour(const Object& object)
{
    if (!object.IsDerivedFromClassID(GameBehaviour::kClassID))
        return false;
    const GameScriptCache* cache = static_cast<const GameBehaviour&>(object).GetScriptCache();
    return cache != nullptr && cache->IsSharedBetweenAnimators();
}

// Gives null when the controller, its bindings or the record is missing, so callers need a single
// test.
const AnimationSetBindingRecord* SetRecord(RuntimeAnimatorController* controller)
{
    const AnimationSetBindings* bindings = controller != nullptr ? controller->GetAnimationSetBindings() : nullptr;
    return bindings != nullptr ? bindings->m_AnimationSet : nullptr;
}
}

AnimatorControllerPlayable::AnimatorControllerPlayable() : m_Dispatcher(this)
{
    SetLocks(kPlayableLockInputs | kPlayableLockWeights);
    m_Dispatcher.SetPlayable(this);
}

AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    ReleaseRecords();
}

ScriptingClassPtr AnimatorControllerPlayable::GetManagedClass() const
{
    return AnimationBindingsClassCache::Get().animatorControllerPlayable;
}

// A controller that is not playing skips the whole step, so its state machines stand still.
void AnimatorControllerPlayable::PrepareFrame(const DirectorFrameData& frame)
{
    if (GetPlayState() == kPlayStatePlaying)
        ProcessControllerFrame(frame);
}

void AnimatorControllerPlayable::OnDestroy()
{
    // Clearing the controller before Rebuild makes it a teardown: records are released, the old
    // graph is destroyed and no new one gets records to build from. An unprepared playable skips
    // this and is cleaned up in Delete.
    if (m_Prepared && m_Controller != nullptr)
    {
        m_Controller = nullptr;
        m_ControllerID = 0;
        Rebuild();
        m_ThreadSafe = false;
    }
    AnimationPlayable::OnDestroy();
}

void AnimatorControllerPlayable::Delete()
{
    // A playable destroyed before it was prepared still owns its sub-graph.
    ReleaseRecords();
    // This must run before the destructor, since it walks and disconnects this playable's inputs.
    DestroySubGraph();
    FreeStateMachineMixers();
    this->~AnimatorControllerPlayable();
    FreeWithLabel(this, kMemAnimation);
}

// Setting the same controller again is a no-op and keeps the running states and parameter values;
// any other one starts from fresh records.
void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    if (controller == m_Controller)
        return;
    m_Controller = controller;
    m_ControllerID = controller != nullptr ? controller->GetInstanceID() : 0;
    Rebuild();
    m_ThreadSafe = controller != nullptr && controller->IsThreadSafe();
}

void AnimatorControllerPlayable::ReleaseRecords()
{
    DestroyControllerInputs(m_Records.inputs, m_Allocator);
    DestroyControllerMemory(m_Records.memory, m_Allocator);
    DestroyControllerWorkspace(m_Records.workspace, m_Allocator);
    // Resetting the struct lets this run repeatedly, as in Delete followed by the destructor,
    // without meeting pointers that are already freed.
    m_Records = Records{};
}

// Only the lookup table is emptied here; the mixers it points to belong to the graph and go with
// DestroySubGraph. Emptying the offsets also tells BuildGraph to lay the table out again.
void AnimatorControllerPlayable::FreeStateMachineMixers()
{
    m_StateMachineMixers.clear();
    m_MixerOffsets.clear();
}

// Drops all runtime state and builds it anew from the current controller. Records come first
// because BuildGraph reads the constant and writes to the state machine memory.
void AnimatorControllerPlayable::Rebuild()
{
    ReleaseRecords();
    FreeStateMachineMixers();
    if (m_Controller != nullptr)
    {
        const ControllerConstant* constant = m_Controller->GetControllerConstant(true);
        if (constant != nullptr)
        {
            m_Records.constant = constant;
            m_Records.inputs = CreateControllerInputs(*constant, m_Allocator);
            m_Records.memory = CreateControllerMemory(*constant, m_Allocator);
            m_Records.workspace = CreateControllerWorkspace(*constant, m_Allocator);
            // The records are kept as a full set or not at all, so one failed allocation releases
            // the others too.
            if (m_Records.inputs == nullptr || m_Records.memory == nullptr || m_Records.workspace == nullptr)
                ReleaseRecords();
        }
        else
            WarningStringObject(FormatString("The Animator Controller (%s) you have used is not valid. Animations will not play", m_Controller->GetName()).c_str(),
                                m_ControllerID);
    }
    // This runs even when no records were made, because BuildGraph is also what takes the old
    // graph down.
    BuildGraph();
}

// Compares constants by address. The memory, workspace and graph are sized from the constant they
// were made with, so a different one makes them all unusable. With no controller and no records
// both sides are null and nothing happens.
void AnimatorControllerPlayable::RefreshIfConstantChanged()
{
    const ControllerConstant* constant = m_Controller != nullptr ? m_Controller->GetControllerConstant(false) : nullptr;
    if (constant != m_Records.constant)
        Rebuild();
}

void AnimatorControllerPlayable::DestroySubGraph()
{
    // Ports are visited from last to first: two inputs are handled as 1, then 0, and none skips
    // the loop.
    for (uint32_t port = GetInputCount(); port-- > 0;)
    {
        // The input has to be looked up before the port is disconnected, as it can't be reached
        // through the port afterwards.
        AnimationPlayable* input = FindAnimationInput(*this, port);
        DisconnectInternal(this, int32_t(port));
        if (input != nullptr)
        {
            // The whole tree gets its OnDestroy calls while it is still intact; only then is it
            // taken apart.
            NotifyDestroyTree(*input);
            input->DestroyTree();
        }
    }
}

// Builds controller, layer mixer, one machine mixer per layer, and below each machine a current
// side, a next side and a pose. Other methods address these by port number, so the order of the
// connections is part of the contract.
void AnimatorControllerPlayable::BuildGraph()
{
    DestroySubGraph();
    if (!IsValid())
        return;
    const ControllerConstant& constant = *m_Records.constant;
    auto* layerMixer = NewLockedPlayable<AnimationLayerMixerPlayable>();
    // A rebuild reuses port 0, which GetLayerMixer reads; only the first build has to add the
    // port.
    ConnectInternal(layerMixer, this, 0, GetInputCount() == 0 ? -1 : 0);
    if (m_MixerOffsets.empty())
    {
        // Gives each state machine a run of slots, one per motion set. Machines with 2 and 3
        // motion sets get offsets 0 and 2 in a table of 5 slots.
        uint32_t slots = 0;
        for (uint32_t s = 0; s < constant.m_StateMachineCount; ++s)
        {
            m_MixerOffsets.push_back(slots);
            slots += constant.StateMachine(s).m_MotionSetCount;
        }
        m_StateMachineMixers.resize(slots, nullptr);
    }
    for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
    {
        const ControllerLayerConstant& layer = constant.Layer(i);
        const uint32_t s = layer.m_StateMachineIndex;
        if (s >= constant.m_StateMachineCount)
        {
            // A layer without a state machine keeps its place (weight 0), so layer i stays input i.
            ConnectInternal(NewLockedPlayable<AnimationMixerPlayable>(), layerMixer, 0, -1);
            continue;
        }
        const StateMachineConstant& stateMachine = constant.StateMachine(s);
        // The memory may outlive the graph it was used with, so an interruption noted there must
        // not carry over to the newly built one.
        m_Records.memory->StateMachine(s).m_InInterruptedTransition = false;
        const uint32_t leaves = ComputeLeafCapacity(stateMachine);
        auto* machine = NewLockedPlayable<AnimationMixerPlayable>();
        ConnectInternal(machine, layerMixer, 0, -1);
        auto* current = NewLockedPlayable<AnimationMixerPlayable>();
        auto* next = NewLockedPlayable<AnimationMixerPlayable>();
        ConnectInternal(current, machine, 0, -1);
        ConnectInternal(next, machine, 0, -1);
        // The machine's inputs are now fixed: 0 is the current side, 1 the next side and 2 the
        // captured pose. Only the current side starts with weight.
        ConnectInternal(NewLockedPlayable<AnimationPosePlayable>(), machine, 0, -1);
        SetInputWeight(*machine, 0, 1.0f);
        SetInputWeight(*machine, 1, 0.0f);
        SetInputWeight(*machine, 2, 0.0f);
        for (AnimationMixerPlayable* side : {current, next})
        {
            // Each side gets enough clip playables for the capacity computed for this state
            // machine, so they are created once here. They start paused and weightless.
            for (uint32_t l = 0; l < leaves; ++l)
            {
                auto* clip = NewLockedPlayable<AnimationClipPlayable>();
                clip->SetPlayState(kPlayStatePaused);
                ConnectInternal(clip, side, 0, -1);
                SetInputWeight(*side, int32_t(l), 0.0f);
            }
            // The side's own pose follows its clips: with a leaf capacity of 3 the clips take
            // ports 0 to 2 and the pose takes port 3.
            ConnectInternal(NewLockedPlayable<AnimationPosePlayable>(), side, 0, -1);
            SetInputWeight(*side, int32_t(leaves), 0.0f);
        }
        // Clears the changed flag once the wiring is done, so the machine does not start out
        // reporting changed inputs.
        machine->SetInputsChanged(false);
        // Layers that share a state machine differ in motion set, so each finds its own slot: with
        // offset 2, motion set 1 lands in slot 3. A slot no layer claims stays null.
        if (layer.m_MotionSetIndex < stateMachine.m_MotionSetCount)
            m_StateMachineMixers[m_MixerOffsets[s] + layer.m_MotionSetIndex] = machine;
    }
}

void AnimatorControllerPlayable::ProcessControllerFrame(const DirectorFrameData& frame)
{
    if (!IsValid() || GetInputCount() == 0 || !IsRealPlayable(GetInputSource(0)))
        return;
    // This can rebuild everything, and the new records may fail to appear, which is why validity
    // is tested again right after it.
    RefreshIfConstantChanged();
    if (!IsValid())
        return;
    const float delta = float(frame.time - frame.previousTime);
    // The first evaluation counter goes from 0 to 1 on the first step that moves time, and
    // FinishFirstEvaluation takes it to 2. Updates with a zero delta before that leave it at 0.
    if (m_Records.memory->m_FirstEval == 0 && delta != 0.0f)
        m_Records.memory->m_FirstEval = 1;
    EvaluateStateMachines(delta);
}

// Steps each state machine once, then resets the triggers that were consumed, then writes the
// layer weights. The order matters: the weights use the automatic weights that the machines keep
// in their memory.
void AnimatorControllerPlayable::EvaluateStateMachines(float deltaTime)
{
    if (!IsValid() || m_Controller == nullptr || m_Records.constant == nullptr)
        return;
    const ControllerConstant& constant = *m_Records.constant;
    ControllerMemory& memory = *m_Records.memory;
    ControllerWorkspace& workspace = *m_Records.workspace;
    ValueArray* values = memory.m_Values.Get();
    // Trigger flags run parallel to the bool values, so the smaller count bounds both arrays. With
    // 6 bools and 4 trigger flags, 4 are handled; without a value array, none.
    const uint32_t triggerBytes = values != nullptr ? std::min(values->m_BoolCount, workspace.m_TriggerCount) : 0;
    if (triggerBytes != 0)
        std::memset(workspace.m_TriggerConsumed, 0, triggerBytes);
    const dynamic_array<AnimationClipOverride>& overrides = m_Controller->GetClipOverrides();
    const AnimationSetBindingRecord* set = SetRecord(m_Controller);
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
    {
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_ClipOverrides = overrides.data();
        input.m_ClipOverrideCount = uint32_t(overrides.size());
        input.m_ClipList = set != nullptr ? set->m_ClipEntries : nullptr;
        input.m_ClipCount = set != nullptr ? set->m_ClipCount : 0;
        input.m_Speed = m_Records.inputs->m_Speed;
        input.m_Parameters = constant.m_Parameters.Get();
        input.m_Values = values;
        // Only the pointer is stored here. The layer loop below fills the array before the machine
        // is evaluated, and the same array serves every machine in turn.
        input.m_MotionSetWeights = workspace.m_MotionSetWeights;
        input.m_FirstEval = memory.m_FirstEval;
        input.m_Sender = &m_Dispatcher;
        input.m_HasBehaviours = HasBehaviours();
        // Finds the layers that this state machine drives. The one with motion set 0 supplies the
        // state request and the layer index; the others are synced layers that only contribute a
        // weight.
        for (uint32_t j = 0; j < constant.m_LayerCount; ++j)
        {
            const ControllerLayerConstant& layer = constant.Layer(j);
            if (layer.m_StateMachineIndex != i || layer.m_MotionSetIndex >= workspace.m_MotionSetCount)
                continue;
            if (layer.m_MotionSetIndex == 0)
            {
                input.m_Request = &m_Records.inputs->m_Requests[j];
                input.m_LayerIndex = int32_t(j);
                workspace.m_MotionSetWeights[0] = 1.0f;
            }
            else
                workspace.m_MotionSetWeights[layer.m_MotionSetIndex] = layer.m_SyncedLayerAffectsTiming ? memory.m_LayerWeights.Get()[j] : 0.0f;
        }
        StateMachineWorkspace& machineWorkspace = *workspace.m_StateMachineWorkspaces[i];
        machineWorkspace.m_Parameters = constant.m_Parameters.Get();
        // All machines mark consumed triggers in this one array, which is read back after the
        // loop.
        machineWorkspace.m_TriggerConsumed = workspace.m_TriggerConsumed;
        StateMachineOutput& output = *workspace.m_StateMachineOutputs[i];
        // Hands the machine its own part of the mixer table, beginning at its offset.
        output.m_StateMixers = m_MixerOffsets.size() > i ? m_StateMachineMixers.data() + m_MixerOffsets[i] : nullptr;
        StateMachineMemory& machineMemory = memory.StateMachine(i);
        EvaluateStateMachine(constant.StateMachine(i), input, output, machineMemory, machineWorkspace);
        // The reset flag lasts for a single evaluation; once the machine has run with it, it is
        // lowered.
        machineMemory.m_ResetPlayableGraph = false;
        // Stopping here also skips the remaining machines, the trigger reset and the layer
        // weights.
        if (EvaluationMustStop(input))
            return;
    }
    // Triggers are lowered only after every machine has run, so if machine 0 consumes one, its
    // stored value is still true while machine 1 is evaluated.
    for (uint32_t b = 0; b < triggerBytes; ++b)
        if (workspace.m_TriggerConsumed[b] != 0)
            values->m_BoolValues.Get()[b] = false;
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    for (uint32_t i = 0; layerMixer != nullptr && i < constant.m_LayerCount && i < layerMixer->GetInputCount(); ++i)
    {
        const ControllerLayerConstant& layer = constant.Layer(i);
        // The first layer always has full weight. Any other multiplies its set weight by the
        // automatic weight of its motion set: 0.5 times 0.8 gives 0.4. A layer without a state
        // machine has an automatic weight of 0, which silences its placeholder mixer.
        float weight = 1.0f;
        if (i != 0)
        {
            const bool hasMachine = layer.m_StateMachineIndex < constant.m_StateMachineCount;
            const StateMachineMemory* machineMemory = hasMachine ? &memory.StateMachine(layer.m_StateMachineIndex) : nullptr;
            const float automatic = machineMemory != nullptr && layer.m_MotionSetIndex < machineMemory->m_MotionSetCount
                                        ? machineMemory->m_MotionSetAutoWeightArray.Get()[layer.m_MotionSetIndex]
                                        : 0.0f;
            weight = memory.m_LayerWeights.Get()[i] * automatic;
        }
        SetInputWeight(*layerMixer, int32_t(i), weight);
        layerMixer->GetLayerInfo(i).m_Additive = layer.m_BlendingMode == kLayerAdditive;
    }
}

// Only the value 1 advances, so calling this before time has moved, or more than once, changes
// nothing.
void AnimatorControllerPlayable::FinishFirstEvaluation()
{
    if (IsValid() && m_Records.memory->m_FirstEval == 1)
        m_Records.memory->m_FirstEval = 2;
}

// Blends the sub-graph through the base class, then copies animated values into the controller
// parameters that are mapped to them. The state machines see those values at their next step.
void AnimatorControllerPlayable::Evaluate(const AnimatorEvaluationConstant& constant, const AnimationPlayableInput& input, AnimationPlayableOutput& output)
{
    AnimationPlayable::Evaluate(constant, input, output);
    if (!IsValid() || constant.m_ValueConstant == nullptr || output.m_Output == nullptr || output.m_Output->m_Values == nullptr)
        return;
    const AnimationSetBindingRecord* set = SetRecord(m_Controller);
    const ValueArrayConstant* parameters = m_Records.constant->m_Parameters.Get();
    ValueArray* values = m_Records.memory->m_Values.Get();
    // The index table holds one entry per parameter, so it is used only if its length matches the
    // parameter count; a table of another length would map the wrong parameters.
    if (set != nullptr && parameters != nullptr && values != nullptr && set->m_Indices != nullptr && set->m_IndexCount == parameters->m_Count)
        ValueArrayCopyMapped(*constant.m_ValueConstant, *output.m_Output->m_Values, *parameters, *values, set->m_Indices);
}

void AnimatorControllerPlayable::CollectClips(dynamic_array<AnimationClip*>& clips)
{
    if (!IsValid())
        return;
    for (int32_t id : m_Controller->GetClipReferences())
    {
        Object* object = Object::IDToPointer(id);
        // References that do not resolve to a clip become null entries instead of being dropped,
        // so positions still match the controller's list.
        clips.push_back(object != nullptr && object->IsDerivedFromClassID(AnimationClip::kClassID) ? static_cast<AnimationClip*>(object) : nullptr);
    }
}

// Replaces the base walk so that each layer receives its own output from the layer mixer; that is
// what pose playables below it capture. The output passed in by the caller is not used.
void AnimatorControllerPlayable::PrepareBindings(const AnimatorEvaluationConstant& constant, const Kinetra::PlayableEvalOutput*)
{
    m_InputsChanged = false;
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (layerMixer == nullptr)
        return;
    layerMixer->SetInputsChanged(false);
    for (uint32_t i = 0; i < layerMixer->GetInputCount(); ++i)
    {
        if (AnimationPlayable* layer = FindAnimationInput(*layerMixer, i))
            layer->PrepareBindings(constant, layerMixer->GetLayerOutput(i));
        // The mask pointer leads into the controller's constant, so it is set again on each
        // binding pass and must not be kept beyond that constant.
        if (IsValid() && i < m_Records.constant->m_LayerCount)
            layerMixer->GetLayerInfo(i).m_BodyMask = &m_Records.constant->Layer(i).m_BodyMask;
    }
}

void AnimatorControllerPlayable::CollectControllerPlayables(dynamic_array<AnimationPlayable*>& playables)
{
    // The controller adds itself before its inputs are walked, so it comes ahead of any controller
    // found below it.
    playables.push_back(this);
    AnimationPlayable::CollectControllerPlayables(playables);
}

void AnimatorControllerPlayable::BindAnimator(DirectorPlayer& animator)
{
    // A list that is already filled means the behaviours are bound, so a second call makes no
    // further copies.
    if (IsValid() && m_Behaviours.empty())
    {
        const dynamic_array<int32_t>& ids = m_Controller->GetBehaviourInstanceIDs();
        m_Behaviours.reserve(ids.size());
        // The dispatcher gets its owner before any behaviour is cloned.
        m_Dispatcher.SetOwner(&animator);
        m_Dispatcher.SetPlayable(this);
        for (int32_t id : ids)
        {
            Object* behaviour = Object::IDToPointer(id);
            // Shared behaviours are used directly and unresolved ones keep their id. Each source
            // id adds exactly one entry, with 0 for a failed clone, so entry i still stands for
            // the controller's behaviour i.
            if (behaviour == nullptr || IsSharedBehaviour(*behaviour))
            {
                m_Behaviours.push_back(id);
                continue;
            }
            Object* copy = CloneObject(*behaviour);
            m_Behaviours.push_back(copy != nullptr ? copy->GetInstanceID() : 0);
            if (copy != nullptr)
                copy->SetHideFlags(kBehaviourCopyHideFlags);
        }
    }
    AnimationPlayable::BindAnimator(animator);
}

void AnimatorControllerPlayable::UnbindAnimator()
{
    for (int32_t id : m_Behaviours)
    {
        Object* behaviour = Object::IDToPointer(id);
        // Only this animator's own copies are destroyed; a shared behaviour is still in use
        // elsewhere and merely leaves the list.
        if (behaviour != nullptr && !IsSharedBehaviour(*behaviour))
            DestroyObjectHighLevel(behaviour);
    }
    m_Behaviours.clear();
    m_Behaviours.shrink_to_fit();
    AnimationPlayable::UnbindAnimator();
}

void AnimatorControllerPlayable::Revalidate()
{
    // A controller destroyed since it was set plays as none.
    if (m_Controller != nullptr && Object::IDToPointer(m_ControllerID) != m_Controller)
        SetController(nullptr);
    RefreshIfConstantChanged();
    AnimationPlayable::Revalidate();
}

void AnimatorControllerPlayable::LinkDependencies(ObjectLinkList& links)
{
    if (m_Controller != nullptr)
        ObjectLinkList::Connect(m_Controller->GetUsers(), links);
    AnimationPlayable::LinkDependencies(links);
}

Object* AnimatorControllerPlayable::GetAsset() const
{
    return m_Controller;
}

BehaviourRangeTable AnimatorControllerPlayable::GetBehaviourRanges() const
{
    return m_Controller != nullptr ? m_Controller->GetBehaviourRanges() : BehaviourRangeTable{};
}

// The cast relies on BuildGraph, which puts nothing but the layer mixer at port 0.
AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    Playable* input = GetInputCount() > 0 ? GetInputSource(0) : nullptr;
    return IsValid() && IsRealPlayable(input) ? static_cast<AnimationLayerMixerPlayable*>(input) : nullptr;
}

AnimationMixerPlayable* AnimatorControllerPlayable::GetStateMachineMixer(uint32_t stateMachine, uint32_t motionSet) const
{
    if (stateMachine >= m_MixerOffsets.size())
        return nullptr;
    const uint32_t slot = m_MixerOffsets[stateMachine] + motionSet;
    // A machine's slots end where the next one's begin. With offsets 0 and 2, machine 0 and motion
    // set 2 give slot 2, which is not below the end 2, so the result is null and not machine 1's
    // first mixer.
    const uint32_t end = stateMachine + 1 < m_MixerOffsets.size() ? m_MixerOffsets[stateMachine + 1] : uint32_t(m_StateMachineMixers.size());
    return slot < end ? m_StateMachineMixers[slot] : nullptr;
}

// Parameters.

const ValueConstant* AnimatorControllerPlayable::FindParameter(uint32_t id, int32_t& result) const
{
    if (!IsValid() || m_Records.memory->m_Values.IsNull())
    {
        result = kParameterControllerInvalid;
        return nullptr;
    }
    const ValueArrayConstant* parameters = m_Records.constant->m_Parameters.Get();
    const int32_t entry = FindIndexInIDArray(parameters, id);
    if (entry < 0)
    {
        result = kParameterNotFound;
        return nullptr;
    }
    result = kParameterDone;
    return &parameters->m_ValueArray.Get()[entry];
}

// A mapping other than -1 means Evaluate overwrites this parameter from the animated values. The
// records are used unchecked, so call it only after FindParameter has succeeded.
bool AnimatorControllerPlayable::IsDrivenByCurve(uint32_t id) const
{
    const AnimationSetBindingRecord* set = SetRecord(m_Controller);
    const ValueArrayConstant* parameters = m_Records.constant->m_Parameters.Get();
    const int32_t entry = FindIndexInIDArray(parameters, id);
    return set != nullptr && set->m_Indices != nullptr && entry >= 0 && uint32_t(entry) < set->m_IndexCount && set->m_Indices[entry] != -1;
}

int32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float& value) const
{
    // The value is zeroed first, so a caller that ignores the result code reads 0 on failure.
    value = 0.0f;
    int32_t result;
    const ValueConstant* entry = FindParameter(id, result);
    if (entry == nullptr)
        return result;
    const ValueArray& values = *m_Records.memory->m_Values;
    // Types must match exactly: an integer parameter is refused here, not converted.
    if (entry->m_Type != kValueTypeFloat || entry->m_Index >= values.m_FloatCount)
        return kParameterWrongType;
    value = values.m_FloatValues.Get()[entry->m_Index];
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    int32_t result;
    const ValueConstant* entry = FindParameter(id, result);
    if (entry == nullptr)
        return result;
    ValueArray& values = *m_Records.memory->m_Values;
    if (entry->m_Type != kValueTypeFloat || entry->m_Index >= values.m_FloatCount)
        return kParameterWrongType;
    // A write to a curve-driven parameter would be lost at the next evaluation, so it is refused
    // with its own code. The type check comes first and decides the code when both apply.
    if (IsDrivenByCurve(id))
        return kParameterDrivenByCurve;
    values.m_FloatValues.Get()[entry->m_Index] = value;
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value) const
{
    value = 0;
    int32_t result;
    const ValueConstant* entry = FindParameter(id, result);
    if (entry == nullptr)
        return result;
    const ValueArray& values = *m_Records.memory->m_Values;
    if (entry->m_Type != kValueTypeInt || entry->m_Index >= values.m_IntCount)
        return kParameterWrongType;
    value = values.m_IntValues.Get()[entry->m_Index];
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    int32_t result;
    const ValueConstant* entry = FindParameter(id, result);
    if (entry == nullptr)
        return result;
    ValueArray& values = *m_Records.memory->m_Values;
    if (entry->m_Type != kValueTypeInt || entry->m_Index >= values.m_IntCount)
        return kParameterWrongType;
    if (IsDrivenByCurve(id))
        return kParameterDrivenByCurve;
    values.m_IntValues.Get()[entry->m_Index] = value;
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool& value) const
{
    value = false;
    int32_t result;
    const ValueConstant* entry = FindParameter(id, result);
    if (entry == nullptr)
        return result;
    const ValueArray& values = *m_Records.memory->m_Values;
    // Triggers are stored among the bools, so both types are accepted and share one index range.
    if ((entry->m_Type != kValueTypeBool && entry->m_Type != kValueTypeTrigger) || entry->m_Index >= values.m_BoolCount)
        return kParameterWrongType;
    value = values.m_BoolValues.Get()[entry->m_Index];
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    int32_t result;
    const ValueConstant* entry = FindParameter(id, result);
    if (entry == nullptr)
        return result;
    ValueArray& values = *m_Records.memory->m_Values;
    if ((entry->m_Type != kValueTypeBool && entry->m_Type != kValueTypeTrigger) || entry->m_Index >= values.m_BoolCount)
        return kParameterWrongType;
    if (IsDrivenByCurve(id))
        return kParameterDrivenByCurve;
    values.m_BoolValues.Get()[entry->m_Index] = value;
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::ResetTrigger(uint32_t id)
{
    return SetBool(id, false);
}

// The trigger stays set until a state machine consumes it, at which point EvaluateStateMachines
// lowers it, or until ResetTrigger is called.
int32_t AnimatorControllerPlayable::SetTrigger(uint32_t id)
{
    return SetBool(id, true);
}

void AnimatorControllerPlayable::SetSpeed(float speed)
{
    // The speed is kept in the inputs record and handed to every state machine at its next step;
    // without records the call has no effect.
    if (m_Records.inputs != nullptr)
        m_Records.inputs->m_Speed = speed;
}

// Layers and states.

int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    return IsValid() ? int32_t(m_Records.constant->m_LayerCount) : 0;
}

// Warns on a bad index, unlike GetStateMachineMemory, which stays silent and returns null.
bool AnimatorControllerPlayable::ValidateLayerIndex(int32_t layer) const
{
    if (IsValid() && layer >= 0 && uint32_t(layer) < m_Records.constant->m_LayerCount)
        return true;
    WarningStringObject(FormatString("Invalid Layer Index '%d'", layer).c_str(), m_ControllerID);
    return false;
}

StateMachineMemory* AnimatorControllerPlayable::GetStateMachineMemory(int32_t layer) const
{
    if (!IsValid() || layer < 0 || uint32_t(layer) >= m_Records.constant->m_LayerCount)
        return nullptr;
    const uint32_t s = m_Records.constant->Layer(uint32_t(layer)).m_StateMachineIndex;
    // The bounds test also covers layers without a state machine. Synced layers get the same
    // memory as the layer they follow.
    return s < m_Records.memory->m_StateMachineCount ? &m_Records.memory->StateMachine(s) : nullptr;
}

bool AnimatorControllerPlayable::IsInTransition(int32_t layer) const
{
    const StateMachineMemory* memory = ValidateLayerIndex(layer) ? GetStateMachineMemory(layer) : nullptr;
    return memory != nullptr && memory->m_InTransition;
}

// Fills the info for the exit, next or current state of a layer. It returns false, leaving the
// info untouched, if that side has no state, for instance the next state outside a transition or
// an unknown side.
bool AnimatorControllerPlayable::GetStateInfo(int32_t layer, int32_t side, AnimatorStateInfo& info) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    const StateMachineMemory* memory = GetStateMachineMemory(layer);
    if (memory == nullptr)
        return false;
    // Memory was found for this layer, so its state machine index is known to be in range here.
    const StateMachineConstant& stateMachine = m_Records.constant->StateMachine(m_Records.constant->Layer(uint32_t(layer)).m_StateMachineIndex);
    uint32_t index = kNoState;
    if (side == kStateSideExit)
        index = memory->m_ExitStateIndex;
    else if (side == kStateSideNext)
        index = memory->m_InTransition ? memory->m_NextStateIndex : kNoState;
    else if (side == kStateSideCurrent)
        index = memory->m_CurrentStateIndex;
    if (index == kNoState || index >= stateMachine.m_StateCount)
        return false;
    const StateConstant& state = stateMachine.State(index);
    info.nameHash = int32_t(state.m_NameID);
    info.pathHash = int32_t(state.m_PathID);
    info.fullPathHash = int32_t(state.m_FullPathID);
    info.speed = state.m_Speed;
    info.tagHash = int32_t(state.m_TagID);
    info.loop = state.m_Loop ? 1 : 0;
    if (index == memory->m_CurrentStateIndex)
    {
        info.normalizedTime = memory->m_CurrentStatePreviousTime;
        info.length = memory->m_CurrentStateDuration;
        info.speedMultiplier = memory->m_CurrentStateSpeedModifier;
    }
    else if (index == memory->m_NextStateIndex)
    {
        info.normalizedTime = memory->m_NextStatePreviousTime;
        info.length = memory->m_NextStateDuration;
        info.speedMultiplier = memory->m_NextStateSpeedModifier;
    }
    else
    {
        // The exit state's time is not tracked, so it is reported as fully played.
        info.normalizedTime = 1.0f;
        info.length = memory->m_ExitStateDuration;
        info.speedMultiplier = memory->m_ExitStateSpeedModifier;
    }
    return true;
}

// Records a request to go to a state; nothing moves until the next EvaluateStateMachines hands the
// request to the machine. Returns whether the request was accepted or was already met.
bool AnimatorControllerPlayable::RequestState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime)
{
    if (!IsValid())
        return false;
    const ControllerConstant& constant = *m_Records.constant;
    // Layer -1 means the layer is to be found: state 0 selects layer 0, any other id the first
    // unsynced layer whose state machine contains it.
    if (layer == -1)
    {
        if (stateID == 0)
            layer = 0;
        for (uint32_t j = 0; layer == -1 && j < constant.m_LayerCount; ++j)
        {
            const ControllerLayerConstant& candidate = constant.Layer(j);
            if (candidate.m_MotionSetIndex == 0 && candidate.m_StateMachineIndex < constant.m_StateMachineCount &&
                FindStateByID(constant.StateMachine(candidate.m_StateMachineIndex), stateID) != -1)
                layer = int32_t(j);
        }
        if (layer == -1)
        {
            WarningStringObject("Animator.GotoState: State could not be found", m_ControllerID);
            return false;
        }
    }
    if (!ValidateLayerIndex(layer))
        return false;
    const ControllerLayerConstant& target = constant.Layer(uint32_t(layer));
    // A layer that has no state machine by design fails quietly, while an index that is merely out
    // of range gets a warning below.
    if (target.m_StateMachineIndex == kNoStateMachine)
        return false;
    if (target.m_StateMachineIndex >= constant.m_StateMachineCount)
    {
        WarningStringObject("Animator.GotoState: Cannot find statemachine", m_ControllerID);
        return false;
    }
    // A synced layer has no request of its own: the evaluation reads only the request of the layer
    // with motion set 0.
    if (target.m_MotionSetIndex != 0)
    {
        WarningStringObject("Calling Animator.GotoState on Synchronize layer", m_ControllerID);
        return false;
    }
    StateMachineMemory& memory = m_Records.memory->StateMachine(target.m_StateMachineIndex);
    // Negative infinity asks for the state only if it is not already playing. If the id matches
    // the current state's full path, path or name, the call succeeds without restarting it;
    // otherwise the state is entered at time 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f)
    {
        const StateMachineConstant& stateMachine = constant.StateMachine(target.m_StateMachineIndex);
        if (memory.m_CurrentStateIndex < stateMachine.m_StateCount)
        {
            const StateConstant& playing = stateMachine.State(memory.m_CurrentStateIndex);
            if (stateID == playing.m_FullPathID || stateID == playing.m_PathID || stateID == playing.m_NameID)
                return true;
        }
        normalizedTime = 0.0f;
    }
    memory.m_ActiveGotoState = true;
    // Requests are indexed by layer, not by state machine, matching how EvaluateStateMachines
    // picks them up.
    GotoStateRequest& request = m_Records.inputs->m_Requests[layer];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
    return true;
}
