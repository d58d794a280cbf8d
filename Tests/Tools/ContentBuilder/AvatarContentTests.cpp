// The builder's avatars: the rider rig's avatar written into a build file and loaded back holds
// the constant it was built with, field by field.
#include <gtest/gtest.h>

#include <iterator>

#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/Assets/AvatarContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace
{
class AvatarContentTest : public BuiltContentTest
{
};

template<class T>
void ExpectSameArray(uint32_t countA, const Kinetra::OffsetPtr<T>& a, uint32_t countB, const Kinetra::OffsetPtr<T>& b, const char* what)
{
    ASSERT_EQ(countA, countB) << what;
    for (uint32_t i = 0; i < countA; ++i)
        EXPECT_EQ(a.Get()[i], b.Get()[i]) << what << " " << i;
}

TEST_F(AvatarContentTest, TheRiderRigsAvatarLoadsBackAsItWasBuilt)
{
    Avatar* built = MakeRiderRigAvatar();
    ASSERT_NE(nullptr, built);
    ContentBuild build;
    ASSERT_TRUE(build.Add("riderrig.assets", *built));
    ASSERT_TRUE(build.WriteAll(core::string(s_Folder.c_str())));
    Avatar* read = Load<Avatar>("riderrig.assets", 1);
    ASSERT_NE(nullptr, read);
    ASSERT_NE(built, read);
    EXPECT_STREQ("RiderRig", read->GetName());

    const Kinetra::AvatarConstant& a = *built->GetConstant();
    const Kinetra::AvatarConstant& b = *read->GetConstant();
    const Kinetra::Skeleton& skeletonA = *a.m_AvatarSkeleton;
    const Kinetra::Skeleton& skeletonB = *b.m_AvatarSkeleton;
    ASSERT_EQ(std::size(kRiderSkeleton), skeletonB.m_Count);
    ExpectSameArray(skeletonA.m_Count, skeletonA.m_ID, skeletonB.m_Count, skeletonB.m_ID, "node IDs");
    for (uint32_t i = 0; i < skeletonA.m_Count; ++i)
    {
        EXPECT_EQ(skeletonA.m_Node.Get()[i].m_ParentId, skeletonB.m_Node.Get()[i].m_ParentId) << i;
        EXPECT_EQ(kRiderSkeleton[i].parent, skeletonB.m_Node.Get()[i].m_ParentId) << i;
        EXPECT_EQ(a.m_AvatarSkeletonPose->m_X.Get()[i], b.m_AvatarSkeletonPose->m_X.Get()[i]) << i;
        EXPECT_EQ(a.m_DefaultPose->m_X.Get()[i], b.m_DefaultPose->m_X.Get()[i]) << i;
    }
    EXPECT_EQ(Kinetra::float3(kRiderSkeleton[RiderBones::kHead].x, kRiderSkeleton[RiderBones::kHead].y, kRiderSkeleton[RiderBones::kHead].z),
              b.m_AvatarSkeletonPose->m_X.Get()[RiderBones::kHead].t);
    ExpectSameArray(a.m_SkeletonNameIDCount, a.m_SkeletonNameIDArray, b.m_SkeletonNameIDCount, b.m_SkeletonNameIDArray, "name IDs");
    ExpectSameArray(a.m_HumanSkeletonIndexCount, a.m_HumanSkeletonIndexArray, b.m_HumanSkeletonIndexCount, b.m_HumanSkeletonIndexArray, "human map");
    ExpectSameArray(a.m_RootMotionSkeletonIndexCount, a.m_RootMotionSkeletonIndexArray, b.m_RootMotionSkeletonIndexCount,
                    b.m_RootMotionSkeletonIndexArray, "root-motion map");
    EXPECT_EQ(a.m_RootMotionBoneIndex, b.m_RootMotionBoneIndex);
    EXPECT_EQ(a.m_RootMotionBoneX, b.m_RootMotionBoneX);
    EXPECT_FALSE(read->IsHuman());
    EXPECT_EQ(built->GetPathTable(), read->GetPathTable());
    EXPECT_EQ(built->GetConstantSize(), read->GetConstantSize());

    // Each node's ID names its transform path in the table.
    const core::string head = read->GetPathTable().at(skeletonB.m_ID.Get()[RiderBones::kHead]);
    EXPECT_EQ(core::string("RiderRoot/BikeModel/BonePelvis/BoneSpine/BoneChest/BoneNeck/BoneHead"), head);
    EXPECT_EQ(ComputeCRC32(head.c_str(), head.size()), skeletonB.m_ID.Get()[RiderBones::kHead]);
    DestroySingleObject(built);
}
}
