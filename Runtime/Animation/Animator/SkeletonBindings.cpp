/*
 * Connects an avatar's skeleton nodes, or the root's exposed direct children, to live transforms,
 * and copies a pose's positions and rotations onto the bound nodes. Each of the two create
 * functions collects the hierarchy's transforms, fills the slots it needs and then watches the
 * targets. From then on a destroy event clears the slots of a transform that goes away, so the
 * pose writer meets null rather than a stale pointer. The bindings' address is registered with
 * each watch, so they must stay in place until they are handed to the destroy function, with the
 * allocator that made them.
 */
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"

#include "Runtime/Animation/Animator/AnimatorTransformWalk.h"
#include "Runtime/Animation/Animator/SkinnedMeshRootBone.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/Transform.h"

namespace
{
SkinnedMeshRootBoneQuery s_RootBoneQuery = nullptr;
}

// Passing null takes the query out again, after which lookups answer 0.
void SetSkinnedMeshRootBoneQuery(SkinnedMeshRootBoneQuery query)
{
    s_RootBoneQuery = query;
}

uint32_t QuerySkinnedMeshRootBone(GameObject& gameObject)
{
    return s_RootBoneQuery != nullptr ? s_RootBoneQuery(gameObject) : 0;
}

namespace Kinetra
{
namespace
{
// A destroyed node or exposed transform is no longer referred to.
void OnSkeletonTargetEvent(void* userData, Object* sender, ObjectEventKind kind)
{
    if (kind != kObjectEventWillDestroy)
        return;
    SkeletonBindings& bindings = *static_cast<SkeletonBindings*>(userData);
    // Both arrays are scanned to their end. Slots are set to null and not removed, because the
    // position in the node array is the skeleton node's index.
    for (uint64_t i = 0; i < bindings.m_NodeCount; ++i)
        if (bindings.m_NodeTransforms[i] == sender)
            bindings.m_NodeTransforms[i] = nullptr;
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        if (bindings.m_ExposedTransforms[i].m_Transform == sender)
            bindings.m_ExposedTransforms[i].m_Transform = nullptr;
}

template<class Visit>
void ForEachSkeletonTarget(SkeletonBindings& bindings, Visit visit)
{
    for (uint64_t i = 0; i < bindings.m_NodeCount; ++i)
        visit(bindings.m_NodeTransforms[i]);
    for (uint64_t i = 0; i < bindings.m_ExposedCount; ++i)
        visit(bindings.m_ExposedTransforms[i].m_Transform);
}

void WatchSkeletonTargets(SkeletonBindings& bindings)
{
    // The callback and the bindings pointer together form the registration, and the destroy
    // function passes the same pair to undo it.
    ForEachSkeletonTarget(bindings, [&](Transform* target) { WatchTarget(target, &OnSkeletonTargetEvent, &bindings); });
}

// The nodes of listed human bones, and the first one's ancestors.
void MarkHumanNodes(const AvatarConstant& avatar, const Skeleton& skeleton, bool* marked)
{
    const int32_t* humanNodes = avatar.m_HumanSkeletonIndexArray.Get();
    const uint32_t count = humanNodes != nullptr ? avatar.m_HumanSkeletonIndexCount : 0;
    if (count == 0)
        return;
    // Only the first listed bone brings its ancestors along. With human nodes {2, 5} and parents 2
    // -> 1 -> 0, the walk marks 2, 1 and 0, and the loop after it adds 5 but not 5's parent. A
    // parent index of -1 ends the walk.
    const Node* nodes = skeleton.m_Node.Get();
    for (int32_t node = humanNodes[0]; node >= 0 && uint32_t(node) < skeleton.m_Count; node = nodes[node].m_ParentId)
        marked[node] = true;
    for (uint32_t i = 0; i < count; ++i)
        if (humanNodes[i] >= 0 && uint32_t(humanNodes[i]) < skeleton.m_Count)
            marked[humanNodes[i]] = true;
}

SkeletonBindings* NewSkeletonBindings(Transform& root, memory::Allocator& allocator)
{
    SkeletonBindings* bindings = NewBlobElements<SkeletonBindings>(allocator, 1);
    if (bindings != nullptr)
        bindings->m_RootInstanceID = root.GetGameObject().GetInstanceID();
    return bindings;
}
}

SkeletonBindings* CreateSkeletonBindings(Transform& root, const AvatarConstant& avatar, memory::Allocator& allocator)
{
    SkeletonBindings* bindings = NewSkeletonBindings(root, allocator);
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // An avatar without skeleton nodes is no failure: the caller gets bindings that hold just the
    // root's ID. Null means that memory ran out.
    if (bindings == nullptr || skeleton == nullptr || skeleton->m_Count == 0)
        return bindings;
    dynamic_array<HierarchyEntry> entries(kMemTempAlloc);
    CollectAnimatorTransforms(root, avatar, HierarchyNodes::kBySkeleton, entries);

    bindings->m_NodeCount = skeleton->m_Count;
    bindings->m_NodeTransforms = NewBlobElements<Transform*>(allocator, skeleton->m_Count);
    bindings->m_Pose = NewPose(*skeleton, allocator);
    if (bindings->m_NodeTransforms == nullptr || bindings->m_Pose == nullptr)
    {
        DestroySkeletonBindings(bindings, allocator);
        return nullptr;
    }
    dynamic_array<bool> marked(skeleton->m_Count, false, kMemTempAlloc);
    MarkHumanNodes(avatar, *skeleton, marked.data());
    for (const HierarchyEntry& entry : entries)
    {
        // Entries without a node and nodes that were not marked are passed over. When two
        // transforms map to the same node, the first one collected keeps it.
        if (entry.m_Node < 0 || !marked[size_t(entry.m_Node)] || bindings->m_NodeTransforms[entry.m_Node] != nullptr)
            continue;
        bindings->m_NodeTransforms[entry.m_Node] = entry.m_Transform;
        bindings->m_BoundMask = 3;
        // The pose starts from the transform's current local position and rotation. Scale is not
        // read, and nodes without a transform keep what the new pose was made with.
        xform& x = bindings->m_Pose->m_X.Get()[entry.m_Node];
        const Vector3f position = entry.m_Transform->GetLocalPosition();
        const Quaternionf rotation = entry.m_Transform->GetLocalRotation();
        x.t = float3(position.x, position.y, position.z);
        x.q = float4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
    // Watching visits the slots as they are now, so it has to come after they are filled.
    WatchSkeletonTargets(*bindings);
    return bindings;
}

SkeletonBindings* CreateExposedSkeletonBindings(Transform& root, const AvatarConstant& avatar, memory::Allocator& allocator)
{
    SkeletonBindings* bindings = NewSkeletonBindings(root, allocator);
    if (bindings == nullptr)
        return nullptr;
    dynamic_array<HierarchyEntry> entries(kMemTempAlloc);
    CollectAnimatorTransforms(root, avatar, HierarchyNodes::kByName, entries);
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    dynamic_array<ExposedTransform> exposed(kMemTempAlloc);
    for (const HierarchyEntry& entry : entries)
    {
        // Deeper descendants are left out even when they match a node by name.
        if (entry.m_Transform->GetParent() != &root)
            continue;
        // The entry's own node is the default source of the pose, and a skinned mesh's root bone
        // takes its place when the skeleton has it. A child on node 7 whose mesh names the bone at
        // node 3 follows node 3. A child with no node (-1) is still kept if its mesh's root bone
        // is found, and dropped otherwise.
        ExposedTransform candidate{entry.m_Transform, entry.m_Node, entry.m_Node};
        const uint32_t rootBone = QuerySkinnedMeshRootBone(entry.m_Transform->GetGameObject());
        const int32_t rootBoneNode = rootBone != 0 && skeleton != nullptr ? SkeletonFindNode(*skeleton, rootBone) : -1;
        if (rootBoneNode >= 0)
            candidate.m_PoseNode = rootBoneNode;
        if (candidate.m_PoseNode >= 0)
            exposed.push_back(candidate);
    }
    if (!exposed.empty())
    {
        bindings->m_ExposedTransforms = NewBlobElements<ExposedTransform>(allocator, exposed.size());
        if (bindings->m_ExposedTransforms == nullptr)
        {
            DestroySkeletonBindings(bindings, allocator);
            return nullptr;
        }
        std::copy(exposed.begin(), exposed.end(), bindings->m_ExposedTransforms);
        // The count is set only once the array exists and is filled, so the failure path above
        // does not walk a null array.
        bindings->m_ExposedCount = exposed.size();
    }
    WatchSkeletonTargets(*bindings);
    return bindings;
}

void DestroySkeletonBindings(SkeletonBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Unwatching comes first: it reads the targets out of the arrays freed below, and an event
    // arriving later would reach the callback with a dangling bindings pointer.
    ForEachSkeletonTarget(*bindings, [&](Transform* target) { UnwatchTarget(target, &OnSkeletonTargetEvent, bindings); });
    FreePose(bindings->m_Pose, allocator);
    allocator.Deallocate(bindings->m_NodeTransforms);
    allocator.Deallocate(bindings->m_ExposedTransforms);
    allocator.Deallocate(bindings);
}

void WriteSkeletonPoseToTransforms(const SkeletonBindings& bindings, const SkeletonPose& pose, uint32_t firstNode)
{
    const xform* x = pose.m_X.Get();
    // Nodes before firstNode keep their transforms as they are, and the shorter of the two node
    // counts ends the loop. With firstNode 1, 20 bound nodes and a pose of 15, nodes 1 to 14 are
    // written.
    for (uint64_t node = firstNode; node < bindings.m_NodeCount && node < pose.m_Count; ++node)
    {
        Transform* transform = bindings.m_NodeTransforms[node];
        if (transform == nullptr)
            continue;
        transform->SetLocalPositionNoNotify(Vector3f(x[node].t.x, x[node].t.y, x[node].t.z));
        transform->SetLocalRotationNoNotify(Quaternionf(x[node].q.x, x[node].q.y, x[node].q.z, x[node].q.w));
    }
}
}
