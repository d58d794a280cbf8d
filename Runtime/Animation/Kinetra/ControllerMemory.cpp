/*
 * Allocates and frees the blocks a playing controller writes to, sized by the counts in its
 * constant. A create function returns null when its main block cannot be allocated; a later
 * failure still returns the block, with the inner pointer null, so users have to allow for that.
 * Each destroy function accepts null, frees what a block points to before the block itself, and
 * must be given the allocator that made it. The workspace sizes rest on the node counts of the
 * blend trees, which are measured before the trees' scratch is made.
 */
#include "Runtime/Animation/Kinetra/ControllerMemory.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace Kinetra
{
namespace
{
// Callers that go on to fill the elements test the result for null first.
template<class T>
T* NewArray(uint32_t count, memory::Allocator& allocator)
{
    return NewBlobElements<T>(allocator, count);
}

// Counts bools and triggers together, as both live in the bool values. Each comparison adds 0 or
// 1: a float, a bool and two triggers give 3. A constant without parameters gives 0.
uint32_t TriggerSlots(const ControllerConstant& constant)
{
    const ValueArrayConstant* parameters = constant.m_Parameters.Get();
    uint32_t count = 0;
    for (uint32_t i = 0; parameters != nullptr && i < parameters->m_Count; ++i)
        count += parameters->m_ValueArray.Get()[i].m_Type == kValueTypeBool || parameters->m_ValueArray.Get()[i].m_Type == kValueTypeTrigger;
    return count;
}

// The pointer argument belongs to the registrar's callback form and is not used.
void InitControllerConstantRenames(void*)
{
    RegisterControllerConstantRenames();
}

// After the rename table's own start-up entry, which clears the whole table at shutdown.
InitCleanupPairRegistrar s_ControllerConstantRenamesRegistrar(InitControllerConstantRenames, nullptr, 1);
}

// Ties a second field name to each field: the layers, for instance, are m_LayerArray in the code
// and m_HumanLayerArray under the other name.
void RegisterControllerConstantRenames()
{
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
}

// Uses the node count, not the number of leaves, because the same capacity also sizes the per-node
// weights; leaves are nodes, so they fit too. Trees of 3, 7 and 5 nodes give 7.
uint32_t ComputeLeafCapacity(const StateMachineConstant& stateMachine)
{
    uint32_t capacity = 0;
    for (uint32_t s = 0; s < stateMachine.m_StateCount; ++s)
        for (uint32_t k = 0; k < stateMachine.m_MotionSetCount; ++k)
            if (const BlendTreeConstant* tree = stateMachine.State(s).BlendTree(k))
                capacity = std::max(capacity, tree->m_NodeCount);
    return capacity;
}

// Sets the motion set count, the weight array and the starting state; the other fields stay as
// allocated.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& stateMachine, memory::Allocator& allocator)
{
    StateMachineMemory* memory = NewBlobElements<StateMachineMemory>(allocator, 1);
    if (memory == nullptr)
        return nullptr;
    memory->m_MotionSetCount = stateMachine.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(NewArray<float>(stateMachine.m_MotionSetCount, allocator));
    // Taken over without a test here: FindStateMachineFault is what holds the default state below
    // the state count.
    memory->m_CurrentStateIndex = stateMachine.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The weights are reached through the memory block, so they have to go first.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

// Machines, layer weights and parameter values are separate allocations hung on the one block that
// is returned.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerMemory* memory = NewBlobElements<ControllerMemory>(allocator, 1);
    if (memory == nullptr)
        return nullptr;
    memory->m_StateMachineCount = constant.m_StateMachineCount;
    auto* machines = NewArray<OffsetPtr<StateMachineMemory>>(constant.m_StateMachineCount, allocator);
    memory->m_StateMachineMemory.Set(machines);
    // Each machine memory is its own allocation; the loop is skipped when the array that should
    // hold them could not be made.
    for (uint32_t i = 0; machines != nullptr && i < constant.m_StateMachineCount; ++i)
        machines[i].Set(CreateStateMachineMemory(constant.StateMachine(i), allocator));
    memory->m_LayerCount = constant.m_LayerCount;
    float* weights = NewArray<float>(constant.m_LayerCount, allocator);
    memory->m_LayerWeights.Set(weights);
    // Play starts from the layers' default weights; later changes touch this copy and leave the
    // constant as it is.
    for (uint32_t i = 0; weights != nullptr && i < constant.m_LayerCount; ++i)
        weights[i] = constant.Layer(i).m_DefaultWeight;
    if (const ValueArrayConstant* parameters = constant.m_Parameters.Get())
    {
        ValueArray* values = CreateValueArray(*parameters, allocator);
        // The values are created from the parameter list and then overwritten with the defaults,
        // so both are needed before the copy.
        if (values != nullptr && !constant.m_DefaultValues.IsNull())
            ValueArrayCopy(*constant.m_DefaultValues, *values);
        memory->m_Values.Set(values);
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // Counts down with the test before the decrement: a count of 3 visits 2, 1, 0 and ends without
    // wrapping the unsigned index.
    for (uint32_t i = memory->m_StateMachineCount; i-- > 0 && !memory->m_StateMachineMemory.IsNull();)
        DestroyStateMachineMemory(memory->m_StateMachineMemory.Get()[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    allocator.Deallocate(memory);
}

ControllerInputs* CreateControllerInputs(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerInputs* inputs = NewBlobElements<ControllerInputs>(allocator, 1);
    if (inputs == nullptr)
        return nullptr;
    inputs->m_RequestCount = constant.m_LayerCount;
    // One slot per layer, so a layer number indexes the requests directly.
    inputs->m_Requests = NewArray<GotoStateRequest>(constant.m_LayerCount, allocator);
    return inputs;
}

void DestroyControllerInputs(ControllerInputs* inputs, memory::Allocator& allocator)
{
    if (inputs == nullptr)
        return;
    allocator.Deallocate(inputs->m_Requests);
    allocator.Deallocate(inputs);
}

// Gives each motion set its own scratch, so the trees of different sets do not overwrite each
// other's weights.
BlendTreeWorkspace* CreateBlendTreeWorkspaces(uint32_t motionSetCount, uint32_t leafCapacity, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspaces = NewArray<BlendTreeWorkspace>(motionSetCount, allocator);
    for (uint32_t k = 0; workspaces != nullptr && k < motionSetCount; ++k)
    {
        BlendTreeWorkspace& workspace = workspaces[k];
        workspace.m_LeafList.m_Leaves = NewArray<BlendLeaf>(leafCapacity, allocator);
        // The capacity falls to 0 when the leaves could not be allocated, so a writer that
        // respects it never touches the null array.
        workspace.m_LeafList.m_Capacity = workspace.m_LeafList.m_Leaves != nullptr ? leafCapacity : 0;
        workspace.m_NodeWeights = NewArray<float>(leafCapacity, allocator);
        // Large enough for any checked node: FindTreeFault keeps a node's children below the
        // tree's node count, so with a capacity of 5 a node has at most 4.
        workspace.m_ChildWeights = NewArray<float>(leafCapacity, allocator);
        workspace.m_ChildIndices = NewArray<int32_t>(leafCapacity, allocator);
        workspace.m_Points = NewArray<float2>(leafCapacity, allocator);
    }
    return workspaces;
}

// The array does not record its length; motionSetCount has to be the one it was created with.
void DestroyBlendTreeWorkspaces(BlendTreeWorkspace* workspaces, uint32_t motionSetCount, memory::Allocator& allocator)
{
    if (workspaces == nullptr)
        return;
    for (uint32_t k = motionSetCount; k-- > 0;)
    {
        allocator.Deallocate(workspaces[k].m_Points);
        allocator.Deallocate(workspaces[k].m_ChildIndices);
        allocator.Deallocate(workspaces[k].m_ChildWeights);
        allocator.Deallocate(workspaces[k].m_NodeWeights);
        allocator.Deallocate(workspaces[k].m_LeafList.m_Leaves);
    }
    allocator.Deallocate(workspaces);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& stateMachine, uint32_t leafCapacity, memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = NewBlobElements<StateMachineWorkspace>(allocator, 1);
    if (workspace == nullptr)
        return nullptr;
    // Kept in the workspace because destroying the blend-tree scratch needs the same count again.
    workspace->m_MotionSetCount = stateMachine.m_MotionSetCount;
    workspace->m_LeafCapacity = leafCapacity;
    workspace->m_BlendTrees = CreateBlendTreeWorkspaces(stateMachine.m_MotionSetCount, leafCapacity, allocator);
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyBlendTreeWorkspaces(workspace->m_BlendTrees, workspace->m_MotionSetCount, allocator);
    allocator.Deallocate(workspace);
}

// The output has a fixed size, so the constant is not read.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant&, memory::Allocator& allocator)
{
    return NewBlobElements<StateMachineOutput>(allocator, 1);
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output != nullptr)
        allocator.Deallocate(output);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = NewBlobElements<ControllerWorkspace>(allocator, 1);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t count = constant.m_StateMachineCount;
    workspace->m_StateMachineCount = count;
    workspace->m_StateMachineWorkspaces = NewArray<StateMachineWorkspace*>(count, allocator);
    workspace->m_StateMachineOutputs = NewArray<StateMachineOutput*>(count, allocator);
    // Collects the largest motion set count of all machines, not the sum: machines with 1 and 3
    // sets give 3.
    uint32_t motionSets = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const StateMachineConstant& stateMachine = constant.StateMachine(i);
        motionSets = std::max(motionSets, stateMachine.m_MotionSetCount);
        // The two arrays are tested separately, so a failure of one does not stop the other from
        // being filled.
        if (workspace->m_StateMachineWorkspaces != nullptr)
            workspace->m_StateMachineWorkspaces[i] = CreateStateMachineWorkspace(stateMachine, ComputeLeafCapacity(stateMachine), allocator);
        if (workspace->m_StateMachineOutputs != nullptr)
            workspace->m_StateMachineOutputs[i] = CreateStateMachineOutput(stateMachine, allocator);
    }
    workspace->m_TriggerCount = TriggerSlots(constant);
    workspace->m_TriggerConsumed = NewArray<uint8_t>(workspace->m_TriggerCount, allocator);
    workspace->m_MotionSetCount = motionSets;
    // One weight array serves all the machines, which is why it has to fit the largest of them.
    workspace->m_MotionSetWeights = NewArray<float>(motionSets, allocator);
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.Deallocate(workspace->m_MotionSetWeights);
    allocator.Deallocate(workspace->m_TriggerConsumed);
    // The machine count must still be the one used at creation, as it alone tells how many entries
    // both arrays have.
    for (uint32_t i = workspace->m_StateMachineCount; i-- > 0;)
    {
        if (workspace->m_StateMachineOutputs != nullptr)
            DestroyStateMachineOutput(workspace->m_StateMachineOutputs[i], allocator);
        if (workspace->m_StateMachineWorkspaces != nullptr)
            DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[i], allocator);
    }
    allocator.Deallocate(workspace->m_StateMachineOutputs);
    allocator.Deallocate(workspace->m_StateMachineWorkspaces);
    allocator.Deallocate(workspace);
}
}
