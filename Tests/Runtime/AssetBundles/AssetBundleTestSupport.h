// Shared pieces of the bundle tests: a temporary folder, bundles made in code, and archives
// written with the engine's archive writer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"

class ArchiveStorageReader;

// An asset of the test bundles: a value and a reference.
class BundleAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(BundleAsset, NamedObject, 321)
public:
    BundleAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Reference, "m_Reference");
    }

    int32_t m_Value = 0;
    PPtr<Object> m_Reference;
};

class AssetBundleTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }

    // A bundle object made in code, destroyed at tear-down unless a test unloaded it.
    AssetBundle& NewBundle(const std::string& name, bool streamedScenes = false);
    // An archive of the named files (each with its bytes; flag 4 marks serialized files) in LZ4
    // blocks, opened with its directory loaded; infoAtFront writes the blocks info before the
    // data, as archives made for streaming are. The caller owns the reference.
    ArchiveStorageReader* WriteArchive(const std::string& fileName,
                                       const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                       uint32_t flags = 4, bool infoAtFront = false);

    // The bytes of a bundle's archive made for streaming: one serialized file "CAB-<bundleName>" holding, when asked,
    // the bundle object (path ID 1, listing every asset under "Assets/<name>.asset"), then the
    // assets (name, value) in order; a resource file "CAB-<bundleName>.resS" of the given bytes
    // follows when there are any. The in-memory objects are destroyed.
    std::vector<uint8_t> BundleArchiveBytes(const std::string& bundleName, const std::vector<std::pair<std::string, int32_t>>& assets,
                                            bool withBundleObject = true, const std::vector<uint8_t>& resource = {});
    // The same archive written into the test folder; its path.
    std::string WriteBundleArchive(const std::string& fileName, const std::string& bundleName,
                                   const std::vector<std::pair<std::string, int32_t>>& assets, bool withBundleObject = true);

    // A download cache of the test's own (in the test folder) for the case; the program's cache
    // (if it had one) is back afterwards.
    void UseTestCache();
    void RestoreCache();

    std::string m_Folder;
    std::vector<int32_t> m_Bundles;

private:
    std::string m_PreviousCacheRoot;
    bool m_UsesTestCache = false;
    bool m_HadCache = false;
};

AssetBundleAssetInfo Info(int32_t preloadIndex, int32_t preloadSize, int32_t asset);

// Names and values of the bundle's assets in container order, each read from the bundle's file.
std::vector<std::pair<std::string, int32_t>> Contents(AssetBundle& bundle);

// The object with the ID is in the object map.
bool IsLoaded(int32_t instanceID);
// Unloads the bundle with its objects, and expects neither the bundle nor any object of its
// preload table to be left loaded.
void ExpectUnloadedWithItsObjects(AssetBundle& bundle);
void DestroyByID(int32_t instanceID);
