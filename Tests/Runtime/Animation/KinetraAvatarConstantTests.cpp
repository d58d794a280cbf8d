/*
 * Checks an avatar constant from construction through storage and reading to the check that
 * accepts it or cuts it down. NewAvatarConstant builds the index maps from a small rig, the
 * transfers write and read the result, and AcceptReadAvatarConstant then judges what was read.
 * Data in the older layout goes through a stand-alone struct with the old member names, so the
 * current reader has to upgrade it. The fault tables spoil one thing at a time in a fresh rig and
 * expect one logged error. They also expect a second check to pass, since what the first one
 * leaves behind must be consistent in itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"
#include "Tests/LogRecorderForTests.h"

using namespace Kinetra;

namespace
{
// The zero count is answered before the pointer is touched, because an array without entries may
// be null. The copy lets a whole map be compared with a literal list in one expectation.
std::vector<int32_t> Entries(const OffsetPtr<int32_t>& array, uint32_t count)
{
    return count == 0 ? std::vector<int32_t>() : std::vector<int32_t>(array.Get(), array.Get() + count);
}

// The y and z parts are fixed and differ from each other, so a lost or swapped component shows:
// Moved(4) has the translation (4, 2, 3). Rotation and scale keep the values a new xform has.
xform Moved(float x)
{
    xform x0;
    x0.t = float3(x, 2.0f, 3.0f);
    return x0;
}

// The constant as data from before the root-motion skeleton and the reverse map stored it,
// under the skeleton's older names.
struct AvatarConstantVersion1
{
    // The pointers are lent by the test, which sets them to objects of the rig or to a local
    // vector. Those must stay alive until the conversion is done.
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Human> m_Human;
    // Goes into the transfer together with the array below, so it has to be the number of entries
    // that array really has.
    uint32_t m_IndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    // One past the last node of the five-node avatar. Reading must hand it over unchanged, as
    // judging it is left to the later check.
    int32_t m_RootMotionBoneIndex = 5;

    // The current type's name, so that the old layout is stored as the same type and differs in
    // its version and members.
    static const char* GetTypeString() { return "AvatarConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_Human, "m_Human");
        TransferBlobArray(transfer, m_IndexCount, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    }
    // A member rather than a constant, so that one struct can be stored as version 1 and as
    // version 2.
    int32_t version = 1;
};

// Counts the references a remap pass visits and returns each ID unchanged, so the recorder itself
// never alters the data being walked.
class ReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        ++visits;
        return instanceID;
    }
    int visits = 0;
};

// The avatar asset holds the constant as one field.
template<class Constant>
struct AvatarHolder
{
    // Written with the old constant and read with the current one. Field name and type name are
    // the same in both, which lets the reader find the constant and apply its version.
    Constant m_Avatar;

    static const char* GetTypeString() { return "Avatar"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Avatar, "m_Avatar");
    }
};
}

TEST(KinetraAvatarConstant, ConstructionMapsTheHumanOrElseTheRootMotionSkeleton)
{
    AvatarRigForTests a;
    memory::ChainedAllocator& allocator = a.rig.allocator;

    // Nothing to map at all, yet the root-motion transform must still be stored, so it is given a
    // value that differs from the default.
    AvatarConstant* empty = NewAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, Moved(4.0f), allocator);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(empty) % 16, 0u);
    EXPECT_EQ(empty->m_HumanSkeletonIndexCount + empty->m_HumanSkeletonReverseIndexCount + empty->m_RootMotionSkeletonIndexCount +
                  empty->m_SkeletonNameIDCount,
              0u);
    EXPECT_TRUE(empty->m_HumanSkeletonIndexArray.IsNull() && empty->m_RootMotionSkeletonIndexArray.IsNull());
    EXPECT_EQ(empty->m_RootMotionBoneX.t, float3(4.0f, 2.0f, 3.0f));
    EXPECT_FALSE(IsHumanoid(*empty));

    // Human and root-motion bone: only the two human maps; a human node absent from the avatar
    // maps to −1 and leaves nothing in the reverse map.
    AvatarConstant* humanoid = NewAvatarConstant(a.avatar, a.avatarPose, a.avatarPose, a.rig.human, a.avatar, 2, xform(), allocator);
    ASSERT_EQ(humanoid->m_HumanSkeletonIndexCount, a.rig.skeleton->m_Count);
    // Human nodes 0, 1 and 2 sit at avatar nodes 1, 2 and 3, and the other human nodes have no
    // counterpart. The reverse map has one entry per avatar node instead: its entries 1, 2 and 3
    // hold 0, 1 and 2, while avatar nodes 0 and 4 stay at −1.
    std::vector<int32_t> expected(a.rig.skeleton->m_Count, -1);
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    EXPECT_EQ(Entries(humanoid->m_HumanSkeletonIndexArray, humanoid->m_HumanSkeletonIndexCount), expected);
    EXPECT_EQ(Entries(humanoid->m_HumanSkeletonReverseIndexArray, humanoid->m_HumanSkeletonReverseIndexCount),
              (std::vector<int32_t>{-1, 0, 1, 2, -1}));
    // A root-motion skeleton was passed as well, but with a human present no map is made for it.
    EXPECT_EQ(humanoid->m_RootMotionSkeletonIndexCount, 0u);
    EXPECT_EQ(humanoid->m_Human.Get(), a.rig.human);
    EXPECT_EQ(humanoid->m_DefaultPose.Get(), a.avatarPose);
    EXPECT_TRUE(IsHumanoid(*humanoid));
    EXPECT_TRUE(AcceptReadAvatarConstant(*humanoid, "Rider"));

    // Without a human the root-motion skeleton is mapped onto the avatar.
    Skeleton* rootSkeleton = NewSkeleton(2, 0, allocator);
    // Nodes are matched by ID, not by position: 1001 is avatar node 2 and 5000 is avatar node 0,
    // hence the map {2, 0}. The order is turned round on purpose of the check, as a copy by index
    // would give {0, 1}.
    rootSkeleton->m_ID.Get()[0] = 1001u;
    rootSkeleton->m_ID.Get()[1] = 5000u;
    rootSkeleton->m_Node.Get()[1].m_ParentId = 0;
    AvatarConstant* generic = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, nullptr, rootSkeleton, 2, xform(), allocator);
    EXPECT_EQ(Entries(generic->m_RootMotionSkeletonIndexArray, generic->m_RootMotionSkeletonIndexCount), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(generic->m_HumanSkeletonIndexCount, 0u);
    EXPECT_TRUE(AcceptReadAvatarConstant(*generic, "Crate"));

    // A human without an avatar skeleton: no human node has a match.
    AvatarConstant* bodiless = NewAvatarConstant(nullptr, nullptr, nullptr, a.rig.human, nullptr, -1, xform(), allocator);
    // The map still has one entry per human node, so its length fits the human skeleton. An entry
    // of −1 is a valid "no match", which is why the check below accepts the constant.
    EXPECT_EQ(Entries(bodiless->m_HumanSkeletonIndexArray, bodiless->m_HumanSkeletonIndexCount),
              std::vector<int32_t>(a.rig.skeleton->m_Count, -1));
    EXPECT_TRUE(AcceptReadAvatarConstant(*bodiless, "Ghost"));

    // Null has to be accepted here, so callers need not test for it.
    FreeAvatarConstant(nullptr, allocator);
    FreeAvatarConstant(generic, allocator);
}

TEST(KinetraAvatarConstant, StoredFormRoundTripsInEveryReadKind)
{
    AvatarRigForTests a;
    AvatarConstant* constant = NewAvatarConstant(a.avatar, a.avatarPose, a.avatarPose, a.rig.human, nullptr, 3, Moved(1.0f), a.rig.allocator);
    const std::string tree = TypeTreeOf(*constant);
    // In the type tree the leading dots give the depth. Each part spans neighbouring lines, so it
    // pins the order of members as well as their types: the reverse map has to be followed
    // directly by the root-motion bone index and then its transform.
    for (const char* part : {"m_AvatarSkeleton OffsetPtr\n.data Skeleton\n", "m_SkeletonNameIDArray vector\n.Array Array\n..size int\n..data unsigned int\n",
                             "m_HumanSkeletonReverseIndexArray vector\n.Array Array\n..size int\n..data int\nm_RootMotionBoneIndex int\nm_RootMotionBoneX xform\n",
                             "m_RootMotionSkeletonPose OffsetPtr\n.data SkeletonPose\n"})
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;

    // The lambda runs on the result of each way of reading. The numbers come from the rig: five
    // nodes, the last with ID 9, and node 3 of the pose at x = 3. Bone index 3 lies within the
    // five nodes, so the check at the end has nothing to object to.
    ReadBlobEachWay<AvatarConstant>(*constant, [&](AvatarConstant& read, auto&) {
        ASSERT_EQ(read.m_AvatarSkeleton->m_Count, 5u);
        EXPECT_EQ(read.m_AvatarSkeleton->m_ID.Get()[4], 9u);
        EXPECT_EQ(read.m_AvatarSkeletonPose->m_X.Get()[3].t, float3(3.0f, 0.5f, 0.0f));
        EXPECT_EQ(read.m_Human->m_Skeleton->m_Count, a.rig.skeleton->m_Count);
        EXPECT_EQ(Entries(read.m_HumanSkeletonReverseIndexArray, read.m_HumanSkeletonReverseIndexCount), (std::vector<int32_t>{-1, 0, 1, 2, -1}));
        EXPECT_EQ(read.m_RootMotionBoneIndex, 3);
        EXPECT_EQ(read.m_RootMotionBoneX.t, float3(1.0f, 2.0f, 3.0f));
        // Data of the current version is taken as stored: no root-motion skeleton is made up.
        EXPECT_EQ(read.m_RootMotionSkeletonIndexCount, 0u);
        EXPECT_TRUE(AcceptReadAvatarConstant(read, "Rider"));
    });

    // The reference pass finds no references and leaves every member, null ones included, as
    // it was.
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(constant), reinterpret_cast<const uint8_t*>(constant + 1));
    ReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    remap.TransferRoot(*constant, "m_Avatar");
    EXPECT_EQ(recorder.visits, 0);
    // Compares the bytes of the constant itself, meaning its counts, indices and pointer members.
    // The skeletons and arrays it points to lie outside this range.
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(constant), reinterpret_cast<const uint8_t*>(constant + 1)), before);
}

TEST(KinetraAvatarConstant, OldestDataGainsTheRootMotionSkeletonAndTheReverseMapUnderTheOldNames)
{
    AvatarRigForTests a;
    // Built for its human index map, which the old layout then borrows. The rig's allocator keeps
    // that map alive for the whole test.
    AvatarConstant* source = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, -1, xform(), a.rig.allocator);
    AvatarHolder<AvatarConstantVersion1> stored;
    stored.m_Avatar.m_Skeleton.Set(a.avatar);
    stored.m_Avatar.m_SkeletonPose.Set(a.avatarPose);
    stored.m_Avatar.m_Human.Set(a.rig.human);
    stored.m_Avatar.m_IndexCount = source->m_HumanSkeletonIndexCount;
    stored.m_Avatar.m_HumanSkeletonIndexArray.Set(source->m_HumanSkeletonIndexArray.Get());

    // Both versions lack the reverse map and must gain it. Version 1 also gains a root-motion
    // skeleton, while version 2 is taken at its word when it has none.
    for (int32_t version : {1, 2})
    {
        SCOPED_TRACE(version);
        stored.m_Avatar.version = version;
        // Receives what the read creates. It is declared before the record that points into it, so
        // it is destroyed after that record.
        memory::ChainedAllocator allocator;
        AvatarHolder<AvatarConstant> read;
        ConvertRecord(stored, read, &allocator);
        const AvatarConstant& c = read.m_Avatar;
        ASSERT_EQ(c.m_AvatarSkeleton->m_Count, 5u);
        EXPECT_EQ(c.m_AvatarSkeleton->m_ID.Get()[1], 1000u);
        EXPECT_EQ(c.m_AvatarSkeletonPose->m_X.Get()[4].t, float3(4.0f, 0.5f, 0.0f));
        EXPECT_EQ(Entries(c.m_HumanSkeletonReverseIndexArray, c.m_HumanSkeletonReverseIndexCount), (std::vector<int32_t>{-1, 0, 1, 2, -1}));
        // Index 5 is past the five nodes and still comes through: conversion upgrades the data
        // without checking it.
        EXPECT_EQ(c.m_RootMotionBoneIndex, 5);
        if (version == 1)
        {
            // The root-motion skeleton is filled in from the avatar's own nodes and pose. With the
            // same IDs on both sides each node maps to itself, which gives 0 to 4 below.
            ASSERT_FALSE(c.m_RootMotionSkeleton.IsNull());
            ASSERT_EQ(c.m_RootMotionSkeleton->m_Count, 5u);
            for (uint32_t i = 0; i < 5; ++i)
            {
                EXPECT_EQ(c.m_RootMotionSkeleton->m_ID.Get()[i], a.avatar->m_ID.Get()[i]);
                EXPECT_EQ(c.m_RootMotionSkeleton->m_Node.Get()[i].m_ParentId, a.avatar->m_Node.Get()[i].m_ParentId);
                EXPECT_EQ(c.m_RootMotionSkeletonPose->m_X.Get()[i].t, a.avatarPose->m_X.Get()[i].t);
            }
            EXPECT_EQ(Entries(c.m_RootMotionSkeletonIndexArray, c.m_RootMotionSkeletonIndexCount), (std::vector<int32_t>{0, 1, 2, 3, 4}));
        }
        else
        {
            EXPECT_EQ(c.m_RootMotionSkeletonIndexCount, 0u);
        }
    }

    // A stored human map naming a node past the avatar: the reverse map is rebuilt without it,
    // and the check after the read makes the avatar generic.
    std::vector<int32_t> spoiled(source->m_HumanSkeletonIndexArray.Get(), source->m_HumanSkeletonIndexArray.Get() + source->m_HumanSkeletonIndexCount);
    // The map began {1, 2, 3, −1, …} and is now {1, 40, 3, −1, …}. Human node 1 no longer reaches
    // avatar node 2, so entry 2 of the rebuilt reverse map is −1. Writing at index 40 would run
    // far past its five entries.
    spoiled[1] = 40;
    stored.m_Avatar.m_HumanSkeletonIndexArray.Set(spoiled.data());
    // The default of 5 would be a fault of its own. With −1 the spoiled map is the one thing left
    // to reject.
    stored.m_Avatar.m_RootMotionBoneIndex = -1;
    stored.m_Avatar.version = 2;
    memory::ChainedAllocator allocator;
    AvatarHolder<AvatarConstant> read;
    ConvertRecord(stored, read, &allocator);
    EXPECT_EQ(Entries(read.m_Avatar.m_HumanSkeletonReverseIndexArray, read.m_Avatar.m_HumanSkeletonReverseIndexCount),
              (std::vector<int32_t>{-1, 0, -1, 2, -1}));
    LogRecorderForTests log;
    EXPECT_FALSE(AcceptReadAvatarConstant(read.m_Avatar, "Rider"));
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST(KinetraAvatarConstant, MapsThatDoNotFitTheSkeletonsMakeAGenericAvatarWithOneError)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The root-motion
        // skeleton is passed beside the constant so a case can shorten it directly.
        void (*spoil)(AvatarConstant&, Skeleton& rootSkeleton);
    };
    // The avatar has five nodes, so a valid entry lies between −1 and 4. The cases sit right at
    // the edges where they can: 5 is the first index too high and −2 the first too low. The count
    // cases leave a map or pose that disagrees with its skeleton by length alone.
    const Case cases[] = {
        {"reverse map one short", [](AvatarConstant& c, Skeleton&) { c.m_HumanSkeletonReverseIndexCount -= 1; }},
        {"human map entry past the avatar", [](AvatarConstant& c, Skeleton&) { c.m_HumanSkeletonIndexArray.Get()[7] = 5; }},
        {"reverse entry below -1", [](AvatarConstant& c, Skeleton&) { c.m_HumanSkeletonReverseIndexArray.Get()[4] = -2; }},
        {"root-motion bone past the avatar", [](AvatarConstant& c, Skeleton&) { c.m_RootMotionBoneIndex = 5; }},
        {"root-motion map longer than its skeleton", [](AvatarConstant&, Skeleton& root) { root.m_Count = 1; }},
        {"human bone past the human skeleton", [](AvatarConstant& c, Skeleton&) { c.m_Human->m_HumanBoneIndex[3] = 999; }},
        {"finger bone below -1", [](AvatarConstant& c, Skeleton&) { c.m_Human->m_LeftHand->m_HandBoneIndex[2] = -5; }},
        {"collider index without colliders", [](AvatarConstant& c, Skeleton&) { c.m_Human->m_ColliderIndex[0] = 0; }},
        {"human pose one short", [](AvatarConstant& c, Skeleton&) { c.m_Human->m_SkeletonPose->m_Count -= 1; }},
        {"root-motion pose one short", [](AvatarConstant& c, Skeleton&) { c.m_RootMotionSkeletonPose->m_Count -= 1; }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // A new rig for each case, since several of them write into the rig's human, which the
        // constant points to.
        AvatarRigForTests a;
        AvatarConstant* constant = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, 2, xform(), a.rig.allocator);
        // A root-motion map as the oldest data gains it, beside the human maps.
        UpgradeAvatarConstant(*constant, true, &a.rig.allocator);
        // Has to stop the case on failure: the next line dereferences the root-motion skeleton,
        // and two of the cases need its map or pose.
        ASSERT_EQ(constant->m_RootMotionSkeletonIndexCount, 5u);
        test.spoil(*constant, *constant->m_RootMotionSkeleton);
        LogRecorderForTests log;
        EXPECT_FALSE(AcceptReadAvatarConstant(*constant, "Rider"));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].type, kLogTypeError);
        EXPECT_NE(log.entries[0].message.find("'Rider'"), std::string::npos) << log.entries[0].message;
        EXPECT_FALSE(IsHumanoid(*constant));
        EXPECT_EQ(constant->m_RootMotionBoneIndex, -1);
        // The maps are dropped together, whichever was at fault, but the avatar skeleton stays.
        // What remains is a generic avatar that the second check accepts.
        EXPECT_EQ(constant->m_HumanSkeletonIndexCount + constant->m_HumanSkeletonReverseIndexCount + constant->m_RootMotionSkeletonIndexCount, 0u);
        EXPECT_EQ(constant->m_AvatarSkeleton.Get(), a.avatar);
        EXPECT_TRUE(AcceptReadAvatarConstant(*constant, "Rider"));
    }
}

// The animator reads the avatar skeleton's poses one transform per node: a reference or default
// pose of another length leaves nothing of the avatar to play; one stored empty is none.
TEST(KinetraAvatarConstant, AReferenceOrDefaultPoseThatDoesNotFitTheSkeletonLeavesAnAvatarWithoutASkeleton)
{
    struct Case
    {
        const char* what;
        void (*spoil)(AvatarConstant&);
        // Part of the expected message, so that a reference pose fault cannot pass as a default
        // pose fault.
        const char* fault;
    };
    // Just the counts change, not the storage. In the case that is one long no sixth transform
    // exists, so the lengths must be compared before anything reads by count.
    const Case cases[] = {
        {"reference pose one short", [](AvatarConstant& c) { c.m_AvatarSkeletonPose->m_Count -= 1; }, "its reference pose does not fit"},
        {"reference pose of one node", [](AvatarConstant& c) { c.m_AvatarSkeletonPose->m_Count = 1; }, "its reference pose does not fit"},
        {"default pose one short", [](AvatarConstant& c) { c.m_DefaultPose->m_Count -= 1; }, "its default pose does not fit"},
        {"default pose one long", [](AvatarConstant& c) { c.m_DefaultPose->m_Count += 1; }, "its default pose does not fit"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        AvatarRigForTests a;
        // The default pose gets its own copy. Were the reference pose passed for both, shortening
        // one would shorten the other, and the wrong fault could be reported.
        SkeletonPose* defaults = NewPose(*a.avatar, a.rig.allocator);
        CopyPose(*a.avatarPose, *defaults);
        AvatarConstant* constant = NewAvatarConstant(a.avatar, a.avatarPose, defaults, a.rig.human, nullptr, 2, xform(), a.rig.allocator);
        ASSERT_TRUE(IsHumanoid(*constant));
        test.spoil(*constant);
        LogRecorderForTests log;
        EXPECT_FALSE(AcceptReadAvatarConstant(*constant, "Rider"));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].type, kLogTypeError);
        EXPECT_NE(log.entries[0].message.find(test.fault), std::string::npos) << log.entries[0].message;
        EXPECT_NE(log.entries[0].message.find("'Rider'"), std::string::npos) << log.entries[0].message;
        // Harsher than a bad map, which leaves the skeleton in place: here skeleton, both poses
        // and name IDs go together.
        EXPECT_TRUE(constant->m_AvatarSkeleton.IsNull());
        EXPECT_TRUE(constant->m_AvatarSkeletonPose.IsNull());
        EXPECT_TRUE(constant->m_DefaultPose.IsNull());
        EXPECT_EQ(constant->m_SkeletonNameIDCount, 0u);
        EXPECT_FALSE(IsHumanoid(*constant));
        EXPECT_EQ(constant->m_RootMotionBoneIndex, -1);
        EXPECT_TRUE(AcceptReadAvatarConstant(*constant, "Rider"));
    }

    // A pose without transforms is how a missing one is stored: it reads as none, without fault.
    AvatarRigForTests a;
    AvatarConstant* constant = NewAvatarConstant(a.avatar, a.avatarPose, nullptr, a.rig.human, nullptr, 2, xform(), a.rig.allocator);
    // Zero is treated differently from the one-node case above: the pose pointer becomes null,
    // nothing is logged and the avatar stays humanoid. The same holds for the human's own pose.
    constant->m_AvatarSkeletonPose->m_Count = 0;
    constant->m_Human->m_SkeletonPose->m_Count = 0;
    LogRecorderForTests log;
    EXPECT_TRUE(AcceptReadAvatarConstant(*constant, "Rider"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(constant->m_AvatarSkeletonPose.IsNull());
    EXPECT_TRUE(constant->m_Human->m_SkeletonPose.IsNull());
    EXPECT_TRUE(IsHumanoid(*constant));
}
