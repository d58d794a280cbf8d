/*
 * Turns a ControllerDescription into blob constants, working from the top down: a Place function
 * allocates its own constant, then PlaceReferences allocates a table of references and calls back
 * for each child. Control starts in BuildControllerConstant and goes through the layers, then the
 * state machines with their states, transitions and blend trees, and last the parameters. The
 * functions share just the allocator; a constant that cannot be placed comes back as null and is
 * stored as a null reference. State, tree, child and state machine numbers are copied as given, so
 * the description's vectors must already have the order those numbers assume.
 */
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Utilities/CRC32.h"

namespace Kinetra
{
namespace
{
// Without a count it places a single T. The result can be null, so callers test it before writing
// through it.
template<class T>
T* Place(memory::Allocator& allocator, uint32_t count = 1)
{
    return NewBlobElements<T>(allocator, count);
}

// Copies a vector into one contiguous placed array and records its length beside the reference.
// Source may differ from T as long as a T can be constructed from it.
template<class T, class Source>
void PlaceArray(memory::Allocator& allocator, uint32_t& count, OffsetPtr<T>& array, const std::vector<Source>& source)
{
    count = uint32_t(source.size());
    T* elements = Place<T>(allocator, count);
    // The null test sits in the loop condition, so a failed allocation skips the copy and leaves
    // the array null.
    for (uint32_t i = 0; elements != nullptr && i < count; ++i)
        elements[i] = T(source[i]);
    array.Set(elements);
}

// An array of references, each element placed by make(i).
template<class T, class Make>
void PlaceReferences(memory::Allocator& allocator, uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, uint32_t size, Make make)
{
    count = size;
    // The table is placed before its targets, and make may place further tables and arrays from
    // the same allocator. Targets are made in index order, so reference i belongs to source
    // element i. When the table is null, make is not called.
    OffsetPtr<T>* references = Place<OffsetPtr<T>>(allocator, size);
    for (uint32_t i = 0; references != nullptr && i < size; ++i)
        references[i].Set(make(i));
    array.Set(references);
}

// Each condition gets an allocation of its own behind a reference, because the constants declare
// m_Conditions as an array of references, not of values. State transitions and entry or exit
// transitions both come through here.
void PlaceConditions(memory::Allocator& allocator, uint32_t& count, OffsetPtr<OffsetPtr<ConditionConstant>>& array,
                     const std::vector<ConditionConstant>& conditions)
{
    PlaceReferences(allocator, count, array, uint32_t(conditions.size()), [&](uint32_t i) {
        ConditionConstant* condition = Place<ConditionConstant>(allocator);
        if (condition != nullptr)
            *condition = conditions[i];
        return condition;
    });
}

// Serves a state's own list as well as the machine's any-state list, which hold the same type. The
// full path, name and user name hashes have no counterpart in the description and keep their
// default of 0.
TransitionConstant* PlaceTransition(memory::Allocator& allocator, const TransitionDescription& description)
{
    TransitionConstant* transition = Place<TransitionConstant>(allocator);
    if (transition == nullptr)
        return nullptr;
    PlaceConditions(allocator, transition->m_ConditionCount, transition->m_Conditions, description.conditions);
    // A plain number: a state index, kEntryExitNodeBase plus a node index, or kNoState. With 30002
    // the transition leads to entry or exit node 2.
    transition->m_DestinationState = description.destination;
    transition->m_TransitionDuration = description.duration;
    transition->m_TransitionOffset = description.offset;
    transition->m_ExitTime = description.exitTime;
    transition->m_HasExitTime = description.hasExitTime;
    transition->m_HasFixedDuration = description.fixedDuration;
    transition->m_InterruptionSource = description.interruptionSource;
    transition->m_OrderedInterruption = description.orderedInterruption;
    transition->m_CanTransitionToSelf = description.canTransitionToSelf;
    return transition;
}

// The turn from a to b in radians, from −π to π, positive counter-clockwise with y up. atan2 takes
// the cross and dot products, so neither vector needs normalising: from (1, 0) to (0, 3) they are
// 3 and 0, which gives π/2.
float SignedAngle(const float2& a, const float2& b)
{
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// Magnitudes, pair vectors, pair scales and neighbours (every other child) of the 2D kinds.
Blend2DData* Place2D(memory::Allocator& allocator, const BlendNodeDescription& node)
{
    Blend2DData* data = Place<Blend2DData>(allocator);
    if (data == nullptr)
        return nullptr;
    // The number of positions sizes everything below; the node's child list is not consulted, so
    // the two must have the same length.
    const uint32_t n = uint32_t(node.positions.size());
    PlaceArray(allocator, data->m_ChildPositionCount, data->m_ChildPositions, node.positions);
    // Both pair tables are full n × n squares, holding the diagonal and both directions of a pair,
    // addressed as i + j * n. With three children the pair from 1 to 2 lies at 7 and the one from
    // 2 to 1 at 5. The size is multiplied as size_t so that it does not wrap at 32 bits first.
    std::vector<float> magnitudes(n), inverses(size_t(n) * n, 0.0f);
    std::vector<float2> pairs(size_t(n) * n);
    for (uint32_t i = 0; i < n; ++i)
        magnitudes[i] = Length(node.positions[i]);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
        {
            const float2& pi = node.positions[i];
            const float2& pj = node.positions[j];
            float2& pair = pairs[i + j * n];
            float& inverse = inverses[i + j * n];
            if (node.type == kBlendFreeformDirectional2D)
            {
                // Angle and magnitude space: (angle from i to j, magnitude difference over the
                // pair's mean magnitude).
                const float mean = 0.5f * (magnitudes[i] + magnitudes[j]);
                // Two children at the origin have a mean of 0, and the scale becomes 0 instead of
                // a division by zero. For i at (0, 1) and j at (2, 0) the magnitudes are 1 and 2,
                // the mean 1.5 and the scale about 0.667.
                inverse = mean > 0.0f ? 1.0f / mean : 0.0f;
                // A child at the origin has no direction, so its angle to the others is set to 0.
                // In the example above the angle is −π/2 and the magnitude part (2 − 1) * 0.667,
                // about 0.667.
                const bool origin = magnitudes[i] == 0.0f || magnitudes[j] == 0.0f;
                pair.x = origin ? 0.0f : SignedAngle(pi, pj);
                pair.y = (magnitudes[j] - magnitudes[i]) * inverse;
            }
            else
            {
                // The other 2D kinds use the plain vector from i to j and the inverse of its
                // squared length; a dot product with the vector times that inverse is the fraction
                // of the way from i to j. From (0, 1) to (2, 0) they are (2, −1) and 1/5.
                pair = float2{pj.x - pi.x, pj.y - pi.y};
                const float squared = pair.x * pair.x + pair.y * pair.y;
                // Zero on the diagonal and for two children at the same position, where there is
                // no length to divide by.
                inverse = squared > 0.0f ? 1.0f / squared : 0.0f;
            }
        }
    PlaceArray(allocator, data->m_ChildMagnitudeCount, data->m_ChildMagnitudes, magnitudes);
    PlaceArray(allocator, data->m_ChildPairVectorCount, data->m_ChildPairVectors, pairs);
    PlaceArray(allocator, data->m_ChildPairAvgMagInvCount, data->m_ChildPairAvgMagInvs, inverses);
    data->m_ChildNeighborListCount = n;
    MotionNeighborList* lists = Place<MotionNeighborList>(allocator, n);
    for (uint32_t i = 0; lists != nullptr && i < n; ++i)
    {
        // With three children the lists are {1, 2}, {0, 2} and {0, 1}; a single child gets an
        // empty list.
        std::vector<uint32_t> neighbors;
        for (uint32_t j = 0; j < n; ++j)
            if (j != i)
                neighbors.push_back(j);
        PlaceArray(allocator, lists[i].m_Count, lists[i].m_Neighbors, neighbors);
    }
    data->m_ChildNeighborLists.Set(lists);
    return data;
}

// Places either a leaf that plays a clip or a blend of child nodes. Children are stored as index
// numbers rather than references, so they need not be placed before their parent.
BlendNodeConstant* PlaceNode(memory::Allocator& allocator, const BlendNodeDescription& description)
{
    BlendNodeConstant* node = Place<BlendNodeConstant>(allocator);
    if (node == nullptr)
        return nullptr;
    node->m_ClipIndex = description.clipIndex;
    node->m_DurationFactor = description.durationFactor;
    node->m_CycleOffset = description.cycleOffset;
    node->m_Mirror = description.mirror;
    node->m_BlendType = description.type;
    node->m_BlendParameterID = description.parameterX;
    node->m_BlendParameterYID = description.parameterY;
    PlaceArray(allocator, node->m_ChildCount, node->m_ChildIndices, description.children);
    // A leaf stops here with its blend data references unset. The test has to precede the choice
    // by type, because a leaf's type may still be the default kBlend1D and would otherwise get
    // threshold data.
    if (description.clipIndex != kNoClip)
        return node;
    // One of the three data references is set, chosen by type. A type that is neither 1D nor
    // direct goes to Place2D.
    if (description.type == kBlend1D)
    {
        Blend1DData* data = Place<Blend1DData>(allocator);
        if (data != nullptr)
            PlaceArray(allocator, data->m_ChildCount, data->m_Thresholds, description.thresholds);
        node->m_Blend1D.Set(data);
    }
    else if (description.type == kBlendDirect)
    {
        BlendDirectData* data = Place<BlendDirectData>(allocator);
        if (data != nullptr)
        {
            PlaceArray(allocator, data->m_ChildParameterCount, data->m_ChildParameterIDs, description.directParameters);
            data->m_NormalizeBlendValues = description.normalizeBlendValues;
        }
        node->m_BlendDirect.Set(data);
    }
    else
        node->m_Blend2D.Set(Place2D(allocator, description));
    return node;
}

BlendTreeConstant* PlaceTree(memory::Allocator& allocator, const BlendTreeDescription& description)
{
    BlendTreeConstant* tree = Place<BlendTreeConstant>(allocator);
    if (tree != nullptr)
        PlaceReferences(allocator, tree->m_NodeCount, tree->m_Nodes, uint32_t(description.nodes.size()),
                        [&](uint32_t i) { return PlaceNode(allocator, description.nodes[i]); });
    return tree;
}

// The trees placed here belong to this state alone; blendTreeIndices picks among them per motion
// set, so one tree can serve several motion sets.
StateConstant* PlaceState(memory::Allocator& allocator, const StateDescription& description)
{
    StateConstant* state = Place<StateConstant>(allocator);
    if (state == nullptr)
        return nullptr;
    PlaceReferences(allocator, state->m_TransitionCount, state->m_Transitions, uint32_t(description.transitions.size()),
                    [&](uint32_t i) { return PlaceTransition(allocator, description.transitions[i]); });
    PlaceArray(allocator, state->m_MotionSetCount, state->m_BlendTreeIndices, description.blendTreeIndices);
    PlaceReferences(allocator, state->m_BlendTreeCount, state->m_BlendTrees, uint32_t(description.trees.size()),
                    [&](uint32_t i) { return PlaceTree(allocator, description.trees[i]); });
    state->m_NameID = ControllerNameHash(description.name.c_str());
    // A state without a full path uses its name for the path IDs too. With name Walk and full path
    // Base.Walk, m_NameID hashes Walk while both path IDs hash Base.Walk.
    const std::string& path = description.fullPath.empty() ? description.name : description.fullPath;
    state->m_PathID = ControllerNameHash(path.c_str());
    state->m_FullPathID = state->m_PathID;
    state->m_TagID = description.tagID;
    state->m_SpeedParamID = description.speedParameter;
    state->m_MirrorParamID = description.mirrorParameter;
    state->m_CycleOffsetParamID = description.cycleOffsetParameter;
    state->m_Speed = description.speed;
    state->m_CycleOffset = description.cycleOffset;
    state->m_IKOnFeet = description.ikOnFeet;
    state->m_WriteDefaultValues = description.writeDefaultValues;
    state->m_Loop = description.loop;
    state->m_Mirror = description.mirror;
    return state;
}

EntryExitNodeConstant* PlaceEntryExitNode(memory::Allocator& allocator, const EntryExitNodeDescription& description)
{
    EntryExitNodeConstant* node = Place<EntryExitNodeConstant>(allocator);
    if (node == nullptr)
        return nullptr;
    PlaceReferences(allocator, node->m_TransitionCount, node->m_Transitions, uint32_t(description.transitions.size()), [&](uint32_t i) {
        EntryExitTransitionConstant* transition = Place<EntryExitTransitionConstant>(allocator);
        if (transition != nullptr)
        {
            transition->m_DestinationState = description.transitions[i].destination;
            PlaceConditions(allocator, transition->m_ConditionCount, transition->m_Conditions, description.transitions[i].conditions);
        }
        return transition;
    });
    node->m_FullPathID = description.fullPathID;
    node->m_IsEntry = description.isEntry;
    return node;
}

// The states keep the description's order, since m_DefaultState and the transitions' destinations
// are positions in that list.
StateMachineConstant* PlaceStateMachine(memory::Allocator& allocator, const StateMachineDescription& description)
{
    StateMachineConstant* machine = Place<StateMachineConstant>(allocator);
    if (machine == nullptr)
        return nullptr;
    PlaceReferences(allocator, machine->m_StateCount, machine->m_States, uint32_t(description.states.size()),
                    [&](uint32_t i) { return PlaceState(allocator, description.states[i]); });
    PlaceReferences(allocator, machine->m_AnyStateTransitionCount, machine->m_AnyStateTransitions, uint32_t(description.anyStateTransitions.size()),
                    [&](uint32_t i) { return PlaceTransition(allocator, description.anyStateTransitions[i]); });
    PlaceReferences(allocator, machine->m_EntryExitNodeCount, machine->m_EntryExitNodes, uint32_t(description.entryExitNodes.size()),
                    [&](uint32_t i) { return PlaceEntryExitNode(allocator, description.entryExitNodes[i]); });
    machine->m_DefaultState = description.defaultState;
    machine->m_MotionSetCount = description.motionSetCount;
    return machine;
}

// The layer names its state machine by index, so it can be placed before the machines exist and
// several layers can share one.
ControllerLayerConstant* PlaceLayer(memory::Allocator& allocator, const LayerDescription& description)
{
    ControllerLayerConstant* layer = Place<ControllerLayerConstant>(allocator);
    if (layer == nullptr)
        return nullptr;
    layer->m_StateMachineIndex = description.stateMachine;
    layer->m_MotionSetIndex = description.motionSetIndex;
    layer->m_BodyMask = description.bodyMask;
    // The mask is placed even when the description's list is empty, which gives a count of 0
    // rather than a null reference.
    SkeletonMask* mask = Place<SkeletonMask>(allocator);
    if (mask != nullptr)
        PlaceArray(allocator, mask->m_Count, mask->m_Data, description.skeletonMask);
    layer->m_SkeletonMask.Set(mask);
    layer->m_LayerNameID = description.nameID;
    layer->m_BlendingMode = description.blendingMode;
    layer->m_DefaultWeight = description.defaultWeight;
    layer->m_IKPass = description.ikPass;
    layer->m_SyncedLayerAffectsTiming = description.syncedLayerAffectsTiming;
    return layer;
}

// The parameters in order, each indexed within its type's part (bools and triggers share one).
void PlaceParameters(memory::Allocator& allocator, ControllerConstant& constant, const std::vector<ParameterDescription>& parameters)
{
    ValueArrayConstant* values = CreateValueArrayConstant(kValueTypeNone, uint32_t(parameters.size()), allocator);
    if (values == nullptr)
        return;
    uint32_t floats = 0, ints = 0, bools = 0;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        ValueConstant& entry = values->m_ValueArray.Get()[i];
        entry.m_ID = ControllerNameHash(parameters[i].name.c_str());
        entry.m_Type = parameters[i].type;
        // Types float, bool, int, trigger, float get the indices 0, 0, 0, 1, 1. A type that is
        // neither float nor int is counted with the bools.
        entry.m_Index = parameters[i].type == kValueTypeFloat ? floats++ : (parameters[i].type == kValueTypeInt ? ints++ : bools++);
    }
    constant.m_Parameters.Set(values);
    // Has to follow the loop above: the value array is created from the finished entries, and the
    // defaults are written through the indices just assigned.
    ValueArray* defaults = CreateValueArray(*values, allocator);
    if (defaults == nullptr)
        return;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const ValueConstant& entry = values->m_ValueArray.Get()[i];
        if (entry.m_Type == kValueTypeFloat)
            defaults->m_FloatValues.Get()[entry.m_Index] = parameters[i].defaultFloat;
        else if (entry.m_Type == kValueTypeInt)
            defaults->m_IntValues.Get()[entry.m_Index] = parameters[i].defaultInt;
        else
            defaults->m_BoolValues.Get()[entry.m_Index] = parameters[i].defaultBool;
    }
    constant.m_DefaultValues.Set(defaults);
}
}

// The length comes from strlen, so the terminating zero is not hashed and the name must not be
// null.
uint32_t ControllerNameHash(const char* name)
{
    return ComputeCRC32(name, std::strlen(name));
}

// The leaf is node 0 and keeps the other defaults: not mirrored, no cycle offset and no children.
BlendTreeDescription SingleClipTree(uint32_t clipIndex, float durationFactor)
{
    BlendTreeDescription tree;
    BlendNodeDescription leaf;
    leaf.clipIndex = clipIndex;
    leaf.durationFactor = durationFactor;
    tree.nodes.push_back(leaf);
    return tree;
}

ControllerConstant* BuildControllerConstant(const ControllerDescription& description, memory::Allocator& allocator)
{
    ControllerConstant* constant = Place<ControllerConstant>(allocator);
    if (constant == nullptr)
        return nullptr;
    PlaceReferences(allocator, constant->m_LayerCount, constant->m_LayerArray, uint32_t(description.layers.size()),
                    [&](uint32_t i) { return PlaceLayer(allocator, description.layers[i]); });
    PlaceReferences(allocator, constant->m_StateMachineCount, constant->m_StateMachines, uint32_t(description.stateMachines.size()),
                    [&](uint32_t i) { return PlaceStateMachine(allocator, description.stateMachines[i]); });
    // Conditions refer to parameters by ID, not by reference, so the parameters can be placed
    // after everything that uses them.
    PlaceParameters(allocator, *constant, description.parameters);
    return constant;
}
}
