// An asset load from a bundle as scripts hold it (VornaEngine.AssetBundleRequest): the bundle,
// the requested script type, the candidate assets by name, and the objects to load for them.
// While it lives it is a pending load of the bundle manager, so that the unused-asset collection
// keeps what it loaded until the script has taken it.
#pragma once

#include <map>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AssetBundleLoadAssetOperation final : public AsyncOperation, public AssetBundlePendingLoad
{
public:
    AssetBundleLoadAssetOperation(AssetBundle& bundle, ScriptingClassPtr requestedType);
    ~AssetBundleLoadAssetOperation() override;

    // Candidates stay in name order; the first list gets what the candidate needs loaded.
    void AddCandidate(const core::string& name, const AssetBundleAssetInfo& info);
    dynamic_array<int32_t>& GetLoadList() { return m_LoadIDs; }
    dynamic_array<int32_t>& GetIncludedList() { return m_IncludedIDs; }

    bool IsDone() const override { return m_Done; }
    float GetProgress() const override { return m_Done ? 1.0f : 0.0f; }
    const dynamic_array<int32_t>& GetLoadIDs() const override { return m_LoadIDs; }
    const dynamic_array<int32_t>& GetIncludedIDs() const override { return m_IncludedIDs; }

    // Loads every object of the request in load order now, unless it is done.
    void Complete();
    // The first candidate whose script object is of the requested type (or derives from it).
    ScriptingObjectPtr GetAsset();
    // Every such candidate, in candidate order.
    std::vector<ScriptingObjectPtr> GetAllAssets();

private:
    ScriptingObjectPtr QualifyingAsset(const AssetBundleAssetInfo& info) const;

    int32_t m_BundleInstanceID;
    ScriptingClassPtr m_RequestedType;
    std::multimap<core::string, AssetBundleAssetInfo> m_Candidates;
    dynamic_array<int32_t> m_LoadIDs { kMemDynamicArray };
    dynamic_array<int32_t> m_IncludedIDs { kMemDynamicArray };
    bool m_Done = false;
};
