/*
 * Creates, frees and copies skeletons and their poses, matches nodes between skeletons by
 * identifier, and converts poses between local and global space. The whole-pose passes run forward
 * through the nodes and rely on each parent having a lower index than its child. The chain
 * functions handle only one node and its ancestors up to a stop node, and trust the global value
 * of the stop node's parent. A header and its arrays are separate allocations, so what a New
 * function returns goes back through the matching Free function with the same allocator.
 */
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"

#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// Returns either a complete pose or null, with nothing left allocated on failure.
template<class Pose, class Element>
Pose* NewPoseOf(uint32_t count, memory::Allocator& allocator)
{
    Pose* pose = NewBlobElements<Pose>(allocator, 1);
    if (pose == nullptr)
        return nullptr;
    Element* elements = NewBlobElements<Element>(allocator, count);
    // For a count of 0 a null element array is no failure.
    if (count > 0 && elements == nullptr)
    {
        allocator.Deallocate(pose);
        return nullptr;
    }
    pose->m_Count = count;
    // m_X stores the distance from its own address to the elements, so the header must not be
    // moved or copied elsewhere on its own.
    pose->m_X.Set(elements);
    return pose;
}

template<class Pose>
void FreePoseOf(Pose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    // The elements go first, because their address can only be found through the pose.
    allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

uint32_t SmallerCount(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

float4 Scaled(const float4& column, float k)
{
    return float4(column.x * k, column.y * k, column.z * k, column.w * k);
}

float4 Sum(const float4& a, const float4& b)
{
    return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

// parent × child for column-vector matrices.
AffineX AffineMul(const AffineX& parent, const AffineX& child)
{
    // The fourth components of the child's columns are not read. Only column 3 is a position and
    // takes the parent's translation; columns 0 to 2 are directions.
    AffineX result;
    for (int32_t j = 0; j < 4; ++j)
    {
        const float4& c = child.m_Col[j];
        float4 column = Sum(Sum(Scaled(parent.m_Col[0], c.x), Scaled(parent.m_Col[1], c.y)), Scaled(parent.m_Col[2], c.z));
        result.m_Col[j] = j == 3 ? Sum(column, parent.m_Col[3]) : column;
    }
    return result;
}

// global[0] = local[0], then every node after its parent: global[parent] × local.
template<class Pose, class Product>
void LocalToGlobal(const Skeleton& skeleton, const Pose& local, Pose& global, Product product)
{
    // The skeleton needs at least one node, since element 0 is written before the loop tests the
    // count.
    const Node* nodes = skeleton.m_Node.Get();
    const auto* l = local.m_X.Get();
    auto* g = global.m_X.Get();
    g[0] = l[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        g[i] = product(g[nodes[i].m_ParentId], l[i]);
}
}

// Null both for a node without axes (−1) and for an index past the array. The result points into
// the skeleton and lives as long as its axes array; node itself is not checked.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node.Get()[node].m_AxesId;
    return axes >= 0 && uint32_t(axes) < skeleton.m_AxesCount ? skeleton.m_AxesArray.Get() + axes : nullptr;
}

// The identity stands in for missing axes, so multiplying by the result then changes nothing.
float4 NodePostQ(const Skeleton& skeleton, int32_t node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    return axes != nullptr ? axes->m_PostQ : float4(0.0f, 0.0f, 0.0f, 1.0f);
}

Skeleton* NewSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
{
    Skeleton* skeleton = NewBlobElements<Skeleton>(allocator, 1);
    if (skeleton == nullptr)
        return nullptr;
    Node* nodes = NewBlobElements<Node>(allocator, nodeCount);
    uint32_t* ids = NewBlobElements<uint32_t>(allocator, nodeCount);
    Axes* axes = NewBlobElements<Axes>(allocator, axesCount);
    // All three arrays are requested before this one test, so a single branch handles each
    // combination of failures.
    if ((nodeCount > 0 && (nodes == nullptr || ids == nullptr)) || (axesCount > 0 && axes == nullptr))
    {
        allocator.Deallocate(nodes);
        allocator.Deallocate(ids);
        allocator.Deallocate(axes);
        allocator.Deallocate(skeleton);
        return nullptr;
    }
    skeleton->m_Count = nodeCount;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    skeleton->m_AxesCount = axesCount;
    skeleton->m_AxesArray.Set(axes);
    return skeleton;
}

void FreeSkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The arrays are reached through offsets inside the skeleton, so the skeleton itself has to go
    // last.
    allocator.Deallocate(skeleton->m_Node.Get());
    allocator.Deallocate(skeleton->m_ID.Get());
    allocator.Deallocate(skeleton->m_AxesArray.Get());
    allocator.Deallocate(skeleton);
}

// Allocates nothing: destination must already have arrays for at least source's node and axes
// counts. Elements are copied one by one because assigning the header would copy offsets that are
// only right at source's address.
void CopySkeletonData(const Skeleton& source, Skeleton& destination)
{
    destination.m_Count = source.m_Count;
    for (uint32_t i = 0; i < source.m_Count; ++i)
    {
        destination.m_Node.Get()[i] = source.m_Node.Get()[i];
        destination.m_ID.Get()[i] = source.m_ID.Get()[i];
    }
    destination.m_AxesCount = source.m_AxesCount;
    for (uint32_t i = 0; i < source.m_AxesCount; ++i)
        destination.m_AxesArray.Get()[i] = source.m_AxesArray.Get()[i];
}

// A linear search; when an identifier occurs twice, the lowest index wins.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        if (skeleton.m_ID.Get()[i] == id)
            return int32_t(i);
    }
    return -1;
}

// out needs one entry per node of from. Identifiers {7, 9} looked up in {9, 5, 7} give {2, 0}; a
// node without a match gets −1.
void MapSkeletonNodes(int32_t* out, const Skeleton& from, const Skeleton& to)
{
    for (uint32_t i = 0; i < from.m_Count; ++i)
        out[i] = SkeletonFindNode(to, from.m_ID.Get()[i]);
}

// out needs one entry per node of to. The map {2, 0} onto three nodes becomes {1, −1, 0}. If
// several nodes map to the same target, the last one wins.
void InvertNodeMap(int32_t* out, const int32_t* indices, const Skeleton& from, const Skeleton& to)
{
    for (uint32_t i = 0; i < to.m_Count; ++i)
        out[i] = -1;
    // A stored map may name nodes the target does not have; those are skipped.
    for (uint32_t i = 0; i < from.m_Count; ++i)
    {
        if (indices[i] >= 0 && uint32_t(indices[i]) < to.m_Count)
            out[indices[i]] = int32_t(i);
    }
}

SkeletonPose* NewPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return NewPoseOf<SkeletonPose, xform>(skeleton.m_Count, allocator);
}

void FreePose(SkeletonPose* pose, memory::Allocator& allocator)
{
    FreePoseOf(pose, allocator);
}

AffinePose* NewAffinePose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return NewPoseOf<AffinePose, AffineX>(skeleton.m_Count, allocator);
}

void FreeAffinePose(AffinePose* pose, memory::Allocator& allocator)
{
    FreePoseOf(pose, allocator);
}

// With different counts only the shared leading nodes are copied; further destination nodes keep
// their values.
void CopyPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = SmallerCount(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X.Get()[i] = source.m_X.Get()[i];
}

// Only negative indices are skipped. Any other index must lie inside destination, and source must
// hold at least n nodes.
void ScatterPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t n, const int32_t* indices)
{
    for (uint32_t i = 0; i < n; ++i)
        if (indices[i] >= 0)
            destination.m_X.Get()[indices[i]] = source.m_X.Get()[i];
}

void PoseToAffine(const SkeletonPose& pose, AffinePose& affine)
{
    const uint32_t count = SmallerCount(pose.m_Count, affine.m_Count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const xform& x = pose.m_X.Get()[i];
        const float scale[3] = {x.s.x, x.s.y, x.s.z};
        const float3 axes[3] = {float3(1, 0, 0), float3(0, 1, 0), float3(0, 0, 1)};
        AffineX& m = affine.m_X.Get()[i];
        for (int32_t c = 0; c < 3; ++c)
        {
            // Each column is a rotated unit axis times that axis's scale, so the scale acts before
            // the rotation. Scale (2, 1, 1) with a quarter turn about z makes column 0 (0, 2, 0).
            const float3 column = QuatRotate(x.q, axes[c]) * scale[c];
            m.m_Col[c] = float4(column.x, column.y, column.z, 0.0f);
        }
        m.m_Col[3] = float4(x.t.x, x.t.y, x.t.z, 0.0f);
    }
}

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    LocalToGlobal(skeleton, local, global, XFormMul);
}

void LocalToGlobalAffine(const Skeleton& skeleton, const AffinePose& local, AffinePose& global)
{
    LocalToGlobal(skeleton, local, global, AffineMul);
}

// Recurses upward first and multiplies on the way back, so each parent is fresh before its child
// uses it. For the chain 2, 5, 6 with index 6 and stop 5, global[5] is built from the existing
// global[2], then global[6] from global[5]. If stop is not on the chain, the climb ends at the
// root.
void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t index, int32_t stop)
{
    const int32_t parent = skeleton.m_Node.Get()[index].m_ParentId;
    if (parent == -1)
    {
        global.m_X.Get()[index] = local.m_X.Get()[index];
        return;
    }
    if (index != stop)
        LocalToGlobalChain(skeleton, local, global, parent, stop);
    global.m_X.Get()[index] = XFormMul(global.m_X.Get()[parent], local.m_X.Get()[index]);
}

// Reads only global values, so it can walk upward in a plain loop. The global of stop's parent
// must be valid, as it is read for the last node; the root's local is its global.
void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t index, int32_t stop)
{
    for (;;)
    {
        const int32_t parent = skeleton.m_Node.Get()[index].m_ParentId;
        if (parent == -1)
        {
            local.m_X.Get()[index] = global.m_X.Get()[index];
            return;
        }
        local.m_X.Get()[index] = XFormInvMul(global.m_X.Get()[parent], global.m_X.Get()[index]);
        if (index == stop)
            return;
        index = parent;
    }
}
}
