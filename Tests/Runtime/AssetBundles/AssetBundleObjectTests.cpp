/*
 * Checks how a bundle object stores its fields, reads two older layouts, answers lookups by asset
 * name and by instance ID, and leaves the manager on unload. The two local structs stand for old
 * stored bundles: each is written out and read back into a real AssetBundle, so their field names
 * and version numbers are test data. Bundles come from the fixture's NewBundle, which notes them
 * for tear-down. A container filled by hand needs BuildLookupTables before assets are looked up in
 * it, while a read or a remap rebuilds the tables itself.
 */
#include <gtest/gtest.h>

#include <map>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// The first stored layout: assets by path only, and the main asset as a plain reference.
struct BundleVersion1
{
    // Each value is a bare reference with no preload range, so the reader has to fill in the range
    // itself; the test below expects index 0 and size 0.
    std::multimap<core::string, PPtr<Object>> container;
    PPtr<Object> mainAsset;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version tells this layout from the later ones, in which the same field names hold
        // other types.
        transfer.SetVersion(1);
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
    }
};

// The second layout: the current fields without the runtime compatibility.
struct BundleVersion2
{
    dynamic_array<PPtr<Object>> preloadTable { kMemDynamicArray };
    AssetBundle::Container container;
    AssetBundleAssetInfo mainAsset;
    AssetBundleClassVersions classVersions;
    core::string name;
    std::vector<core::string> dependencies;
    bool streamed = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // These are the names the current class stores, in the same order, with m_Name and
        // m_RuntimeCompatibility absent.
        transfer.SetVersion(2);
        transfer.Transfer(preloadTable, "m_PreloadTable");
        transfer.Transfer(container, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
        transfer.Transfer(classVersions, "m_ClassVersionMap");
        transfer.Transfer(name, "m_AssetBundleName");
        transfer.Transfer(dependencies, "m_Dependencies");
        transfer.Transfer(streamed, "m_IsStreamedSceneAssetBundle");
        transfer.Align();
    }
};
}

TEST_F(AssetBundleTest, NewBundleIsCompatibleAndHidden)
{
    AssetBundle& bundle = NewBundle("fresh");
    // A new bundle starts at 1 while one read from an older layout ends at 0, so the value tells
    // them apart.
    EXPECT_EQ(bundle.m_RuntimeCompatibility, 1u);
    // 61 is 1 + 4 + 8 + 16 + 32, so of the low six bits just the one worth 2 is clear.
    EXPECT_EQ(bundle.GetHideFlags(), 61u);
    EXPECT_TRUE(bundle.IgnoresDependencyTracking());
    EXPECT_EQ(bundle.GetClassID(), 142);
}

TEST_F(AssetBundleTest, StoresItsFieldsInOrderAtVersionThree)
{
    AssetBundle& bundle = NewBundle("props");
    bundle.m_PreloadTable.push_back(PPtr<Object>());
    // No object is made for ID 11. The entries carry the bare number, which is enough for storing
    // and for FindAsset.
    bundle.m_PreloadTable[0].SetInstanceID(11);
    bundle.m_Container.emplace("assets/props/Ramp.prefab", Info(0, 1, 11));
    bundle.m_MainAsset = Info(0, 1, 11);
    bundle.m_ClassVersionMap.push_back({48, 1});
    bundle.m_AssetBundleName = "props";
    bundle.m_Dependencies = {"textures"};
    bundle.m_IsStreamedSceneAssetBundle = true;

    TypeTree tree = BuildTypeTree(bundle);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ(root.GetNode().m_Version, 3);
    std::vector<std::string> fields;
    // Walks the direct children of the root, so nodes nested inside the container or the main
    // asset stay out of the list.
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        fields.push_back(child.GetName());
    const std::vector<std::string> expected = {"m_Name", "m_PreloadTable", "m_Container", "m_MainAsset", "m_ClassVersionMap",
                                               "m_RuntimeCompatibility", "m_AssetBundleName", "m_Dependencies",
                                               "m_IsStreamedSceneAssetBundle"};
    EXPECT_EQ(fields, expected);

    AssetBundle& copy = NewBundle("");
    // A new bundle already holds 1, so without this reset the check for 1 below would pass even if
    // the field were not read.
    copy.m_RuntimeCompatibility = 0;
    ReadObject(copy, WriteObject(bundle));
    EXPECT_EQ(copy.m_AssetBundleName, "props");
    EXPECT_EQ(copy.m_Dependencies, bundle.m_Dependencies);
    EXPECT_EQ(copy.m_RuntimeCompatibility, 1u);
    EXPECT_TRUE(copy.m_IsStreamedSceneAssetBundle);
    ASSERT_EQ(copy.m_ClassVersionMap.size(), 1u);
    EXPECT_EQ(copy.m_ClassVersionMap[0], std::make_pair(48, 1));
    // The read rebuilt the lookups.
    ASSERT_NE(copy.FindAsset(11), nullptr);
    EXPECT_EQ(copy.GetNameLookup().count("Ramp"), 1u);
}

TEST_F(AssetBundleTest, ReadsTheOlderLayouts)
{
    BundleVersion1 first;
    PPtr<Object> seven;
    seven.SetInstanceID(7);
    first.container.emplace("assets/Seven.asset", seven);
    first.mainAsset = seven;
    AssetBundle& one = NewBundle("");
    StoreAndSafeRead(first, "AssetBundle", one);
    ASSERT_EQ(one.m_Container.size(), 1u);
    const AssetBundleAssetInfo& info = one.m_Container.begin()->second;
    EXPECT_EQ(one.m_Container.begin()->first, "assets/Seven.asset");
    EXPECT_EQ(info.preloadIndex, 0);
    EXPECT_EQ(info.preloadSize, 0);
    EXPECT_EQ(info.asset.GetInstanceID(), 7);
    EXPECT_EQ(one.m_MainAsset.asset.GetInstanceID(), 7);
    // The target was created with 1, so a 0 here shows that the read itself sets the value when
    // the layout has no such field.
    EXPECT_EQ(one.m_RuntimeCompatibility, 0u);
    EXPECT_NE(one.FindAsset(7), nullptr);

    BundleVersion2 second;
    second.name = "old";
    second.container.emplace("a/B.asset", Info(0, 0, 9));
    AssetBundle& two = NewBundle("");
    StoreAndSafeRead(second, "AssetBundle", two);
    EXPECT_EQ(two.m_RuntimeCompatibility, 0u);
    EXPECT_EQ(two.m_AssetBundleName, "old");
    EXPECT_NE(two.FindAsset(9), nullptr);
}

TEST_F(AssetBundleTest, LooksAssetsUpByNameAndID)
{
    AssetBundle& bundle = NewBundle("trees");
    for (int32_t id : {21, 22, 23})
    {
        bundle.m_PreloadTable.push_back(PPtr<Object>());
        bundle.m_PreloadTable.back().SetInstanceID(id);
    }
    // A range is a start and a count in the preload table: (0, 2) covers IDs 21 and 22, and (2, 0)
    // is empty.
    bundle.m_Container.emplace("x/Tree.prefab", Info(0, 2, 21));
    bundle.m_Container.emplace("y/Tree.asset", Info(2, 0, 23));
    // A second key for an asset keeps the first key's range.
    bundle.m_Container.emplace("z/Again.prefab", Info(2, 1, 21));
    bundle.BuildLookupTables();
    // x/Tree.prefab and y/Tree.asset both reduce to Tree, so the name lookup has to keep
    // duplicates.
    EXPECT_EQ(bundle.GetNameLookup().count("Tree"), 2u);
    // The extension starts at the last dot of the last path part: the dot in the folder a.b does
    // not count, and c.d.e loses just .e.
    EXPECT_EQ(AssetBundleAssetName("a.b/c.d.e"), "c.d");
    EXPECT_EQ(AssetBundleAssetName("plain"), "plain");

    dynamic_array<int32_t> ids(kMemTempAlloc);
    EXPECT_TRUE(bundle.GetPreloadData(21, ids));
    // ID 21 sits under two keys. The result comes from (0, 2); the range (2, 1) of the other key
    // would have given 23.
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), (std::vector<int32_t> {21, 22}));
    ids.clear();
    EXPECT_TRUE(bundle.GetPreloadData(23, ids));
    // A known asset with an empty range succeeds with no IDs, while the unknown ID 99 fails, so an
    // empty list alone does not mean a missing asset.
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(bundle.GetPreloadData(99, ids));
}

TEST_F(AssetBundleTest, LevelNamesOnlyForSceneBundles)
{
    AssetBundle& assets = NewBundle("assets");
    assets.m_Container.emplace("Assets/Scenes/Park.scene", Info(0, 0, 1));
    EXPECT_TRUE(assets.GetLevelNames().empty());
    AssetBundle& scenes = NewBundle("scenes", true);
    scenes.m_Container.emplace("Assets/Scenes/Park.scene", Info(0, 0, 1));
    scenes.m_Container.emplace("Assets/Scenes/Bowl.scene", Info(0, 0, 2));
    // Park was added first but Bowl comes back first, so the names do not follow the order of
    // insertion.
    EXPECT_EQ(scenes.GetLevelNames(), (std::vector<core::string> {"Bowl", "Park"}));
}

TEST_F(AssetBundleTest, UnloadWithoutReaderOnlyUnregisters)
{
    AssetBundle& bundle = NewBundle("lonely", true);
    bundle.m_Container.emplace("Scenes/Lonely.scene", Info(0, 0, 1));
    AssetBundleManager& manager = GetAssetBundleManager();
    manager.RegisterAssetBundle(bundle);
    ASSERT_EQ(manager.FindBundleByName("lonely"), &bundle);
    // Taken before Unload, so the later IsLoaded check does not have to go through the bundle.
    const int32_t id = bundle.GetInstanceID();
    LogRecorderForTests log;
    bundle.Unload(true);
    EXPECT_EQ(manager.FindBundleByName("lonely"), nullptr);
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {"Resource file has already been unloaded."}));
    EXPECT_TRUE(IsLoaded(id));
    // Registering again shows the scene left the scene map too.
    AssetBundle& other = NewBundle("other", true);
    other.m_Container.emplace("Scenes/Lonely.scene", Info(0, 0, 1));
    manager.RegisterAssetBundle(other);
    // The count is still the single message from Unload, so registering the same scene path under
    // another bundle drew no complaint.
    EXPECT_TRUE(log.Messages().size() == 1);
    // Takes the bundle out of the shared manager before tear-down destroys the object.
    manager.UnregisterAssetBundle(&other);
}

TEST_F(AssetBundleTest, ARemapRebuildsTheLookups)
{
    struct Shift : GenerateIDFunctor
    {
        // 0 is the null reference and has to stay 0, or empty references would turn into ID 1000.
        int32_t Remap(int32_t instanceID, uint32_t) override { return instanceID == 0 ? 0 : instanceID + 1000; }
    } shift;
    AssetBundle& bundle = NewBundle("shifted");
    bundle.m_Container.emplace("a/Moved.asset", Info(0, 0, 31));
    bundle.BuildLookupTables();
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&shift);
    remap.TransferRoot(bundle, "AssetBundle");
    // 31 has become 1031. That the old ID is no longer found shows the table was rebuilt and not
    // merely added to.
    EXPECT_EQ(bundle.FindAsset(31), nullptr);
    EXPECT_NE(bundle.FindAsset(1031), nullptr);
}
