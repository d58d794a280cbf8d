// The precomputed data of every loaded GI system and probe set, keyed by hash: loads what is
// wanted from a scene's GI folder, commits what was loaded since the last commit, and drops what
// is no longer wanted. Its destruction frees only its sets and map nodes: loaded data goes back
// through the removals.
#pragma once

#include <map>

#include "Runtime/GI/RadiosityData.h"
#include "Runtime/GI/SortedKeyArray.h"
#include "Runtime/Utilities/EngineString.h"

class GIDataStore
{
public:
    using HashSet = SortedKeyArray<SortedKey>;

    // Each loads one file of the system into its entry; false (nothing stored) on failure.
    bool AddInputWorkspace(const core::string& folder, const Hash128& hash);
    bool AddVisibilityData(const core::string& folder, const Hash128& hash);
    bool AddMaterialData(const core::string& folder, const Hash128& hash);
    // The core, then the RGB image and the chart map; the whole entry goes when either fails.
    bool AddSystemCore(const core::string& folder, const Hash128& hash);
    bool AddProbeSet(const core::string& folder, const Hash128& hash);
    void RemoveSystem(const Hash128& hash);
    void RemoveProbeSet(const Hash128& hash);
    void CommitNewData();
    void RemoveSystemsNotIn(HashSet& wanted);
    void RemoveProbeSetsNotIn(HashSet& wanted);
    RadiosityData* FindSystemData(const Hash128& hash);
    ProbeSetData* FindProbeSetData(const Hash128& hash);

    HashSet& GetLoadedSystems() { return m_LoadedSystems; }
    HashSet& GetLoadedProbeSets() { return m_LoadedProbeSets; }
    size_t GetSystemEntryCount() const { return m_Systems.size(); }
    size_t GetProbeSetEntryCount() const { return m_ProbeSets.size(); }

private:
    RadiosityData& FindOrCreateSystem(const Hash128& hash) { return m_Systems[hash]; }
    static void RemoveKey(HashSet& set, const Hash128& hash);
    static void Commit(HashSet& added, HashSet& loaded);

    HashSet m_LoadedSystems;
    HashSet m_NewSystems;
    std::map<Hash128, RadiosityData> m_Systems;
    HashSet m_LoadedProbeSets;
    HashSet m_NewProbeSets;
    std::map<Hash128, ProbeSetData> m_ProbeSets;
};
