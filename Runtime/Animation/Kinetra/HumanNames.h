// The fixed vocabulary of the humanoid runtime: one table of 88 names (5 fingers, 3
// phalanges, 4 finger degrees of freedom, 24 human bones, 52 muscles) from which longer
// names (channels, hand muscles) are composed.
#pragma once

#include <cstdint>

namespace Kinetra
{
enum : int32_t
{
    kHumanNameCount = 88,
    kFingerCount = 5,
    kPhalanxCount = 3,
    kFingerDoFCount = 4,
    kHumanBoneCount = 24,
    kMuscleCount = 52,
    kTranslationDoFCount = 7,
};

enum HumanBoneIndex : int32_t
{
    kHumanBoneHips = 0,
    kHumanBoneLeftUpperLeg = 1,
    kHumanBoneRightUpperLeg = 2,
    kHumanBoneLeftLowerLeg = 3,
    kHumanBoneRightLowerLeg = 4,
    kHumanBoneLeftFoot = 5,
    kHumanBoneRightFoot = 6,
    kHumanBoneSpine = 7,
    kHumanBoneChest = 8,
    kHumanBoneNeck = 9,
    kHumanBoneHead = 10,
    kHumanBoneLeftShoulder = 11,
    kHumanBoneRightShoulder = 12,
    kHumanBoneLeftUpperArm = 13,
    kHumanBoneRightUpperArm = 14,
    kHumanBoneLeftLowerArm = 15,
    kHumanBoneRightLowerArm = 16,
    kHumanBoneLeftHand = 17,
    kHumanBoneRightHand = 18,
    kHumanBoneLeftToes = 19,
    kHumanBoneRightToes = 20,
    kHumanBoneLeftEye = 21,
    kHumanBoneRightEye = 22,
    kHumanBoneJaw = 23,
};

// Entry i of the table (empty outside it).
const char* GetHumanName(int32_t index);
const char* FingerName(int32_t finger);
const char* PhalanxName(int32_t phalanx);
const char* FingerDoFName(int32_t dof);
const char* HumanBoneName(int32_t bone);
const char* MuscleName(int32_t muscle);
// The bone of a translation degree of freedom, −1 from 7 on.
int32_t TranslationDoFBone(int32_t dof);
}
