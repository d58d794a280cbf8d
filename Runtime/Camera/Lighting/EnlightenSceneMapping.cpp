#include "Runtime/Camera/Lighting/EnlightenSceneMapping.h"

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
    std::stable_sort(m_RendererIndex.begin(), m_RendererIndex.end(),
                     [](const RendererIndexEntry& a, const RendererIndexEntry& b) { return a.instanceID < b.instanceID; });
}

int32_t EnlightenSceneMapping::FindRenderer(int32_t instanceID) const
{
    auto at = std::lower_bound(m_RendererIndex.begin(), m_RendererIndex.end(), instanceID,
                               [](const RendererIndexEntry& entry, int32_t id) { return entry.instanceID < id; });
    return at != m_RendererIndex.end() && at->instanceID == instanceID ? at->index : -1;
}

void EnlightenSceneMapping::AppendScene(uint32_t scene, const EnlightenSceneMapping& other)
{
    const int32_t rendererOffset = int32_t(m_Renderers.size());
    const int32_t systemOffset = int32_t(m_Systems.size());
    const int32_t atlasOffset = int32_t(m_SystemAtlases.size());
    for (EnlightenRendererInformation renderer : other.m_Renderers)
    {
        renderer.systemId += systemOffset;
        m_Renderers.push_back(renderer);
    }
    for (EnlightenSystemInformation system : other.m_Systems)
    {
        system.rendererIndex += uint32_t(rendererOffset);
        system.atlasIndex += atlasOffset;
        m_Systems.push_back(system);
    }
    for (EnlightenSystemAtlasInformation atlas : other.m_SystemAtlases)
    {
        atlas.firstSystemId += systemOffset;
        m_SystemAtlases.push_back(atlas);
    }
    for (EnlightenTerrainChunksInformation chunk : other.m_TerrainChunks)
    {
        chunk.firstSystemId += systemOffset;
        m_TerrainChunks.push_back(chunk);
    }
    LightmapSceneRange range;
    range.scene = scene;
    range.first = systemOffset;
    range.count = int32_t(other.m_Systems.size());
    m_SceneSystemRanges.push_back(range);
    RebuildRendererIndex();
}

namespace enlightenmapping
{
// Erases the elements the predicate picks and answers, per old index, how many were erased
// before it (plus the total at the end).
template<class T, class Predicate>
dynamic_array<int32_t> EraseCounting(dynamic_array<T>& items, Predicate removed)
{
    dynamic_array<int32_t> erasedBefore(kMemTempAlloc);
    erasedBefore.resize(items.size() + 1);
    int32_t erased = 0;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i)
    {
        erasedBefore[i] = erased;
        if (removed(items[i]))
            ++erased;
        else
            items[kept++] = items[i];
    }
    erasedBefore[items.size()] = erased;
    items.resize(kept);
    return erasedBefore;
}
} // namespace enlightenmapping

bool EnlightenSceneMapping::RemoveScene(uint32_t scene, int32_t& outFirstAtlas, int32_t& outAtlasDelta)
{
    size_t at = 0;
    while (at < m_SceneSystemRanges.size() && m_SceneSystemRanges[at].scene != scene)
        ++at;
    if (at == m_SceneSystemRanges.size())
        return false;
    const LightmapSceneRange range = m_SceneSystemRanges[at];
    const int32_t first = range.first;
    const int32_t end = range.first + range.count;
    auto inScene = [first, end](int32_t system) { return system >= first && system < end; };

    const dynamic_array<int32_t> renderersBefore =
        enlightenmapping::EraseCounting(m_Renderers, [&](const EnlightenRendererInformation& r) { return inScene(r.systemId); });
    const dynamic_array<int32_t> atlasesBefore =
        enlightenmapping::EraseCounting(m_SystemAtlases, [&](const EnlightenSystemAtlasInformation& a) { return inScene(a.firstSystemId); });
    size_t index = 0;
    const dynamic_array<int32_t> systemsBefore = enlightenmapping::EraseCounting(m_Systems, [&](const EnlightenSystemInformation&) {
        return inScene(int32_t(index++));
    });
    enlightenmapping::EraseCounting(m_TerrainChunks, [&](const EnlightenTerrainChunksInformation& c) { return inScene(c.firstSystemId); });

    // Indices were checked when read, so every lookup below stays inside its table.
    auto clampIndex = [](const dynamic_array<int32_t>& before, int64_t value) { return size_t(std::clamp<int64_t>(value, 0, int64_t(before.size()) - 1)); };
    for (EnlightenRendererInformation& renderer : m_Renderers)
        renderer.systemId -= systemsBefore[clampIndex(systemsBefore, renderer.systemId)];
    for (EnlightenSystemInformation& system : m_Systems)
    {
        system.rendererIndex -= uint32_t(renderersBefore[clampIndex(renderersBefore, system.rendererIndex)]);
        system.atlasIndex -= atlasesBefore[clampIndex(atlasesBefore, system.atlasIndex)];
    }
    for (EnlightenSystemAtlasInformation& atlas : m_SystemAtlases)
        atlas.firstSystemId -= systemsBefore[clampIndex(systemsBefore, atlas.firstSystemId)];
    for (EnlightenTerrainChunksInformation& chunk : m_TerrainChunks)
        chunk.firstSystemId -= systemsBefore[clampIndex(systemsBefore, chunk.firstSystemId)];

    m_SceneSystemRanges.erase(m_SceneSystemRanges.begin() + at);
    for (size_t i = at; i < m_SceneSystemRanges.size(); ++i)
        m_SceneSystemRanges[i].first -= range.count;
    RebuildRendererIndex();

    const int32_t removedAtlases = atlasesBefore[atlasesBefore.size() - 1];
    if (at == m_SceneSystemRanges.size() || removedAtlases == 0)
        return false;
    // The first atlas after the removed block, counted before the removal.
    size_t lastRemoved = 0;
    for (size_t i = 0; i + 1 < atlasesBefore.size(); ++i)
        if (atlasesBefore[i + 1] > atlasesBefore[i])
            lastRemoved = i;
    outFirstAtlas = int32_t(lastRemoved + 1);
    outAtlasDelta = -removedAtlases;
    return true;
}
