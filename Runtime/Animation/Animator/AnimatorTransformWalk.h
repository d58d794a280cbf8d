// The transforms below an animator's avatar root in depth-first order, each with the CRC-32 of
// its '/'-joined path below the root (0 for the root) and the avatar skeleton node it matches,
// found by the skeleton's node IDs or by the avatar's name IDs; and the watching of bound
// targets through their objects' event lists.
#pragma once

#include <cstdint>

#include "Runtime/Core/EventManager.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class Transform;

namespace Kinetra
{
struct AvatarConstant;

struct HierarchyEntry
{
    uint32_t m_PathHash;
    Transform* m_Transform;
    int32_t m_Node;
};

enum class HierarchyNodes
{
    kBySkeleton,
    kByName,
};

void CollectAnimatorTransforms(Transform& root, const AvatarConstant& avatar, HierarchyNodes nodes, dynamic_array<HierarchyEntry>& entries);

// The first walk entry of a path, found by binary search over the entries sorted by path.
class HierarchyPathLookup
{
public:
    explicit HierarchyPathLookup(const dynamic_array<HierarchyEntry>& entries);
    const HierarchyEntry* Find(uint32_t pathHash) const;
    // The first entry matching a node, null for −1 or none.
    const HierarchyEntry* FindNode(int32_t node) const;

private:
    const dynamic_array<HierarchyEntry>& m_Entries;
    dynamic_array<uint32_t> m_Order;
};

// Adds the listener to the target's event list unless it is there; null is ignored.
void WatchTarget(Object* target, ObjectEventCallback callback, void* userData);
void UnwatchTarget(Object* target, ObjectEventCallback callback, void* userData);
}
