// A human pose onto the skeleton of one human: absent optional bones fold their muscles into
// their neighbours, muscles become bone rotations through the joint frames, the body root
// (centre of mass and body frame) is measured on the posed skeleton so that the hips can be
// placed under it, and the translation values move their bones. Also the default hint of
// each goal and a node's global rotation under mirroring scales.
#pragma once

#include "Runtime/Animation/Kinetra/Human.h"

namespace Kinetra
{
// The skeleton node of a bone, −1 for an absent one (also one named past the skeleton's end).
int32_t HumanBoneNode(const Human& human, int32_t bone);
// The rotation that turns from onto to by the shortest way, zero for opposite directions.
float4 ShortestArc(const float3& from, const float3& to);

// poseA places the body (root, goals, muscles); poseB, when given, brings the goals and the
// muscles the bones end in. outPose gets the applied pose with root and goals in the space of
// avatarX; globalPose holds the global pose measured before the hips were placed.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& poseA, const HumanPose* poseB, const xform& avatarX, HumanPose& outPose,
                             SkeletonPose& localPose, SkeletonPose& globalPose);

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
// Bones 1 to 23; an absent bone is left alone.
void ApplyBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& localPose, int32_t bone);
// Bones 1 to 23, then the fingers of each hand the human has.
void ApplyHumanMuscles(const Human& human, const HumanPose& pose, SkeletonPose& localPose);

// Mass-weighted centre of the present bones with the body rotation, unit scale.
xform ComputeBodyRoot(const Human& human, const SkeletonPose& globalPose);
float3 BoneCenterPosition(const Human& human, const SkeletonPose& globalPose, int32_t bone);
// The frame the hips and shoulders span, relative to the human's root rotation.
float4 ComputeBodyRotation(const Human& human, const SkeletonPose& globalPose);

// globalPose is overwritten along the chains the translations move.
void ApplyTranslationDoFs(const Human& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose);

// Hands: the elbow; feet: the knee moved back along the foot's up axis.
float3 ComputeGoalHintPosition(const Human& human, const SkeletonPose& globalPose, int32_t goal);

// The rotation composed up to the root with each ancestor's negative scales flipping the
// axes below it; not normalised.
float4 GlobalRotationWithScaleSigns(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node);
}
