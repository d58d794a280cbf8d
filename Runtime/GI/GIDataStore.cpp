/*
 * Loads the precomputed files of a GI system or probe set into map entries keyed by hash, and
 * keeps two key sets beside each map: new keys and committed ones. Loading a system core or a
 * probe set puts its key in the new set, and CommitNewData moves it to the loaded set. The
 * removals that take a wanted set compare it with the loaded set alone, so a key has to be
 * committed before they can drop it.
 */
#include "Runtime/GI/GIDataStore.h"

namespace gidatastore
{
constexpr int32_t kRunningPlatform = -1;
} // namespace gidatastore

bool GIDataStore::AddInputWorkspace(const core::string& folder, const Hash128& hash)
{
    Enlighten::InputWorkspace* workspace = nullptr;
    if (!LoadInputWorkspace(workspace, folder, hash, false, gidatastore::kRunningPlatform))
        return false;
    // The entry is looked up or made only after the load succeeds, so a failed load leaves no
    // empty entry behind. No key is recorded here: only AddSystemCore makes a system count as new.
    FindOrCreateSystem(hash).inputWorkspace = workspace;
    return true;
}

bool GIDataStore::AddVisibilityData(const core::string& folder, const Hash128& hash)
{
    VisibilityData* visibility = nullptr;
    if (!LoadVisibilityData(visibility, folder, hash, false))
        return false;
    FindOrCreateSystem(hash).visibilityData = visibility;
    return true;
}

bool GIDataStore::AddMaterialData(const core::string& folder, const Hash128& hash)
{
    Enlighten::ClusterAlbedoWorkspaceMaterialData* material = nullptr;
    if (!LoadClusterAlbedoWorkspaceMaterialData(material, folder, hash, false))
        return false;
    FindOrCreateSystem(hash).materialData = material;
    return true;
}

bool GIDataStore::AddSystemCore(const core::string& folder, const Hash128& hash)
{
    Enlighten::RadSystemCore* core = nullptr;
    if (!LoadRadSystemCore(core, folder, hash, false, gidatastore::kRunningPlatform))
        return false;
    RadiosityData& data = FindOrCreateSystem(hash);
    data.system = core;
    // Both load straight into the entry, so it has to exist first. On failure RemoveSystem also
    // drops any workspace, visibility or material data stored earlier under this hash.
    if (!LoadRGBXTexture(data.rgbxTexture, folder, hash, false) || !LoadChartMap(data.chartMap, folder, hash, false))
    {
        RemoveSystem(hash);
        return false;
    }
    m_NewSystems.Append(SortedKey{hash});
    return true;
}

bool GIDataStore::AddProbeSet(const core::string& folder, const Hash128& hash)
{
    Enlighten::RadProbeSetCore* core = nullptr;
    if (!LoadRadProbeSetCore(core, folder, hash, false, gidatastore::kRunningPlatform))
        return false;
    ProbeSetData& data = m_ProbeSets[hash];
    data.probeSet = core;
    if (!LoadProbeSetPositions(data.positions, folder, hash, false))
    {
        RemoveProbeSet(hash);
        return false;
    }
    m_NewProbeSets.Append(SortedKey{hash});
    return true;
}

void GIDataStore::RemoveKey(HashSet& set, const Hash128& hash)
{
    const int64_t at = set.Find(hash);
    if (at >= 0)
        set.RemoveAt(size_t(at));
}

void GIDataStore::RemoveSystem(const Hash128& hash)
{
    auto found = m_Systems.find(hash);
    if (found != m_Systems.end())
    {
        found->second.Release();
        m_Systems.erase(found);
    }
    // The key may be in either set, or in neither when no core was loaded; RemoveKey ignores an
    // absent key.
    RemoveKey(m_LoadedSystems, hash);
    RemoveKey(m_NewSystems, hash);
}

void GIDataStore::RemoveProbeSet(const Hash128& hash)
{
    auto found = m_ProbeSets.find(hash);
    if (found != m_ProbeSets.end())
    {
        found->second.Release();
        m_ProbeSets.erase(found);
    }
    RemoveKey(m_LoadedProbeSets, hash);
    RemoveKey(m_NewProbeSets, hash);
}

void GIDataStore::Commit(HashSet& added, HashSet& loaded)
{
    added.Sort();
    loaded.AppendRange(added.begin(), added.end());
    added.Clear();
}

void GIDataStore::CommitNewData()
{
    Commit(m_NewSystems, m_LoadedSystems);
    Commit(m_NewProbeSets, m_LoadedProbeSets);
}

void GIDataStore::RemoveSystemsNotIn(HashSet& wanted)
{
    dynamic_array<SortedKey> toAdd(kMemTempAlloc), toRemove(kMemTempAlloc);
    // The keys to drop are gathered in their own list because RemoveSystem edits m_LoadedSystems
    // during the loop. With A and B loaded and B and C wanted, only A goes; toAdd is not used.
    HashSet::Difference(m_LoadedSystems, wanted, toAdd, toRemove);
    for (const SortedKey& key : toRemove)
        RemoveSystem(key.key);
}

void GIDataStore::RemoveProbeSetsNotIn(HashSet& wanted)
{
    dynamic_array<SortedKey> toAdd(kMemTempAlloc), toRemove(kMemTempAlloc);
    HashSet::Difference(m_LoadedProbeSets, wanted, toAdd, toRemove);
    for (const SortedKey& key : toRemove)
        RemoveProbeSet(key.key);
}

RadiosityData* GIDataStore::FindSystemData(const Hash128& hash)
{
    auto found = m_Systems.find(hash);
    // A map node keeps its address while others come and go, so the pointer holds until this hash
    // is removed.
    return found != m_Systems.end() ? &found->second : nullptr;
}

ProbeSetData* GIDataStore::FindProbeSetData(const Hash128& hash)
{
    auto found = m_ProbeSets.find(hash);
    return found != m_ProbeSets.end() ? &found->second : nullptr;
}
