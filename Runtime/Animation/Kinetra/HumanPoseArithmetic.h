// Human poses mixed in muscle space: sums, differences, weights, mirroring, weighted
// accumulation and the masked override and additive blends of layers. Each works on the root
// and goal transforms, the muscles, both hands' finger values and the translation values;
// look-at fields, goal weights and hints and the hands' grab fields are left alone. None
// allocates.
#pragma once

#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"

namespace Kinetra
{
// out may be a (or b) in the three below.
void AddHumanPoses(HumanPose& out, const HumanPose& a, const HumanPose& b);
void SubtractHumanPoses(HumanPose& out, const HumanPose& a, const HumanPose& b);
void WeightHumanPose(HumanPose& out, const HumanPose& a, float w);
// The pose of the other side: side muscles change sign, left and right parts swap.
void MirrorHumanPose(HumanPose& pose);

void ClearHumanPoseAccumulator(HumanPose& accumulator);
// Rotations are summed on the side of the accumulated one, so q and −q add up.
void AccumulateHumanPose(HumanPose& accumulator, const HumanPose& pose, float w);
// A weight sum below 1 leaves the rest to the identity rotation.
void FinishHumanPoseAccumulation(HumanPose& accumulator, float weightSum);

void MaskHumanPose(HumanPose& pose, const HumanPoseMask& mask);
// Nothing unless w > 0; from w = 1 on the masked parts are copied.
void BlendHumanPoseOverride(HumanPose& accumulator, const HumanPose& pose, const HumanPoseMask& mask, float w);
void BlendHumanPoseAdditive(HumanPose& accumulator, const HumanPose& pose, const HumanPoseMask& mask, float w);
}
