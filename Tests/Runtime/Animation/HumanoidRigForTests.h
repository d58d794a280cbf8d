// A small humanoid for the humanoid runtime's tests: one skeleton with a root node, the 24
// human bones and both hands' 15 finger bones, axes with limits on every bone but the root
// and hips, a default local pose, and the Human over them. All of it lives in one allocator.
#pragma once

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/Human.h"

// Equal rotations (q and −q alike) within tolerance of the dot product.
void ExpectSameRotation(const Kinetra::float4& a, const Kinetra::float4& b, float tolerance, const char* what);

// Component by component within tolerance.
void ExpectNear(const Kinetra::float3& a, const Kinetra::float3& b, float tolerance, const char* what);
void ExpectNear(const Kinetra::float4& a, const Kinetra::float4& b, float tolerance, const char* what);
void ExpectNear(const Kinetra::xform& a, const Kinetra::xform& b, float tolerance, const char* what);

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
