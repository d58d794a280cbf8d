/*
 * Checks the records that hold an avatar's per-frame and evaluation state: which parts each kind
 * of avatar gets, the order their blocks are freed in, and how values move between value arrays
 * and poses. An allocator that notes each free in order serves the first three tests and also
 * shows leaks through its set of live blocks. The last test works in the rig's allocator and
 * follows numbers through node bindings, first into poses and then back. A value constant with two
 * positions, one quaternion and one scale underlies the value arrays throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "Runtime/Animation/Kinetra/AnimationSetBindingRecord.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/AvatarValueTransfers.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"

using namespace Kinetra;

namespace
{
// Heap blocks whose frees are noted in order (cleared before each free under test, since a
// freed address comes back); what is still live shows leaks.
class FreeOrderAllocator : public memory::Allocator
{
public:
    // Blocks a failed test left behind are released here, so one failure does not leak into the
    // rest of the run.
    ~FreeOrderAllocator() override
    {
        for (void* block : live)
            std::free(block);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        void* block = nullptr;
        // posix_memalign takes no alignment below the size of a pointer, so smaller requests are
        // raised: with 8-byte pointers, 4 becomes 8. On failure nothing is noted and the caller
        // gets null.
        if (posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) != 0)
            return nullptr;
        live.insert(block);
        return block;
    }
    void Deallocate(void* block) override
    {
        // A null free is not noted, so it takes up no position in the order.
        if (block == nullptr)
            return;
        freed.push_back(block);
        live.erase(block);
        std::free(block);
    }
    // The positions of the blocks among the frees, −1 for a block not freed.
    std::vector<int> Positions(std::initializer_list<const void*> blocks) const
    {
        // Looks up the first free of each address. If an address had been reused and freed again,
        // the older position would be found, which is why the list has to be cleared before a free
        // under test.
        std::vector<int> positions;
        for (const void* block : blocks)
        {
            const auto found = std::find(freed.begin(), freed.end(), block);
            positions.push_back(found == freed.end() ? -1 : int(found - freed.begin()));
        }
        return positions;
    }

    std::set<void*> live;
    // Addresses kept for comparison. The memory behind them is gone, so they must not be
    // dereferenced.
    std::vector<const void*> freed;
};

// True when each block was freed, and after the one listed before it. Positions {0, 2, 5} pass,
// since other frees may lie between, while {0, −1, 3} fails for a block never freed and {2, 1} for
// the order. The test for −1 comes first so that a missing leading block also fails.
bool Ascending(const std::vector<int>& positions)
{
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] < 0 || (i > 0 && positions[i] <= positions[i - 1]))
            return false;
    return true;
}

// Makes four entries, all positions at first, and turns the last two into a quaternion and a
// scale. An index counts within its own type, so both start again at 0. Arrays made from this have
// two positions, one quaternion and one scale. The caller owns the result.
ValueArrayConstant* MakeValueConstant(memory::Allocator& allocator)
{
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueTypePosition, 4, allocator);
    ValueConstant* entries = constant->m_ValueArray.Get();
    entries[2].m_Type = kValueTypeQuaternion;
    entries[2].m_Index = 0;
    entries[3].m_Type = kValueTypeScale;
    entries[3].m_Index = 0;
    return constant;
}
}

TEST(KinetraAvatarRecords, DefaultsAndWhatEachConstantGets)
{
    AvatarRigForTests a;
    FreeOrderAllocator allocator;
    AvatarConstant* humanoid = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, -1, xform(), a.rig.allocator);
    AvatarConstant* generic = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, nullptr, nullptr, -1, xform(), a.rig.allocator);
    // This one and the next look alike but are kept apart: here the avatar skeleton is missing,
    // there it exists with zero nodes.
    AvatarConstant* empty = NewAvatarConstant(nullptr, nullptr, nullptr, a.rig.human, nullptr, -1, xform(), a.rig.allocator);
    Skeleton* noNodes = NewSkeleton(0, 0, a.rig.allocator);
    AvatarConstant* nodeless = NewAvatarConstant(noNodes, nullptr, nullptr, a.rig.human, nullptr, -1, xform(), a.rig.allocator);

    AvatarFrameInput* input = NewAvatarFrameInput(*generic, allocator);
    // These starting values are not all zero: a target index of −1 and factors of 1 have to be set
    // explicitly, so zeroed memory would not pass.
    EXPECT_EQ(input->m_DeltaTime, 0.0f);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotFactor, 1.0f);
    EXPECT_FALSE(input->m_StabilizeFeet || input->m_NoLayerPose || input->m_KeepMotionAsDelta);
    AvatarFrameMemory* memory = NewAvatarFrameMemory(*generic, allocator);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 16, 0u);
    EXPECT_EQ(memory->m_AvatarX, xform());
    EXPECT_EQ(memory->m_Pivot, float3());
    EXPECT_EQ(memory->m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);

    struct Case
    {
        const char* what;
        const AvatarConstant* constant;
        bool reduced;
        // What the case should get; the two members above are what goes in.
        bool scratchPoses, skeletonPose, affinePose, humanPoses;
    };
    // The human poses follow the human alone. The scratch poses need a human and an avatar
    // skeleton, even one without nodes. The skeleton pose needs nodes, and in reduced form a human
    // as well. The affine pose needs nodes and the full form.
    const Case cases[] = {
        {"humanoid, full", humanoid, false, true, true, true, true},
        {"humanoid, reduced", humanoid, true, true, true, false, true},
        {"generic, full", generic, false, false, true, true, false},
        {"generic, reduced", generic, true, false, false, false, false},
        {"no avatar skeleton", empty, false, false, false, false, true},
        {"an avatar skeleton without nodes", nodeless, false, true, false, false, true},
        {"an avatar skeleton without nodes, reduced", nodeless, true, true, false, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        HumanRetargetScratch* scratch = NewHumanRetargetScratch(*test.constant, allocator);
        EXPECT_EQ(scratch->m_LocalPose != nullptr, test.scratchPoses);
        EXPECT_EQ(scratch->m_ScratchPose != nullptr, test.scratchPoses);
        if (test.scratchPoses)
        {
            // Sized by the human skeleton, not by the five nodes of the avatar.
            EXPECT_EQ(scratch->m_GlobalPose->m_Count, a.rig.skeleton->m_Count);
        }
        EXPECT_EQ(scratch->m_BodyX, xform());
        EXPECT_FALSE(scratch->m_DeriveGoalHints || scratch->m_RetargetAndIKPending || scratch->m_PoseWritePending);
        AvatarEvalBuffers* buffers = NewAvatarEvalBuffers(*test.constant, test.reduced, allocator);
        EXPECT_EQ(buffers->m_SkeletonPose != nullptr, test.skeletonPose);
        EXPECT_EQ(buffers->m_AffinePose != nullptr, test.affinePose);
        EXPECT_EQ(buffers->m_HumanPoseA != nullptr && buffers->m_HumanPoseB != nullptr, test.humanPoses);
        // Values, mask and motion output are not part of creation. They come later, when a
        // controller's buffers are attached.
        EXPECT_TRUE(buffers->m_Values == nullptr && buffers->m_ValueMask == nullptr && buffers->m_MotionOutput == nullptr);
        if (test.skeletonPose)
        {
            EXPECT_EQ(buffers->m_SkeletonPose->m_Count, 5u);
        }
        if (test.humanPoses)
        {
            // Goals have to start as identity transforms, which zeroed memory would not give.
            EXPECT_EQ(buffers->m_HumanPoseB->m_GoalArray[1].m_X, xform());
        }
        FreeAvatarEvalBuffers(buffers, allocator);
        FreeHumanRetargetScratch(scratch, allocator);
    }
    FreeIfSet(input, allocator);
    FreeIfSet(memory, allocator);
    // The type is spelled out because it cannot be deduced from nullptr.
    FreeIfSet<AvatarFrameInput>(nullptr, allocator);
    FreeAvatarEvalBuffers(nullptr, allocator);
    FreeHumanRetargetScratch(nullptr, allocator);
    // With each record and the null cases handed back, a block still live here is one that a free
    // function overlooked.
    EXPECT_TRUE(allocator.live.empty());
}

TEST(KinetraAvatarRecords, RecordsAreFreedInTheirOrder)
{
    AvatarRigForTests a;
    FreeOrderAllocator allocator;
    AvatarConstant* humanoid = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, -1, xform(), a.rig.allocator);
    ValueArrayConstant* values = MakeValueConstant(allocator);

    HumanRetargetScratch* scratch = NewHumanRetargetScratch(*humanoid, allocator);
    // The addresses are taken before the free, as the record that holds them is itself one of the
    // freed blocks. It stands last because its members are read to find the others.
    const std::initializer_list<const void*> scratchOrder = {scratch->m_ScratchPose, scratch->m_GlobalPose, scratch->m_LocalPose, scratch};
    // Also drops frees made while building, so that a reused address cannot be found at an old
    // position.
    allocator.freed.clear();
    FreeHumanRetargetScratch(scratch, allocator);
    EXPECT_TRUE(Ascending(allocator.Positions(scratchOrder)));

    // A humanoid in full form, with a motion output attached below, has all eight blocks. A
    // missing one would be null, get position −1 and fail the order.
    AvatarEvalBuffers* buffers = NewAvatarEvalBuffers(*humanoid, false, allocator);
    AttachControllerBuffers(*buffers, true, *values, allocator);
    const std::initializer_list<const void*> buffersOrder = {buffers->m_Values,       buffers->m_ValueMask,  buffers->m_SkeletonPose, buffers->m_AffinePose,
                                                             buffers->m_MotionOutput, buffers->m_HumanPoseB, buffers->m_HumanPoseA,   buffers};
    allocator.freed.clear();
    FreeAvatarEvalBuffers(buffers, allocator);
    EXPECT_TRUE(Ascending(allocator.Positions(buffersOrder)));

    // Asking for the human pose and not leaving out the second is enough to fill all six places,
    // the motion output among them.
    PlayableEvalOutput* output = NewPlayableEvalOutput(*values, false, true, false, allocator);
    const std::initializer_list<const void*> outputOrder = {output->m_Values,    output->m_ValueMask,       output->m_MotionOutput,
                                                            output->m_HumanPose, output->m_SecondHumanPose, output};
    allocator.freed.clear();
    FreePlayableEvalOutput(output, allocator);
    EXPECT_TRUE(Ascending(allocator.Positions(outputOrder)));

    // The arguments give two clip entries, two layer masks and three indices, all of which start
    // empty or at −1.
    AnimationSetBindingRecord* record = NewAnimationSetBindingRecord(2, 2, 3, allocator);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_ClipEntries[1].m_Clip, nullptr);
    EXPECT_EQ(std::vector<int32_t>(record->m_Indices, record->m_Indices + 3), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_TRUE(record->m_LayerMasks[0] == nullptr && record->m_LayerMasks[1] == nullptr && record->m_ValueConstant == nullptr);
    EXPECT_EQ(record->m_GravityWeightIndex, -1);
    EXPECT_EQ(record->m_SecondIndex, -1);
    EXPECT_FALSE(record->m_HasRootMotion);
    const auto* entryBytes = reinterpret_cast<const uint8_t*>(&record->m_ClipEntries[0]);
    // The tables start at byte 16 of an entry. With 8-byte pointers table 5 lies at 16 + 5 × 8 =
    // 56 and table 0 at 16, which is how the byte order listed below turns into table numbers.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&record->m_ClipEntries[0].m_Tables[0]) - entryBytes, 16);
    std::vector<const void*> tables;
    // Each table gets a block of its own, so each has its own position among the frees. The
    // contents do not matter, so a few bytes will do.
    for (uint32_t clip = 0; clip < 2; ++clip)
        for (int16_t*& table : record->m_ClipEntries[clip].m_Tables)
            table = static_cast<int16_t*>(allocator.Allocate(8, 8));
    // Mask 0 stays null, so the free also has to cope with a layer that has no mask.
    record->m_LayerMasks[1] = CreateValueArrayMask(*values, allocator);
    // From here the record owns the value constant and frees it, so this test does not destroy it
    // separately.
    record->m_ValueConstant = values;
    const void* mask = record->m_LayerMasks[1];
    const AnimationSetClipEntry& first = record->m_ClipEntries[0];
    const AnimationSetClipEntry& second = record->m_ClipEntries[1];
    // Entry bytes 56, 64, 16, 24, 48, 32, 40, entry by entry.
    const std::initializer_list<const void*> recordOrder = {
        mask, first.m_Tables[5], first.m_Tables[6], first.m_Tables[0], first.m_Tables[1], first.m_Tables[4], first.m_Tables[2], first.m_Tables[3],
        second.m_Tables[5], second.m_Tables[6], second.m_Tables[0], second.m_Tables[4], second.m_Tables[3], record->m_ClipEntries, record->m_Indices,
        record->m_LayerMasks, values, record};
    allocator.freed.clear();
    // The references to the two entries are dead after this. The list above has already copied the
    // addresses it needs.
    FreeAnimationSetBindingRecord(record, allocator);
    FreeAnimationSetBindingRecord(nullptr, allocator);
    EXPECT_TRUE(Ascending(allocator.Positions(recordOrder)));
    // Covers the blocks that the order list does not name as well.
    EXPECT_TRUE(allocator.live.empty());
}

TEST(KinetraAvatarRecords, ControllerBuffersAndPlayableOutputs)
{
    AvatarRigForTests a;
    FreeOrderAllocator allocator;
    AvatarConstant* generic = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, nullptr, nullptr, -1, xform(), a.rig.allocator);
    ValueArrayConstant* values = MakeValueConstant(allocator);

    AvatarEvalBuffers* buffers = NewAvatarEvalBuffers(*generic, false, allocator);
    // The flag decides about the motion output alone: values and mask are made either way.
    AttachControllerBuffers(*buffers, false, *values, allocator);
    EXPECT_EQ(buffers->m_MotionOutput, nullptr);
    ASSERT_NE(buffers->m_Values, nullptr);
    EXPECT_EQ(buffers->m_Values->m_PositionCount, 2u);
    EXPECT_EQ(buffers->m_ValueMask->m_QuaternionCount, 1u);
    // Detaching has to free the buffers and also null the pointers, so that attaching again below
    // neither leaks nor frees twice.
    DetachControllerBuffers(*buffers, allocator);
    EXPECT_TRUE(buffers->m_Values == nullptr && buffers->m_ValueMask == nullptr);
    AttachControllerBuffers(*buffers, true, *values, allocator);
    ASSERT_NE(buffers->m_MotionOutput, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffers->m_MotionOutput) % 16, 0u);
    EXPECT_EQ(buffers->m_MotionOutput->targetX, xform());

    // A used motion output is reset to zeros and identities.
    MotionOutput& motion = *buffers->m_MotionOutput;
    motion.deltaTime = 0.5f;
    motion.velocity = float4(1, 2, 3, 0);
    motion.previousMotionX.t = float3(1, 1, 1);
    // The scale matters here: an identity has scale 1, so clearing the struct to zero bytes would
    // fail the comparison with xform().
    motion.leftFootX.s = float3(2, 2, 2);
    motion.rightFootSpeedQ = 3.0f;
    ResetMotionOutput(motion);
    EXPECT_EQ(motion.deltaTime, 0.0f);
    EXPECT_EQ(motion.velocity, float4(0, 0, 0, 0));
    EXPECT_EQ(motion.previousMotionX, xform());
    EXPECT_EQ(motion.leftFootX, xform());
    EXPECT_EQ(motion.rightFootSpeedQ, 0.0f);
    FreeAvatarEvalBuffers(buffers, allocator);

    struct Case
    {
        bool motion, humanPose, withoutSecond;
        // Expected presence of the motion output, the first human pose and the second.
        bool hasMotion, hasFirst, hasSecond;
    };
    // A human pose brings a motion output with it even when motion is not asked for, as the third
    // case shows. Leaving out the second pose removes just that one, and motion alone gives no
    // human pose.
    for (const Case& test : {Case{false, false, false, false, false, false}, Case{true, false, false, true, false, false},
                             Case{false, true, false, true, true, true}, Case{false, true, true, true, true, false}})
    {
        PlayableEvalOutput* output = NewPlayableEvalOutput(*values, test.motion, test.humanPose, test.withoutSecond, allocator);
        EXPECT_TRUE(output->m_Values != nullptr && output->m_ValueMask != nullptr);
        EXPECT_EQ(output->m_MotionOutput != nullptr, test.hasMotion);
        EXPECT_EQ(output->m_HumanPose != nullptr, test.hasFirst);
        EXPECT_EQ(output->m_SecondHumanPose != nullptr, test.hasSecond);
        FreePlayableEvalOutput(output, allocator);
    }

    // The copy: values and mask whole, the motion output's chosen parts, the poses masked.
    PlayableEvalOutput* source = NewPlayableEvalOutput(*values, true, true, false, allocator);
    PlayableEvalOutput* destination = NewPlayableEvalOutput(*values, true, true, false, allocator);
    // Each part gets a value that differs from the destination's fresh state, so what was copied
    // can be told from what was not.
    source->m_Values->m_PositionValues.Get()[1] = float4(7, 8, 9, 0);
    source->m_ValueMask->m_ScaleValues.Get()[0] = true;
    source->m_MotionOutput->motionX.t = float3(1, 0, 0);
    source->m_MotionOutput->leftFootX.t = float3(0, 2, 0);
    source->m_HumanPose->m_DoFArray[3] = 0.25f;
    source->m_SecondHumanPose->m_DoFArray[3] = 0.5f;
    HumanPoseMask none;
    // With these arguments the root motion arrives but the left foot stays at its default. The
    // flag before the full mask lets the human poses through, 0.25 in the first and 0.5 in the
    // second.
    CopyPlayableEvalOutput(*source, *destination, true, false, none, true, FullHumanPoseMask());
    EXPECT_EQ(destination->m_Values->m_PositionValues.Get()[1], float4(7, 8, 9, 0));
    EXPECT_TRUE(destination->m_ValueMask->m_ScaleValues.Get()[0]);
    EXPECT_EQ(destination->m_MotionOutput->motionX.t, float3(1, 0, 0));
    EXPECT_EQ(destination->m_MotionOutput->leftFootX.t, float3());
    EXPECT_EQ(destination->m_HumanPose->m_DoFArray[3], 0.25f);
    EXPECT_EQ(destination->m_SecondHumanPose->m_DoFArray[3], 0.5f);
    source->m_HumanPose->m_DoFArray[3] = 0.75f;
    // Differs from the first call in the last flag alone. The source now holds 0.75, but the
    // destination must keep the 0.25 from before.
    CopyPlayableEvalOutput(*source, *destination, true, false, none, false, FullHumanPoseMask());
    EXPECT_EQ(destination->m_HumanPose->m_DoFArray[3], 0.25f);
    FreePlayableEvalOutput(source, allocator);
    FreePlayableEvalOutput(destination, allocator);
    // Unlike the binding record, the buffers and outputs leave the value constant to the caller.
    // It has to go before the leak count.
    DestroyValueArrayConstant(values, allocator);
    EXPECT_TRUE(allocator.live.empty());
}

TEST(KinetraAvatarRecords, ValuesAndPosesPassThroughTheBindings)
{
    AvatarRigForTests a;
    memory::ChainedAllocator& allocator = a.rig.allocator;
    AvatarConstant* humanoid = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, -1, xform(), allocator);
    ValueArrayConstant* constant = MakeValueConstant(allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    values->m_PositionValues.Get()[0] = float4(10, 11, 12, 0);
    values->m_PositionValues.Get()[1] = float4(20, 21, 22, 0);
    values->m_QuaternionValues.Get()[0] = float4(0, 1, 0, 0);
    values->m_ScaleValues.Get()[0] = float4(3, 3, 3, 1);
    // Node 3 (a human node) and node 4 (not) bind every part; node 2 only its position.
    NodeValueBinding bindings[5];
    // A binding left as constructed binds nothing, so node 2 takes its position from entry 1 and
    // the rest from the default pose. Nodes 3 and 4 share the same three entries, which matters
    // when values are written back.
    bindings[2].m_PositionIndex = 1;
    bindings[3] = NodeValueBinding{0, 0, 0};
    bindings[4] = NodeValueBinding{0, 0, 0};
    SkeletonPose* pose = NewPose(*a.avatar, allocator);
    // Found neither in the default pose nor in the values, so a node that still holds it was not
    // written.
    const xform marked{float3(-1, -1, -1), float4(0, 0, 1, 0), float3(5, 5, 5)};
    for (uint32_t i = 0; i < 5; ++i)
        pose->m_X.Get()[i] = marked;

    NodeValueBinding unbound[5];
    // The last argument is the first node to write: with 1, node 0 keeps the marker and nodes 1 to
    // 4 fall back to the default pose.
    ValuesToSkeletonPose(*a.avatar, *a.avatarPose, *values, unbound, *pose, nullptr, 1);
    EXPECT_EQ(pose->m_X.Get()[0], marked);
    for (uint32_t i = 1; i < 5; ++i)
        EXPECT_EQ(pose->m_X.Get()[i], a.avatarPose->m_X.Get()[i]) << i;

    // The reverse map is {−1, 0, 1, 2, −1}. Node 3 belongs to the human, so its bindings are
    // ignored and it gets the default pose. Node 4 has −1 and takes position, rotation and scale
    // from the values.
    ValuesToSkeletonPose(*a.avatar, *a.avatarPose, *values, bindings, *pose, humanoid->m_HumanSkeletonReverseIndexArray.Get(), 1);
    EXPECT_EQ(pose->m_X.Get()[3], a.avatarPose->m_X.Get()[3]) << "driven by the human";
    EXPECT_EQ(pose->m_X.Get()[4], (xform{float3(10, 11, 12), float4(0, 1, 0, 0), float3(3, 3, 3)}));
    // Without a reverse map no node counts as human, so node 3 now takes its bound values too.
    // Node 2 mixes both sources: position entry 1 and the default rotation.
    ValuesToSkeletonPose(*a.avatar, *a.avatarPose, *values, bindings, *pose, nullptr, 1);
    EXPECT_EQ(pose->m_X.Get()[2].t, float3(20, 21, 22));
    EXPECT_EQ(pose->m_X.Get()[2].q, a.avatarPose->m_X.Get()[2].q);
    EXPECT_EQ(pose->m_X.Get()[3].s, float3(3, 3, 3));

    // Back into values: the unbound parts are left, the last node bound to an entry wins.
    pose->m_X.Get()[2].t = float3(30, 31, 32);
    // Node 3 still holds the rotation (0, 1, 0, 0) and is bound to the same quaternion entry. Node
    // 4 comes later, so its (1, 0, 0, 0) is what remains.
    pose->m_X.Get()[4].q = float4(1, 0, 0, 0);
    SkeletonPoseToValues(*a.avatar, *pose, bindings, *values);
    EXPECT_EQ(values->m_PositionValues.Get()[1], float4(30, 31, 32, 0));
    EXPECT_EQ(values->m_QuaternionValues.Get()[0], float4(1, 0, 0, 0));

    // A root-motion skeleton of two nodes mapped onto avatar nodes 2 and 4.
    Skeleton* root = NewSkeleton(2, 0, allocator);
    // Node 1 hangs from node 0, so a walk up from node 1 passes both.
    root->m_Node.Get()[1].m_ParentId = 0;
    const int32_t map[2] = {2, 4};
    SkeletonPose* rootPose = NewPose(*root, allocator);
    // The last two arguments are the node to start at and the node to stop before, going up
    // through the parents. Starting at the stop node, or at −1 as in the next call, writes
    // nothing.
    ValuesToPoseChain(*root, *a.avatarPose, *values, bindings, map, *rootPose, 1, 1);
    EXPECT_EQ(rootPose->m_X.Get()[0], xform()) << "node = stop changes nothing";
    EXPECT_EQ(rootPose->m_X.Get()[1], xform());
    ValuesToPoseChain(*root, *a.avatarPose, *values, bindings, map, *rootPose, -1, 0);
    EXPECT_EQ(rootPose->m_X.Get()[0], xform());
    // A stop of −1 walks through the root. Root node 0 reads the binding of avatar node 2:
    // position entry 1 is (30, 31, 32), and the unbound scale comes from the avatar's pose at node
    // 2, not at node 0. Root node 1 goes through avatar node 4 to quaternion entry 0.
    ValuesToPoseChain(*root, *a.avatarPose, *values, bindings, map, *rootPose, 1, -1);
    EXPECT_EQ(rootPose->m_X.Get()[0].t, float3(30, 31, 32));
    EXPECT_EQ(rootPose->m_X.Get()[0].s, a.avatarPose->m_X.Get()[2].s);
    EXPECT_EQ(rootPose->m_X.Get()[1].q, float4(1, 0, 0, 0));

    rootPose->m_X.Get()[0].t = float3(40, 41, 42);
    rootPose->m_X.Get()[1].s = float3(6, 6, 6);
    // The way back follows the same walk and the same map. Here start equals stop, so the edited
    // pose must not reach the values yet.
    PoseChainToValues(*root, *rootPose, bindings, map, *values, 1, 1);
    EXPECT_EQ(values->m_PositionValues.Get()[1], float4(30, 31, 32, 0));
    // Now root node 0 writes its position to entry 1 through avatar node 2, and root node 1 its
    // scale to entry 0 through avatar node 4. The fourth component of a scale entry is 1, that of
    // a position 0.
    PoseChainToValues(*root, *rootPose, bindings, map, *values, 1, -1);
    EXPECT_EQ(values->m_PositionValues.Get()[1], float4(40, 41, 42, 0));
    EXPECT_EQ(values->m_ScaleValues.Get()[0], float4(6, 6, 6, 1));
}
