// Which bundles are loaded: by bundle name (so dependencies given by name are found) and by scene
// name (so scene loads find scenes inside bundles); and the load order of what an asset or scene
// taken from bundles needs. The manager never owns the bundles.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AssetBundle;
struct GarbageCollectorState;

// An asset load from a bundle that holds its loaded objects for a script until it is dropped.
class AssetBundlePendingLoad
{
public:
    virtual ~AssetBundlePendingLoad() = default;
    virtual bool IsDone() const = 0;
    virtual const dynamic_array<int32_t>& GetLoadIDs() const = 0;
    virtual const dynamic_array<int32_t>& GetIncludedIDs() const = 0;
};

class AssetBundleManager
{
public:
    AssetBundleManager();
    ~AssetBundleManager();
    AssetBundleManager(const AssetBundleManager&) = delete;
    AssetBundleManager& operator=(const AssetBundleManager&) = delete;

    void RegisterAssetBundle(AssetBundle& bundle);
    // A null bundle is ignored.
    void UnregisterAssetBundle(AssetBundle* bundle);
    // Drops every entry that points to the bundle, whatever its name says now.
    void ForgetDestroyedBundle(AssetBundle& bundle);
    AssetBundle* FindBundleByName(const core::string& name);
    // The path a scene of a loaded streamed-scene bundle loads from, or empty.
    core::string GetScenePathInBundle(const core::string& sceneName);
    // Expands the IDs with what assets of the dependency bundles need and sorts them in load order.
    void CollectPreloadData(const AssetBundle* bundle, const std::vector<core::string>& dependencies,
                            dynamic_array<int32_t>& instanceIDs);

    void AddPendingLoad(AssetBundlePendingLoad& load);
    void RemovePendingLoad(AssetBundlePendingLoad& load);
    // Appends, ascending and without duplicates, both ID lists of every pending load that is done.
    void CollectPendingLoadIDs(dynamic_array<int32_t>& out);

    size_t GetBundleCount();

private:
    using NamedBundle = std::pair<core::string, AssetBundle*>;

    // Lookup under a read lock the caller holds.
    AssetBundle* FindBundleByNameLocked(const core::string& name) const;
    void Expand(const AssetBundle* current, const std::vector<core::string>& dependencies,
                const dynamic_array<int32_t>& ids, std::unordered_set<int32_t>& visited);

    std::vector<NamedBundle> m_BundlesByName;
    std::unordered_set<AssetBundlePendingLoad*> m_PendingLoads;
    std::map<core::string, AssetBundle*> m_LevelBundles;
    ReadWriteLock m_Lock;
};

AssetBundleManager& GetAssetBundleManager();
AssetBundleManager* GetAssetBundleManagerPtr();

// The folder under "archive:/" an archive whose first node has this path is mounted at, with a
// trailing "/", or empty. Node paths come from downloaded data: one with a ".." segment, a
// backslash or a leading "/" gets no folder.
core::string GetAssetBundleCABName(const core::string& firstNodePath);
core::string GetArchiveMountPath(const core::string& firstNodePath);
// True when the node path names a file inside its archive folder (see above).
bool IsSafeArchiveNodePath(const core::string& path);

// Marks the pending loads' objects as roots of the unused-asset collection.
void MarkAssetBundlePendingLoads(GarbageCollectorState* state);
