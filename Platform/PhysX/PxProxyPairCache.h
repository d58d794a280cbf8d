// Bullet's hashed pair cache, with each proxy's pairs listed beside it: taking an object out of
// the world (its pairs cleaned, then removed) visits only that object's pairs, where Bullet's own
// cache scans every pair of the world for each removed object. Pairs are cleaned and removed in
// the order Bullet's scan would take, so the pair array (and the narrow phase's order) is the same.
#pragma once

#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "Platform/PhysX/PxFoundation.h"

namespace physx
{
class PxProxyPairCache : public btHashedOverlappingPairCache
{
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    // Indices into the pair array.
    using PairIndices = std::vector<int, PxAllocator<int>>;
    using ProxyPairMap = std::unordered_map<const btBroadphaseProxy*, PairIndices, std::hash<const btBroadphaseProxy*>,
                                            std::equal_to<const btBroadphaseProxy*>,
                                            PxAllocator<std::pair<const btBroadphaseProxy* const, PairIndices>>>;
    // Beside each pair of the array: where it lies in its two proxies' lists.
    struct PairSlots
    {
        PxU32 slots[2];
    };

    void Unlist(int index, int side);
    // The proxy's pairs, in array order.
    void SortedPairsOf(const btBroadphaseProxy* proxy, PairIndices& indices) const;

    ProxyPairMap m_ProxyPairs;
    std::vector<PairSlots, PxAllocator<PairSlots>> m_PairSlots;
    // Reused by each removal.
    PairIndices m_Sorted;
};
}
