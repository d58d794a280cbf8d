// Making, copying and matching skeletons and their poses, and the passes between local and
// global poses. The passes trust the skeleton (read skeletons are checked when read) and
// expect poses with one element per node.
#pragma once

#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace Kinetra
{
// Null when the allocator hands back nothing. A zero count leaves its array null.
Skeleton* NewSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
void FreeSkeleton(Skeleton* skeleton, memory::Allocator& allocator);
// The destination was made with at least the source's counts.
void CopySkeletonData(const Skeleton& source, Skeleton& destination);
// The first node with the identifier, −1 when none.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id);
// The joint frame of a node, null for a node without one.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node);
// Identity for a node without a joint frame.
float4 NodePostQ(const Skeleton& skeleton, int32_t node);
// out[i] = the node of to with from's identifier i, −1 when none.
void MapSkeletonNodes(int32_t* out, const Skeleton& from, const Skeleton& to);
// out[to node] = the from node mapped to it (a later one wins), −1 when none; an index
// outside to is skipped.
void InvertNodeMap(int32_t* out, const int32_t* indices, const Skeleton& from, const Skeleton& to);

// One identity element per node.
SkeletonPose* NewPose(const Skeleton& skeleton, memory::Allocator& allocator);
void FreePose(SkeletonPose* pose, memory::Allocator& allocator);
AffinePose* NewAffinePose(const Skeleton& skeleton, memory::Allocator& allocator);
void FreeAffinePose(AffinePose* pose, memory::Allocator& allocator);
// The first min(counts) elements.
void CopyPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[indices[i]] = source[i] for i below n; a negative index (no match) is skipped.
void ScatterPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t n, const int32_t* indices);
void PoseToAffine(const SkeletonPose& pose, AffinePose& affine);

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void LocalToGlobalAffine(const Skeleton& skeleton, const AffinePose& local, AffinePose& global);
// index and its ancestors up to stop (the global of stop's parent is already valid).
void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t index, int32_t stop);
void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t index, int32_t stop);
}
