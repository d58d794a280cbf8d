/*
 * Turns small indices into fixed strings and bone numbers. One table holds five groups of names
 * back to back, each starting where the one before it ends, so an index within a group becomes a
 * table index by adding the group's start. The name functions hand their group's start and size to
 * one shared lookup, which gives an empty string outside that range. Translation degrees of
 * freedom have their own small table of bones, with −1 outside it.
 */
#include "Runtime/Animation/Kinetra/HumanNames.h"

namespace Kinetra
{
namespace
{
const char* const kHumanNames[kHumanNameCount] = {
    // Fingers, phalanges, finger degrees of freedom.
    "Thumb", "Index", "Middle", "Ring", "Little", "Proximal", "Intermediate", "Distal", "1 Stretched", "Spread", "2 Stretched",
    "3 Stretched",
    // Human bones.
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest", "Neck",
    "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    // Muscles.
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back", "Chest Left-Right",
    "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right", "Head Nod Down-Up",
    "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up",
    "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back", "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out", "Left Foot Up-Down",
    "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back", "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out", "Right Foot Up-Down",
    "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up", "Left Shoulder Front-Back", "Left Arm Down-Up",
    "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch", "Left Forearm Twist In-Out", "Left Hand Down-Up",
    "Left Hand In-Out", "Right Shoulder Down-Up", "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back",
    "Right Arm Twist In-Out", "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out",
};

// The four starts come to 5, 8, 12 and 36, and 36 + 52 muscles closes the table at 88. A name
// inserted in one group shifts the later groups, so the counts must change together with the
// strings.
constexpr int32_t kFirstPhalanxName = kFingerCount;
constexpr int32_t kFirstFingerDoFName = kFirstPhalanxName + kPhalanxCount;
constexpr int32_t kFirstHumanBoneName = kFirstFingerDoFName + kFingerDoFCount;
constexpr int32_t kFirstMuscleName = kFirstHumanBoneName + kHumanBoneCount;
static_assert(kFirstMuscleName + kMuscleCount == kHumanNameCount, "the table holds 88 names");

// The check is against the group, not the table: HumanBoneName(23) reads entry 12 + 23 = 35,
// "Jaw", while bone 24 gives the empty string although entry 36 exists and names a muscle.
const char* HumanNameIn(int32_t first, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? kHumanNames[first + index] : "";
}

// The order is shared with the mask's translation bits, the parent bones used in retargeting and
// the left and right swaps of mirroring (3 with 4, 5 with 6).
const int32_t kTranslationDoFBones[kTranslationDoFCount] = {
    kHumanBoneSpine, kHumanBoneChest, kHumanBoneNeck, kHumanBoneLeftUpperLeg, kHumanBoneRightUpperLeg, kHumanBoneLeftShoulder,
    kHumanBoneRightShoulder,
};
}

const char* GetHumanName(int32_t index)
{
    return HumanNameIn(0, kHumanNameCount, index);
}

const char* FingerName(int32_t finger)
{
    return HumanNameIn(0, kFingerCount, finger);
}

const char* PhalanxName(int32_t phalanx)
{
    return HumanNameIn(kFirstPhalanxName, kPhalanxCount, phalanx);
}

const char* FingerDoFName(int32_t dof)
{
    return HumanNameIn(kFirstFingerDoFName, kFingerDoFCount, dof);
}

const char* HumanBoneName(int32_t bone)
{
    return HumanNameIn(kFirstHumanBoneName, kHumanBoneCount, bone);
}

const char* MuscleName(int32_t muscle)
{
    return HumanNameIn(kFirstMuscleName, kMuscleCount, muscle);
}

int32_t TranslationDoFBone(int32_t dof)
{
    return dof >= 0 && dof < kTranslationDoFCount ? kTranslationDoFBones[dof] : -1;
}
}
