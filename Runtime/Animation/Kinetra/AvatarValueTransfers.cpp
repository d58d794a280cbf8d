/*
 * Copies local transforms between the flat value array the animation writes and the node array of
 * a skeleton pose, through one binding per avatar node. The whole-skeleton pair walks the nodes by
 * index, while the chain pair climbs from a node to its ancestors and translates each through a
 * node map. Both directions share the same rule for a part without a binding: reading takes it
 * from the reference pose, writing skips it.
 */
#include "Runtime/Animation/Kinetra/AvatarValueTransfers.h"

namespace Kinetra
{
namespace
{
float3 Xyz(const float4& v)
{
    return float3(v.x, v.y, v.z);
}

// Starts from the whole reference transform and overwrites the bound parts, so a node with a
// rotation binding alone keeps the reference position and scale.
xform BoundX(const ValueArray& values, const NodeValueBinding& binding, const xform& reference)
{
    xform x = reference;
    if (binding.m_PositionIndex != -1)
        x.t = Xyz(values.m_PositionValues.Get()[binding.m_PositionIndex]);
    if (binding.m_RotationIndex != -1)
        x.q = values.m_QuaternionValues.Get()[binding.m_RotationIndex];
    if (binding.m_ScaleIndex != -1)
        x.s = Xyz(values.m_ScaleValues.Get()[binding.m_ScaleIndex]);
    return x;
}

// The fourth component of a stored position or scale is left as it is.
void SetXyz(float4& destination, const float3& v)
{
    destination.x = v.x;
    destination.y = v.y;
    destination.z = v.z;
}

void StoreX(const xform& x, const NodeValueBinding& binding, ValueArray& values)
{
    if (binding.m_PositionIndex != -1)
        SetXyz(values.m_PositionValues.Get()[binding.m_PositionIndex], x.t);
    if (binding.m_RotationIndex != -1)
        values.m_QuaternionValues.Get()[binding.m_RotationIndex] = x.q;
    if (binding.m_ScaleIndex != -1)
        SetXyz(values.m_ScaleValues.Get()[binding.m_ScaleIndex], x.s);
}
}

void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values, const NodeValueBinding* bindings,
                          SkeletonPose& pose, const int32_t* humanReverseMap, uint32_t firstNode)
{
    // Bindings and reference pose are indexed by the node itself, so both need an entry for each
    // node up to the skeleton's count.
    for (uint32_t i = firstNode; i < skeleton.m_Count; ++i)
        if (humanReverseMap == nullptr || humanReverseMap[i] == -1)
            pose.m_X.Get()[i] = BoundX(values, bindings[i], referencePose.m_X.Get()[i]);
}

void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const NodeValueBinding* bindings, ValueArray& values)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        StoreX(pose.m_X.Get()[i], bindings[i], values);
}

void ValuesToPoseChain(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values, const NodeValueBinding* bindings,
                       const int32_t* nodeMap, SkeletonPose& pose, int32_t node, int32_t stop)
{
    // Parents lie below their children, so the walk up ends.
    if (node == -1 || node == stop)
        return;
    ValuesToPoseChain(skeleton, referencePose, values, bindings, nodeMap, pose, skeleton.m_Node.Get()[node].m_ParentId, stop);
    // The mapped index selects both the binding and the reference transform, as both belong to the
    // avatar skeleton; an unmapped node keeps what the pose already held.
    const int32_t bound = nodeMap[node];
    if (bound != -1)
        pose.m_X.Get()[node] = BoundX(values, bindings[bound], referencePose.m_X.Get()[bound]);
}

void PoseChainToValues(const Skeleton& skeleton, const SkeletonPose& pose, const NodeValueBinding* bindings, const int32_t* nodeMap,
                       ValueArray& values, int32_t node, int32_t stop)
{
    if (node == -1 || node == stop)
        return;
    // Ancestors are stored first, so if two nodes of the chain map to one binding, the one nearer
    // the starting node wins.
    PoseChainToValues(skeleton, pose, bindings, nodeMap, values, skeleton.m_Node.Get()[node].m_ParentId, stop);
    const int32_t bound = nodeMap[node];
    if (bound != -1)
        StoreX(pose.m_X.Get()[node], bindings[bound], values);
}
}
