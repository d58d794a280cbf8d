/*
 * Puts bodies and hands into their default state and drives the fingers from muscle values. The
 * resets mark bones as absent with −1, and HandDoFToPose relies on that marker to skip them.
 * Finger data is flat on both sides: three bones per finger in the hand, one block of muscles per
 * finger in the pose.
 */
#include "Runtime/Animation/Kinetra/Human.h"

#include "Runtime/Animation/Kinetra/MuscleRotation.h"

namespace Kinetra
{
namespace
{
// The mass of each human bone before normalisation.
const float kDefaultBoneMass[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 24.0f, 1.0f, 4.0f, 0.5f,
                                                 0.5f,  2.0f,  2.0f,  1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f,  0.0f, 0.0f, 0.0f};

// The finger muscle of each phalanx: "1 Stretched", "2 Stretched", "3 Stretched".
const int32_t kPhalanxStretchDoF[kPhalanxCount] = {0, 2, 3};
// The muscle slot the table above leaves out; only a finger's first phalanx uses it.
constexpr int32_t kSpreadDoF = 1;
}

Hand::Hand()
{
    ResetHand(*this);
}

void InitHuman(Human& human)
{
    human.m_RootX = xform();
    human.m_Skeleton.Set(nullptr);
    human.m_SkeletonPose.Set(nullptr);
    human.m_LeftHand.Set(nullptr);
    human.m_RightHand.Set(nullptr);
    human.m_HandlesCount = 0;
    human.m_Handles.Set(nullptr);
    human.m_ColliderCount = 0;
    human.m_ColliderArray.Set(nullptr);
    float massSum = 0.0f;
    for (float mass : kDefaultBoneMass)
        massSum += mass;
    // The masses add up to 82.5, so the first bone's 12 becomes about 0.145 and the fractions sum
    // to 1 within rounding.
    for (int32_t i = 0; i < kHumanBoneCount; ++i)
    {
        human.m_HumanBoneIndex[i] = -1;
        human.m_HumanBoneMass[i] = kDefaultBoneMass[i] / massSum;
        human.m_ColliderIndex[i] = -1;
    }
    human.m_Scale = 1.0f;
    human.m_ArmTwist = 0.5f;
    human.m_ForeArmTwist = 0.5f;
    human.m_UpperLegTwist = 0.5f;
    human.m_LegTwist = 0.5f;
    human.m_ArmStretch = 0.05f;
    human.m_LegStretch = 0.05f;
    human.m_FeetSpacing = 0.0f;
    human.m_HasLeftHand = false;
    human.m_HasRightHand = false;
    human.m_HasTDoF = false;
}

void ResetHand(Hand& hand)
{
    for (int32_t& index : hand.m_HandBoneIndex)
        index = -1;
}

void ResetHandPose(HandPose& handPose)
{
    handPose = HandPose();
}

void CopyHandDoF(const HandPose& source, HandPose& destination)
{
    for (int32_t i = 0; i < kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

void HandDoFToPose(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose, SkeletonPose& pose)
{
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
    {
        const float* dof = handPose.m_DoFArray + kFingerDoFCount * finger;
        for (int32_t phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
        {
            // Finger 2, phalanx 1 is entry 3 × 2 + 1 = 7. A skipped bone keeps the local rotation
            // the pose already holds.
            const int32_t node = hand.m_HandBoneIndex[kPhalanxCount * finger + phalanx];
            // Stored hands may name nodes the skeleton lacks.
            if (node < 0 || uint32_t(node) >= skeleton.m_Count)
                continue;
            const float spread = phalanx == 0 ? dof[kSpreadDoF] : 0.0f;
            // The components are twist, side bend and main bend; fingers have no twist muscle, so
            // the first is 0.
            MuscleToLocalRotation(skeleton, pose, float3(0.0f, spread, dof[kPhalanxStretchDoF[phalanx]]), node);
        }
    }
}
}
