#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

#include <cstdlib>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(BundleAsset, s_BundleAssetTransfer);

void InitializeBundleAsset()
{
    RegisterObjectTransferFunctions(BundleAsset::kClassID, &s_BundleAssetTransfer);
}
}

IMPLEMENT_OBJECT_CLASS(BundleAsset, &InitializeBundleAsset, nullptr, nullptr)

namespace
{
class AssetBundleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        CreateFileSystem();
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeSceneManagerClassRegistrations();
        BundleAsset::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        CreatePersistentManager();
        CreateAsyncReadManager();
    }
    void TearDown() override
    {
        GetPreloadManager().StopThread();
        DestroyPreloadManager();
        DestroyPersistentManager();
        DestroyAsyncReadManager();
        CleanupAllClasses();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new AssetBundleEnvironment);
}

AssetBundleAssetInfo Info(int32_t preloadIndex, int32_t preloadSize, int32_t asset)
{
    AssetBundleAssetInfo info;
    info.preloadIndex = preloadIndex;
    info.preloadSize = preloadSize;
    info.asset.SetInstanceID(asset);
    return info;
}

bool IsLoaded(int32_t instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}

void DestroyByID(int32_t instanceID)
{
    LockObjectMutex();
    DestroySingleObject(Object::IDToPointer(instanceID));
    UnlockObjectMutex();
}

void AssetBundleTest::SetUp()
{
    char pattern[] = "/tmp/vorna-bundles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Folder = pattern;
}

void AssetBundleTest::TearDown()
{
    for (int32_t id : m_Bundles)
        DestroyByID(id);
    RemoveCacheFolder(m_Folder);
}

AssetBundle& AssetBundleTest::NewBundle(const std::string& name, bool streamedScenes)
{
    auto* bundle = static_cast<AssetBundle*>(Object::Produce(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    bundle->m_AssetBundleName = name;
    bundle->m_IsStreamedSceneAssetBundle = streamedScenes;
    m_Bundles.push_back(bundle->GetInstanceID());
    return *bundle;
}

ArchiveStorageReader* AssetBundleTest::WriteArchive(const std::string& fileName,
                                                    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                                    uint32_t flags)
{
    ArchiveStorageWriter writer;
    const std::string path = Path(fileName);
    EXPECT_TRUE(writer.BeginArchive(path.c_str(), false));
    EXPECT_TRUE(writer.BeginBlock(false, 2, 0, 65536));
    uint64_t offset = 0;
    for (const auto& [name, bytes] : files)
    {
        EXPECT_TRUE(writer.AddData(bytes.data(), bytes.size()));
        EXPECT_TRUE(writer.AddNode(name.c_str(), flags, offset, bytes.size()));
        offset += bytes.size();
    }
    uint32_t crc = 0;
    EXPECT_TRUE(writer.EndArchive(&crc));
    auto* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    EXPECT_EQ(reader->Open(path.c_str(), 0), 0);
    return reader;
}
