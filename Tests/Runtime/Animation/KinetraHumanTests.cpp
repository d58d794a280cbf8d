/*
 * Checks the Human record and its parts: default values, the stored binary form, reading a bone
 * array longer than expected, the hand helpers and the conversion of muscle values to node
 * rotations. Stored humans are built in an allocator, written to a buffer and read into a second
 * allocator, which also receives the records the human points to. The rotation tests instead take
 * a complete skeleton, human and pose from HumanoidRigForTests and change only what they need.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/MuscleRotation.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

namespace
{
using namespace Kinetra;

TEST(KinetraHuman, ADefaultHuman)
{
    const Human human;
    float sum = 0.0f;
    for (int32_t i = 0; i < kHumanBoneCount; ++i)
    {
        sum += human.m_HumanBoneMass[i];
        EXPECT_EQ(human.m_HumanBoneIndex[i], -1);
        EXPECT_EQ(human.m_ColliderIndex[i], -1);
    }
    // The default masses are shares of the whole body, so changing one entry means adjusting
    // others to keep the sum at 1. The chest holds twice the share of the hips, and the jaw none.
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_NEAR(human.m_HumanBoneMass[kHumanBoneHips], 0.14545f, 1e-5f);
    EXPECT_NEAR(human.m_HumanBoneMass[kHumanBoneChest], 0.2909f, 1e-4f);
    EXPECT_EQ(human.m_HumanBoneMass[kHumanBoneJaw], 0.0f);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegTwist, 0.5f);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    EXPECT_EQ(human.m_Scale, 1.0f);
    EXPECT_TRUE(human.m_Skeleton.IsNull() && human.m_LeftHand.IsNull());
    // This index is unsigned, so its default is the bit pattern of -1.
    EXPECT_EQ(Handle().m_ParentHumanIndex, 0xFFFFFFFFu);
    EXPECT_EQ(Collider().m_Type, 1u);
    EXPECT_EQ(Hand().m_HandBoneIndex[14], -1);
}

// A human as the engine writes it, with a 2-node skeleton and optional hands.
Human* MakeStoredHuman(memory::ChainedAllocator& allocator, bool withHands)
{
    allocator.Reserve(4096);
    Human* human = NewBlobElements<Human>(allocator, 1);
    Skeleton* skeleton = NewBlobElements<Skeleton>(allocator, 1);
    // The count is stored apart from the two pointers, and nothing here ties them together: it has
    // to equal the length of both the node and the ID array.
    skeleton->m_Count = 2;
    skeleton->m_Node.Set(NewBlobElements<Node>(allocator, 2));
    skeleton->m_Node.Get()[1].m_ParentId = 0;
    skeleton->m_ID.Set(NewBlobElements<uint32_t>(allocator, 2));
    human->m_Skeleton.Set(skeleton);
    human->m_HumanBoneIndex[kHumanBoneHips] = 1;
    human->m_HandlesCount = 1;
    human->m_Handles.Set(NewBlobElements<Handle>(allocator, 1));
    human->m_Handles->m_ID = 7;
    human->m_ColliderCount = 1;
    human->m_ColliderArray.Set(NewBlobElements<Collider>(allocator, 1));
    human->m_ColliderArray->m_MaxLimitZ = 0.5f;
    human->m_FeetSpacing = 0.25f;
    human->m_HasTDoF = true;
    // Only the left hand is ever set. The right one stays null even with withHands, so the writer
    // has to supply a default record for it in both variants.
    if (withHands)
    {
        human->m_LeftHand.Set(NewBlobElements<Hand>(allocator, 1));
        human->m_LeftHand->m_HandBoneIndex[3] = 1;
    }
    return human;
}

TEST(KinetraHuman, StoredFormAndReadsOfHumansWithAndWithoutHands)
{
    memory::ChainedAllocator writeAllocator;
    Human* withHands = MakeStoredHuman(writeAllocator, true);
    const std::string tree = TypeTreeOf(*withHands);
    EXPECT_NE(tree.find("m_HandBoneIndex staticvector"), std::string::npos) << tree;
    EXPECT_NE(tree.find("m_HumanBoneMass staticvector"), std::string::npos) << tree;
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(*withHands));
    // Stored without hands, the writer gives both hands default records.
    memory::ChainedAllocator plainAllocator;
    Human* withoutHands = MakeStoredHuman(plainAllocator, false);
    const std::vector<uint8_t> plainBytes = ToVector(WriteToBuffer(*withoutHands));
    // A missing hand takes as many bytes as a present one, so the layout does not depend on which
    // hands exist.
    EXPECT_EQ(plainBytes.size(), bytes.size());
    // Root 40; skeleton 4 + 16, 4 + 8, 4; empty pose 4; two hands of count 15, 4 + 60 each; one
    // handle 4 + 48; one collider 4 + 72; three fixed arrays of count 24, 4 + 96 each; eight
    // floats; three bools and one byte of alignment.
    EXPECT_EQ(bytes.size(), 40u + 36 + 4 + 128 + 52 + 76 + 300 + 32 + 4);

    for (const std::vector<uint8_t>* stored : {&bytes, &plainBytes})
    {
        memory::ChainedAllocator readAllocator;
        readAllocator.Reserve(4096);
        Human* read = NewBlobElements<Human>(readAllocator, 1);
        // The allocator is passed along because reading has to create the hands, skeleton and
        // arrays behind the pointers. It must outlive the record that is read.
        ReadRecord<BinaryReadTransfer>(*read, *stored, &readAllocator);
        // This has to be an ASSERT, since the lines below dereference these pointers.
        ASSERT_FALSE(read->m_LeftHand.IsNull() || read->m_RightHand.IsNull() || read->m_SkeletonPose.IsNull());
        // Comparing addresses tells which of the two buffers is being read: only the first was
        // written with a left hand.
        EXPECT_EQ(read->m_LeftHand->m_HandBoneIndex[3], stored == &bytes ? 1 : -1);
        EXPECT_EQ(read->m_RightHand->m_HandBoneIndex[0], -1);
        EXPECT_EQ(read->m_Skeleton->m_Count, 2u);
        EXPECT_EQ(read->m_SkeletonPose->m_Count, 0u);
        EXPECT_EQ(read->m_HumanBoneIndex[kHumanBoneHips], 1);
        EXPECT_EQ(read->m_Handles->m_ID, 7u);
        EXPECT_EQ(read->m_ColliderArray->m_MaxLimitZ, 0.5f);
        EXPECT_EQ(read->m_FeetSpacing, 0.25f);
        EXPECT_TRUE(read->m_HasTDoF);
    }
}

// Bone indices of N entries followed by a field that shows whether the stream stayed in step.
template<size_t N>
struct BoneIndexHuman
{
    // N is the only difference between the written and the read layout, so one template serves as
    // both sides of the length mismatch.
    int32_t m_HumanBoneIndex[N];
    float m_After = 0.0f;

    static const char* GetTypeString() { return "Human"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticArray(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
        transfer.Transfer(m_After, "m_After");
    }
};

TEST(KinetraHuman, TwentyFiveStoredBoneIndicesKeepTwentyFour)
{
    BoneIndexHuman<kHumanBoneCount + 1> stored;
    // The loop runs to kHumanBoneCount inclusive because the stored array has one entry more,
    // giving the values 100 to 124.
    for (int32_t i = 0; i <= kHumanBoneCount; ++i)
        stored.m_HumanBoneIndex[i] = 100 + i;
    stored.m_After = 3.5f;
    BoneIndexHuman<kHumanBoneCount> read;
    ReadRecord<BinaryReadTransfer>(read, ToVector(WriteToBuffer(stored)));
    // Entry 23 is the last one kept. The surplus 124 must still be consumed from the stream, or
    // m_After would be read from its bytes instead of 3.5.
    EXPECT_EQ(read.m_HumanBoneIndex[23], 123);
    EXPECT_EQ(read.m_After, 3.5f);
}

TEST(KinetraHuman, HandOperations)
{
    HandPose a;
    a.m_DoFArray[19] = 0.5f;
    a.m_Grab = 1.0f;
    HandPose b;
    // The source comes first here, the reverse of CopyHumanPose, which takes the destination
    // first. The grab is not copied.
    CopyHandDoF(a, b);
    EXPECT_EQ(b.m_DoFArray[19], 0.5f);
    EXPECT_EQ(b.m_Grab, 0.0f);
    // Unlike ResetHumanPose, which keeps the grab of a hand, this reset clears it too.
    ResetHandPose(a);
    EXPECT_EQ(a.m_DoFArray[19], 0.0f);
    EXPECT_EQ(a.m_Grab, 0.0f);
    Hand hand;
    hand.m_HandBoneIndex[4] = 3;
    ResetHand(hand);
    EXPECT_EQ(hand.m_HandBoneIndex[4], -1);
}

TEST(KinetraHuman, AThumbWithOnlyItsProximalBoneTakesSpreadAndFirstStretch)
{
    HumanoidRigForTests rig;
    Hand& hand = *rig.human->m_LeftHand;
    const int32_t proximal = hand.m_HandBoneIndex[0];
    const int32_t intermediate = hand.m_HandBoneIndex[1];
    // An index of -1 marks a bone the rig lacks, so the thumb is left with its proximal bone only.
    hand.m_HandBoneIndex[1] = -1;
    hand.m_HandBoneIndex[2] = -1;
    HandPose handPose;
    // Each finger has four muscles, and the values 0.1, 0.2, 0.3 and 0.4 repeat per finger, so an
    // expected number tells which of the four was used.
    for (int32_t i = 0; i < kHandDoFCount; ++i)
        handPose.m_DoFArray[i] = 0.1f * float(i % 4 + 1);
    // Not a unit quaternion, so writing any normalised rotation to this node would change it.
    const float4 untouched = float4(0.3f, 0.0f, 0.0f, 1.0f);
    rig.pose->m_X.Get()[intermediate].q = untouched;
    HandDoFToPose(hand, *rig.skeleton, handPose, *rig.pose);
    // Thumb: spread (dof 1) on y, "1 Stretched" (dof 0) on z.
    const float4 expected = MusclesToRotation(*rig.skeleton, float3(0.0f, 0.2f, 0.1f), proximal);
    EXPECT_EQ(rig.pose->m_X.Get()[proximal].q, expected);
    EXPECT_EQ(rig.pose->m_X.Get()[intermediate].q, untouched);
    // The index finger's distal phalanx takes "3 Stretched" and no spread.
    const int32_t indexDistal = hand.m_HandBoneIndex[5];
    EXPECT_EQ(rig.pose->m_X.Get()[indexDistal].q, MusclesToRotation(*rig.skeleton, float3(0.0f, 0.0f, 0.4f), indexDistal));
}

TEST(KinetraHuman, TheRigsRestRotationsFollowTheAxesFrames)
{
    HumanoidRigForTests rig;
    // Nodes 0 and 1 are left out; node 1 is the hips. From node 2 on, each node needs a valid axes
    // index, because it is used below without a check.
    for (uint32_t node = 2; node < rig.skeleton->m_Count; ++node)
    {
        MuscleToLocalRotation(*rig.skeleton, *rig.pose, float3(0, 0, 0), int32_t(node));
        const Axes& axes = rig.skeleton->m_AxesArray.Get()[rig.skeleton->m_Node.Get()[node].m_AxesId];
        // With all three muscles at zero only the axes frames remain, so the rest rotation is the
        // pre-rotation times the inverse of the post-rotation.
        const float4 rest = QuatNormalize(QuatMul(axes.m_PreQ, QuatConj(axes.m_PostQ)));
        // The absolute value accepts q and -q alike, since both are the same rotation. For unit
        // quaternions a dot product of 1 in magnitude means they agree.
        EXPECT_NEAR(std::fabs(QuatDot(rig.pose->m_X.Get()[node].q, rest)), 1.0f, 1e-6f) << node;
    }
    EXPECT_EQ(rig.BoneNode(kHumanBoneHips), 1);
    EXPECT_EQ(rig.skeleton->m_Node.Get()[rig.FingerNode(true, 0)].m_ParentId, rig.BoneNode(kHumanBoneLeftHand));
    // A null result means that no fault was found.
    EXPECT_EQ(FindSkeletonFault(*rig.skeleton), nullptr);
}
}
