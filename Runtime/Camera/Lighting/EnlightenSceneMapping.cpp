/*
 * Answers lookups between renderers, systems, atlases and terrain chunks, and joins or removes
 * whole scenes' mappings. The arrays refer to each other by position, so appending and removing a
 * scene rewrites every stored index to match the new layout. Each appended scene occupies one
 * contiguous block of systems recorded in m_SceneSystemRanges, and removal relies on that. Lookups
 * by renderer ID use a sorted index that both operations rebuild at their end; code that fills the
 * renderers another way has to call RebuildSystemIndex itself.
 */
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
        // Added in 64 bits, since a 32-bit sum could wrap to a small number and pass. An empty
        // range that starts at the array's end is accepted.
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

// The renderer index is emptied together with the renderers, so no entry is left pointing at a
// position that is gone.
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

const EnlightenRendererInformation* EnlightenSceneMapping::GetSystemFirstRenderer(int32_t system) const
{
    if (system < 0 || size_t(system) >= m_Systems.size())
        return nullptr;
    const uint32_t first = m_Systems[size_t(system)].rendererIndex;
    // An empty system placed after the last renderer has a start equal to the array size, which
    // gives null here.
    return first < m_Renderers.size() ? &m_Renderers[first] : nullptr;
}

uint32_t EnlightenSceneMapping::GetSystemRendererCount(int32_t system) const
{
    return system >= 0 && size_t(system) < m_Systems.size() ? m_Systems[size_t(system)].rendererSize : 0u;
}

const EnlightenRendererInformation* EnlightenSceneMapping::FindRendererInfo(int32_t rendererInstanceID) const
{
    auto at = std::lower_bound(m_RendererIndex.begin(), m_RendererIndex.end(), rendererInstanceID,
                               [](const RendererIndexEntry& entry, int32_t id) { return entry.instanceID < id; });
    // The position is checked as well as the ID, because the index is only as current as its last
    // rebuild and the renderers may have shrunk since. The returned pointer goes into m_Renderers
    // and lasts until that array is changed.
    if (at == m_RendererIndex.end() || at->instanceID != rendererInstanceID || at->index < 0 || size_t(at->index) >= m_Renderers.size())
        return nullptr;
    return &m_Renderers[size_t(at->index)];
}

Hash128 EnlightenSceneMapping::GetSystemInputHashOfRenderer(int32_t rendererInstanceID) const
{
    const EnlightenRendererInformation* renderer = FindRendererInfo(rendererInstanceID);
    if (renderer == nullptr || renderer->systemId < 0 || size_t(renderer->systemId) >= m_Systems.size())
        return Hash128();
    return m_Systems[size_t(renderer->systemId)].inputSystemHash.hash;
}

// Entry i of the output belongs to system i: nothing is skipped or merged, so equal hashes appear
// repeatedly. Earlier contents of the output are discarded.
void EnlightenSceneMapping::CollectRadiositySystemHashes(dynamic_array<Hash128>& out) const
{
    out.clear();
    out.reserve(m_Systems.size());
    for (const EnlightenSystemInformation& system : m_Systems)
        out.push_back(system.radiositySystemHash.hash);
}

void EnlightenSceneMapping::CollectProbeSetHashes(dynamic_array<Hash128>& out) const
{
    out.clear();
    out.reserve(m_Probesets.size());
    for (const SerializedHash128& probeSet : m_Probesets)
        out.push_back(probeSet.hash);
}

int32_t EnlightenSceneMapping::FindSystemIndex(const Hash128& inputSystemHash) const
{
    // A linear scan from the front, so when several scenes contribute systems with the same input
    // hash, the one at the lowest index wins.
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash.hash == inputSystemHash)
            return int32_t(i);
    return -1;
}

// The pointer refers into m_Systems, so appending or removing a scene mapping invalidates it.
const EnlightenSystemInformation* EnlightenSceneMapping::FindSystemByHash(const Hash128& inputSystemHash) const
{
    const int32_t index = FindSystemIndex(inputSystemHash);
    return index >= 0 ? &m_Systems[size_t(index)] : nullptr;
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const EnlightenSystemInformation& system) const
{
    return system.atlasIndex >= 0 && size_t(system.atlasIndex) < m_SystemAtlases.size() ? &m_SystemAtlases[size_t(system.atlasIndex)]
                                                                                        : nullptr;
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::FindSystemAtlasByHash(const Hash128& inputSystemHash) const
{
    const EnlightenSystemInformation* system = FindSystemByHash(inputSystemHash);
    return system != nullptr ? GetSystemAtlas(*system) : nullptr;
}

bool EnlightenSceneMapping::FindTerrainChunksByRenderer(int32_t rendererInstanceID, int32_t& outFirstSystem, int32_t& outChunksX,
                                                        int32_t& outChunksY) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        // A chunk entry stores no renderer of its own; it is identified through the first renderer
        // of its first system. An entry whose system index is out of range yields null and is
        // passed over. The outputs are written only on a match.
        const EnlightenRendererInformation* first = GetSystemFirstRenderer(chunks.firstSystemId);
        if (first == nullptr || first->renderer.GetInstanceID() != rendererInstanceID)
            continue;
        outFirstSystem = chunks.firstSystemId;
        outChunksX = chunks.numChunksInX;
        outChunksY = chunks.numChunksInY;
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::FindTerrainChunksBySystemHash(const Hash128& inputSystemHash, int32_t& outChunksX, int32_t& outChunksY) const
{
    for (const EnlightenTerrainChunksInformation& chunks : m_TerrainChunks)
    {
        const int32_t first = chunks.firstSystemId;
        // The bounds tests come first so that a bad system index skips the entry instead of
        // reading outside m_Systems.
        if (first < 0 || size_t(first) >= m_Systems.size() || !(m_Systems[size_t(first)].inputSystemHash.hash == inputSystemHash))
            continue;
        outChunksX = chunks.numChunksInX;
        outChunksY = chunks.numChunksInY;
        return true;
    }
    return false;
}

// Treats the chunks as consecutive systems starting at the entry's first system, with x running
// fastest, and looks for the hash only among them. For a 4 by 2 terrain starting at system 10, a
// match at system 15 is j = 5: column 1, row 1, giving scale (0.25, 0.5) and offset (0.25, 0.5).
bool EnlightenSceneMapping::GetTerrainChunkLightmapST(int32_t rendererInstanceID, const Hash128& inputSystemHash,
                                                      Vector4f& outScaleOffset) const
{
    int32_t first = 0, x = 0, y = 0;
    // Both counts must be positive, because they are divisors in the scale, the offset and the
    // remainder below.
    if (!FindTerrainChunksByRenderer(rendererInstanceID, first, x, y) || x <= 0 || y <= 0)
        return false;
    const int64_t count = int64_t(x) * int64_t(y);
    // The product is 64-bit so large counts cannot overflow, and the second test ends the walk at
    // the last system when the counts claim more chunks than exist. The first system is already
    // known to be in range from the lookup above.
    for (int64_t j = 0; j < count && first + j < int64_t(m_Systems.size()); ++j)
    {
        if (!(m_Systems[size_t(first + j)].inputSystemHash.hash == inputSystemHash))
            continue;
        outScaleOffset = Vector4f(1.0f / float(x), 1.0f / float(y), float(j % x) / float(x), float(j / x) / float(y));
        return true;
    }
    return false;
}

int32_t EnlightenSceneMapping::FindLightmapSceneRange(const dynamic_array<LightmapSceneRange>& ranges, int32_t scene)
{
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].scene == scene)
            return int32_t(i);
    return -1;
}

void EnlightenSceneMapping::RebuildSystemIndex()
{
    m_RendererIndex.clear();
    m_RendererIndex.reserve(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererIndex.push_back(RendererIndexEntry{m_Renderers[i].renderer.GetInstanceID(), int32_t(i)});
    // Stability matters here: equal IDs stay in renderer order, so the deduplication below keeps
    // the lowest position.
    std::stable_sort(m_RendererIndex.begin(), m_RendererIndex.end(),
                     [](const RendererIndexEntry& a, const RendererIndexEntry& b) { return a.instanceID < b.instanceID; });
    // One pair per ID: the first of equal IDs stays.
    auto last = std::unique(m_RendererIndex.begin(), m_RendererIndex.end(),
                            [](const RendererIndexEntry& a, const RendererIndexEntry& b) { return a.instanceID == b.instanceID; });
    // std::unique only moves the kept entries to the front; the leftover tail has to be cut off,
    // or the binary search would run over unsorted entries.
    m_RendererIndex.resize(size_t(last - m_RendererIndex.begin()));
}

void EnlightenSceneMapping::AppendSceneMapping(int32_t scene, const EnlightenSceneMapping& other)
{
    // The offsets are taken before anything is appended, since they are the positions where the
    // new blocks begin. With 5 renderers and 3 systems present, an incoming system's renderer
    // start 2 becomes 7 and a renderer's system 0 becomes 3.
    const uint32_t rendererOffset = uint32_t(m_Renderers.size());
    const int32_t systemOffset = int32_t(m_Systems.size());
    const int32_t atlasOffset = int32_t(m_SystemAtlases.size());
    LightmapSceneRange range;
    range.scene = scene;
    range.first = systemOffset;
    range.count = int32_t(other.m_Systems.size());
    // A range is recorded even when the other mapping has no systems; its count is then 0 and
    // removing it takes nothing from the other arrays.
    m_SceneSystemRanges.push_back(range);
    // Each element is copied before its index is shifted, so the other mapping stays unchanged. It
    // has to be a different object, because these loops append while iterating over it.
    for (EnlightenRendererInformation renderer : other.m_Renderers)
    {
        renderer.systemId += systemOffset;
        m_Renderers.push_back(renderer);
    }
    for (EnlightenSystemInformation system : other.m_Systems)
    {
        system.rendererIndex += rendererOffset;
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
    // Until this runs, FindRendererInfo cannot find the renderers just added.
    RebuildSystemIndex();
}

namespace enlightenmapping
{
// [first, end) of an array of size, clamped inside it.
struct Block
{
    // The defaults describe an empty block: erasing it does nothing and Shift subtracts 0, so
    // RemoveSceneMapping can leave a block untouched when a scene has no systems or atlases.
    size_t first = 0;
    size_t end = 0;
    int32_t Count() const { return int32_t(end - first); }
    // An index behind the block moves down by its size; others stay.
    int64_t Shift(int64_t index) const { return index >= int64_t(end) ? index - Count() : index; }
};

Block ClampedBlock(int64_t first, int64_t end, size_t size)
{
    const int64_t limit = int64_t(size);
    first = std::clamp<int64_t>(first, 0, limit);
    // Clamping the end from the already clamped start keeps Count from going negative: first 8 and
    // end 3 in an array of 10 give the empty block [8, 8).
    end = std::clamp<int64_t>(end, first, limit);
    return Block{size_t(first), size_t(end)};
}

template<class T>
void EraseBlock(dynamic_array<T>& items, const Block& block)
{
    items.erase(items.begin() + block.first, items.begin() + block.end);
}
} // namespace enlightenmapping

// Works out the blocks to remove, erases them, then renumbers what remains and rebuilds the
// renderer index. An invalid range index changes nothing. The probe sets are left as they are.
AtlasRenumbering EnlightenSceneMapping::RemoveSceneMapping(int32_t rangeIndex)
{
    using namespace enlightenmapping;
    if (rangeIndex < 0 || size_t(rangeIndex) >= m_SceneSystemRanges.size())
        return AtlasRenumbering();
    const LightmapSceneRange range = m_SceneSystemRanges[size_t(rangeIndex)];
    const Block systems = ClampedBlock(range.first, int64_t(range.first) + range.count, m_Systems.size());
    Block renderers;
    Block atlases;
    if (systems.Count() > 0)
    {
        // The renderers are taken as one span from the first system's start to the last system's
        // end, which holds because AppendSceneMapping keeps a scene's renderers together. This has
        // to be read before the systems are erased.
        const EnlightenSystemInformation& first = m_Systems[systems.first];
        const EnlightenSystemInformation& last = m_Systems[systems.end - 1];
        renderers = ClampedBlock(first.rendererIndex, int64_t(last.rendererIndex) + last.rendererSize, m_Renderers.size());
        // Atlas order need not follow system order, so the block runs from the lowest to the
        // highest atlas used. If no system has an atlas, highest stays -1 and the block stays
        // empty.
        int32_t lowest = INT32_MAX, highest = -1;
        for (size_t i = systems.first; i < systems.end; ++i)
        {
            lowest = std::min(lowest, m_Systems[i].atlasIndex);
            highest = std::max(highest, m_Systems[i].atlasIndex);
        }
        if (highest >= 0)
            atlases = ClampedBlock(lowest, int64_t(highest) + 1, m_SystemAtlases.size());
    }

    // Chunk entries of the removed systems go; indices behind each removed block move down.
    const int64_t removedFirst = int64_t(systems.first);
    const int64_t removedEnd = int64_t(systems.end);
    size_t kept = 0;
    // Compacts in place while the entries still hold the old system numbers that the removed block
    // is expressed in. The write position never passes the read position, so no unread entry is
    // overwritten.
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i)
        if (m_TerrainChunks[i].firstSystemId < removedFirst || m_TerrainChunks[i].firstSystemId >= removedEnd)
            m_TerrainChunks[kept++] = m_TerrainChunks[i];
    m_TerrainChunks.resize(kept);
    EraseBlock(m_Renderers, renderers);
    EraseBlock(m_Systems, systems);
    EraseBlock(m_SystemAtlases, atlases);
    // If systems [2, 5) went, system 7 becomes 4 and system 1 stays 1.
    for (EnlightenRendererInformation& renderer : m_Renderers)
        renderer.systemId = int32_t(systems.Shift(renderer.systemId));
    for (EnlightenSystemInformation& system : m_Systems)
    {
        // Uses the renderer block for the start and the atlas block for the atlas, each with its
        // own size.
        system.rendererIndex = uint32_t(renderers.Shift(system.rendererIndex));
        system.atlasIndex = int32_t(atlases.Shift(system.atlasIndex));
    }
    for (EnlightenSystemAtlasInformation& atlas : m_SystemAtlases)
        atlas.firstSystemId = int32_t(systems.Shift(atlas.firstSystemId));
    for (EnlightenTerrainChunksInformation& chunk : m_TerrainChunks)
        chunk.firstSystemId = int32_t(systems.Shift(chunk.firstSystemId));
    m_SceneSystemRanges.erase(m_SceneSystemRanges.begin() + rangeIndex);
    // Every range behind the removed one moves down by the number of systems actually erased,
    // which may be less than the recorded count if that was clamped. This relies on the ranges
    // being stored in the same order as their systems.
    for (size_t i = size_t(rangeIndex); i < m_SceneSystemRanges.size(); ++i)
        m_SceneSystemRanges[i].first -= systems.Count();
    RebuildSystemIndex();

    // The range is already erased, so an index equal to the new size means it was the last one and
    // no later scene needs renumbering.
    if (size_t(rangeIndex) == m_SceneSystemRanges.size())
        return AtlasRenumbering();
    // The start is in the old numbering: removing atlases [2, 4) returns start 4 and delta -2, so
    // old atlas 5 is now 3.
    return AtlasRenumbering{int32_t(atlases.end), -atlases.Count()};
}
