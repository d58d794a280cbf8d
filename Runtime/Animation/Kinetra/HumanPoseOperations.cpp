/*
 * Holds the body's constant tables and the operations that reset or copy a pose part by part.
 * Limb, muscle and orientation tables are indexed directly by goal or bone, without a range check,
 * so callers must pass 0 to 3 for goals and 0 to 23 for bones. The copies move the same parts the
 * pose arithmetic works on and leave look-at fields, goal weights, hints and grab fields of the
 * destination untouched; only InitHumanPose clears those as well.
 */
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

#include "Runtime/Animation/Kinetra/Human.h"

namespace Kinetra
{
namespace
{
// One row per HumanGoalIndex value, in that order.
const int32_t kGoalLimbBones[kHumanGoalCount][4] = {
    {kHumanBoneLeftFoot, kHumanBoneLeftUpperLeg, kHumanBoneLeftLowerLeg, kHumanBoneLeftFoot},
    {kHumanBoneRightFoot, kHumanBoneRightUpperLeg, kHumanBoneRightLowerLeg, kHumanBoneRightFoot},
    {kHumanBoneLeftHand, kHumanBoneLeftUpperArm, kHumanBoneLeftLowerArm, kHumanBoneLeftHand},
    {kHumanBoneRightHand, kHumanBoneRightUpperArm, kHumanBoneRightLowerArm, kHumanBoneRightHand},
};

// z, y, x.
const int32_t kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1}, {0, 1, 2},
    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {34, 35, -1}, {43, 44, -1}, {36, 37, 38}, {45, 46, 47}, {39, -1, 40},
    {48, -1, 49}, {41, 42, -1}, {50, 51, -1}, {25, -1, -1}, {33, -1, -1}, {12, 13, -1}, {14, 15, -1}, {16, 17, -1},
};

// The literal 0.707107 is kept, not the float nearest to the square root of one half.
const float4 kGoalOrientationOffsets[kHumanGoalCount] = {
    float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.5f, -0.5f, 0.5f, 0.5f), float4(0.707107f, 0.0f, 0.707107f, 0.0f),
    float4(0.0f, 0.707107f, 0.0f, 0.707107f)};

// With copy false the source is never read and may be null, as in ResetHumanPose.
void CopyValues(float* destination, const float* source, int32_t count, bool copy)
{
    for (int32_t i = 0; i < count; ++i)
        destination[i] = copy ? source[i] : 0.0f;
}
}

HumanPoseMask FullHumanPoseMask()
{
    HumanPoseMask mask;
    mask.m_Words[0] = 0xFFFFFFFFu;
    mask.m_Words[1] = 0xFFFFFFFFu;
    // The 66 bits fill two words and the lowest two bits of the third, translation values 5 and 6.
    // The upper bits stay clear, since equality compares whole words.
    mask.m_Words[2] = 0x3u;
    return mask;
}

bool MaskHasLeftFootGoal(const HumanPoseMask& mask)
{
    return mask.Test(kMaskFirstGoalBit + int32_t(kGoalLeftFoot));
}

bool MaskHasRightFootGoal(const HumanPoseMask& mask)
{
    return mask.Test(kMaskFirstGoalBit + int32_t(kGoalRightFoot));
}

const int32_t* GoalLimbBones(int32_t goal)
{
    return kGoalLimbBones[goal];
}

const int32_t* BoneMuscles(int32_t bone)
{
    return kBoneMuscles[bone];
}

bool BoneHasXAxis(int32_t bone)
{
    // The constant must agree with the muscle table: a bit is set where the bone's x entry is not
    // −1. Bone 3, the left lower leg, has {21, −1, 22}, so its x bit is set and its y bit below is
    // clear.
    return (kBonesWithXAxis >> bone & 1u) != 0;
}

bool BoneHasYAxis(int32_t bone)
{
    return (kBonesWithYAxis >> bone & 1u) != 0;
}

bool BoneHasZAxis(int32_t bone)
{
    return bone != kHumanBoneHips;
}

float4 GoalOrientationOffset(int32_t goal)
{
    return kGoalOrientationOffsets[goal];
}

void InitHumanPose(HumanPose& pose)
{
    // Assigning a new pose resets everything, including the weights, hints and look-at fields that
    // ResetHumanPose keeps.
    pose = HumanPose();
}

void ResetHumanPose(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    CopyValues(pose.m_DoFArray, nullptr, kMuscleCount, false);
    CopyValues(pose.m_LeftHandPose.m_DoFArray, nullptr, kHandDoFCount, false);
    CopyValues(pose.m_RightHandPose.m_DoFArray, nullptr, kHandDoFCount, false);
    for (float3& t : pose.m_TDoFArray)
        t = float3();
}

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool skipRootAndGoals)
{
    // Skipping keeps the destination's own root and goals, which retargeting needs once they are
    // already in the avatar's space.
    if (!skipRootAndGoals)
    {
        destination.m_RootX = source.m_RootX;
        for (int32_t i = 0; i < kHumanGoalCount; ++i)
            destination.m_GoalArray[i].m_X = source.m_GoalArray[i].m_X;
    }
    CopyValues(destination.m_DoFArray, source.m_DoFArray, kMuscleCount, true);
    // CopyHandDoF takes the source first, the other way round from the functions here.
    CopyHandDoF(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyHandDoF(source.m_RightHandPose, destination.m_RightHandPose);
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        destination.m_TDoFArray[i] = source.m_TDoFArray[i];
}

void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // A shortcut only: with all bits set the tests below would copy the same parts.
    if (mask == FullHumanPoseMask())
    {
        CopyHumanPose(destination, source);
        return;
    }
    for (int32_t i = 0; i < kMuscleCount; ++i)
        destination.m_DoFArray[i] = mask.Test(kMaskFirstMuscleBit + i) ? source.m_DoFArray[i] : 0.0f;
    CopyValues(destination.m_LeftHandPose.m_DoFArray, source.m_LeftHandPose.m_DoFArray, kHandDoFCount, mask.Test(kMaskLeftHandBit));
    CopyValues(destination.m_RightHandPose.m_DoFArray, source.m_RightHandPose.m_DoFArray, kHandDoFCount, mask.Test(kMaskRightHandBit));
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
        destination.m_GoalArray[i].m_X = mask.Test(kMaskFirstGoalBit + i) ? source.m_GoalArray[i].m_X : xform();
    destination.m_RootX = mask.Test(kMaskRootBit) ? source.m_RootX : xform();
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        destination.m_TDoFArray[i] = mask.Test(kMaskFirstTDoFBit + i) ? source.m_TDoFArray[i] : float3();
}
}
