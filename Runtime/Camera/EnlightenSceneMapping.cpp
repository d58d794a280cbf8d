/*
 * Checks, clears and indexes the arrays that tie renderers to lighting systems. Renderer lookups
 * go through a separate index sorted by instance ID, so RebuildRendererIndex has to run after the
 * renderers change and before FindRenderer is asked.
 */
#include "Runtime/Camera/EnlightenSceneMapping.h"

#include <algorithm>

EnlightenSceneMapping::EnlightenSceneMapping()
    : m_Renderers(kMemRenderer), m_Systems(kMemRenderer), m_Probesets(kMemRenderer), m_SceneSystemRanges(kMemRenderer),
      m_SystemAtlases(kMemRenderer), m_TerrainChunks(kMemRenderer), m_RendererIndex(kMemRenderer)
{
}

bool EnlightenSceneMapping::IsConsistent() const
{
    const size_t systemCount = m_Systems.size();
    for (const EnlightenSystemInformation& system : m_Systems)
    {
        // Summed in 64 bits so that a huge start cannot wrap: 4294967295 + 2 would be 1 in 32 bits
        // and pass. A range ending exactly at the array's end is valid.
        if (uint64_t(system.rendererIndex) + system.rendererSize > m_Renderers.size())
            return false;
        if (system.atlasIndex < 0 || size_t(system.atlasIndex) >= m_SystemAtlases.size())
            return false;
    }
    for (const EnlightenRendererInformation& renderer : m_Renderers)
        if (renderer.systemId < 0 || size_t(renderer.systemId) >= systemCount)
            return false;
    for (const EnlightenSystemAtlasInformation& atlas : m_SystemAtlases)
        if (atlas.firstSystemId < 0 || size_t(atlas.firstSystemId) >= systemCount)
            return false;
    for (const EnlightenTerrainChunksInformation& chunk : m_TerrainChunks)
        if (chunk.firstSystemId < 0 || size_t(chunk.firstSystemId) >= systemCount)
            return false;
    return true;
}

void EnlightenSceneMapping::Clear()
{
    m_Renderers.clear();
    m_Systems.clear();
    m_Probesets.clear();
    m_SceneSystemRanges.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_RendererIndex.clear();
}

void EnlightenSceneMapping::RebuildRendererIndex()
{
    m_RendererIndex.clear();
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererIndex.push_back(RendererIndexEntry{m_Renderers[i].renderer.GetInstanceID(), int32_t(i)});
    // A stable sort leaves equal IDs in array order, so FindRenderer returns the lowest renderer
    // index among duplicates.
    std::stable_sort(m_RendererIndex.begin(), m_RendererIndex.end(),
                     [](const RendererIndexEntry& a, const RendererIndexEntry& b) { return a.instanceID < b.instanceID; });
}

int32_t EnlightenSceneMapping::FindRenderer(int32_t instanceID) const
{
    auto at = std::lower_bound(m_RendererIndex.begin(), m_RendererIndex.end(), instanceID,
                               [](const RendererIndexEntry& entry, int32_t id) { return entry.instanceID < id; });
    // The search stops at the first ID not below the one asked for: among IDs 4 and 9, asking for
    // 7 lands on 9, so equality is tested too.
    return at != m_RendererIndex.end() && at->instanceID == instanceID ? at->index : -1;
}
