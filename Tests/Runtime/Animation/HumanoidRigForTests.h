// A small humanoid for the humanoid runtime's tests: one skeleton with a root node, the 24
// human bones and both hands' 15 finger bones, axes with limits on every bone but the root
// and hips, a default local pose, and the Human over them. All of it lives in one allocator.
#pragma once

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/Human.h"

struct HumanoidRigForTests
{
    HumanoidRigForTests();
    HumanoidRigForTests(const HumanoidRigForTests&) = delete;
    HumanoidRigForTests& operator=(const HumanoidRigForTests&) = delete;

    // The skeleton node of a human bone and of finger bone (3 × finger + phalanx) of a hand.
    int32_t BoneNode(int32_t bone) const { return human->m_HumanBoneIndex[bone]; }
    int32_t FingerNode(bool left, int32_t fingerBone) const
    {
        return (left ? human->m_LeftHand : human->m_RightHand)->m_HandBoneIndex[fingerBone];
    }

    Kinetra::memory::ChainedAllocator allocator;
    Kinetra::Human* human;
    Kinetra::Skeleton* skeleton;
    Kinetra::SkeletonPose* pose;
};
