/*
 * Keeps one render's shadow maps in an array sorted by light instance ID, so Find and Store share
 * the same binary search. Stored textures are held until ReleaseTemporaryTexturesInMap hands them
 * back to the temporary pool; Destroy frees only the entries, so that release has to come first.
 */
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"

#include <algorithm>

#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Memory/Allocation.h"

ShadowMapCache* ShadowMapCache::Create()
{
    ShadowMapCache* cache = VORNA_NEW(ShadowMapCache, kMemShadow)();
    cache->m_Entries.set_memory_label(kMemShadow);
    return cache;
}

void ShadowMapCache::Destroy(ShadowMapCache* cache)
{
    if (cache != nullptr)
        VORNA_DELETE(cache, kMemShadow);
}

const CachedShadowMap* ShadowMapCache::Find(int32_t lightInstanceID) const
{
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), lightInstanceID,
                                     [](const Entry& entry, int32_t key) { return entry.key < key; });
    // The pointer leads into the array, so a later Store or release can invalidate it.
    return it != m_Entries.end() && it->key == lightInstanceID ? &it->map : nullptr;
}

void ShadowMapCache::Store(const CachedShadowMap& map, int32_t lightInstanceID)
{
    const auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), lightInstanceID,
                                     [](const Entry& entry, int32_t key) { return entry.key < key; });
    if (it != m_Entries.end() && it->key == lightInstanceID)
        return;
    // The search gave the first larger key, so inserting there keeps the order.
    m_Entries.insert(it, Entry{lightInstanceID, map});
}

void ShadowMapCache::ReleaseTemporaryTexturesInMap()
{
    if (m_Entries.empty())
        return;
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    for (Entry& entry : m_Entries)
        pool.Release(entry.map.shadowMap);
    m_Entries.clear();
}
