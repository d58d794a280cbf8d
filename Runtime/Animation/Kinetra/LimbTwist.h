// How twist (rotation about a bone's own axis) is shared along a limb: a bone's rotation goes
// to muscle space, its twist changes, the rotation is rebuilt, and the child is re-solved so
// that its orientation does not move. Each operation takes a local pose L that is corrected
// and a work pose W whose rotations are overwritten.
#pragma once

#include "Runtime/Animation/Kinetra/Human.h"

namespace Kinetra
{
// W rotations from stop down to node, in the frame of the rotation W holds for stop's parent.
void ComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& work, int32_t node, int32_t stop);
// L rotations of node and its ancestors up to stop from W.
void ComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& work, SkeletonPose& local, int32_t node, int32_t stop);
// Turns rotation so that the node's joint-frame x axis points as under reference; only the
// twist about it stays rotation's. Nodes without axes are left alone.
void KeepBoneAxisDirection(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node);
// Keeps factor of the bone's twist and moves the rest into the child (human bones).
void DistributeTwist(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t bone, int32_t child, float factor);
// The forearm, upper arm, lower leg and upper leg pairs of both sides with the human's settings.
void DistributeLimbTwists(const Human& human, SkeletonPose& local, SkeletonPose& work);
// Moves a limb end's twist into its middle bone when it reaches threshold degrees.
void TransferEndTwistToMiddle(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t middleBone, int32_t endBone,
                              float thresholdDegrees);
}
