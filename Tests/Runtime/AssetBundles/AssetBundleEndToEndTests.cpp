// Bundles written with the engine's archive and serialized-file writers, made live the way a
// bundle load does it (mount, open the files, read the bundle object, hand it its reader, check,
// register), then used by a scene load and an asset load, and unloaded without a trace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

namespace
{
// One serialized file inside an archive: its name there and its objects. Their order matters,
// since WriteBundles numbers them from 1.
struct BundleFileContents
{
    std::string node;
    std::vector<Object*> objects;
};

// index and size select a range of the bundle's preload table: InfoFor(2, 2, stone) covers entries
// 2 and 3.
AssetBundleAssetInfo InfoFor(int32_t index, int32_t size, Object& asset)
{
    return Info(index, size, asset.GetInstanceID());
}

// Takes bundles through a full cycle: NewAsset builds objects in memory, WriteBundles stores and
// destroys them, and LoadBundle brings a bundle back from its archive. Because the originals are
// gone, whatever a test finds later was really read from a file.
class AssetBundleEndToEndTest : public AssetBundleTest
{
protected:
    BundleAsset& NewAsset(const char* name, int32_t value, Object* reference = nullptr)
    {
        auto* asset = static_cast<BundleAsset*>(Object::Produce(BundleAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName(name);
        asset->m_Value = value;
        // An asset without a reference stores instance ID 0.
        asset->m_Reference.SetInstanceID(reference != nullptr ? reference->GetInstanceID() : 0);
        return *asset;
    }

    // Writes each bundle's files into one archive; the objects are placed first so references
    // between the bundles become external references. The in-memory objects are destroyed.
    void WriteBundles(const std::vector<std::pair<std::string, std::vector<BundleFileContents>>>& bundles)
    {
        // Shared by all the writers, so a file can find the place of an object that another file
        // holds. Every object is added before the first file is written; otherwise a reference to
        // a later file would have no place to point to.
        SerializedObjectLocations locations;
        std::vector<std::unique_ptr<SerializedFileWriter>> writers;
        for (const auto& [archive, files] : bundles)
        {
            for (const BundleFileContents& file : files)
            {
                // An archive is mounted under a name derived from its first file, and all its
                // files live there. With BuildPlayer-Park.sharedAssets first, the level file
                // becomes "archive:/BuildPlayer-Park/BuildPlayer-Park".
                const std::string path = JoinPath(GetArchiveMountPath(files[0].node), file.node);
                writers.push_back(std::make_unique<SerializedFileWriter>(path.c_str(), locations));
                // Numbering restarts at 1 in each file and follows the list, so the tests can look
                // objects up by position.
                int64_t pathID = 1;
                for (Object* object : file.objects)
                    ASSERT_TRUE(writers.back()->AddObject(*object, pathID++));
            }
        }
        // Walks the writers in the order they were made; both pairs of loops must visit the files
        // alike, or contents would land under the wrong name.
        size_t next = 0;
        for (const auto& [archive, files] : bundles)
        {
            std::vector<std::pair<std::string, std::vector<uint8_t>>> contents;
            for (const BundleFileContents& file : files)
            {
                dynamic_array<uint8_t> bytes(kMemTempAlloc);
                ASSERT_TRUE(writers[next++]->WriteToMemory(bytes));
                contents.push_back({file.node, std::vector<uint8_t>(bytes.begin(), bytes.end())});
            }
            ArchiveStorageReader* reader = WriteArchive(archive, contents);
            // The archive is on disk now. LoadBundle opens it with a reader of its own.
            reader->Release(kMemFile);
        }
        // Destroyed only after all files are written, since the writers work from the live
        // objects.
        for (const auto& [archive, files] : bundles)
            for (const BundleFileContents& file : files)
                for (Object* object : file.objects)
                    DestroyByID(object->GetInstanceID());
    }

    // What the asynchronous load will do: mount, open the files, read the bundle object, hand
    // it the reader, check and register.
    AssetBundle* LoadBundle(const std::string& archive, const std::string& dataFolder, bool cacheEntry)
    {
        auto* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(reader->Open(Path(archive).c_str(), 0), 0);
        const dynamic_array<ArchiveNode>& nodes = reader->GetNodes();
        // The prefix has to be set before mounting and must come from the first node, because the
        // paths below and the external references in other bundles use the same name.
        reader->SetPrefix(GetAssetBundleCABName(nodes[0].path));
        EXPECT_TRUE(GetAssetBundleFileSystem().MountBundleReader(reader));
        PersistentManager& persistent = GetPersistentManager();
        std::string first;
        for (const ArchiveNode& node : nodes)
        {
            // Must equal the path used when writing, or references between bundles would not find
            // this file.
            const std::string path = JoinPath(GetArchiveMountPath(nodes[0].path), node.path);
            EXPECT_TRUE(persistent.LoadExternalStream(path.c_str(), path.c_str(), 256, 0, -1)) << path;
            if (first.empty())
                first = path;
        }
        // The bundle object is the first serialized file's object of its class.
        AssetBundle* bundle = nullptr;
        // Searched by class and not by a fixed path ID: in the scene bundle the preload data comes
        // first and the bundle object second.
        if (const SerializedFile* file = persistent.GetSerializedFileForPath(first.c_str()))
            for (const SerializedObjectEntry& entry : file->GetObjects())
                if (bundle == nullptr && entry.classID == AssetBundle::kClassID)
                    bundle = static_cast<AssetBundle*>(
                        Object::LoadFromPersistentStorage(persistent.GetInstanceIDForPath(first.c_str(), entry.pathID)));
        EXPECT_NE(bundle, nullptr);
        if (bundle == nullptr)
            return nullptr;
        bundle->SetArchiveReader(reader);
        // Drops this function's own reference now that the bundle has been given the reader. The
        // node list belongs to the reader, so it is not used past this point.
        reader->Release(kMemFile);
        // The flag decides what unloading does with the folder: a cache entry is unlocked, while a
        // private folder is deleted. The test checks both.
        bundle->SetDataFolder(dataFolder, cacheEntry);
        core::string message;
        EXPECT_TRUE(CheckTypeHashes(first.c_str(), bundle->m_AssetBundleName, message)) << message;
        EXPECT_TRUE(CheckRuntimeCompatibility(*bundle, bundle->m_AssetBundleName, message)) << message;
        const SerializedFile* file = persistent.GetSerializedFileForPath(first.c_str());
        EXPECT_NE(file, nullptr);
        // Collects which classes the first file contains. set throws for a class ID outside the
        // bitset's size.
        std::bitset<kAssetBundleClassSlots> classes;
        if (file != nullptr)
            for (const SerializedObjectEntry& entry : file->GetObjects())
                classes.set(entry.classID);
        EXPECT_TRUE(CheckClassVersions(*bundle, classes, bundle->m_AssetBundleName, message)) << message;
        // Comes last, after the checks. From here on the manager finds the bundle by name.
        GetAssetBundleManager().RegisterAssetBundle(*bundle);
        return bundle;
    }
};
}

TEST_F(AssetBundleEndToEndTest, ScenesAndAssetsComeOutOfBundlesAndGoWithThem)
{
    // textures: Wood needs Grain. props depends on textures: Ramp refers to Wood.
    AssetBundle& textures = NewBundle("textures");
    // Created before Wood, whose reference needs Grain's instance ID. The other pairs follow the
    // same order.
    BundleAsset& grain = NewAsset("Grain", 3);
    BundleAsset& wood = NewAsset("Wood", 2, &grain);
    // Each asset's range lists the asset and then what it needs: entries 0 and 1 serve Wood,
    // entries 2 and 3 serve Stone.
    textures.m_PreloadTable.push_back(PPtr<Object>(&wood));
    textures.m_PreloadTable.push_back(PPtr<Object>(&grain));
    textures.m_Container.emplace("Assets/Textures/Wood.asset", InfoFor(0, 2, wood));
    // Stone needs Pebble; the scene's preload data names Stone and depends on textures.
    BundleAsset& pebble = NewAsset("Pebble", 5);
    BundleAsset& stone = NewAsset("Stone", 4, &pebble);
    textures.m_PreloadTable.push_back(PPtr<Object>(&stone));
    textures.m_PreloadTable.push_back(PPtr<Object>(&pebble));
    textures.m_Container.emplace("Assets/Textures/Stone.asset", InfoFor(2, 2, stone));
    AssetBundle& props = NewBundle("props");
    BundleAsset& ramp = NewAsset("Ramp", 1, &wood);
    props.m_PreloadTable.push_back(PPtr<Object>(&ramp));
    // Ramp's range names Wood but not Grain. Grain can only be found through Wood's own range in
    // textures, which is what the collection further down has to prove.
    props.m_PreloadTable.push_back(PPtr<Object>(&wood));
    props.m_Container.emplace("Assets/Props/Ramp.prefab", InfoFor(0, 2, ramp));
    props.m_Dependencies = {"textures"};
    AssetBundle& scenes = NewBundle("scenes", true);
    BundleAsset& rail = NewAsset("Rail", 7);
    // The scene's entry has no preload range and no asset; its path alone lets the scene be found.
    scenes.m_Container.emplace("Assets/Levels/Park.scene", Info(0, 0, 0));
    auto* preload = static_cast<PreloadData*>(Object::Produce(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Pebble is left out on purpose: it has to come in through Stone's range in textures.
    preload->m_Assets.push_back(PPtr<Object>(&stone));
    preload->m_Dependencies = {"textures"};
    // WriteBundles destroys these bundles by ID, so the fixture's list is emptied before that.
    m_Bundles.clear();
    // The order fixes the path IDs used below: in textures the bundle is 1, Wood 2, Grain 3, Stone
    // 4 and Pebble 5; in props Ramp is 2. The shared assets file stands first in the scene archive
    // because the bundle object is looked for in the first file.
    WriteBundles({{"textures.bundle", {{"CAB-textures", {&textures, &wood, &grain, &stone, &pebble}}}},
                  {"props.bundle", {{"CAB-props", {&props, &ramp}}}},
                  {"scenes.bundle", {{"BuildPlayer-Park.sharedAssets", {preload, &scenes}}, {"BuildPlayer-Park", {&rail}}}}});

    const std::string privateFolder = Path("private-props");
    // Made for real, so that its removal at unload can be observed.
    ASSERT_EQ(mkdir(privateFolder.c_str(), 0755), 0);
    // The textures bundle's data counts as a cache entry in use.
    const std::string entry = Path("cache-entry");
    // Locked by the test, since LoadBundle only passes the folder on; unloading the bundle must
    // give the lock back.
    GetCachingManager().GetCurrentCache().LockEntry(entry);
    AssetBundle* loadedTextures = LoadBundle("textures.bundle", entry, true);
    AssetBundle* loadedProps = LoadBundle("props.bundle", privateFolder, false);
    AssetBundle* loadedScenes = LoadBundle("scenes.bundle", "", false);
    ASSERT_TRUE(loadedTextures && loadedProps && loadedScenes);
    EXPECT_EQ(loadedProps->m_Dependencies, std::vector<core::string> {"textures"});
    EXPECT_EQ(GetAssetBundleManager().FindBundleByName("props"), loadedProps);

    // The scene loads by name out of its bundle.
    SceneResolution files;
    // The scene is asked for by its bare name, without a build index, so the path can only come
    // from the bundle's "Assets/Levels/Park.scene".
    ASSERT_TRUE(ResolveSceneForLoad("Park", -1, files));
    EXPECT_EQ(files.path, "archive:/BuildPlayer-Park/BuildPlayer-Park");
    EXPECT_EQ(files.levelPath, files.path);
    EXPECT_EQ(files.sharedAssetsPath, "archive:/BuildPlayer-Park/BuildPlayer-Park.sharedAssets");
    EXPECT_EQ(files.buildIndex, -1);
    CreateSceneManager();
    GetSceneManager().CreateInitialScene();
    SceneRecord* scene = GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, -1, kLoadSceneAdditive);
    ASSERT_NE(scene, nullptr);
    PersistentManager& persistent = GetPersistentManager();
    // Scene objects belong to the scene once loaded, not to the bundle's file.
    dynamic_array<Object*> loaded(kMemTempAlloc);
    Object::FindObjectsOfType(BundleAsset::kClassID, loaded, true);
    BundleAsset* loadedRail = nullptr;
    for (Object* object : loaded)
        if (std::string(object->GetName()) == "Rail")
            loadedRail = static_cast<BundleAsset*>(object);
    ASSERT_NE(loadedRail, nullptr);
    EXPECT_EQ(loadedRail->m_Value, 7);
    // Only the ID is kept, to destroy the object at the end.
    const int32_t railID = loadedRail->GetInstanceID();

    // The scene's preload data brought its asset with what the dependency bundle says it needs.
    const std::string texturesFile = "archive:/CAB-textures/CAB-textures";
    const int32_t stoneID = persistent.GetInstanceIDForPath(texturesFile.c_str(), 4);
    const int32_t pebbleID = persistent.GetInstanceIDForPath(texturesFile.c_str(), 5);
    EXPECT_TRUE(IsLoaded(stoneID));
    EXPECT_TRUE(IsLoaded(pebbleID));

    // The asset's range reaches into the dependency, whose own range joins, in load order.
    const std::string propsFile = "archive:/CAB-props/CAB-props";
    const int32_t woodID = persistent.GetInstanceIDForPath(texturesFile.c_str(), 2);
    const int32_t grainID = persistent.GetInstanceIDForPath(texturesFile.c_str(), 3);
    const int32_t rampID = persistent.GetInstanceIDForPath(propsFile.c_str(), 2);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // Fills in Ramp's own range; the next call widens it with the ranges from the dependencies.
    ASSERT_TRUE(loadedProps->GetPreloadData(rampID, ids));
    GetAssetBundleManager().CollectPreloadData(loadedProps, loadedProps->m_Dependencies, ids);
    // Ramp's range gives Ramp and Wood, and Wood's range adds Grain. The dependency's objects come
    // before the asset that uses them.
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), (std::vector<int32_t> {woodID, grainID, rampID}));
    for (int32_t id : ids)
        ASSERT_NE(Object::LoadFromPersistentStorage(id), nullptr);
    // IDToPointer only looks up live objects, so Ramp must have been loaded by the loop above.
    auto* loadedRamp = static_cast<BundleAsset*>(Object::IDToPointer(rampID));
    EXPECT_EQ(loadedRamp->m_Reference.GetInstanceID(), woodID);

    // Dependents go before textures, which both of them use. The scene bundle has two files to
    // check, the others one each.
    const std::vector<std::pair<AssetBundle*, std::vector<std::string>>> all = {
        {loadedScenes, {files.sharedAssetsPath, files.path}}, {loadedProps, {propsFile}}, {loadedTextures, {texturesFile}}};
    std::vector<int32_t> objects = {woodID, grainID, rampID, stoneID, pebbleID};
    for (const auto& [bundle, paths] : all)
    {
        // Taken before Unload(true), which destroys the bundle object along with its assets; the
        // pointer is not used afterwards.
        objects.push_back(bundle->GetInstanceID());
        bundle->Unload(true);
        for (const std::string& path : paths)
        {
            EXPECT_FALSE(persistent.IsStreamLoaded(path.c_str())) << path;
            EXPECT_EQ(persistent.GetSerializedFileForPath(path.c_str()), nullptr) << path;
            std::set<int32_t> left;
            persistent.GetLoadedInstanceIDsOfFile(path.c_str(), left);
            // No loaded object may still be tied to the file once its stream is closed.
            EXPECT_TRUE(left.empty()) << path;
        }
    }
    for (int32_t id : objects)
        EXPECT_FALSE(IsLoaded(id)) << id;
    EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
    struct stat status;
    // stat has to fail, as the private folder goes away with the props bundle.
    EXPECT_NE(stat(privateFolder.c_str(), &status), 0);
    EXPECT_EQ(GetAssetBundleManager().FindBundleByName("props"), nullptr);
    EXPECT_FALSE(GetCachingManager().GetCurrentCache().IsEntryLocked(entry));
    // Recording starts only now, so the single entry counted is the one from the failed lookup.
    LogRecorderForTests log;
    EXPECT_FALSE(ResolveSceneForLoad("Park", -1, files));
    EXPECT_EQ(log.entries.size(), 1u);
    // Rail belongs to the scene since it was loaded, so unloading the bundles left it alive and
    // the test has to remove it.
    DestroyByID(railID);
    // A new manager replaces the one that still knows the Park scene, so later tests start without
    // it.
    DestroySceneManager();
    CreateSceneManager();
}
