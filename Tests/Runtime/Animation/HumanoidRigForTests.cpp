/*
 * Builds a human skeleton with two hands for tests, and compares rotations, vectors and transforms
 * within a tolerance. The constructor lays the nodes out in one array: the root, the body bones,
 * then the left and the right fingers. Parents therefore come before their children, and node
 * numbers follow from bone numbers by addition. The skeleton, pose and hands come from the rig's
 * own allocator.
 */
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

using namespace Kinetra;

namespace
{
// The parent bone of each human bone (−1: the skeleton's root node).
const int32_t kParentBone[kHumanBoneCount] = {
    -1,
    kHumanBoneHips,
    kHumanBoneHips,
    kHumanBoneLeftUpperLeg,
    kHumanBoneRightUpperLeg,
    kHumanBoneLeftLowerLeg,
    kHumanBoneRightLowerLeg,
    kHumanBoneHips,
    kHumanBoneSpine,
    kHumanBoneChest,
    kHumanBoneNeck,
    kHumanBoneChest,
    kHumanBoneChest,
    kHumanBoneLeftShoulder,
    kHumanBoneRightShoulder,
    kHumanBoneLeftUpperArm,
    kHumanBoneRightUpperArm,
    kHumanBoneLeftLowerArm,
    kHumanBoneRightLowerArm,
    kHumanBoneLeftFoot,
    kHumanBoneRightFoot,
    kHumanBoneHead,
    kHumanBoneHead,
    kHumanBoneHead,
};

constexpr int32_t kNodeCount = 1 + kHumanBoneCount + 2 * kHandBoneCount;
}

HumanoidRigForTests::HumanoidRigForTests()
{
    allocator.Reserve(16384);
    human = NewBlobElements<Human>(allocator, 1);
    // The root and the hips get no axes, hence two fewer axes than nodes.
    skeleton = NewSkeleton(kNodeCount, kNodeCount - 2, allocator);
    pose = NewPose(*skeleton, allocator);
    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(pose);
    human->m_LeftHand.Set(NewBlobElements<Hand>(allocator, 1));
    human->m_RightHand.Set(NewBlobElements<Hand>(allocator, 1));
    human->m_HasLeftHand = true;
    human->m_HasRightHand = true;

    Node* nodes = skeleton->m_Node.Get();
    // Bones follow the root in bone order (every parent bone comes first), then the fingers.
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = 1 + bone;
        human->m_HumanBoneIndex[bone] = node;
        // Bone numbers shift by one to make room for the root: bone 0 has no parent bone and hangs
        // from node 0, while bone 1 becomes node 2 under the hips at node 1.
        nodes[node].m_ParentId = kParentBone[bone] < 0 ? 0 : 1 + kParentBone[bone];
    }
    for (int32_t side = 0; side < 2; ++side)
    {
        Hand& hand = side == 0 ? *human->m_LeftHand : *human->m_RightHand;
        const int32_t handNode = 1 + (side == 0 ? kHumanBoneLeftHand : kHumanBoneRightHand);
        for (int32_t fingerBone = 0; fingerBone < kHandBoneCount; ++fingerBone)
        {
            const int32_t node = 1 + kHumanBoneCount + side * kHandBoneCount + fingerBone;
            hand.m_HandBoneIndex[fingerBone] = node;
            // The first bone of a finger hangs from the hand, the following ones from the node
            // just before, which works because a finger's bones are numbered consecutively.
            nodes[node].m_ParentId = fingerBone % kPhalanxCount == 0 ? handNode : node - 1;
        }
    }
    // Every node from the first bone after the hips carries its own axes, each turned a little
    // differently so that frames matter.
    for (int32_t node = 0; node < kNodeCount; ++node)
    {
        skeleton->m_ID.Get()[node] = 1000u + uint32_t(node);
        pose->m_X.Get()[node].t = node == 0 ? float3() : float3(0.0f, 0.1f, 0.0f);
        if (node < 2)
            continue;
        // Node 2 takes axes 0, and the last node takes kNodeCount - 3, the final entry.
        const int32_t axesIndex = node - 2;
        nodes[node].m_AxesId = axesIndex;
        Axes& axes = skeleton->m_AxesArray.Get()[axesIndex];
        // The turn runs from 0 to 0.3 and repeats after seven nodes. The four raw components are
        // not of unit length, so both quaternions are normalised.
        const float turn = 0.05f * float(node % 7);
        axes.m_PreQ = QuatNormalize(float4(turn, 0.1f, -turn, 1.0f));
        axes.m_PostQ = QuatNormalize(float4(-0.1f, turn, 0.2f, 1.0f));
        axes.m_Sgn = float3(1.0f, node % 2 == 0 ? -1.0f : 1.0f, 1.0f);
        axes.m_Limit.m_Min = float3(-0.6f, -0.8f, -1.0f);
        axes.m_Limit.m_Max = float3(0.6f, 0.8f, 1.2f);
        axes.m_Length = 0.1f;
        axes.m_Type = uint32_t(node % 3);
    }
}

// q and -q are the same rotation, so the sign of the dot product is dropped. The tolerance applies
// to the cosine of half the angle between them: 0.0001 still lets about 1.6 degrees pass. Both
// inputs must be of unit length.
void ExpectSameRotation(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(std::fabs(QuatDot(a, b)), 1.0f, tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                                          << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

void ExpectNear(const float3& a, const float3& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Compares components with their signs, so q and -q differ here; ExpectSameRotation accepts either
// sign.
void ExpectNear(const float4& a, const float4& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}

// The rotation goes through the float4 overload, so its sign matters, and one tolerance serves
// position, rotation and scale alike.
void ExpectNear(const xform& a, const xform& b, float tolerance, const char* what)
{
    ExpectNear(a.t, b.t, tolerance, what);
    ExpectNear(a.q, b.q, tolerance, what);
    ExpectNear(a.s, b.s, tolerance, what);
}

