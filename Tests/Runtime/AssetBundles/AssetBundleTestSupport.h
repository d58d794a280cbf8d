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
    // An archive of the named files (each with its bytes; flag 4 marks serialized files),
    // opened with its directory loaded. The caller owns the reference.
    ArchiveStorageReader* WriteArchive(const std::string& fileName,
                                       const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                       uint32_t flags = 4);

    std::string m_Folder;
    std::vector<int32_t> m_Bundles;
};

AssetBundleAssetInfo Info(int32_t preloadIndex, int32_t preloadSize, int32_t asset);

// The object with the ID is in the object map.
bool IsLoaded(int32_t instanceID);
void DestroyByID(int32_t instanceID);
