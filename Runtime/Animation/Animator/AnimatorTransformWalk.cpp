/*
 * Walks a transform tree with an explicit stack instead of recursion, hashing paths as it goes,
 * and answers lookups over the result by path or by node. CollectAnimatorTransforms fills the
 * entry array; a HierarchyPathLookup built on it keeps a reference to that array and its own
 * sorted index list, so the entries must outlive the lookup and stay unchanged. Listeners are
 * added and removed by the same target, callback and user data, so both calls must be given equal
 * values.
 */
#include "Runtime/Animation/Animator/AnimatorTransformWalk.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"

namespace Kinetra
{
namespace
{
struct PendingTransform
{
    Transform* transform;
    // The CRC state before CRC32Finish, so that a child can continue its parent's path without
    // hashing it again.
    uint32_t running;
};

int32_t NodeOf(const AvatarConstant& avatar, HierarchyNodes nodes, uint32_t pathHash)
{
    if (nodes == HierarchyNodes::kBySkeleton)
    {
        const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        return skeleton != nullptr ? SkeletonFindNode(*skeleton, pathHash) : -1;
    }
    const uint32_t* names = avatar.m_SkeletonNameIDArray.Get();
    // A linear search in which the first equal ID wins; a missing name array skips the loop and
    // gives -1.
    for (uint32_t i = 0; names != nullptr && i < avatar.m_SkeletonNameIDCount; ++i)
        if (names[i] == pathHash)
            return int32_t(i);
    return -1;
}
}

void CollectAnimatorTransforms(Transform& root, const AvatarConstant& avatar, HierarchyNodes nodes, dynamic_array<HierarchyEntry>& entries)
{
    entries.clear();
    root.EnsureHierarchy();
    dynamic_array<PendingTransform> pending(kMemTempAlloc);
    pending.push_back(PendingTransform{&root, CRC32Begin()});
    while (!pending.empty())
    {
        // Copied before the pop, because the pushes below may reallocate the stack.
        const PendingTransform current = pending.back();
        pending.pop_back();
        const uint32_t pathHash = CRC32Finish(current.running);
        entries.push_back(HierarchyEntry{pathHash, current.transform, NodeOf(avatar, nodes, pathHash)});
        // Children in order: pushed last to first.
        for (size_t i = current.transform->GetChildrenCount(); i-- > 0;)
        {
            Transform& child = current.transform->GetChild(i);
            uint32_t running = current.running;
            // Leaves out the separator while nothing has been hashed: child "A" of the root hashes
            // as "A", and its child "B" as "A/B".
            if (running != CRC32Begin())
                running = CRC32Update(running, "/", 1);
            const char* name = child.GetName();
            running = CRC32Update(running, name, std::strlen(name));
            pending.push_back(PendingTransform{&child, running});
        }
    }
}

HierarchyPathLookup::HierarchyPathLookup(const dynamic_array<HierarchyEntry>& entries) : m_Entries(entries), m_Order(kMemTempAlloc)
{
    m_Order.resize_uninitialized(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i)
        m_Order[i] = i;
    // The sort must be stable: entries with equal hashes keep their walk order, so the lower bound
    // in Find lands on the earliest of them.
    std::stable_sort(m_Order.begin(), m_Order.end(), [&](uint32_t a, uint32_t b) { return entries[a].m_PathHash < entries[b].m_PathHash; });
}

const HierarchyEntry* HierarchyPathLookup::Find(uint32_t pathHash) const
{
    const uint32_t* at = std::lower_bound(m_Order.begin(), m_Order.end(), pathHash,
                                          [&](uint32_t index, uint32_t hash) { return m_Entries[index].m_PathHash < hash; });
    return at != m_Order.end() && m_Entries[*at].m_PathHash == pathHash ? &m_Entries[*at] : nullptr;
}

const HierarchyEntry* HierarchyPathLookup::FindNode(int32_t node) const
{
    if (node < 0)
        return nullptr;
    for (const HierarchyEntry& entry : m_Entries)
        if (entry.m_Node == node)
            return &entry;
    return nullptr;
}

void WatchTarget(Object* target, ObjectEventCallback callback, void* userData)
{
    if (target == nullptr)
        return;
    EventManager& events = GetEventManager();
    if (!events.HasEvent(*target, callback, userData))
        events.AddEvent(*target, callback, userData);
}

void UnwatchTarget(Object* target, ObjectEventCallback callback, void* userData)
{
    if (target != nullptr)
        GetEventManager().RemoveEvent(*target, callback, userData);
}
}
