// The controller constant as built and as stored: its records round trip through every read
// kind and take their old field names, the per-instance memory starts as the playable expects
// and is freed whole, and the check turns away constants whose stored numbers lead outside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerConstantCheck.h"
#include "Runtime/Animation/Kinetra/ControllerMemory.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"

namespace ControllerConstantTests
{
using namespace Kinetra;

// Counts what is still allocated.
class CountingAllocator : public memory::Allocator
{
public:
    // Hands out each block and remembers its address in live, so a test can tell afterwards
    // whether every block was given back.
    void* Allocate(size_t size, size_t alignment) override
    {
        void* block = nullptr;
        // posix_memalign wants an alignment that is a multiple of the pointer size, so smaller
        // requests are raised to it. A size of 0 becomes 1, which keeps a null result meaning
        // failure alone.
        if (posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size == 0 ? 1 : size) != 0)
            return nullptr;
        live.insert(block);
        return block;
    }
    void Deallocate(void* block) override
    {
        // Only a block still in the set is freed; null, a second release or a pointer from
        // elsewhere changes nothing.
        if (block != nullptr && live.erase(block) == 1)
            std::free(block);
    }
    std::set<void*> live;
};



// Two state machines (the first with two motion sets and a 1D tree of three leaves), three
// layers, four parameters.
ControllerDescription Sample()
{
    ControllerDescription description;
    // The order decides each value's place among those of its type: Speed is float 0 and Count is
    // int 0, while On and Jump share the bool values.
    description.parameters = {Parameter("Speed", kValueTypeFloat), Parameter("Count", kValueTypeInt), Parameter("On", kValueTypeBool),
                              Parameter("Jump", kValueTypeTrigger)};
    description.parameters[0].defaultFloat = 0.5f;
    description.parameters[1].defaultInt = 7;
    LayerDescription base;
    base.stateMachine = 0;
    // Copied from base, so it stays on state machine 0. Motion set 1 is valid there because that
    // machine declares two sets.
    LayerDescription synced = base;
    synced.motionSetIndex = 1;
    synced.defaultWeight = 0.25f;
    synced.skeletonMask = {{12, 1.0f}, {13, 0.0f}};
    LayerDescription other;
    other.stateMachine = 1;
    other.blendingMode = kLayerAdditive;
    description.layers = {base, synced, other};
    StateMachineDescription first;
    first.motionSetCount = 2;
    // ClipState already gives the state a single-node tree at index 0, so the tree pushed below
    // lands at index 1.
    StateDescription walk = ClipState("Walk", 0);
    BlendTreeDescription tree;
    BlendNodeDescription root;
    root.parameterX = ControllerNameHash("Speed");
    // Children are node indices within the same tree. The root is pushed first as node 0 and the
    // leaves follow as 1 to 3, because a child has to come after its parent.
    root.children = {1, 2, 3};
    root.thresholds = {0.0f, 1.0f, 2.0f};
    tree.nodes.push_back(root);
    for (uint32_t clip = 0; clip < 3; ++clip)
    {
        BlendNodeDescription leaf;
        leaf.clipIndex = clip;
        tree.nodes.push_back(leaf);
    }
    walk.trees.push_back(tree);
    // Indexed by motion set: set 0 plays tree 1 with its four nodes, set 1 plays the plain clip in
    // tree 0.
    walk.blendTreeIndices = {1, 0};
    TransitionDescription toRun;
    // An index into this machine's own states, here Run.
    toRun.destination = 1;
    toRun.duration = 0.3f;
    toRun.conditions = {ConditionConstant{kConditionIf, ControllerNameHash("Jump"), 0.0f}};
    walk.transitions = {toRun};
    first.states = {walk, ClipState("Run", 1)};
    // A default other than 0 lets the tests tell a stored value from a field left at zero.
    first.defaultState = 1;
    StateMachineDescription second;
    second.states = {ClipState("Idle", 2)};
    description.stateMachines = {first, second};
    return description;
}

// Serves both the built constant and every copy read back. The ASSERT lines guard counts and
// pointers before they are used; a failing one leaves only this helper, and the calling test goes
// on.
void ExpectSample(const ControllerConstant& constant)
{
    ASSERT_EQ(constant.m_LayerCount, 3u);
    EXPECT_EQ(constant.Layer(1).m_MotionSetIndex, 1u);
    EXPECT_EQ(constant.Layer(1).m_DefaultWeight, 0.25f);
    ASSERT_EQ(constant.Layer(1).m_SkeletonMask->m_Count, 2u);
    EXPECT_EQ(constant.Layer(1).m_SkeletonMask->m_Data.Get()[1].m_PathHash, 13u);
    EXPECT_EQ(constant.Layer(2).m_BlendingMode, uint32_t(kLayerAdditive));
    ASSERT_EQ(constant.m_StateMachineCount, 2u);
    const StateMachineConstant& first = constant.StateMachine(0);
    EXPECT_EQ(first.m_DefaultState, 1u);
    EXPECT_EQ(first.m_MotionSetCount, 2u);
    const StateConstant& walk = first.State(0);
    // The path hash covers the state's name with its "Base." prefix and the name hash the short
    // name alone, so mixing up the two fields would show.
    EXPECT_EQ(walk.m_PathID, ControllerNameHash("Base.Walk"));
    EXPECT_EQ(walk.m_NameID, ControllerNameHash("Walk"));
    ASSERT_EQ(walk.m_TransitionCount, 1u);
    EXPECT_EQ(walk.Transition(0).m_TransitionDuration, 0.3f);
    EXPECT_EQ(walk.Transition(0).Condition(0).m_ParameterID, ControllerNameHash("Jump"));
    const BlendTreeConstant* tree = walk.BlendTree(0);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->m_NodeCount, 4u);
    EXPECT_EQ(tree->Node(0).m_Blend1D->m_Thresholds.Get()[2], 2.0f);
    EXPECT_EQ(tree->Node(3).m_ClipIndex, 2u);
    EXPECT_EQ(walk.BlendTree(1)->m_NodeCount, 1u);
    ASSERT_EQ(constant.m_Parameters->m_Count, 4u);
    EXPECT_EQ(constant.m_DefaultValues->m_FloatValues.Get()[0], 0.5f);
    EXPECT_EQ(constant.m_DefaultValues->m_IntValues.Get()[0], 7);
    // Triggers are kept among the bools: On and Jump make two.
    EXPECT_EQ(constant.m_DefaultValues->m_BoolCount, 2u);
}

// The stored form before the renames.
struct OldState
{
    uint32_t m_ID = 0;
    // Carries the current record's type name, so the stored data differs from today's form in its
    // fields and not in its type.
    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
    }
};

// Holds just the layers, under their former field name, and again reports the type name of the
// current record.
struct OldController
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<ControllerLayerConstant>> m_LayerArray;
    static const char* GetTypeString() { return "ControllerConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_LayerCount, m_LayerArray, "m_HumanLayerArray");
    }
};

TEST(KinetraControllerConstant, TheBuiltConstantRoundTripsInEveryReadKind)
{
    memory::ChainedAllocator source;
    ControllerConstant* constant = BuildControllerConstant(Sample(), source);
    ASSERT_NE(constant, nullptr);
    ExpectSample(*constant);
    // The 3 is the number of clips the constant may refer to; the leaves use clips 0 to 2. Null
    // means that no fault was found.
    EXPECT_EQ(FindControllerConstantFault(*constant, 3), nullptr);
    const std::string tree = TypeTreeOf(*constant);
    for (const char* part : {"m_LayerArray vector", "m_PathID unsigned int", "m_BlendTreeIndices vector", "m_SkeletonMask OffsetPtr"})
        EXPECT_NE(tree.find(part), std::string::npos) << part;

    // The same expectations run on the result of each read kind, so a field lost in only one of
    // them still fails.
    ReadBlobEachWay<ControllerConstant>(*constant, [&](ControllerConstant& read, auto&) {
        ExpectSample(read);
    });
}

TEST(KinetraControllerConstant, OldFieldNamesStillLoad)
{
    memory::ChainedAllocator allocator;
    AnimationListHolder<OldState> oldState;
    oldState.list.m_ID = 0x1234u;
    AnimationListHolder<StateConstant> state;
    ConvertRecord(oldState, state, &allocator);
    EXPECT_EQ(state.list.m_PathID, 0x1234u);

    AnimationListHolder<OldController> oldController;
    oldController.list.m_LayerCount = 1;
    // Layers are reached through an array of pointers, so the array and the layer it leads to are
    // allocated separately.
    auto* layers = NewBlobElements<OffsetPtr<ControllerLayerConstant>>(allocator, 1);
    auto* layer = NewBlobElements<ControllerLayerConstant>(allocator, 1);
    // No state machine exists here. The number only has to survive the conversion, as this test
    // never runs the constant check.
    layer->m_StateMachineIndex = 3;
    layer->m_SkeletonMask.Set(NewBlobElements<SkeletonMask>(allocator, 1));
    layers[0].Set(layer);
    oldController.list.m_LayerArray.Set(layers);
    AnimationListHolder<ControllerConstant> controller;
    ConvertRecord(oldController, controller, &allocator);
    ASSERT_EQ(controller.list.m_LayerCount, 1u);
    EXPECT_EQ(controller.list.Layer(0).m_StateMachineIndex, 3u);
}

TEST(KinetraControllerConstant, MemoryStartsInTheDefaultStatesWithTheDefaultsAndIsFreedWhole)
{
    memory::ChainedAllocator source;
    const ControllerConstant* constant = BuildControllerConstant(Sample(), source);
    // The constant comes from another allocator, so live counts nothing but the blocks of the
    // memory, the inputs and the workspace.
    CountingAllocator allocator;
    ControllerMemory* memory = CreateControllerMemory(*constant, allocator);
    ControllerInputs* inputs = CreateControllerInputs(*constant, allocator);
    ControllerWorkspace* workspace = CreateControllerWorkspace(*constant, allocator);
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(memory->m_StateMachineCount, 2u);
    const StateMachineMemory& first = memory->StateMachine(0);
    // Taken from the constant's default state, Run, which is index 1 in the first machine.
    EXPECT_EQ(first.m_CurrentStateIndex, 1u);
    EXPECT_EQ(first.m_MotionSetCount, 2u);
    // All bits set stands for no transition and no source state, in line with m_InTransition being
    // false.
    EXPECT_EQ(first.m_TransitionIndex, 0xFFFFFFFFu);
    EXPECT_EQ(first.m_TransitionSourceStateIndex, 0xFFFFFFFFu);
    EXPECT_EQ(first.m_TransitionType, 1u);
    EXPECT_FALSE(first.m_InTransition);
    EXPECT_EQ(memory->m_LayerWeights.Get()[1], 0.25f);
    EXPECT_EQ(memory->m_Values->m_FloatValues.Get()[0], 0.5f);
    EXPECT_EQ(memory->m_Values->m_IntValues.Get()[0], 7);
    EXPECT_EQ(memory->m_FirstEval, 0u);
    EXPECT_EQ(inputs->m_RequestCount, 3u);
    EXPECT_EQ(inputs->m_Speed, 1.0f);
    // Capacities: the largest tree of a state machine, a consumed flag per bool, the widest motion sets.
    EXPECT_EQ(workspace->m_StateMachineWorkspaces[0]->m_LeafCapacity, 4u);
    // The second machine has just Idle's single node. The 4 of the first matches Walk's node count
    // with the root included, not its three leaves.
    EXPECT_EQ(workspace->m_StateMachineWorkspaces[1]->m_LeafCapacity, 1u);
    EXPECT_EQ(workspace->m_TriggerCount, 2u);
    // The first machine has two motion sets, and the larger number wins.
    EXPECT_EQ(workspace->m_MotionSetCount, 2u);
    EXPECT_EQ(ComputeLeafCapacity(constant->StateMachine(0)), 4u);

    // The memory's blob form.
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(*memory));
    // Holds the arrays of the record read back, which therefore stay out of the live count. Being
    // declared before the record, it is destroyed after it.
    memory::ChainedAllocator readMemory;
    ControllerMemory read;
    ReadRecord<BinaryReadTransfer>(read, bytes, &readMemory);
    ASSERT_EQ(read.m_StateMachineCount, 2u);
    EXPECT_EQ(read.StateMachine(0).m_CurrentStateIndex, 1u);
    EXPECT_EQ(read.StateMachine(0).m_MotionSetCount, 2u);
    EXPECT_EQ(read.m_LayerWeights.Get()[1], 0.25f);
    EXPECT_EQ(read.m_Values->m_IntValues.Get()[0], 7);

    // Each object goes back through the allocator that created it, and all three must be gone
    // before live is checked.
    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerInputs(inputs, allocator);
    DestroyControllerMemory(memory, allocator);
    EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
    // Destroying null has to be accepted without effect.
    DestroyControllerMemory(nullptr, allocator);
    DestroyControllerWorkspace(nullptr, allocator);
}

TEST(KinetraControllerConstant, TheCheckTurnsAwayNumbersThatLeadOutside)
{
    struct Case
    {
        const char* what;
        void (*damage)(ControllerConstant&);
        bool fault;
    };
    // Most numbers sit just past the limit: with two state machines, index 2 is the first bad one.
    // kNoStateMachine and kNoState are legal and must pass. The sample has no entry nodes, so
    // kEntryExitNodeBase itself already leads outside.
    const Case cases[] = {
        {"as built", [](ControllerConstant&) {}, false},
        {"a layer without state machine", [](ControllerConstant& c) { c.m_LayerArray.Get()[2]->m_StateMachineIndex = kNoStateMachine; }, false},
        {"a layer's state machine past the list", [](ControllerConstant& c) { c.m_LayerArray.Get()[2]->m_StateMachineIndex = 2; }, true},
        {"a layer's motion set past its state machine's", [](ControllerConstant& c) { c.m_LayerArray.Get()[2]->m_MotionSetIndex = 1; }, true},
        {"a destination past the states",
         [](ControllerConstant& c) { c.m_StateMachines.Get()[0]->m_States.Get()[0]->m_Transitions.Get()[0]->m_DestinationState = 2; }, true},
        {"a destination of no state",
         [](ControllerConstant& c) { c.m_StateMachines.Get()[0]->m_States.Get()[0]->m_Transitions.Get()[0]->m_DestinationState = kNoState; }, false},
        {"an entry node past the nodes",
         [](ControllerConstant& c) { c.m_StateMachines.Get()[0]->m_States.Get()[0]->m_Transitions.Get()[0]->m_DestinationState = kEntryExitNodeBase; },
         true},
        {"a default state past the states", [](ControllerConstant& c) { c.m_StateMachines.Get()[1]->m_DefaultState = 1; }, true},
        {"a child before its parent",
         [](ControllerConstant& c) { c.m_StateMachines.Get()[0]->m_States.Get()[0]->m_BlendTrees.Get()[1]->m_Nodes.Get()[0]->m_ChildIndices.Get()[1] = 0; },
         true},
        {"more children than nodes",
         [](ControllerConstant& c) {
             BlendNodeConstant& root = *c.m_StateMachines.Get()[0]->m_States.Get()[0]->m_BlendTrees.Get()[1]->m_Nodes.Get()[0];
             // The tree has four nodes including the root, so at most three can be its children.
             root.m_ChildCount = 4;
         },
         true},
        {"a tree index past the trees", [](ControllerConstant& c) { c.m_StateMachines.Get()[0]->m_States.Get()[0]->m_BlendTreeIndices.Get()[0] = 5; },
         true},
        {"a parameter past its typed values", [](ControllerConstant& c) { c.m_Parameters->m_ValueArray.Get()[1].m_Index = 1; }, true},
        {"a parameter of no known type", [](ControllerConstant& c) { c.m_Parameters->m_ValueArray.Get()[0].m_Type = kValueTypePosition; }, true},
    };
    for (const Case& c : cases)
    {
        // Every case damages a newly built constant, so no damage carries over to the next.
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = BuildControllerConstant(Sample(), allocator);
        c.damage(*constant);
        const char* fault = FindControllerConstantFault(*constant, 3);
        // Compares only whether a fault was reported; its text appears in the message when the
        // test fails.
        EXPECT_EQ(fault != nullptr, c.fault) << c.what << ": " << (fault != nullptr ? fault : "none");
    }
    memory::ChainedAllocator allocator;
    // Nothing is damaged here, but with two clips the last leaf's clip index 2 is out of range.
    EXPECT_NE(FindControllerConstantFault(*BuildControllerConstant(Sample(), allocator), 2), nullptr) << "a leaf's clip past the clips";
}
}
