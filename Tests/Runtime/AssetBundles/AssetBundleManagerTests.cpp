/*
 * Checks the bundle registry, the collecting of preload IDs and the compatibility checks, using
 * bundles filled by hand and small serialized files. AddAsset gives a bundle a container entry
 * with its preload range, which CollectPreloadData later follows from an asset's ID to the IDs it
 * needs. The tests work on one shared manager, so they take their bundles and pending loads out
 * again and compare bundle counts with the count at the start. The compatibility checks are called
 * directly, without loading an archive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <bitset>
#include <thread>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"

namespace
{
// Appends the preload IDs to the bundle's shared table and stores their range in the container
// entry. On a fresh bundle the IDs {9101, 9103} get start 0 and size 2, and a second asset would
// start at 2.
void AddAsset(AssetBundle& bundle, const char* key, int32_t asset, std::initializer_list<int32_t> preload)
{
    const int32_t start = static_cast<int32_t>(bundle.m_PreloadTable.size());
    for (int32_t id : preload)
    {
        bundle.m_PreloadTable.push_back(PPtr<Object>());
        // Only the ID is set, and no object needs to exist for it. That matters to the collection
        // tests, since IDs of loaded objects are not expanded.
        bundle.m_PreloadTable.back().SetInstanceID(id);
    }
    bundle.m_Container.emplace(key, Info(start, static_cast<int32_t>(preload.size()), asset));
    // The lookup tables are derived from the container and the preload table, so they are rebuilt
    // after each addition.
    bundle.BuildLookupTables();
}

std::vector<int32_t> ToVector(const dynamic_array<int32_t>& ids)
{
    return std::vector<int32_t>(ids.begin(), ids.end());
}
}

TEST_F(AssetBundleTest, RegistryKeepsNamesSortedAndScenesFirstCome)
{
    AssetBundleManager& manager = GetAssetBundleManager();
    const size_t before = manager.GetBundleCount();
    AssetBundle& unnamed = NewBundle("", true);
    // Start 0 and size 0 make an empty preload range; a scene's path needs only the key.
    unnamed.m_Container.emplace("Scenes/Quarry.scene", Info(0, 0, 1));
    AssetBundle& first = NewBundle("b-first", true);
    first.m_Container.emplace("Scenes/Park.scene", Info(0, 0, 1));
    first.m_Container.emplace("Scenes/Bowl.scene", Info(0, 0, 2));
    AssetBundle& second = NewBundle("a-second", true);
    second.m_Container.emplace("Scenes/Park.scene", Info(0, 0, 1));
    second.m_Container.emplace("Scenes/Bowl.scene", Info(0, 0, 2));
    ArchiveStorageReader* firstReader = WriteArchive("first.bundle", {{"CAB-12ab", {1, 2, 3}}});
    ArchiveStorageReader* secondReader = WriteArchive("second.bundle", {{"CAB-99ff", {1, 2, 3}}});
    first.SetArchiveReader(firstReader);
    second.SetArchiveReader(secondReader);
    // The bundles keep the readers in use after these releases: the scene paths below are still
    // made from the archives' node names.
    firstReader->Release(kMemFile);
    secondReader->Release(kMemFile);

    manager.RegisterAssetBundle(unnamed);
    // A bundle without a name is not counted, although its scenes are registered.
    EXPECT_EQ(manager.GetBundleCount(), before);
    manager.RegisterAssetBundle(first);
    LogRecorderForTests log;
    manager.RegisterAssetBundle(second);
    // Bowl is reported before Park although Park was added first, because the container goes
    // through its keys in sorted order.
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {"Level 'Bowl' is already registered with another AssetBundle",
                                                         "Level 'Park' is already registered with another AssetBundle"}));
    EXPECT_EQ(manager.GetBundleCount(), before + 2);
    EXPECT_EQ(manager.FindBundleByName("a-second"), &second);
    EXPECT_EQ(manager.FindBundleByName("b-first"), &first);
    // The scene's name is its key without folder and extension. The path joins the mount folder of
    // the first bundle's node, CAB-12ab, with "BuildPlayer-" and that name, so the first bundle to
    // register the scene keeps it.
    EXPECT_EQ(manager.GetScenePathInBundle("Park"), "archive:/CAB-12ab/BuildPlayer-Park");
    // The unnamed bundle's scene is known although its name is not; it has no archive.
    EXPECT_EQ(manager.GetScenePathInBundle("Quarry"), "");
    // Scene names are matched with their case.
    EXPECT_EQ(manager.GetScenePathInBundle("park"), "");

    // A newer bundle of a known name replaces the older; unregistering either removes the name.
    AssetBundle& newer = NewBundle("b-first");
    manager.RegisterAssetBundle(newer);
    EXPECT_EQ(manager.FindBundleByName("b-first"), &newer);
    manager.UnregisterAssetBundle(&first);
    EXPECT_EQ(manager.FindBundleByName("b-first"), nullptr);
    // The second bundle's entries for the shared scenes were never made, so the first's went.
    EXPECT_EQ(manager.GetScenePathInBundle("Park"), "");
    // Null is accepted and changes nothing.
    manager.UnregisterAssetBundle(nullptr);
    manager.UnregisterAssetBundle(&second);
    manager.UnregisterAssetBundle(&unnamed);
    // Two names were added and the newer bundle only replaced one. Unregistering the first and
    // second bundles removes both, so the newer one needs no call of its own.
    EXPECT_EQ(manager.GetBundleCount(), before);
}

TEST_F(AssetBundleTest, ArchiveFolderNames)
{
    // The three known prefixes give a folder, and a BuildPlayer name loses its extension on the
    // way. Names without such a prefix, or with a separator or a parent step in them, give an
    // empty folder, which leaves only the bare archive root as the mount path.
    const std::pair<const char*, const char*> cases[] = {
        {"CAB-12ab", "CAB-12ab/"},
        {"CustomAssetBundle-1", "CustomAssetBundle-1/"},
        {"BuildPlayer-Level2.sharedAssets", "BuildPlayer-Level2/"},
        {"data.bin", ""},
        {"CAB-../../etc", ""},
        {"CAB-a\\b", ""},
        {"/CAB-root", ""},
        {"BuildPlayer-x/../y", ""},
    };
    for (const auto& [path, folder] : cases)
    {
        EXPECT_EQ(GetAssetBundleCABName(path), folder) << path;
        EXPECT_EQ(GetArchiveMountPath(path), std::string("archive:/") + folder) << path;
    }
}

TEST_F(AssetBundleTest, UnsafeScenePathsAreNotMade)
{
    AssetBundle& bundle = NewBundle("evil", true);
    bundle.m_Container.emplace("Scenes/Fine.scene", Info(0, 0, 1));
    // The node has a known prefix but climbs out of its folder, so the scene gets an empty path
    // even though its bundle is registered.
    ArchiveStorageReader* reader = WriteArchive("evil.bundle", {{"CAB-../../x", {1}}});
    bundle.SetArchiveReader(reader);
    reader->Release(kMemFile);
    GetAssetBundleManager().RegisterAssetBundle(bundle);
    EXPECT_EQ(GetAssetBundleManager().GetScenePathInBundle("Fine"), "");
    GetAssetBundleManager().UnregisterAssetBundle(&bundle);
}

TEST_F(AssetBundleTest, PreloadDataSortsScriptsFirstThenFileThenLocalID)
{
    StoredFile a;
    a.objects = {{1, kStoredAssetClassID}, {5, kStoredAssetClassID}};
    StoredFile b;
    // Object 7, of class 115, plays the script. By file and local ID it would sort last, so
    // finding it in front shows that the class is compared first.
    b.objects = {{2, kStoredAssetClassID}, {7, 115}};
    ASSERT_TRUE(a.WriteTo(Path("a.assets")));
    ASSERT_TRUE(b.WriteTo(Path("b.assets")));
    PersistentManager& persistent = GetPersistentManager();
    const int32_t a1 = persistent.GetInstanceIDForPath(Path("a.assets").c_str(), 1);
    const int32_t a5 = persistent.GetInstanceIDForPath(Path("a.assets").c_str(), 5);
    const int32_t b2 = persistent.GetInstanceIDForPath(Path("b.assets").c_str(), 2);
    const int32_t script = persistent.GetInstanceIDForPath(Path("b.assets").c_str(), 7);
    ASSERT_EQ(persistent.GetClassIDOfInstanceID(script), 115);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    for (int32_t id : {b2, a5, script, a1, a5})
        ids.push_back(id);
    // Without a bundle and dependencies nothing is expanded and the IDs are only sorted. The
    // duplicate a5 survives, so this way does not make them unique.
    GetAssetBundleManager().CollectPreloadData(nullptr, {}, ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int32_t> {script, a1, a5, a5, b2}));
    ids.clear();
    GetAssetBundleManager().CollectPreloadData(nullptr, {}, ids);
    EXPECT_TRUE(ids.empty());
    persistent.UnloadFile(Path("a.assets").c_str(), true);
    persistent.UnloadFile(Path("b.assets").c_str(), true);
}

TEST_F(AssetBundleTest, PreloadDataFollowsDependencies)
{
    // The current bundle's own ranges join only with the next foreign owner's expansion.
    AssetBundle& current = NewBundle("current");
    AddAsset(current, "a/Own.asset", 9001, {9001, 9002});
    AssetBundle& textures = NewBundle("textures");
    AddAsset(textures, "t/Wood.asset", 9101, {9101, 9103});
    // The call below names only "textures", so the shaders bundle is reached through this
    // dependency alone.
    textures.m_Dependencies = {"shaders"};
    AssetBundle& shaders = NewBundle("shaders");
    AddAsset(shaders, "s/Lit.asset", 9103, {9103, 9201});
    AssetBundleManager& manager = GetAssetBundleManager();
    for (AssetBundle* bundle : {&current, &textures, &shaders})
        manager.RegisterAssetBundle(*bundle);

    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.push_back(9001);
    ids.push_back(9101);
    // The unregistered name is skipped. 9001 brings 9002 from the current bundle's range, 9101
    // brings 9103 from the textures, and 9103 belongs to the shaders, whose range adds 9201. 9103
    // lies in two ranges but is expected once.
    manager.CollectPreloadData(&current, {"missing", "textures"}, ids);
    std::vector<int32_t> found = ToVector(ids);
    // Sorted here because the test is about which IDs are found, not their order.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int32_t> {9001, 9002, 9101, 9103, 9201}));

    // Without dependencies nothing is expanded; a loaded object is not expanded either.
    ids.clear();
    ids.push_back(9101);
    // Even the bundle's own range stays out: 9103 belongs to 9101 but is not added.
    manager.CollectPreloadData(&textures, {}, ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int32_t> {9101}));
    ids.clear();
    ids.push_back(current.GetInstanceID());
    manager.CollectPreloadData(&current, {"textures"}, ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int32_t> {current.GetInstanceID()}));
    for (AssetBundle* bundle : {&current, &textures, &shaders})
        manager.UnregisterAssetBundle(bundle);
}

// One thread collects preload data while this one registers and unregisters a dependency, so a
// lookup may meet the bundle at any moment of its coming or going.
TEST_F(AssetBundleTest, PreloadCollectionRunsWhileBundlesComeAndGo)
{
    AssetBundle& current = NewBundle("hub");
    AddAsset(current, "a/Hub.asset", 9301, {9301});
    AssetBundle& leaf = NewBundle("leaf");
    AddAsset(leaf, "l/Leaf.asset", 9401, {9401, 9402});
    AssetBundleManager& manager = GetAssetBundleManager();
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    std::thread loader([&]() {
        while (!stop.load())
        {
            dynamic_array<int32_t> ids(kMemTempAlloc);
            ids.push_back(9301);
            ids.push_back(9401);
            manager.CollectPreloadData(&current, {"leaf"}, ids);
            // With the leaf registered its range joins (three IDs); without it the two given stay.
            EXPECT_TRUE(ids.size() == 2 || ids.size() == 3);
            ++rounds;
        }
    });
    // Runs at least 2000 rounds and goes on until the other thread has collected 50 times. With a
    // fixed count alone, a thread that started late might never overlap with the changes.
    for (int i = 0; i < 2000 || rounds.load() < 50; ++i)
    {
        manager.RegisterAssetBundle(leaf);
        manager.UnregisterAssetBundle(&leaf);
    }
    // Set before the join, which would otherwise wait for a loop that never ends.
    stop.store(true);
    loader.join();
    EXPECT_GE(rounds.load(), 50);
}

TEST_F(AssetBundleTest, PendingLoadsThatAreDoneKeepTheirObjects)
{
    // A pending load whose state and ID lists the test sets directly, so nothing is really loaded.
    struct Load : AssetBundlePendingLoad
    {
        bool done = false;
        dynamic_array<int32_t> load { kMemTempAlloc };
        dynamic_array<int32_t> included { kMemTempAlloc };
        bool IsDone() const override { return done; }
        const dynamic_array<int32_t>& GetLoadIDs() const override { return load; }
        const dynamic_array<int32_t>& GetIncludedIDs() const override { return included; }
    } finished, running;
    finished.done = true;
    for (int32_t id : {30, 10, 20})
        finished.load.push_back(id);
    for (int32_t id : {20, 5})
        finished.included.push_back(id);
    running.load.push_back(99);
    AssetBundleManager& manager = GetAssetBundleManager();
    manager.AddPendingLoad(finished);
    manager.AddPendingLoad(running);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.push_back(1);
    // The IDs of the finished load join the 1 already there. The result is sorted, 20 is in both
    // lists but appears once, and 99 stays out because its load is still running.
    manager.CollectPendingLoadIDs(ids);
    EXPECT_EQ(ToVector(ids), (std::vector<int32_t> {1, 5, 10, 20, 30}));
    // The manager was given these locals by reference, so they are taken out before they go out of
    // scope.
    manager.RemovePendingLoad(finished);
    manager.RemovePendingLoad(running);
}

TEST_F(AssetBundleTest, CompatibilityChecksAndTheirMessages)
{
    AssetBundle& bundle = NewBundle("old");
    // Filled beforehand to show that a passing check clears the message.
    core::string message = "stale";
    EXPECT_TRUE(CheckRuntimeCompatibility(bundle, "old", message));
    EXPECT_EQ(message, "");
    bundle.m_RuntimeCompatibility = 0;
    EXPECT_FALSE(CheckRuntimeCompatibility(bundle, "old", message));
    EXPECT_EQ(message, "The AssetBundle 'old' could not be loaded because it is not compatible with this newer version of "
                       "the Vorna runtime. Rebuild the AssetBundle to fix this error.");

    std::bitset<kAssetBundleClassSlots> classes;
    classes.set(1);
    // Class 1 passes although the bundle's version map is empty, while class 48 needs an entry
    // there.
    EXPECT_TRUE(CheckClassVersions(bundle, classes, "old", message));
    classes.set(48);
    EXPECT_FALSE(CheckClassVersions(bundle, classes, "old", message));
    EXPECT_EQ(message, std::string("The AssetBundle 'old' could not be loaded because it contains run-time classes of "
                                   "incompatible version. Rebuild the AssetBundle to fix this error. Incompatible class: ") +
                           GetClassNameByID(48));
    // An empty class name would let the comparison above pass without naming any class.
    EXPECT_STRNE(GetClassNameByID(48), "");
    // Each entry pairs a class ID with its version. Once class 48 is listed, the same set of
    // classes passes.
    bundle.m_ClassVersionMap.push_back({1, 1});
    bundle.m_ClassVersionMap.push_back({48, 1});
    EXPECT_TRUE(CheckClassVersions(bundle, classes, "old", message));
    // An unknown file has nothing to compare.
    EXPECT_TRUE(CheckTypeHashes(Path("none.assets").c_str(), "old", message));
}

TEST_F(AssetBundleTest, TypeHashesMustMatchTheBuildsClasses)
{
    StoredFile file;
    file.objects = {{1, kStoredAssetClassID}};
    ASSERT_TRUE(file.WriteTo(Path("typed.assets")));
    PersistentManager& persistent = GetPersistentManager();
    const std::string path = Path("typed.assets");
    // The file is made known under its own path, because the check passes an unknown file without
    // comparing anything.
    ASSERT_TRUE(persistent.LoadExternalStream(path.c_str(), path.c_str(), 256, 0, -1));
    core::string message;
    // No build settings: every expected hash is zero, as the file's are.
    EXPECT_TRUE(CheckTypeHashes(path.c_str(), "typed", message));
    auto* settings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Only the class used in the file gets a hash other than zero. The file's own hash is zero, so
    // this one difference must be enough to refuse it.
    settings->m_RuntimeClassHashes[kStoredAssetClassID] = SerializedHash128 {Hash128(1, 2)};
    SetManagerInContext(kBuildSettingsSlot, settings);
    EXPECT_FALSE(CheckTypeHashes(path.c_str(), "typed", message));
    EXPECT_EQ(message, "The AssetBundle 'typed' could not be loaded because it contains run-time classes of incompatible "
                       "version. Rebuild the AssetBundle to fix this error.");
    // The slot is emptied before the settings are destroyed, so the context never points to a dead
    // manager and later tests again run without build settings.
    SetManagerInContext(kBuildSettingsSlot, nullptr);
    DestroyByID(settings->GetInstanceID());
    persistent.UnloadFile(path.c_str(), true);
}
