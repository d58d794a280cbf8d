/*
 * Builds the avatar skeleton by hand from the human rig's allocator, each node listed after its
 * parent, and then the pose, which takes its node count from the finished skeleton.
 */
#include "Tests/Runtime/Animation/AvatarRigForTests.h"

#include "Runtime/Animation/Kinetra/SkeletonOperations.h"

AvatarRigForTests::AvatarRigForTests()
{
    avatar = Kinetra::NewSkeleton(5, 0, rig.allocator);
    const uint32_t ids[5] = {5000u, 1000u, 1001u, 1002u, 9u};
    const int32_t parents[5] = {-1, 0, 1, 2, 0};
    for (int32_t i = 0; i < 5; ++i)
    {
        avatar->m_ID.Get()[i] = ids[i];
        avatar->m_Node.Get()[i].m_ParentId = parents[i];
    }
    avatarPose = Kinetra::NewPose(*avatar, rig.allocator);
    for (uint32_t i = 0; i < 5; ++i)
        avatarPose->m_X.Get()[i].t = Kinetra::float3(float(i), 0.5f, 0.0f);
}
