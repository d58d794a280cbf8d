#include "Platform/PhysX/PxProxyPairCache.h"

#include <algorithm>

namespace physx
{
namespace
{
const btBroadphaseProxy* PairProxy(const btBroadphasePair& pair, int side)
{
    return side == 0 ? pair.m_pProxy0 : pair.m_pProxy1;
}
}

btBroadphasePair* PxProxyPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1)
{
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // An existing pair is returned as it is; a new one is appended to the array.
    if (getNumOverlappingPairs() > before)
    {
        PairSlots slots;
        for (int side = 0; side < 2; ++side)
        {
            PairIndices& indices = m_ProxyPairs[PairProxy(*pair, side)];
            slots.slots[side] = PxU32(indices.size());
            indices.push_back(before);
        }
        m_PairSlots.push_back(slots);
    }
    return pair;
}

void PxProxyPairCache::Unlist(int index, int side)
{
    const btBroadphasePair* pairs = getOverlappingPairArrayPtr();
    const btBroadphaseProxy* proxy = PairProxy(pairs[index], side);
    const auto found = m_ProxyPairs.find(proxy);
    PairIndices& indices = found->second;
    const PxU32 slot = m_PairSlots[index].slots[side];
    const int moved = indices.back();
    indices[slot] = moved;
    m_PairSlots[moved].slots[PairProxy(pairs[moved], 0) == proxy ? 0 : 1] = slot;
    indices.pop_back();
    if (indices.empty())
        m_ProxyPairs.erase(found);
}

void* PxProxyPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher)
{
    const btBroadphasePair* pair = findPair(proxy0, proxy1);
    if (pair == nullptr)
        return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    const int index = int(pair - getOverlappingPairArrayPtr());
    Unlist(index, 0);
    Unlist(index, 1);
    void* userData = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // Bullet moves the last pair into the freed place.
    const int last = int(m_PairSlots.size()) - 1;
    if (index != last)
    {
        m_PairSlots[index] = m_PairSlots[last];
        const btBroadphasePair& movedPair = getOverlappingPairArrayPtr()[index];
        for (int side = 0; side < 2; ++side)
            m_ProxyPairs.find(PairProxy(movedPair, side))->second[m_PairSlots[index].slots[side]] = index;
    }
    m_PairSlots.pop_back();
    return userData;
}

void PxProxyPairCache::SortedPairsOf(const btBroadphaseProxy* proxy, PairIndices& indices) const
{
    indices.clear();
    const auto found = m_ProxyPairs.find(proxy);
    if (found == m_ProxyPairs.end())
        return;
    indices.assign(found->second.begin(), found->second.end());
    std::sort(indices.begin(), indices.end());
}

void PxProxyPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    // Bullet's scan cleans them in array order; freeing a pair's algorithm releases its manifold,
    // which moves the dispatcher's manifolds, so the order is kept.
    SortedPairsOf(proxy, m_Sorted);
    btBroadphasePair* pairs = getOverlappingPairArrayPtr();
    for (const int index : m_Sorted)
        cleanOverlappingPair(pairs[index], dispatcher);
}

void PxProxyPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    // Bullet's scan always removes the proxy's pair with the lowest index next, and each removal
    // moves the array's last pair into the freed place: when that pair is the proxy's too (the
    // highest index left), it becomes the lowest.
    SortedPairsOf(proxy, m_Sorted);
    size_t next = 0;
    size_t end = m_Sorted.size();
    while (next < end)
    {
        const int index = m_Sorted[next];
        const int last = getNumOverlappingPairs() - 1;
        const btBroadphasePair& pair = getOverlappingPairArrayPtr()[index];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (end - 1 > next && m_Sorted[end - 1] == last)
            --end;
        else
            ++next;
    }
}
}
