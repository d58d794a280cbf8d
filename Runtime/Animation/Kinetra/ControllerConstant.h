// The constant an animator controller plays: its layers (bottom first), its state machines with
// their states, transitions, conditions and sub-state-machine entry and exit nodes, each state's
// blend trees per motion set, and the parameters with their default values. A relocatable blob,
// shared read-only by every instance that plays it.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlendTreeConstant.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace Kinetra
{
// Marks a layer without a state machine. ControllerConstant::StateMachine does no range check, so
// an index has to be compared with this first.
constexpr uint32_t kNoStateMachine = 0xFFFFFFFFu;
// This value also lies above kEntryExitNodeBase, so a destination must be compared with kNoState
// before the entry or exit test; otherwise it would be taken for node 4294937295. State indices in
// turn have to stay below 30000 to be told apart from nodes.
constexpr uint32_t kNoState = 0xFFFFFFFFu;
// A destination at or above this names entry or exit node (value − 30000).
constexpr uint32_t kEntryExitNodeBase = 30000;

// The numbers are stored as they stand in m_ConditionMode, so renumbering them would change what
// stored controllers mean. The value 5 has no name here.
enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// Stored as a plain number in each transition. Values 3 and 4 name the same two sides in opposite
// order, so they are not combinations of flags.
enum InterruptionSource : uint32_t
{
    kInterruptionNone = 0,
    kInterruptionSource = 1,
    kInterruptionDestination = 2,
    kInterruptionSourceThenDestination = 3,
    kInterruptionDestinationThenSource = 4,
};

// Stored as a plain number in each layer, where override is the default.
enum LayerBlendingMode : uint32_t
{
    kLayerOverride = 0,
    kLayerAdditive = 1,
};

// One test on a parameter. The parameter is named by its ID, the name hash that PlaceParameters
// writes, and not by its position, so reordering the parameters leaves conditions valid. The
// threshold is a float whatever the parameter's type.
struct ConditionConstant
{
    uint32_t m_ConditionMode = kConditionIf;
    uint32_t m_ParameterID = 0;
    float m_Threshold = 0.0f;

    static const char* GetTypeString() { return "ConditionConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(m_ParameterID, "m_ParameterID");
        transfer.Transfer(m_Threshold, "m_Threshold");
    }
};

// Used for a state's own transitions and for the any-state list. Transfer visits the fields in
// declaration order under their names; order, names and Align calls together form the serialized
// layout, so changing one of them affects stored controllers.
struct TransitionConstant
{
    // The length of m_Conditions, handed to TransferBlobArray together with the array instead of
    // being transferred by itself. The array counts in the other constants here are treated the
    // same way.
    uint32_t m_ConditionCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_Conditions;
    // Read together with kEntryExitNodeBase: 4 is state 4, while 30001 is entry or exit node 1.
    uint32_t m_DestinationState = kNoState;
    // The transition's full path, name and user name hashes (the transition information).
    uint32_t m_FullPathID = 0;
    uint32_t m_NameID = 0;
    uint32_t m_UserNameID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    float m_ExitTime = 0.0f;
    bool m_HasExitTime = false;
    bool m_HasFixedDuration = false;
    uint32_t m_InterruptionSource = kInterruptionNone;
    bool m_OrderedInterruption = false;
    bool m_CanTransitionToSelf = false;

    static const char* GetTypeString() { return "TransitionConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_ConditionCount, m_Conditions, "m_Conditions");
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_UserNameID, "m_UserNameID");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_ExitTime, "m_ExitTime");
        transfer.Transfer(m_HasExitTime, "m_HasExitTime");
        transfer.Transfer(m_HasFixedDuration, "m_HasFixedDuration");
        // Two bools precede a 32-bit field, so the stream is realigned before
        // m_InterruptionSource. The second Align does the same for whatever follows the
        // transition.
        transfer.Align();
        transfer.Transfer(m_InterruptionSource, "m_InterruptionSource");
        transfer.Transfer(m_OrderedInterruption, "m_OrderedInterruption");
        transfer.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.Align();
    }
    // Goes through two references, the array's and then the element's own. Neither the range nor
    // null is tested, so i must be below m_ConditionCount; the similar accessors in the other
    // constants ask the same of their index.
    const ConditionConstant& Condition(uint32_t i) const { return *m_Conditions.Get()[i]; }
};

// Carries no times and no interruption settings, just where to go and under which conditions. The
// destination is transferred before the conditions, the reverse of TransitionConstant, so the two
// layouts cannot be swapped.
struct EntryExitTransitionConstant
{
    uint32_t m_DestinationState = kNoState;
    uint32_t m_ConditionCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_Conditions;

    static const char* GetTypeString() { return "EntryExitTransitionConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_DestinationState, "m_DestinationState");
        TransferBlobArray(transfer, m_ConditionCount, m_Conditions, "m_Conditions");
    }
    const ConditionConstant& Condition(uint32_t i) const { return *m_Conditions.Get()[i]; }
};

// Reached by a destination of 30000 + i, where i is its position in the machine's
// m_EntryExitNodes. It has no motion of its own, just a list of transitions.
struct EntryExitNodeConstant
{
    uint32_t m_TransitionCount = 0;
    OffsetPtr<OffsetPtr<EntryExitTransitionConstant>> m_Transitions;
    uint32_t m_FullPathID = 0;
    // False by default, whereas EntryExitNodeDescription starts as an entry; the builder copies
    // the description's value over this one.
    bool m_IsEntry = false;

    static const char* GetTypeString() { return "EntryExitNodeConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_TransitionCount, m_Transitions, "m_Transitions");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_IsEntry, "m_IsEntry");
        transfer.Align();
    }
    const EntryExitTransitionConstant& Transition(uint32_t i) const { return *m_Transitions.Get()[i]; }
};

// A state owns its transitions and its blend trees. Which tree plays depends on the motion set
// asked for, and BlendTree makes that choice.
struct StateConstant
{
    uint32_t m_TransitionCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_Transitions;
    // The length of m_BlendTreeIndices, one slot per motion set. The slots hold indices rather
    // than trees, so several motion sets can use one tree.
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<int32_t> m_BlendTreeIndices;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTrees;
    // These IDs are hashes from ControllerNameHash. PlaceState gives the path and full path fields
    // the same value, yet they are stored separately.
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    uint32_t m_SpeedParamID = 0;
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = false;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_TransitionCount, m_Transitions, "m_Transitions");
        TransferBlobArray(transfer, m_MotionSetCount, m_BlendTreeIndices, "m_BlendTreeIndices");
        TransferBlobArray(transfer, m_BlendTreeCount, m_BlendTrees, "m_BlendTrees");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        // The four bools are transferred back to back and aligned once after the last, so a field
        // inserted among them shifts those behind it.
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
    }
    const TransitionConstant& Transition(uint32_t i) const { return *m_Transitions.Get()[i]; }
    // The state's tree of a motion set, null when it has none.
    const BlendTreeConstant* BlendTree(uint32_t motionSet) const
    {
        // Guards the read below: a motion set beyond the state's slots counts as having no tree.
        if (motionSet >= m_MotionSetCount)
            return nullptr;
        // Signed, because −1 marks a motion set without a tree; the sign is tested before the cast
        // to unsigned. With the indices {0, −1, 0} and one tree, motion sets 0 and 2 give the same
        // tree, while 1 and 3 give null.
        const int32_t index = m_BlendTreeIndices.Get()[motionSet];
        return index >= 0 && uint32_t(index) < m_BlendTreeCount ? m_BlendTrees.Get()[index].Get() : nullptr;
    }
};

// Destinations and m_DefaultState are positions in the lists held here, so inserting, removing or
// reordering states or nodes means renumbering what refers to them.
struct StateMachineConstant
{
    uint32_t m_StateCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_States;
    uint32_t m_AnyStateTransitionCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitions;
    uint32_t m_EntryExitNodeCount = 0;
    OffsetPtr<OffsetPtr<EntryExitNodeConstant>> m_EntryExitNodes;
    uint32_t m_DefaultState = 0;
    // A plain value and not the length of an array here. StateConstant::BlendTree checks against
    // the state's own count instead, so the two have to agree.
    uint32_t m_MotionSetCount = 1;

    static const char* GetTypeString() { return "StateMachineConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_StateCount, m_States, "m_States");
        TransferBlobArray(transfer, m_AnyStateTransitionCount, m_AnyStateTransitions, "m_AnyStateTransitions");
        TransferBlobArray(transfer, m_EntryExitNodeCount, m_EntryExitNodes, "m_EntryExitNodes");
        transfer.Transfer(m_DefaultState, "m_DefaultState");
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
    }
    const StateConstant& State(uint32_t i) const { return *m_States.Get()[i]; }
    const TransitionConstant& AnyStateTransition(uint32_t i) const { return *m_AnyStateTransitions.Get()[i]; }
    const EntryExitNodeConstant& EntryExitNode(uint32_t i) const { return *m_EntryExitNodes.Get()[i]; }
};

// Ties a weight to a path by hash. An element left at its defaults weighs 0.
struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    static const char* GetTypeString() { return "SkeletonMaskElement"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

// Keeps the count and the array together so that a layer can refer to the whole mask through a
// single reference.
struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    static const char* GetTypeString() { return "SkeletonMask"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_Data, "m_Data");
    }
};

// Holds the state machine as an index and the motion set separately, so two layers can name the
// same machine and still get different trees from its states through StateConstant::BlendTree.
struct ControllerLayerConstant
{
    uint32_t m_StateMachineIndex = kNoStateMachine;
    uint32_t m_MotionSetIndex = 0;
    HumanPoseMask m_BodyMask = FullHumanPoseMask();
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    // The layer's name hash.
    uint32_t m_LayerNameID = 0;
    uint32_t m_BlendingMode = kLayerOverride;
    float m_DefaultWeight = 1.0f;
    bool m_IKPass = false;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "ControllerLayerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_MotionSetIndex, "m_MotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_LayerNameID, "m_LayerNameID");
        transfer.Transfer(m_BlendingMode, "m_BlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

// The root of the blob. Layers find their machine by index in m_StateMachines, and conditions find
// their parameter by ID in m_Parameters.
struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<ControllerLayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachines;
    // These two belong together: an entry of m_Parameters gives ID, type and index, and the index
    // counts within the type's part of m_DefaultValues. An int parameter with index 2 has its
    // default in m_IntValues at 2.
    OffsetPtr<ValueArrayConstant> m_Parameters;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // A blob holds no object references.
        if (transfer.IsRemapPPtrTransfer())
            return;
        TransferBlobArray(transfer, m_LayerCount, m_LayerArray, "m_LayerArray");
        TransferBlobArray(transfer, m_StateMachineCount, m_StateMachines, "m_StateMachines");
        transfer.Transfer(m_Parameters, "m_Parameters");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
    }
    // Index 0 is the bottom layer.
    const ControllerLayerConstant& Layer(uint32_t i) const { return *m_LayerArray.Get()[i]; }
    const StateMachineConstant& StateMachine(uint32_t i) const { return *m_StateMachines.Get()[i]; }
};

// The renames old stored controllers need (registered once at start-up).
void RegisterControllerConstantRenames();
}
