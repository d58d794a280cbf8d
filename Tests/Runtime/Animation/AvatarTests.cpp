// The avatar asset: its stored form in every read kind, the path table, the consistency check
// of its human map and the users it tells.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/Animator/AvatarTransfer.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"

namespace
{
using namespace Kinetra;

// An avatar's fields with the path table as a plain list, which can hold a hash twice.
struct StoredAvatar
{
    core::string name = "Stored";
    uint32_t size = 0;
    // Not owned, and dereferenced by Transfer, so a test has to set it before it writes the
    // struct.
    AvatarConstant* constant = nullptr;
    std::vector<std::pair<uint32_t, core::string>> paths;

    static const char* GetTypeString() { return "Avatar"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The bytes written here are read by the Avatar's own transfer, so the order and the types
        // of these four fields have to match what it reads.
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(size, "m_AvatarSize");
        transfer.Transfer(*constant, "m_Avatar");
        transfer.Transfer(paths, "m_TOS");
    }
};

// Write turns an avatar into bytes and Read makes a new avatar from bytes, so a test holds both
// objects and can compare them field by field.
class AvatarTest : public AnimationTest
{
protected:
    Avatar& MakeAvatar(const char* name)
    {
        auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        avatar->SetName(name);
        m_Objects.push_back(avatar->GetInstanceID());
        return *avatar;
    }
    // The test rig's humanoid avatar with a path per node.
    Avatar& MakeRigAvatar(const char* name)
    {
        AvatarConstant* constant = NewAvatarConstant(m_Rig.avatar, m_Rig.avatarPose, m_Rig.avatarPose, m_Rig.rig.human, nullptr, -1, xform(),
                                                     m_Rig.rig.allocator);
        Avatar& avatar = MakeAvatar(name);
        // Three of the five nodes get a path, and the hashes are given out of order, 5000 first;
        // the round-trip test finds 9 at the front of the table.
        EXPECT_TRUE(avatar.SetConstant(*constant, {{5000u, "Extra"}, {1000u, "Extra/Rig"}, {9u, "Extra/Other"}}));
        return avatar;
    }

    template<class Write>
    std::vector<uint8_t> Written(Avatar& avatar, Write write)
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(0);
        transfer.GetWriter().InitWrite(sink);
        write(avatar, transfer);
        transfer.GetWriter().CompleteWriting();
        // Copied only after CompleteWriting has ended the write, so that the vector holds all of
        // it.
        return ToVector(buffer);
    }
    std::vector<uint8_t> Write(Avatar& avatar)
    {
        return Written(avatar, [](Avatar& a, BinaryWriteTransfer& t) { a.TransferWrite(t); });
    }
    template<class Transfer>
    Avatar& Read(const std::vector<uint8_t>& bytes, uint32_t flags = 0)
    {
        Avatar& avatar = MakeAvatar("Read");
        MemoryCacheReader source(bytes.data(), bytes.size());
        Transfer transfer(flags, kMemTempAlloc);
        transfer.GetReader().InitRead(source, 0, bytes.size());
        // A compile-time choice: the branch not taken is dropped for each transfer type, so each
        // read function is only called with the transfer kind it is meant for.
        if constexpr (std::is_same_v<Transfer, SwappedBinaryReadTransfer>)
            avatar.TransferReadSwapped(transfer);
        else
            avatar.TransferRead(transfer);
        // Run here for every avatar that is read, so the tests below see the state after the
        // check, not the bare stored fields.
        avatar.CheckConsistency();
        return avatar;
    }

    AvatarRigForTests m_Rig;
};

void ExpectSameSkeleton(const Skeleton& a, const Skeleton& b)
{
    // A failed ASSERT leaves this helper, not the test. It keeps the loop from indexing past the
    // shorter skeleton while the caller goes on with its other comparisons.
    ASSERT_EQ(a.m_Count, b.m_Count);
    for (uint32_t i = 0; i < a.m_Count; ++i)
    {
        EXPECT_EQ(a.m_ID.Get()[i], b.m_ID.Get()[i]) << i;
        EXPECT_EQ(a.m_Node.Get()[i].m_ParentId, b.m_Node.Get()[i].m_ParentId) << i;
        EXPECT_EQ(a.m_Node.Get()[i].m_AxesId, b.m_Node.Get()[i].m_AxesId) << i;
    }
    ASSERT_EQ(a.m_AxesCount, b.m_AxesCount);
    for (uint32_t i = 0; i < a.m_AxesCount; ++i)
        EXPECT_EQ(a.m_AxesArray.Get()[i].m_PreQ, b.m_AxesArray.Get()[i].m_PreQ) << i;
}

void ExpectSameIndices(uint32_t countA, const OffsetPtr<int32_t>& a, uint32_t countB, const OffsetPtr<int32_t>& b)
{
    ASSERT_EQ(countA, countB);
    for (uint32_t i = 0; i < countA; ++i)
        EXPECT_EQ(a.Get()[i], b.Get()[i]) << i;
}

void ExpectSameConstant(const AvatarConstant& a, const AvatarConstant& b)
{
    ExpectSameSkeleton(*a.m_AvatarSkeleton, *b.m_AvatarSkeleton);
    ASSERT_EQ(a.m_AvatarSkeletonPose->m_Count, b.m_AvatarSkeletonPose->m_Count);
    // Compared exactly, without a tolerance: storing and reading back moves the values and
    // computes nothing with them.
    for (uint32_t i = 0; i < a.m_AvatarSkeletonPose->m_Count; ++i)
        EXPECT_EQ(a.m_AvatarSkeletonPose->m_X.Get()[i], b.m_AvatarSkeletonPose->m_X.Get()[i]) << i;
    // Both must have a human or both lack one; after this, testing a alone is enough to
    // dereference the human of b.
    ASSERT_EQ(a.m_Human.IsNull(), b.m_Human.IsNull());
    if (!a.m_Human.IsNull())
    {
        ExpectSameSkeleton(*a.m_Human->m_Skeleton, *b.m_Human->m_Skeleton);
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
            EXPECT_EQ(a.m_Human->m_HumanBoneIndex[bone], b.m_Human->m_HumanBoneIndex[bone]) << bone;
        EXPECT_EQ(a.m_Human->m_Scale, b.m_Human->m_Scale);
    }
    // The two index maps run in opposite directions between human and avatar nodes, and each is
    // compared by its count first and then by its entries.
    ExpectSameIndices(a.m_HumanSkeletonIndexCount, a.m_HumanSkeletonIndexArray, b.m_HumanSkeletonIndexCount, b.m_HumanSkeletonIndexArray);
    ExpectSameIndices(a.m_HumanSkeletonReverseIndexCount, a.m_HumanSkeletonReverseIndexArray, b.m_HumanSkeletonReverseIndexCount,
                      b.m_HumanSkeletonReverseIndexArray);
    EXPECT_EQ(a.m_RootMotionBoneIndex, b.m_RootMotionBoneIndex);
    EXPECT_EQ(a.m_RootMotionBoneX, b.m_RootMotionBoneX);
}

TEST_F(AvatarTest, ItsStoredFormReadsBackInTheNativeAndTheSwappedKind)
{
    Avatar& rig = MakeRigAvatar("Rig");
    ASSERT_TRUE(rig.IsHuman());
    EXPECT_GT(rig.GetConstantSize(), 0u);
    const std::vector<uint8_t> bytes = Write(rig);
    Avatar& native = Read<BinaryReadTransfer>(bytes);
    ASSERT_NE(native.GetConstant(), nullptr);
    ExpectSameConstant(*rig.GetConstant(), *native.GetConstant());
    EXPECT_EQ(native.GetPathTable(), rig.GetPathTable());
    EXPECT_EQ(native.GetConstantSize(), rig.GetConstantSize());
    EXPECT_TRUE(native.IsHuman());

    // The same avatar written with its bytes reversed and read with the swap flag. It is compared
    // with the native copy, which was found equal to the original above.
    Avatar& swapped = Read<SwappedBinaryReadTransfer>(ReversingWriter::Write(rig), kTransferSwapEndian);
    ASSERT_NE(swapped.GetConstant(), nullptr);
    ExpectSameConstant(*native.GetConstant(), *swapped.GetConstant());
    EXPECT_EQ(swapped.GetPathTable(), native.GetPathTable());

    // The path table is written in ascending hash order.
    auto at = rig.GetPathTable().begin();
    EXPECT_EQ(at->first, 9u);
    EXPECT_EQ((++at)->first, 1000u);
}

TEST_F(AvatarTest, APathHashStoredTwiceKeepsItsFirstPath)
{
    StoredAvatar stored;
    stored.constant = NewAvatarConstant(m_Rig.avatar, m_Rig.avatarPose, nullptr, nullptr, nullptr, -1, xform(), m_Rig.rig.allocator);
    // Hash 7 comes twice, which the avatar's own table can't hold. Reading sorts the list by hash
    // and keeps "First", the entry stored earlier.
    stored.paths = {{7u, "First"}, {3u, "Other"}, {7u, "Second"}};
    Avatar& avatar = Read<BinaryReadTransfer>(ToVector(WriteToBuffer(stored)));
    const Avatar::PathTable expected = {{3u, "Other"}, {7u, "First"}};
    EXPECT_EQ(avatar.GetPathTable(), expected);
    EXPECT_FALSE(avatar.IsHuman());
    EXPECT_EQ(avatar.GetConstant()->m_AvatarSkeleton->m_Count, 5u);
}

TEST_F(AvatarTest, TheConsistencyCheckRebuildsAHumanMapOfTheWrongLength)
{
    // Without a human nothing changes.
    StoredAvatar generic;
    generic.constant = NewAvatarConstant(m_Rig.avatar, m_Rig.avatarPose, nullptr, nullptr, nullptr, -1, xform(), m_Rig.rig.allocator);
    Avatar& plain = Read<BinaryReadTransfer>(ToVector(WriteToBuffer(generic)));
    // The map's length of 0 belongs to an avatar without a human, so the check must not take it
    // for a wrong length.
    EXPECT_EQ(plain.GetConstant()->m_HumanSkeletonIndexCount, 0u);

    // A human skeleton of 5 nodes whose map holds 3: nodes 0 to 2 carry the avatar's IDs 1000
    // to 1002, nodes 3 and 4 IDs the avatar lacks.
    memory::ChainedAllocator allocator;
    Human* human = NewBlobElements<Human>(allocator, 1);
    Skeleton* humanSkeleton = NewSkeleton(5, 0, allocator);
    const uint32_t ids[5] = {1000u, 1001u, 1002u, 77u, 78u};
    for (uint32_t i = 0; i < 5; ++i)
    {
        humanSkeleton->m_ID.Get()[i] = ids[i];
        // One chain: node 0 gets the parent -1 and is the root, and each later node hangs below
        // the one before.
        humanSkeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
    }
    human->m_Skeleton.Set(humanSkeleton);
    human->m_SkeletonPose.Set(NewPose(*humanSkeleton, allocator));
    human->m_HumanBoneIndex[0] = 1;
    StoredAvatar stored;
    stored.constant = NewAvatarConstant(m_Rig.avatar, m_Rig.avatarPose, nullptr, human, nullptr, -1, xform(), allocator);
    // Only the count is lowered, so the stored map has three entries for a skeleton of five nodes,
    // which is the mismatch the check looks for.
    stored.constant->m_HumanSkeletonIndexCount = 3;
    Avatar& avatar = Read<BinaryReadTransfer>(ToVector(WriteToBuffer(stored)));
    const AvatarConstant& constant = *avatar.GetConstant();
    // An ASSERT, as the comparison below reads five entries through a raw pointer.
    ASSERT_EQ(constant.m_HumanSkeletonIndexCount, 5u);
    // Each human node is looked up by its ID among the avatar's 5000, 1000, 1001, 1002 and 9: the
    // first three are found at 1, 2 and 3, while 77 and 78 have no node and get -1.
    const std::vector<int32_t> expected = {1, 2, 3, -1, -1};
    EXPECT_EQ(std::vector<int32_t>(constant.m_HumanSkeletonIndexArray.Get(), constant.m_HumanSkeletonIndexArray.Get() + 5), expected);
    EXPECT_TRUE(avatar.IsHuman());
}

TEST_F(AvatarTest, UsersAreToldOnAwakeAndBeforeTheAvatarGoes)
{
    Avatar& avatar = MakeRigAvatar("Rig");
    MotionUserProbe& first = MakeUser("First");
    MotionUserProbe& second = MakeUser("Second");
    // First is connected before Second, yet the messages below name Second first: the users are
    // told from the latest connection back to the earliest.
    ObjectLinkList::Connect(first.m_Motions, avatar.GetUsers());
    ObjectLinkList::Connect(second.m_Motions, avatar.GetUsers());
    avatar.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(MotionUserProbe::Messages(), (std::vector<std::string>{"Second:OnDidModifyAvatar", "First:OnDidModifyAvatar"}));
    // The message list is shared by the probes and keeps growing, so it is emptied to let the
    // second check see only what the destruction sends.
    MotionUserProbe::Messages().clear();
    // The reference is dead after this call, so what follows looks only at the probes' messages.
    DestroyObjectHighLevel(&avatar);
    EXPECT_EQ(MotionUserProbe::Messages(), (std::vector<std::string>{"Second:OnDidModifyAvatar", "First:OnDidModifyAvatar"}));
}
}
