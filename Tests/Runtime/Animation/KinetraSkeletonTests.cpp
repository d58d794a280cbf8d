/*
 * Checks Kinetra skeletons on small hand-made hierarchies: default records, node lookup and maps,
 * pose copies, the passes between local and global transforms, and the stored binary form. Pose
 * and mapping cases build a SkeletonRig, write a few entries, run a pass and compare with values
 * worked out by hand. Storage cases start from MakeStoredSkeleton, write it to bytes and read it
 * back, either intact or damaged. Parents come before their children in the hierarchies meant to
 * be valid, which the read check demands too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

namespace
{
using namespace Kinetra;

// A skeleton with the given parents, node i identified by ids[i], with its poses.
struct SkeletonRig
{
    // ids needs at least as many entries as parents, since one index reads both. A parent of -1
    // marks the root. Cases set only the entries they care about and count on NewPose to leave the
    // others as identity transforms.
    SkeletonRig(const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids) : allocator(kMemAnimation)
    {
        skeleton = NewSkeleton(uint32_t(parents.size()), 1, allocator);
        for (size_t i = 0; i < parents.size(); ++i)
        {
            skeleton->m_Node.Get()[i].m_ParentId = parents[i];
            skeleton->m_ID.Get()[i] = ids[i];
        }
        local = NewPose(*skeleton, allocator);
        global = NewPose(*skeleton, allocator);
    }
    ~SkeletonRig()
    {
        FreePose(global, allocator);
        FreePose(local, allocator);
        FreeSkeleton(skeleton, allocator);
    }

    // Source of the memory behind the three pointers below. Members are destroyed after the
    // destructor body, so it is still alive when they are handed back.
    memory::KinetraAllocator allocator;
    Skeleton* skeleton;
    SkeletonPose* local;
    SkeletonPose* global;
};

// The inverse product divides through the refined reciprocal estimate.
constexpr float kInverseTolerance = 1e-4f;

TEST(KinetraSkeleton, NewRecordsHaveTheirDefaultsAndFreeingNullIsHarmless)
{
    memory::KinetraAllocator allocator(kMemAnimation);
    Skeleton* skeleton = NewSkeleton(3, 2, allocator);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->m_Node.Get()[2].m_ParentId, -1);
    EXPECT_EQ(skeleton->m_Node.Get()[2].m_AxesId, -1);
    EXPECT_EQ(skeleton->m_ID.Get()[1], 0u);
    const Axes& axes = skeleton->m_AxesArray.Get()[1];
    EXPECT_EQ(axes.m_Type, 3u);
    EXPECT_EQ(axes.m_Limit.m_Min, float3(1, 1, 1));
    EXPECT_EQ(axes.m_Limit.m_Max, float3(-1, -1, -1));
    EXPECT_EQ(axes.m_PostQ, float4(0, 0, 0, 1));
    // Zero counts still yield a record that has to be freed; only its arrays are null.
    Skeleton* empty = NewSkeleton(0, 0, allocator);
    EXPECT_TRUE(empty->m_Node.IsNull() && empty->m_ID.IsNull() && empty->m_AxesArray.IsNull());
    AffinePose* affine = NewAffinePose(*skeleton, allocator);
    // A fresh affine transform is the identity, with the translation in column 3. The w of that
    // column is 0, not the 1 of a full 4x4 matrix.
    EXPECT_EQ(affine->m_X.Get()[2].m_Col[3], float4(0, 0, 0, 0));
    EXPECT_EQ(affine->m_X.Get()[2].m_Col[1], float4(0, 1, 0, 0));
    FreeAffinePose(affine, allocator);
    FreeSkeleton(empty, allocator);
    FreeSkeleton(skeleton, allocator);
    FreeSkeleton(nullptr, allocator);
    FreePose(nullptr, allocator);
    FreeAffinePose(nullptr, allocator);
}

TEST(KinetraSkeleton, EdgeCasesOfLookupsCopiesAndPasses)
{
    struct Case
    {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*run)();
    };
    const Case cases[] = {
        {"one node copies its root",
         [] {
             SkeletonRig rig({-1}, {7});
             rig.local->m_X.Get()[0].t = float3(1, 2, 3);
             LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global);
             EXPECT_EQ(rig.global->m_X.Get()[0], rig.local->m_X.Get()[0]);
         }},
        {"parent scale 2 doubles the child's offset",
         [] {
             SkeletonRig rig({-1, 0}, {1, 2});
             xform& root = rig.local->m_X.Get()[0];
             root.t = float3(5, 0, 0);
             // Normalized, (0, 0, 1, 1) is a quarter turn about z. The child's offset (1, 0, 0) is
             // scaled by the parent to (2, 0, 0), turned to (0, 2, 0) and moved by (5, 0, 0),
             // which gives (5, 2, 0).
             root.q = QuatNormalize(float4(0, 0, 1, 1));
             root.s = float3(2, 2, 2);
             rig.local->m_X.Get()[1].t = float3(1, 0, 0);
             LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global);
             ExpectNear(rig.global->m_X.Get()[1].t, root.t + QuatRotate(root.q, float3(2, 0, 0)), kInverseTolerance, "child t");
             ExpectNear(rig.global->m_X.Get()[1].t, float3(5, 2, 0), kInverseTolerance, "child t by hand");
             ExpectNear(rig.global->m_X.Get()[1].s, float3(2, 2, 2), kInverseTolerance, "child s");
         }},
        {"parent scale 0 counts as 1 going back to local",
         [] {
             SkeletonRig rig({-1, 0}, {1, 2});
             // Going back to local divides by the parent's scale, and an axis of scale 0 divides
             // by 1 instead. With (0, 2, 1), the offset (3, 4, 5) becomes (3, 2, 5) and the
             // child's own scale of 1 becomes (1, 0.5, 1).
             rig.global->m_X.Get()[0].s = float3(0, 2, 1);
             rig.global->m_X.Get()[1].t = float3(3, 4, 5);
             GlobalToLocalChain(*rig.skeleton, *rig.global, *rig.local, 1, 1);
             ExpectNear(rig.local->m_X.Get()[1].t, float3(3, 2, 5), kInverseTolerance, "local t");
             ExpectNear(rig.local->m_X.Get()[1].s, float3(1, 0.5f, 1), kInverseTolerance, "local s");
         }},
        {"global to local undoes local to global up the chain",
         [] {
             SkeletonRig rig({-1, 0, 1}, {1, 2, 3});
             for (int32_t i = 0; i < 3; ++i)
             {
                 rig.local->m_X.Get()[i].t = float3(float(i), 1, -1);
                 rig.local->m_X.Get()[i].q = QuatNormalize(float4(0.1f * float(i), 0.3f, 0, 1));
                 rig.local->m_X.Get()[i].s = float3(1.5f, 1, 0.5f);
             }
             LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global);
             SkeletonPose* back = NewPose(*rig.skeleton, rig.allocator);
             // Index 2 with stop 0 covers the leaf, its parent and the root, so the loop below
             // finds all three entries of back filled in.
             GlobalToLocalChain(*rig.skeleton, *rig.global, *back, 2, 0);
             for (int32_t i = 0; i < 3; ++i)
                 ExpectNear(back->m_X.Get()[i].t, rig.local->m_X.Get()[i].t, kInverseTolerance, "round trip t");
             FreePose(back, rig.allocator);
         }},
        {"duplicate identifiers find the lowest node, unknown ones none",
         [] {
             SkeletonRig rig({-1, 0, 0, 2}, {5, 9, 9, 3});
             EXPECT_EQ(SkeletonFindNode(*rig.skeleton, 9), 1);
             EXPECT_EQ(SkeletonFindNode(*rig.skeleton, 4), -1);
         }},
        {"two nodes mapping to one target: the later wins",
         [] {
             SkeletonRig from({-1, 0, 0}, {5, 8, 5});
             SkeletonRig to({-1, 0}, {8, 5});
             int32_t map[3];
             MapSkeletonNodes(map, *from.skeleton, *to.skeleton);
             EXPECT_EQ(map[0], 1);
             EXPECT_EQ(map[1], 0);
             EXPECT_EQ(map[2], 1);
             int32_t inverse[2];
             // Identifier 5 is target node 1, so source nodes 0 and 2 both map there. The inverse
             // is filled in source order, and 2 overwrites 0.
             InvertNodeMap(inverse, map, *from.skeleton, *to.skeleton);
             EXPECT_EQ(inverse[0], 1);
             EXPECT_EQ(inverse[1], 2);
         }},
        {"a map naming nodes the target lacks inverts without writing past it",
         [] {
             SkeletonRig from({-1, 0, 0}, {5, 8, 5});
             SkeletonRig to({-1, 0}, {8, 5});
             const int32_t map[3] = {2, -7, 1};
             // The target has two nodes, so map entries 2 and -7 are skipped and target 0 stays at
             // -1. The third slot lies past the target's nodes, and its 9 must survive.
             int32_t inverse[3] = {9, 9, 9};
             InvertNodeMap(inverse, map, *from.skeleton, *to.skeleton);
             EXPECT_EQ(inverse[0], -1);
             EXPECT_EQ(inverse[1], 2);
             EXPECT_EQ(inverse[2], 9);
         }},
        {"a copy of 10 into 6 copies 6",
         [] {
             SkeletonRig ten({-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
             SkeletonRig six({-1, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5});
             for (int32_t i = 0; i < 10; ++i)
                 ten.local->m_X.Get()[i].t = float3(float(i), 0, 0);
             CopyPose(*ten.local, *six.local);
             EXPECT_EQ(six.local->m_X.Get()[5].t, float3(5, 0, 0));
             EXPECT_EQ(six.local->m_Count, 6u);
         }},
        {"a chain with index = stop recomputes only that node",
         [] {
             SkeletonRig rig({-1, 0, 1}, {1, 2, 3});
             rig.local->m_X.Get()[1].t = float3(1, 0, 0);
             rig.local->m_X.Get()[2].t = float3(0, 1, 0);
             // This global value disagrees with the local pose. With stop 2 the pass takes node 1
             // as it stands, so node 2 gets x = 10. With stop 0 it recomputes the parents first:
             // node 1 returns to (1, 0, 0) and node 2 becomes (1, 1, 0).
             rig.global->m_X.Get()[1].t = float3(10, 0, 0);
             LocalToGlobalChain(*rig.skeleton, *rig.local, *rig.global, 2, 2);
             EXPECT_EQ(rig.global->m_X.Get()[2].t, float3(10, 1, 0));
             EXPECT_EQ(rig.global->m_X.Get()[1].t, float3(10, 0, 0));
             LocalToGlobalChain(*rig.skeleton, *rig.local, *rig.global, 2, 0);
             EXPECT_EQ(rig.global->m_X.Get()[2].t, float3(1, 1, 0));
         }},
        {"scatter and affine forms",
         [] {
             SkeletonRig rig({-1, 0}, {1, 2});
             xform& root = rig.local->m_X.Get()[0];
             root.t = float3(1, 2, 3);
             root.q = QuatNormalize(float4(0, 0, 1, 1));
             root.s = float3(2, 1, 1);
             rig.local->m_X.Get()[1].t = float3(1, 0, 0);
             const int32_t order[2] = {1, 0};
             ScatterPose(*rig.local, *rig.global, 2, order);
             EXPECT_EQ(rig.global->m_X.Get()[1].t, float3(1, 2, 3));
             AffinePose* local = NewAffinePose(*rig.skeleton, rig.allocator);
             AffinePose* global = NewAffinePose(*rig.skeleton, rig.allocator);
             PoseToAffine(*rig.local, *local);
             // The matrix pass and the t, q, s pass must put the child at the same point. Its
             // offset (1, 0, 0) is scaled to (2, 0, 0) before it is turned to (0, 2, 0), and the
             // root's translation then brings it to (1, 4, 3).
             LocalToGlobalAffine(*rig.skeleton, *local, *global);
             LocalToGlobalPose(*rig.skeleton, *rig.local, *rig.global);
             const float4& column0 = local->m_X.Get()[0].m_Col[0];
             ExpectNear(float3(column0.x, column0.y, column0.z), float3(0, 2, 0), kInverseTolerance, "column 0 = x axis × 2");
             const float4& t = global->m_X.Get()[1].m_Col[3];
             ExpectNear(float3(t.x, t.y, t.z), rig.global->m_X.Get()[1].t, kInverseTolerance, "affine and xform passes agree");
             FreeAffinePose(global, rig.allocator);
             FreeAffinePose(local, rig.allocator);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// A skeleton with axes, as the engine writes it.
Skeleton* MakeStoredSkeleton(memory::ChainedAllocator& allocator)
{
    allocator.Reserve(2048);
    Skeleton* skeleton = NewSkeleton(3, 2, allocator);
    const int32_t parents[3] = {-1, 0, 1};
    for (int32_t i = 0; i < 3; ++i)
    {
        // Only node 2 refers to axes, to entry 1. Entry 0 keeps its defaults, so a reader can tell
        // the two entries apart.
        skeleton->m_Node.Get()[i] = Node{parents[i], i == 2 ? 1 : -1};
        skeleton->m_ID.Get()[i] = 100u + uint32_t(i);
    }
    skeleton->m_AxesArray.Get()[1].m_Length = 0.25f;
    skeleton->m_AxesArray.Get()[1].m_Type = 1;
    return skeleton;
}

TEST(KinetraSkeleton, StoredFormRoundTripsAndAReadSkeletonCopiedAsOneBlockResolves)
{
    memory::ChainedAllocator writeAllocator;
    Skeleton* stored = MakeStoredSkeleton(writeAllocator);
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(*stored));
    // Two counts, 3 nodes of 8, 3 ids of 4, one count and 2 axes of 76 bytes.
    EXPECT_EQ(bytes.size(), 4u + 24 + 4 + 12 + 4 + 2 * 76);

    memory::ChainedAllocator readAllocator(8192);
    // Reserving enough up front keeps the record and its arrays in one block; spread over several,
    // they could not be moved by the single memcpy below. The record is allocated first, because
    // the copy starts at its address.
    readAllocator.Reserve(4096);
    Skeleton* read = NewBlobElements<Skeleton>(readAllocator, 1);
    ReadRecord<BinaryReadTransfer>(*read, bytes, &readAllocator);
    ASSERT_EQ(read->m_Count, 3u);
    EXPECT_EQ(read->m_AxesArray.Get()[1].m_Type, 1u);
    EXPECT_EQ(read->m_AxesArray.Get()[0].m_Type, 3u);

    // The whole block, moved elsewhere, still resolves without a fix-up.
    const size_t used = readAllocator.GetLastBlockSize() - readAllocator.GetLastBlockFreeBytes();
    std::vector<uint8_t> moved(used + 16);
    uint8_t* start = reinterpret_cast<uint8_t*>(read);
    // Rounds the address up to a multiple of 16: one that ends in 8 moves up by 8. The shift is at
    // most 15, which the 16 extra bytes cover.
    uint8_t* target = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(moved.data()) + 15) / 16 * 16);
    std::memcpy(target, start, used);
    std::memset(start, 0, sizeof(Skeleton));
    const Skeleton& copy = *reinterpret_cast<const Skeleton*>(target);
    EXPECT_EQ(SkeletonFindNode(copy, 102), 2);
    EXPECT_EQ(copy.m_Node.Get()[2].m_AxesId, 1);
    EXPECT_EQ(copy.m_AxesArray.Get()[1].m_Length, 0.25f);
}

TEST(KinetraSkeleton, AReadSkeletonThatCannotBeWalkedIsRejected)
{
    struct Case
    {
        const char* name;
        void (*damage)(Skeleton&);
        const char* reason;
    };
    // With three nodes and two axes, parent 2 of node 1 is a valid index and fails only because it
    // comes after its child, while axes index 2 is one past the last entry.
    const Case cases[] = {
        {"root with a parent", [](Skeleton& s) { s.m_Node.Get()[0].m_ParentId = 1; }, "first node has a parent"},
        {"parent after child", [](Skeleton& s) { s.m_Node.Get()[1].m_ParentId = 2; }, "parent does not come before"},
        {"axes outside", [](Skeleton& s) { s.m_Node.Get()[2].m_AxesId = 2; }, "outside the axes array"},
        {"fewer identifiers", nullptr, "identifier count differs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        memory::ChainedAllocator allocator;
        Skeleton* stored = MakeStoredSkeleton(allocator);
        if (c.damage != nullptr)
            c.damage(*stored);
        std::vector<uint8_t> bytes = ToVector(WriteToBuffer(*stored));
        if (c.damage == nullptr)
        {
            // The node array keeps 3 entries while the identifier array stores 2.
            const uint32_t two = 2;
            // The node count takes 4 bytes and the nodes 24, so the identifier count is at offset
            // 28 and the identifiers start at 32. Storing 2 there and dropping bytes 40 to 43, the
            // third identifier, keeps the axes count right behind the array. The read then meets a
            // count mismatch and not shifted data.
            std::memcpy(bytes.data() + 4 + 24, &two, 4);
            bytes.erase(bytes.begin() + 4 + 24 + 4 + 8, bytes.begin() + 4 + 24 + 4 + 12);
        }
        Skeleton read;
        LogRecorderForTests log;
        ReadRecord<BinaryReadTransfer>(read, bytes, &allocator);
        // A refused read logs one error and leaves a skeleton without nodes. ASSERT ends the test
        // here, since an empty log has no entries[0] to look at.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_NE(log.entries[0].message.find(c.reason), std::string::npos) << log.entries[0].message;
        EXPECT_EQ(log.entries[0].type, kLogTypeError);
        EXPECT_EQ(read.m_Count, 0u);
    }
}
}
