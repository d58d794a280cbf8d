/*
 * Walks a loaded controller constant from its layers down through state machines, states,
 * transitions and blend trees, then its parameters, and hands back a text for the first fault met,
 * or null. Nothing is changed on the way. Within each level the pointers are tested before
 * anything is read through them, and a count is tested before it bounds an index. The order of the
 * tests therefore matters: moving an index test above its presence test would read through a null
 * offset.
 */
#include "Runtime/Animation/Kinetra/ControllerConstantCheck.h"

#include "Runtime/Animation/Kinetra/ControllerConstant.h"

namespace Kinetra
{
namespace
{
// For arrays of references: both the outer array and each of its elements must be set, since the
// loops further down dereference the elements without testing them again.
template<class T>
bool ReferencesPresent(uint32_t count, const OffsetPtr<OffsetPtr<T>>& array)
{
    // An empty array may have a null offset, so the count decides before the pointer is looked at.
    if (count == 0)
        return true;
    if (array.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (array.Get()[i].IsNull())
            return false;
    return true;
}

// For arrays of plain values, where there is no inner pointer to follow; a null offset is accepted
// for a count of 0, as above.
template<class T>
bool ArrayPresent(uint32_t count, const OffsetPtr<T>& array)
{
    return count == 0 || !array.IsNull();
}

// Accepts three kinds of destination. With 3 states and 2 entry or exit nodes, 0 to 2 pass as
// states, 30000 and 30001 pass as nodes, the no-state code passes, and 3 or 30002 fail.
bool DestinationFits(uint32_t destination, const StateMachineConstant& machine)
{
    if (destination == kNoState || destination < machine.m_StateCount)
        return true;
    // The lower bound comes first so that the unsigned subtraction cannot wrap for a small
    // destination.
    return destination >= kEntryExitNodeBase && destination - kEntryExitNodeBase < machine.m_EntryExitNodeCount;
}

bool ConditionsPresent(uint32_t count, const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions)
{
    return ReferencesPresent(count, conditions);
}

// The machine passed in must be the one that owns the transition, because the destination is
// measured against that machine's own state and node counts.
bool TransitionFits(const TransitionConstant& transition, const StateMachineConstant& machine)
{
    return ConditionsPresent(transition.m_ConditionCount, transition.m_Conditions) && DestinationFits(transition.m_DestinationState, machine);
}

// One forward pass over the nodes. Since a child index must be greater than its parent's, the tree
// cannot contain a cycle, and a walk in index order meets a parent before its children.
const char* FindTreeFault(const BlendTreeConstant& tree, uint32_t clipCount)
{
    if (!ReferencesPresent(tree.m_NodeCount, tree.m_Nodes))
        return "a blend tree misses a node";
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendNodeConstant& node = tree.Node(i);
        // A node with a clip is a leaf: its clip is bounded by clipCount, and its children and
        // blend data are not looked at.
        if (node.m_ClipIndex != kNoClip)
        {
            if (node.m_ClipIndex >= clipCount)
                return "a blend tree leaf names a clip the controller does not have";
            continue;
        }
        const uint32_t n = node.m_ChildCount;
        if (!ArrayPresent(n, node.m_ChildIndices))
            return "a blend tree node misses its children";
        // The evaluation's scratch holds one weight per node of the largest tree.
        if (n >= tree.m_NodeCount)
            return "a blend tree node has more children than the tree has nodes";
        // Node 2 of a 5-node tree may name 3 or 4 as children; 2 itself, anything before it, and 5
        // are refused.
        for (uint32_t j = 0; j < n; ++j)
            if (node.m_ChildIndices.Get()[j] <= i || node.m_ChildIndices.Get()[j] >= tree.m_NodeCount)
                return "a blend tree child does not come after its parent inside the tree";
        // A node with neither clip nor children has nothing to blend, so its type and blend data
        // are not required.
        if (n == 0)
            continue;
        switch (node.m_BlendType)
        {
            case kBlend1D:
            {
                const Blend1DData* data = node.m_Blend1D.Get();
                if (data == nullptr || data->m_ChildCount != n || !ArrayPresent(n, data->m_Thresholds))
                    return "a 1D blend node's thresholds do not match its children";
                break;
            }
            // The three 2D kinds share one data block and all need a position per child; the two
            // freeform kinds go on to the tables below.
            case kBlendSimpleDirectional2D:
            case kBlendFreeformDirectional2D:
            case kBlendFreeformCartesian2D:
            {
                const Blend2DData* data = node.m_Blend2D.Get();
                if (data == nullptr || data->m_ChildPositionCount != n || !ArrayPresent(n, data->m_ChildPositions))
                    return "a 2D blend node's positions do not match its children";
                if (node.m_BlendType == kBlendSimpleDirectional2D)
                    break;
                // The pair tables hold an entry for each ordered pair of children. With 3 children
                // that means 3 magnitudes, 9 pair vectors, 9 inverse averages and 3 neighbour
                // lists.
                if (data->m_ChildMagnitudeCount != n || data->m_ChildPairVectorCount != n * n || data->m_ChildPairAvgMagInvCount != n * n ||
                    data->m_ChildNeighborListCount != n || !ArrayPresent(n, data->m_ChildMagnitudes) || !ArrayPresent(n * n, data->m_ChildPairVectors) ||
                    !ArrayPresent(n * n, data->m_ChildPairAvgMagInvs) || !ArrayPresent(n, data->m_ChildNeighborLists))
                    return "a freeform blend node's tables do not match its children";
                for (uint32_t j = 0; j < n; ++j)
                {
                    const MotionNeighborList& list = data->m_ChildNeighborLists.Get()[j];
                    if (!ArrayPresent(list.m_Count, list.m_Neighbors))
                        return "a freeform blend node misses a neighbour list";
                    // Neighbours are numbered among this node's children, not among the tree's
                    // nodes, hence the bound n.
                    for (uint32_t k = 0; k < list.m_Count; ++k)
                        if (list.m_Neighbors.Get()[k] >= n)
                            return "a freeform blend node names a neighbour it does not have";
                }
                break;
            }
            case kBlendDirect:
            {
                const BlendDirectData* data = node.m_BlendDirect.Get();
                if (data == nullptr || data->m_ChildParameterCount != n || !ArrayPresent(n, data->m_ChildParameterIDs))
                    return "a direct blend node's parameters do not match its children";
                break;
            }
            default: return "a blend node is of an unknown kind";
        }
    }
    return nullptr;
}

// Tests the machine's own arrays first, then any-state transitions, entry and exit nodes, and last
// each state with its trees.
const char* FindStateMachineFault(const StateMachineConstant& machine, uint32_t clipCount)
{
    if (!ReferencesPresent(machine.m_StateCount, machine.m_States) || !ReferencesPresent(machine.m_AnyStateTransitionCount, machine.m_AnyStateTransitions) ||
        !ReferencesPresent(machine.m_EntryExitNodeCount, machine.m_EntryExitNodes))
        return "a state machine misses a state, transition or node";
    // A machine without states is accepted, and its default state is then not compared with
    // anything.
    if (machine.m_StateCount > 0 && machine.m_DefaultState >= machine.m_StateCount)
        return "a state machine's default state is not one of its states";
    if (machine.m_MotionSetCount == 0)
        return "a state machine has no motion set";
    for (uint32_t i = 0; i < machine.m_AnyStateTransitionCount; ++i)
        if (!TransitionFits(machine.AnyStateTransition(i), machine))
            return "a transition leads outside its state machine";
    for (uint32_t i = 0; i < machine.m_EntryExitNodeCount; ++i)
    {
        const EntryExitNodeConstant& node = machine.EntryExitNode(i);
        if (!ReferencesPresent(node.m_TransitionCount, node.m_Transitions))
            return "an entry or exit node misses a transition";
        // Applies the same two tests as TransitionFits to the node's transitions.
        for (uint32_t t = 0; t < node.m_TransitionCount; ++t)
            if (!ConditionsPresent(node.Transition(t).m_ConditionCount, node.Transition(t).m_Conditions) ||
                !DestinationFits(node.Transition(t).m_DestinationState, machine))
                return "an entry or exit transition leads outside its state machine";
    }
    for (uint32_t s = 0; s < machine.m_StateCount; ++s)
    {
        const StateConstant& state = machine.State(s);
        if (!ReferencesPresent(state.m_TransitionCount, state.m_Transitions) || !ArrayPresent(state.m_MotionSetCount, state.m_BlendTreeIndices) ||
            !ReferencesPresent(state.m_BlendTreeCount, state.m_BlendTrees))
            return "a state misses a transition or motion";
        for (uint32_t t = 0; t < state.m_TransitionCount; ++t)
            if (!TransitionFits(state.Transition(t), machine))
                return "a transition leads outside its state machine";
        for (uint32_t k = 0; k < state.m_MotionSetCount; ++k)
        {
            const int32_t tree = state.m_BlendTreeIndices.Get()[k];
            // -1 stands for no tree in that motion set. With 2 trees, -1, 0 and 1 pass while -2
            // and 2 fail; the sign is tested before the cast to unsigned.
            if (tree != -1 && (tree < 0 || uint32_t(tree) >= state.m_BlendTreeCount))
                return "a state names a blend tree it does not have";
        }
        // Goes over the state's whole tree list, including trees that no motion set index names.
        for (uint32_t k = 0; k < state.m_BlendTreeCount; ++k)
            if (const char* fault = FindTreeFault(*state.m_BlendTrees.Get()[k], clipCount))
                return fault;
    }
    return nullptr;
}

// Both the parameter list and the default values must exist, even when the list has no entries.
const char* FindParameterFault(const ControllerConstant& constant)
{
    const ValueArrayConstant* parameters = constant.m_Parameters.Get();
    const ValueArray* defaults = constant.m_DefaultValues.Get();
    if (parameters == nullptr || defaults == nullptr)
        return "it has no parameter list";
    if (!ArrayPresent(parameters->m_Count, parameters->m_ValueArray))
        return "its parameter list misses its entries";
    for (uint32_t i = 0; i < parameters->m_Count; ++i)
    {
        const ValueConstant& entry = parameters->m_ValueArray.Get()[i];
        uint32_t count = 0;
        // The type picks which typed array the entry's index is measured against. Triggers are
        // stored among the bools, so both use the bool count.
        switch (entry.m_Type)
        {
            case kValueTypeFloat: count = defaults->m_FloatCount; break;
            case kValueTypeInt: count = defaults->m_IntCount; break;
            case kValueTypeBool:
            case kValueTypeTrigger: count = defaults->m_BoolCount; break;
            default: return "a parameter is of an unknown type";
        }
        // With 2 floats, a float parameter may have index 0 or 1; a count of 0 refuses every
        // index.
        if (entry.m_Index >= count)
            return "a parameter points outside its values";
    }
    return nullptr;
}
}

// The result points to a string literal, so the caller does not free it.
const char* FindControllerConstantFault(const ControllerConstant& constant, uint32_t clipCount)
{
    if (!ReferencesPresent(constant.m_LayerCount, constant.m_LayerArray) || !ReferencesPresent(constant.m_StateMachineCount, constant.m_StateMachines))
        return "it misses a layer or state machine";
    for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
    {
        const ControllerLayerConstant& layer = constant.Layer(i);
        // A layer without a state machine has no motion sets to choose from, so its motion set
        // index is not tested.
        if (layer.m_StateMachineIndex == kNoStateMachine)
            continue;
        // Must precede the motion set test, which uses this index to fetch the machine.
        if (layer.m_StateMachineIndex >= constant.m_StateMachineCount)
            return "a layer names a state machine it does not have";
        if (layer.m_MotionSetIndex >= constant.StateMachine(layer.m_StateMachineIndex).m_MotionSetCount)
            return "a layer names a motion set its state machine does not have";
        // The mask is optional; a null one passes.
        if (const SkeletonMask* mask = layer.m_SkeletonMask.Get(); mask != nullptr && !ArrayPresent(mask->m_Count, mask->m_Data))
            return "a layer's skeleton mask misses its entries";
    }
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
        if (const char* fault = FindStateMachineFault(constant.StateMachine(i), clipCount))
            return fault;
    return FindParameterFault(constant);
}
}
