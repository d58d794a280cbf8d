/*
 * Implements the loaded asset bundle object: looking up its assets, listing what to preload with
 * them, and unloading. BuildLookupTables derives the lookup maps from m_Container, and FindAsset
 * and GetPreloadData depend on them. The bundle holds a reference to its archive reader and
 * remembers its data folder and any hold on the memory file system. Unload gives all of these back
 * in a fixed order and destroys the bundle object itself along the way.
 */
#include "Runtime/AssetBundles/AssetBundle.h"

#include <set>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle, s_AssetBundleTransfer);

void InitializeAssetBundleClass()
{
    RegisterObjectTransferFunctions(AssetBundle::kClassID, &s_AssetBundleTransfer);
}

void CleanupAssetBundleClass()
{
    RegisterObjectTransferFunctions(AssetBundle::kClassID, nullptr);
}

// Destruction makes the objects unpersistent, which takes the loading lock: it is taken first,
// as the persistent manager's lock order (loading, then object mutex) asks.
void DestroyLoadedObjects(PersistentManager& persistent, const std::set<int32_t>& ids)
{
    persistent.Lock();
    LockObjectMutex();
    // Ids become pointers one at a time, so an earlier destruction cannot leave a stale pointer
    // waiting in a prepared list.
    for (int32_t id : ids)
        DestroySingleObject(Object::IDToPointer(id));
    UnlockObjectMutex();
    persistent.Unlock();
}

}

std::vector<core::string> AssetBundleSerializedFilePaths(const ArchiveStorageReader& reader)
{
    std::vector<core::string> paths;
    const dynamic_array<ArchiveNode>& nodes = reader.GetNodes();
    if (nodes.empty())
        return paths;
    // The mount path is derived from the first node alone and used for all of them.
    const core::string prefix = GetArchiveMountPath(nodes[0].path);
    for (const ArchiveNode& node : nodes)
    {
        // Node paths come from the archive's contents; one that fails the path check is left out
        // without an error.
        if ((node.flags & AssetBundle::kSerializedFileNodeFlag) != 0 && IsSafeArchiveNodePath(node.path))
            paths.push_back(JoinPath(prefix, node.path));
    }
    return paths;
}

IMPLEMENT_OBJECT_CLASS(AssetBundle, &InitializeAssetBundleClass, nullptr, &CleanupAssetBundleClass)

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PreloadTable(kMemDynamicArray)
{
    SetHideFlags(kNewBundleHideFlags);
}

AssetBundle::~AssetBundle()
{
    // A bundle destroyed by engine clean-up rather than unloaded leaves no stale registration.
    if (AssetBundleManager* manager = GetAssetBundleManagerPtr())
        manager->ForgetDestroyedBundle(*this);
    // Unload clears m_ArchiveReader and m_HoldsMemoryFileSystem before destroying the bundle, so
    // neither is released a second time here.
    if (m_ArchiveReader != nullptr)
        m_ArchiveReader->Release(kMemFile);
    if (m_HoldsMemoryFileSystem && IsFileSystemCreated())
        GetFileSystem().ReleaseMemoryFileSystem();
}

// Strips the folder first and the extension second, so a dot in a folder name does no harm:
// "a.b/icon.small.png" gives "icon.small" and "a.b/icon" gives "icon".
core::string AssetBundleAssetName(const core::string& key)
{
    const size_t slash = key.rfind('/');
    core::string name = slash == core::string::npos ? key : key.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != core::string::npos)
        name.resize(dot);
    return name;
}

// Has to run again whenever m_Container changes, since m_AssetLookup stores the addresses of its
// entries.
void AssetBundle::BuildLookupTables()
{
    m_NameLookup.clear();
    m_AssetLookup.clear();
    for (const auto& entry : m_Container)
    {
        m_NameLookup.emplace(AssetBundleAssetName(entry.first), entry.second);
        m_AssetLookup.emplace(entry.second.asset.GetInstanceID(), &entry.second);
    }
}

const AssetBundleAssetInfo* AssetBundle::FindAsset(int32_t instanceID) const
{
    const auto found = m_AssetLookup.find(instanceID);
    return found == m_AssetLookup.end() ? nullptr : found->second;
}

// Appends to out without clearing it; false means the asset is not in this bundle and out is
// untouched.
bool AssetBundle::GetPreloadData(int32_t instanceID, dynamic_array<int32_t>& out) const
{
    const AssetBundleAssetInfo* info = FindAsset(instanceID);
    if (info == nullptr)
        return false;
    // A damaged range is cut to the table rather than read past it.
    const int64_t begin = info->preloadIndex < 0 ? 0 : info->preloadIndex;
    // With a table of 10, index 8 and size 5 give the range 8 to 10, so two ids are added. Index
    // 12 gives an empty range, which still returns true. The sum is formed in 64 bits so that it
    // cannot overflow.
    const int64_t end = std::min<int64_t>(begin + (info->preloadSize < 0 ? 0 : info->preloadSize),
                                          static_cast<int64_t>(m_PreloadTable.size()));
    for (int64_t i = begin; i < end; ++i)
        out.push_back(m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
    return true;
}

std::vector<core::string> AssetBundle::GetLevelNames() const
{
    std::vector<core::string> names;
    if (!m_IsStreamedSceneAssetBundle)
        return names;
    for (const auto& entry : m_Container)
        names.push_back(AssetBundleAssetName(entry.first));
    return names;
}

void AssetBundle::SetArchiveReader(ArchiveStorageReader* reader)
{
    // The new reference is taken before the old one is dropped, so passing the reader already held
    // cannot destroy it.
    if (reader != nullptr)
        reader->AddRef();
    if (m_ArchiveReader != nullptr)
        m_ArchiveReader->Release(kMemFile);
    m_ArchiveReader = reader;
}

// Only records what unloading has to undo: isCacheEntry decides whether the folder is unlocked in
// the cache or deleted.
void AssetBundle::SetDataFolder(const core::string& folder, bool isCacheEntry, bool holdsMemoryFileSystem)
{
    m_DataFolder = folder;
    m_DataFolderIsCacheEntry = isCacheEntry;
    m_HoldsMemoryFileSystem = holdsMemoryFileSystem;
}

// With false, loaded assets stay in memory and only the bundle object is destroyed. The pointer is
// invalid afterwards, except when the bundle had no reader and the call ended early.
void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    if (AssetBundleManager* manager = GetAssetBundleManagerPtr())
        manager->UnregisterAssetBundle(this);
    if (m_ArchiveReader == nullptr)
    {
        ErrorStringObject("Resource file has already been unloaded.", GetInstanceID());
        return;
    }
    // Everything needed after the bundle's own destruction is copied into locals, because the
    // members are gone by then.
    const core::string dataFolder = m_DataFolder;
    const bool dataFolderIsCacheEntry = m_DataFolderIsCacheEntry;
    const bool holdsMemoryFileSystem = m_HoldsMemoryFileSystem;
    m_HoldsMemoryFileSystem = false;
    const int32_t selfID = GetInstanceID();
    ArchiveStorageReader* reader = m_ArchiveReader;
    // The reference passes to the local variable, which keeps the reader alive until the Release
    // below.
    m_ArchiveReader = nullptr;
    const std::vector<core::string> files = AssetBundleSerializedFilePaths(*reader);

    PersistentManager& persistent = GetPersistentManager();
    for (const core::string& file : files)
    {
        if (unloadAllLoadedObjects)
        {
            std::set<int32_t> ids;
            persistent.GetLoadedInstanceIDsOfFile(file.c_str(), ids);
            // The bundle can be listed in its own file; leaving it out here means it is destroyed
            // once, after the loop, in both modes.
            ids.erase(selfID);
            DestroyLoadedObjects(persistent, ids);
        }
        persistent.RemoveInstanceIDsOfFile(file.c_str());
    }
    // This object is gone after this line.
    DestroyLoadedObjects(persistent, {selfID});
    // The files are unloaded before their archive is unmounted, and the reader is released before
    // the data folder is given up, so nothing is removed while a later step still uses it.
    for (const core::string& file : files)
        persistent.UnloadFile(file.c_str(), true);
    GetAssetBundleFileSystem().UnmountBundleReader(reader);
    reader->Release(kMemFile);
    if (!dataFolder.empty())
    {
        // A cache entry stays on disk and only loses its lock; any other data folder belongs to
        // this bundle alone and is deleted.
        if (dataFolderIsCacheEntry)
        {
            if (CachingManager* caching = GetCachingManagerPtr())
                caching->GetCurrentCache().UnlockEntry(dataFolder);
        }
        else
            DeleteFileOrDirectory(dataFolder.c_str());
    }
    // Comes last, once the reader, whose data may lie in the memory file system, has been
    // released.
    if (holdsMemoryFileSystem)
        GetFileSystem().ReleaseMemoryFileSystem();
}
