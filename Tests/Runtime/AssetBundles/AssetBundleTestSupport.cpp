/*
 * Sets up what the bundle tests run on: the engine's managers for the whole run, a small asset
 * class, and bundles made in code or as archives on disk. For an archive, BundleArchiveBytes
 * creates the objects, serializes them to memory, destroys them, wraps the bytes in an archive
 * file and returns that file's contents, which WriteBundleArchive then stores under a chosen name.
 * Live bundles are remembered by instance ID and not by pointer, since a test may unload them. A
 * test that calls UseTestCache also has to call RestoreCache, because TearDown does not.
 */
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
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
    // Runs as the callback given to IMPLEMENT_OBJECT_CLASS below and ties the transfer functions
    // to the class ID.
    RegisterObjectTransferFunctions(BundleAsset::kClassID, &s_BundleAssetTransfer);
}
}

IMPLEMENT_OBJECT_CLASS(BundleAsset, &InitializeBundleAsset, nullptr, nullptr)

namespace
{
// Google Test runs this around the whole run and not around each test, so the tests share these
// managers and must leave no bundle registered in them.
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
        // The test asset is registered before this call, so it is started together with the
        // engine's own classes.
        StartRegisteredClassesForTests();
        CreatePersistentManager();
        CreateAsyncReadManager();
    }
    void TearDown() override
    {
        // The preload thread stops before any manager is destroyed, so it cannot run on into one
        // that is gone.
        GetPreloadManager().StopThread();
        DestroyPreloadManager();
        DestroyPersistentManager();
        DestroyAsyncReadManager();
        CleanupAllClasses();
    }
};

// The initializer of a namespace-scope variable runs before the tests start. Google Test takes
// ownership of the environment, so nothing here deletes it.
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

std::vector<std::pair<std::string, int32_t>> Contents(AssetBundle& bundle)
{
    std::vector<std::pair<std::string, int32_t>> contents;
    for (const PPtr<Object>& entry : bundle.m_PreloadTable)
        if (auto* asset = dynamic_cast<BundleAsset*>(Object::LoadFromPersistentStorage(entry.GetInstanceID())))
            contents.emplace_back(asset->GetName(), asset->m_Value);
    return contents;
}

bool IsLoaded(int32_t instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}

void ExpectUnloadedWithItsObjects(AssetBundle& bundle)
{
    // The IDs are copied first because the bundle and its preload table are expected to be gone
    // after Unload.
    std::vector<int32_t> ids = {bundle.GetInstanceID()};
    for (const PPtr<Object>& entry : bundle.m_PreloadTable)
        ids.push_back(entry.GetInstanceID());
    bundle.Unload(true);
    for (int32_t id : ids)
        EXPECT_FALSE(IsLoaded(id)) << id;
}

void DestroyByID(int32_t instanceID)
{
    // The mutex is held over both the lookup and the destruction, so the pointer cannot go stale
    // in between.
    LockObjectMutex();
    DestroySingleObject(Object::IDToPointer(instanceID));
    UnlockObjectMutex();
}

void AssetBundleTest::SetUp()
{
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/vorna-bundles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Folder = pattern;
}

void AssetBundleTest::UseTestCache()
{
    CachingManager* previous = GetCachingManagerPtr();
    // Having no manager and having one with an empty root are different states, so a flag is kept
    // beside the text: the first is restored by destroying, the second by creating.
    m_HadCache = previous != nullptr;
    // Copied as text, because the manager that owns it is about to be replaced.
    m_PreviousCacheRoot = previous != nullptr ? std::string(previous->GetRoot().c_str()) : std::string();
    m_UsesTestCache = true;
    CreateCachingManager(Path("Cache"));
}

void AssetBundleTest::RestoreCache()
{
    // Makes a call without UseTestCache, or a second call, do nothing.
    if (!m_UsesTestCache)
        return;
    m_UsesTestCache = false;
    if (!m_HadCache)
        DestroyCachingManager();
    else
        CreateCachingManager(m_PreviousCacheRoot.c_str());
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
    // The bundle is not registered with the manager and has no lookup tables built here; a test
    // that needs either does it itself.
    m_Bundles.push_back(bundle->GetInstanceID());
    return *bundle;
}

ArchiveStorageReader* AssetBundleTest::WriteArchive(const std::string& fileName,
                                                    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files,
                                                    uint32_t flags, bool infoAtFront)
{
    ArchiveStorageWriter writer;
    const std::string path = Path(fileName);
    EXPECT_TRUE(writer.BeginArchive(path.c_str(), infoAtFront));
    EXPECT_TRUE(writer.BeginBlock(false, 2, 0, 65536));
    // Offsets count over the data of all files joined: files of 100 and 50 bytes get the nodes (0,
    // 100) and (100, 50).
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
    // The ASSERT macros need a function that returns void, so failures here are only recorded and
    // the reader is returned even if opening failed.
    EXPECT_EQ(reader->Open(path.c_str(), 0), 0);
    return reader;
}

std::vector<uint8_t> AssetBundleTest::BundleArchiveBytes(const std::string& bundleName, const std::vector<std::pair<std::string, int32_t>>& assets,
                                                        bool withBundleObject, const std::vector<uint8_t>& resource)
{
    const std::string node = "CAB-" + bundleName;
    // The writer is given the path the file has inside the mounted archive, not one in the test
    // folder. Its output goes to memory.
    const std::string path = JoinPath(GetArchiveMountPath(node), node);
    SerializedObjectLocations locations;
    SerializedFileWriter writer(path.c_str(), locations);
    std::vector<Object*> objects;
    AssetBundle* bundle = nullptr;
    if (withBundleObject)
    {
        bundle = static_cast<AssetBundle*>(Object::Produce(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->m_AssetBundleName = bundleName;
        bundle->SetName(bundleName.c_str());
        objects.push_back(bundle);
    }
    for (const auto& [name, value] : assets)
    {
        auto* asset = static_cast<BundleAsset*>(Object::Produce(BundleAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName(name.c_str());
        asset->m_Value = value;
        if (bundle != nullptr)
        {
            // The table size is read before the push below, so it is the slot this asset is about
            // to take: the second asset gets the range (1, 1).
            bundle->m_Container.emplace("Assets/" + name + ".asset", Info(int32_t(bundle->m_PreloadTable.size()), 1, asset->GetInstanceID()));
            bundle->m_PreloadTable.push_back(PPtr<Object>(asset));
        }
        objects.push_back(asset);
    }
    // IDs follow the list, where the bundle comes first: it gets 1 and two assets get 2 and 3.
    // Without a bundle object the assets start at 1.
    int64_t pathID = 1;
    for (Object* object : objects)
        EXPECT_TRUE(writer.AddObject(*object, pathID++));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_TRUE(writer.WriteToMemory(bytes));
    // These objects were not added to m_Bundles, so tear-down would not find them. They have to
    // stay alive until WriteToMemory is done.
    for (Object* object : objects)
        DestroyByID(object->GetInstanceID());
    const std::string archive = Path(node + ".archive");
    ArchiveStorageReader* reader = WriteArchive(node + ".archive", {{node, std::vector<uint8_t>(bytes.begin(), bytes.end())}}, 4, true);
    // The reader served to check that the archive opens. It is given up before the file is written
    // again or removed.
    reader->Release(kMemFile);
    if (!resource.empty())
    {
        // The resource is no serialized file: the archive is written again with its own node flags.
        ArchiveStorageWriter writer;
        EXPECT_TRUE(writer.BeginArchive(archive.c_str(), true));
        EXPECT_TRUE(writer.BeginBlock(false, 2, 0, 65536));
        EXPECT_TRUE(writer.AddData(bytes.data(), bytes.size()));
        EXPECT_TRUE(writer.AddNode(node.c_str(), 4, 0, bytes.size()));
        EXPECT_TRUE(writer.AddData(resource.data(), resource.size()));
        // The resource starts where the serialized file ends, and its flags are 0 where
        // WriteArchive would give every file the same ones.
        EXPECT_TRUE(writer.AddNode((node + ".resS").c_str(), 0, bytes.size(), resource.size()));
        EXPECT_TRUE(writer.EndArchive(nullptr));
    }
    FILE* file = std::fopen(archive.c_str(), "rb");
    std::vector<uint8_t> contents;
    if (file != nullptr)
    {
        uint8_t chunk[65536];
        // Appends just the bytes read, as the last chunk may be short. If the file could not be
        // opened the result stays empty.
        for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
            contents.insert(contents.end(), chunk, chunk + got);
        std::fclose(file);
    }
    std::remove(archive.c_str());
    return contents;
}

std::string AssetBundleTest::WriteBundleArchive(const std::string& fileName, const std::string& bundleName,
                                                const std::vector<std::pair<std::string, int32_t>>& assets, bool withBundleObject)
{
    // bundleName sets the names inside the archive and fileName just where it is stored, so one
    // bundle can be written under several file names.
    const std::vector<uint8_t> bytes = BundleArchiveBytes(bundleName, assets, withBundleObject);
    const std::string path = Path(fileName);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr)
    {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }
    return path;
}
