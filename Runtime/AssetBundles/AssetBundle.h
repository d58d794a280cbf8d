// A bundle's table of contents: its assets by path, the objects each asset needs loaded with it,
// the bundle's name and dependencies. At run time it also owns the opened archive and knows where
// the bundle's unpacked data lives, so that unloading releases all of it.
#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class ArchiveStorageReader;
class ConvertingReadTransfer;

struct AssetBundleAssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

// ClassID -> the class's serialization version when the bundle was built, in stored order
// (ascending ClassID); stored as a map.
struct AssetBundleClassVersions : std::vector<std::pair<int32_t, int32_t>>
{
};
template<>
struct ContainerTraits<AssetBundleClassVersions> : VectorContainerTraits<std::pair<int32_t, int32_t>>
{
    static const char* TypeName() { return "map"; }
};

class AssetBundle : public NamedObject
{
    DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, 142)
public:
    enum : int32_t
    {
        kSerializedVersion = 3,
        kSerializedFileNodeFlag = 4,
        kNewBundleHideFlags = 61,
    };
    using Container = std::multimap<core::string, AssetBundleAssetInfo>;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    bool IgnoresDependencyTracking() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Rebuilt after every read and reference remap.
    void BuildLookupTables();
    // False when the ID is no asset of this bundle; otherwise appends its preload range.
    bool GetPreloadData(int32_t instanceID, dynamic_array<int32_t>& out) const;
    // The scene names of a streamed-scene bundle (container keys without folder and extension).
    std::vector<core::string> GetLevelNames() const;
    // Unregisters, then (with a reader) destroys the bundle's objects when asked, forgets its
    // files' identities, destroys this object, unloads the files, unmounts the archive and
    // releases the data folder. The object is gone afterwards unless it had no reader.
    void Unload(bool unloadAllLoadedObjects);

    // Takes a reference on the reader (the bundle owns it until it unloads).
    void SetArchiveReader(ArchiveStorageReader* reader);
    ArchiveStorageReader* GetArchiveReader() const { return m_ArchiveReader; }
    // holdsMemoryFileSystem: the folder lies in the in-memory file system, whose user reference
    // the bundle takes over and drops once its folder is gone.
    void SetDataFolder(const core::string& folder, bool isCacheEntry, bool holdsMemoryFileSystem = false);
    const core::string& GetDataFolder() const { return m_DataFolder; }
    bool IsDataFolderCacheEntry() const { return m_DataFolderIsCacheEntry; }

    const std::multimap<core::string, AssetBundleAssetInfo>& GetNameLookup() const { return m_NameLookup; }
    const AssetBundleAssetInfo* FindAsset(int32_t instanceID) const;

    dynamic_array<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    AssetBundleAssetInfo m_MainAsset;
    AssetBundleClassVersions m_ClassVersionMap;
    uint32_t m_RuntimeCompatibility = 1;
    core::string m_AssetBundleName;
    std::vector<core::string> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;

private:
    template<class TransferFunction>
    void TransferVersion1(TransferFunction& transfer);

    std::multimap<core::string, AssetBundleAssetInfo> m_NameLookup;
    std::unordered_map<int32_t, const AssetBundleAssetInfo*> m_AssetLookup;
    ArchiveStorageReader* m_ArchiveReader = nullptr;
    core::string m_DataFolder;
    bool m_DataFolderIsCacheEntry = false;
    bool m_HoldsMemoryFileSystem = false;
};

// The paths of the archive's serialized files under its mount folder, in node order; node paths
// come from downloaded data, and one that would leave the mount folder is left out.
std::vector<core::string> AssetBundleSerializedFilePaths(const ArchiveStorageReader& reader);

// The container key's last path component without its extension (x/Rider.prefab -> Rider).
core::string AssetBundleAssetName(const core::string& key);

template<class TransferFunction>
void AssetBundle::TransferVersion1(TransferFunction& transfer)
{
    std::multimap<core::string, PPtr<Object>> container;
    PPtr<Object> mainAsset;
    transfer.Transfer(container, "m_Container");
    transfer.Transfer(mainAsset, "m_MainAsset");
    m_Container.clear();
    for (const auto& entry : container)
    {
        AssetBundleAssetInfo info;
        info.asset = entry.second;
        m_Container.emplace(entry.first, info);
    }
    m_MainAsset = AssetBundleAssetInfo();
    m_MainAsset.asset = mainAsset;
}

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Data that lacks the field predates the current runtime.
        m_RuntimeCompatibility = 0;
        if (transfer.IsOldVersion(1))
        {
            TransferVersion1(transfer);
            BuildLookupTables();
            return;
        }
    }
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ClassVersionMap, "m_ClassVersionMap");
    if (!transfer.IsOldVersion(2))
        transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();
    if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
        BuildLookupTables();
}
