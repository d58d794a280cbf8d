// Moving node transforms between a value array and a skeleton pose. A binding per avatar
// skeleton node names the value array's position, rotation and scale entries of that node;
// −1 means the part is not animated and comes from the reference pose.
#pragma once

#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace Kinetra
{
struct NodeValueBinding
{
    int32_t m_PositionIndex = -1;
    int32_t m_RotationIndex = -1;
    int32_t m_ScaleIndex = -1;
};

// Nodes from firstNode on; with a reverse human map, those the human drives are left alone.
void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values, const NodeValueBinding* bindings,
                          SkeletonPose& pose, const int32_t* humanReverseMap, uint32_t firstNode);
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const NodeValueBinding* bindings, ValueArray& values);
// Node and its ancestors below stop, of a second skeleton whose nodes map onto the bound one;
// nothing when node is −1 or stop.
void ValuesToPoseChain(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values, const NodeValueBinding* bindings,
                       const int32_t* nodeMap, SkeletonPose& pose, int32_t node, int32_t stop);
void PoseChainToValues(const Skeleton& skeleton, const SkeletonPose& pose, const NodeValueBinding* bindings, const int32_t* nodeMap,
                       ValueArray& values, int32_t node, int32_t stop);
}
