/*
 * Keeps lookup tables from names and scenes to loaded bundles and works out which objects must
 * load together. Registration fills the tables, and unregistering or destroying a bundle removes
 * its entries. Callers pass instance IDs through an expansion that follows dependencies by name
 * and ends with a sort into load order. One read-write lock guards the tables and the set of
 * pending loads; it is not held while the expansion recurses or while objects are marked.
 */
#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// The order m_BundlesByName is kept in. Insertion and binary search must use this same comparison,
// or entries that exist would be missed.
bool NameLess(const std::pair<core::string, AssetBundle*>& entry, const core::string& name)
{
    return std::strcmp(entry.first.c_str(), name.c_str()) < 0;
}

bool StartsWith(const core::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}
}

AssetBundleManager::AssetBundleManager() = default;
AssetBundleManager::~AssetBundleManager() = default;

// A second bundle with the same name replaces the first in the name table, while for scenes the
// first registration stays and the later one only logs a warning. A bundle without a name is still
// registered for its scenes.
void AssetBundleManager::RegisterAssetBundle(AssetBundle& bundle)
{
    // The scene names are fetched before the write lock is taken, so that call into the bundle
    // does not run under it.
    const std::vector<core::string> scenes = bundle.GetLevelNames();
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    const core::string& name = bundle.m_AssetBundleName;
    if (!name.empty())
    {
        auto at = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name, &NameLess);
        if (at != m_BundlesByName.end() && at->first == name)
            at->second = &bundle;
        else
            m_BundlesByName.insert(at, NamedBundle(name, &bundle));
    }
    for (const core::string& scene : scenes)
    {
        if (!m_LevelBundles.emplace(scene, &bundle).second)
            WarningString(FormatString("Level '%s' is already registered with another AssetBundle", scene.c_str()).c_str());
    }
}

void AssetBundleManager::UnregisterAssetBundle(AssetBundle* bundle)
{
    if (bundle == nullptr)
        return;
    const std::vector<core::string> scenes = bundle->GetLevelNames();
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    const core::string& name = bundle->m_AssetBundleName;
    if (!name.empty())
    {
        auto at = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name, &NameLess);
        if (at != m_BundlesByName.end() && at->first == name)
            m_BundlesByName.erase(at);
    }
    for (const core::string& scene : scenes)
    {
        // The entry goes only if it points to this bundle: a bundle whose scene was already taken
        // at registration must not remove the other one's entry.
        auto found = m_LevelBundles.find(scene);
        if (found != m_LevelBundles.end() && found->second == bundle)
            m_LevelBundles.erase(found);
    }
}

void AssetBundleManager::ForgetDestroyedBundle(AssetBundle& bundle)
{
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    std::erase_if(m_BundlesByName, [&](const NamedBundle& entry) { return entry.second == &bundle; });
    std::erase_if(m_LevelBundles, [&](const auto& entry) { return entry.second == &bundle; });
}

AssetBundle* AssetBundleManager::FindBundleByNameLocked(const core::string& name) const
{
    auto at = std::lower_bound(m_BundlesByName.begin(), m_BundlesByName.end(), name, &NameLess);
    return at != m_BundlesByName.end() && at->first == name ? at->second : nullptr;
}

AssetBundle* AssetBundleManager::FindBundleByName(const core::string& name)
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    return FindBundleByNameLocked(name);
}

// Counts names, not registrations: bundles without a name are left out, and two sharing a name
// count once.
size_t AssetBundleManager::GetBundleCount()
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    return m_BundlesByName.size();
}

core::string AssetBundleManager::GetScenePathInBundle(const core::string& sceneName)
{
    ReadWriteLock::AutoReadLock lock(m_Lock);
    const auto found = m_LevelBundles.find(sceneName);
    if (found == m_LevelBundles.end() || found->second == nullptr)
        return core::string();
    const ArchiveStorageReader* reader = found->second->GetArchiveReader();
    if (reader == nullptr || !reader->IsDirectoryLoaded() || reader->GetNodes().empty())
        return core::string();
    // The first node decides the mount folder and the scene name becomes part of the path too, so
    // both are checked. Scene "Main" in an archive whose first node is "BuildPlayer-Main" is
    // looked for as "BuildPlayer-Main" under "archive:/BuildPlayer-Main/".
    const core::string& firstNode = reader->GetNodes()[0].path;
    if (!IsSafeArchiveNodePath(firstNode) || !IsSafeArchiveNodePath(sceneName))
        return core::string();
    return JoinPath(GetArchiveMountPath(firstNode), "BuildPlayer-" + sceneName);
}

// Adds to visited the given IDs and, through the dependency bundles that supply them, what they
// need. If 10 is not loaded and a dependency lists 10 and 11 for it, the recursion skips 10, adds
// 11 and leaves {10, 11}. Skipping visited IDs also ends circular dependencies.
void AssetBundleManager::Expand(const AssetBundle* current, const std::vector<core::string>& dependencies,
                                const dynamic_array<int32_t>& ids, std::unordered_set<int32_t>& visited)
{
    dynamic_array<int32_t> scratch(kMemTempAlloc);
    for (int32_t id : ids)
    {
        if (!visited.insert(id).second)
            continue;
        LockObjectMutex();
        const bool loaded = Object::IDToPointer(id) != nullptr;
        UnlockObjectMutex();
        // An object that is already loaded stays in the result, but what it needs is not followed.
        if (loaded)
            continue;
        const AssetBundle* owner = nullptr;
        {
            // The lookups below run inside this read lock: the lock is not recursive.
            ReadWriteLock::AutoReadLock lock(m_Lock);
            if (current != nullptr && current->GetPreloadData(id, scratch))
                owner = current;
            else
            {
                // The first dependency in list order that has data for the ID wins.
                for (const core::string& name : dependencies)
                {
                    const AssetBundle* candidate = FindBundleByNameLocked(name);
                    if (candidate != nullptr && candidate->GetPreloadData(id, scratch))
                    {
                        owner = candidate;
                        break;
                    }
                }
            }
        }
        // Only another bundle's list is followed, using that bundle's own dependencies. The read
        // lock is released by now, as it must be, since the recursive call takes it again.
        if (owner != nullptr && owner != current)
        {
            const dynamic_array<int32_t> owned(scratch);
            scratch.clear();
            Expand(owner, owner->m_Dependencies, owned, visited);
        }
    }
}

void AssetBundleManager::CollectPreloadData(const AssetBundle* bundle, const std::vector<core::string>& dependencies,
                                            dynamic_array<int32_t>& instanceIDs)
{
    if (instanceIDs.empty())
        return;
    // Without dependencies the list is only sorted, and duplicates stay. Otherwise the set
    // replaces it in no particular order, which is why the sort must come last.
    if (!dependencies.empty())
    {
        std::unordered_set<int32_t> visited;
        Expand(bundle, dependencies, instanceIDs, visited);
        instanceIDs.assign(visited.begin(), visited.end());
    }
    // Without a persistent manager no object has a file position to order by.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->SortInLoadOrder(instanceIDs.data(), instanceIDs.size());
}

void AssetBundleManager::AddPendingLoad(AssetBundlePendingLoad& load)
{
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    m_PendingLoads.insert(&load);
}

void AssetBundleManager::RemovePendingLoad(AssetBundlePendingLoad& load)
{
    ReadWriteLock::AutoWriteLock lock(m_Lock);
    m_PendingLoads.erase(&load);
}

void AssetBundleManager::CollectPendingLoadIDs(dynamic_array<int32_t>& out)
{
    dynamic_array<int32_t> found(kMemTempAlloc);
    {
        ReadWriteLock::AutoReadLock lock(m_Lock);
        for (const AssetBundlePendingLoad* load : m_PendingLoads)
        {
            if (!load->IsDone())
                continue;
            found.insert(found.end(), load->GetLoadIDs().begin(), load->GetLoadIDs().end());
            found.insert(found.end(), load->GetIncludedIDs().begin(), load->GetIncludedIDs().end());
        }
    }
    // Lists {7, 3} and {3, 9} append 3, 7, 9. IDs already in out are not compared, so a filled
    // array can end up with repeats.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

void MarkAssetBundlePendingLoads(GarbageCollectorState* state)
{
    AssetBundleManager* manager = GetAssetBundleManagerPtr();
    if (manager == nullptr || state == nullptr)
        return;
    dynamic_array<int32_t> ids(kMemTempAlloc);
    manager->CollectPendingLoadIDs(ids);
    for (int32_t id : ids)
        MarkObjectByInstanceID(id, *state);
}

bool IsSafeArchiveNodePath(const core::string& path)
{
    return !path.empty() && path[0] != '/' && path.find('\\') == core::string::npos && !HasParentPathComponent(path);
}

core::string GetAssetBundleCABName(const core::string& firstNodePath)
{
    if (!IsSafeArchiveNodePath(firstNodePath))
        return core::string();
    // These names keep the whole node path: "CAB-1" gives "CAB-1/".
    if (StartsWith(firstNodePath, "CustomAssetBundle") || StartsWith(firstNodePath, "CAB"))
        return firstNodePath + "/";
    // Only the last path component counts here, without its extension:
    // "BuildPlayer-Main.sharedAssets" gives "BuildPlayer-Main/".
    if (StartsWith(firstNodePath, "BuildPlayer"))
        return StripPathExtension(PathLastComponent(firstNodePath)) + "/";
    return core::string();
}

core::string GetArchiveMountPath(const core::string& firstNodePath)
{
    // The result is never empty: a node path that gets no folder yields the bare prefix.
    return "archive:/" + GetAssetBundleCABName(firstNodePath);
}
