// The tables of the human body (the limb of each goal, the muscle on each joint axis of each
// bone), the mask that selects parts of a human pose, and the pose's reset and copies.
#pragma once

#include "Runtime/Animation/Kinetra/HumanPose.h"

namespace Kinetra
{
enum : int32_t
{
    kHumanPoseMaskWordCount = 3,
    kMaskRootBit = 0,
    kMaskFirstMuscleBit = 1,
    kMaskFirstGoalBit = 53,
    kMaskLeftHandBit = 57,
    kMaskRightHandBit = 58,
    kMaskFirstTDoFBit = 59,
    kHumanPoseMaskBitCount = 66,
};

enum HumanGoalIndex : int32_t
{
    kGoalLeftFoot = 0,
    kGoalRightFoot,
    kGoalLeftHand,
    kGoalRightHand,
};

// Which human bones have a twist (x) and a side (y) joint axis; all but Hips have z.
constexpr uint32_t kBonesWithXAxis = 0x1E79E;
constexpr uint32_t kBonesWithYAxis = 0xE67FE6;

// Bit n is bit n mod 32 of word n / 32.
struct HumanPoseMask
{
    uint32_t m_Words[kHumanPoseMaskWordCount] = {};

    bool Test(int32_t bit) const { return (m_Words[bit / 32] >> (bit % 32) & 1u) != 0; }
    void Set(int32_t bit, bool on)
    {
        const uint32_t flag = 1u << (bit % 32);
        m_Words[bit / 32] = on ? m_Words[bit / 32] | flag : m_Words[bit / 32] & ~flag;
    }
    bool operator==(const HumanPoseMask& o) const
    {
        return m_Words[0] == o.m_Words[0] && m_Words[1] == o.m_Words[1] && m_Words[2] == o.m_Words[2];
    }

    static const char* GetTypeString() { return "HumanPoseMask"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Words[0], "word0");
        transfer.Transfer(m_Words[1], "word1");
        transfer.Transfer(m_Words[2], "word2");
    }
};

HumanPoseMask FullHumanPoseMask();
bool MaskHasLeftFootGoal(const HumanPoseMask& mask);
bool MaskHasRightFootGoal(const HumanPoseMask& mask);

// The limb a goal drives: end, top, middle and end bone again.
const int32_t* GoalLimbBones(int32_t goal);
// The muscle on the bone's z, y and x axis in that order, −1 for a locked axis.
const int32_t* BoneMuscles(int32_t bone);
bool BoneHasXAxis(int32_t bone);
bool BoneHasYAxis(int32_t bone);
bool BoneHasZAxis(int32_t bone);
// The rotation target matching applies to a goal's rotation (indices 0 to 3).
float4 GoalOrientationOffset(int32_t goal);

void InitHumanPose(HumanPose& pose);
// Root and goal transforms identity; muscles, finger values and translation values zero.
void ResetHumanPose(HumanPose& pose);
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool skipRootAndGoals = false);
// Parts whose bit is clear become neutral.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
}
