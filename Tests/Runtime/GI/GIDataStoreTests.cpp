// The key sets and the data store: sorting drops duplicates, the content hash ignores order and
// cuts a difference short, and the store loads a system's files into one entry, drops the whole
// entry when its image or chart map is bad, commits, prunes, and makes the working buffers on
// demand (none without the material data).
#include "Tests/Runtime/GI/GITestSupport.h"

#include <algorithm>
#include <set>

#include "Platform/GIKit/EnlightenMaterials.h"
#include "Runtime/GI/GIDataStore.h"
#include "Runtime/GI/SortedKeyArray.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace gitest
{
namespace
{
// Two different values give two different hashes, and the value stays readable in u64[0], where
// Firsts and Entries read it back.
Hash128 Key(uint64_t value)
{
    return Hash128(value, value * 3);
}

using KeySet = SortedKeyArray<SortedKey>;

// The keys are sorted here, so a comparison does not depend on the order in which Difference fills
// its lists.
std::vector<uint64_t> Firsts(const dynamic_array<SortedKey>& keys)
{
    std::vector<uint64_t> out;
    for (const SortedKey& key : keys)
        out.push_back(key.key.u64[0]);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SortedKeyArrayTest, SortingDropsDuplicatesAndTheHashIgnoresOrder)
{
    // Both sets end up with the keys 1, 3 and 5: a from five appends with two duplicates, b from a
    // range in another order.
    KeySet a, b;
    for (uint64_t v : {5, 1, 3, 1, 5})
        a.Append(SortedKey{Key(v)});
    const SortedKey range[] = {{Key(3)}, {Key(5)}, {Key(1)}};
    b.AppendRange(std::begin(range), std::end(range));
    // Sorted without duplicates, 5, 1, 3, 1, 5 becomes 1, 3, 5, so Key(1) is found at index 0 and
    // three keys remain. A missing key gives -1.
    EXPECT_EQ(0, a.Find(Key(1)));
    EXPECT_EQ(-1, a.Find(Key(2)));
    EXPECT_EQ(3u, a.Size());
    EXPECT_EQ(a.GetContentHash(), b.GetContentHash());
    dynamic_array<SortedKey> toAdd(kMemTempAlloc), toRemove(kMemTempAlloc);
    EXPECT_EQ(0u, KeySet::Difference(a, b, toAdd, toRemove));
    EXPECT_TRUE(toAdd.empty() && toRemove.empty());

    // RemoveAt takes an index, so the key must be present: a -1 from Find would turn into a huge
    // size_t.
    b.RemoveAt(size_t(b.Find(Key(3))));
    b.Append(SortedKey{Key(9)});
    EXPECT_NE(a.GetContentHash(), b.GetContentHash());
    // a holds 1, 3, 5 and b now 1, 5, 9. The first set is the current one and the second the
    // wanted one: 9 is to be added and 3 removed, and the result counts both lists.
    EXPECT_EQ(2u, KeySet::Difference(a, b, toAdd, toRemove));
    EXPECT_EQ(std::vector<uint64_t>{9}, Firsts(toAdd));
    EXPECT_EQ(std::vector<uint64_t>{3}, Firsts(toRemove));
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(Hash128(), a.GetContentHash());
}

// An entry that carries more than its key. order is the number of the append, which tells entries
// with equal keys apart and shows which of them a sort has kept.
struct PayloadEntry
{
    Hash128 key;
    int order;
};

// The plain reference: a stable sort of the entries as they stand, the first of equal keys kept.
std::vector<std::pair<uint64_t, int>> StableSorted(const SortedKeyArray<PayloadEntry>& set)
{
    std::vector<PayloadEntry> entries(set.begin(), set.end());
    std::stable_sort(entries.begin(), entries.end(), [](const PayloadEntry& a, const PayloadEntry& b) { return a.key < b.key; });
    // unique compares neighbours only, so it depends on the sort before it. As that sort is
    // stable, the entry appended first leads its run of equal keys and is the one kept.
    entries.erase(std::unique(entries.begin(), entries.end(), [](const PayloadEntry& a, const PayloadEntry& b) { return a.key == b.key; }),
                  entries.end());
    std::vector<std::pair<uint64_t, int>> out;
    for (const PayloadEntry& entry : entries)
        out.push_back({entry.key.u64[0], entry.order});
    return out;
}

// Gives the same pairs as StableSorted but in the set's own order, so that comparing the two
// checks the order as well.
std::vector<std::pair<uint64_t, int>> Entries(const SortedKeyArray<PayloadEntry>& set)
{
    std::vector<std::pair<uint64_t, int>> out;
    for (const PayloadEntry& entry : set)
        out.push_back({entry.key.u64[0], entry.order});
    return out;
}

// A sorted set appended to (a few entries, duplicates of the front's keys and of each other among
// them, or many), or with an entry moved by a removal, sorts exactly as a stable sort of it does.
TEST(SortedKeyArrayTest, SortingAfterAppendsKeepsTheStableOrderAndTheFirstOfEqualKeys)
{
    // The set starts with the even keys 0 to 38. The lists cover no append, a new key in the
    // middle, a duplicate of the first key, a key past the end, and mixes with repeated keys.
    const std::vector<std::vector<uint64_t>> appends = {{}, {7}, {0}, {40}, {12, 12, 3}, {5, 40, 0, 21, 21, 9, 2, 18}, {30, 1, 8, 8, 16, 2, 4, 6, 10, 12}};
    for (const std::vector<uint64_t>& added : appends)
        for (const bool removeFirst : {false, true})
        {
            // The first twenty entries get the orders 0 to 19 and the appended ones start at 20.
            // With 12, 12, 3 appended, key 12 keeps order 6, the entries 20 and 21 are dropped,
            // and 3 comes in with order 22.
            SortedKeyArray<PayloadEntry> set;
            int order = 0;
            for (uint64_t v = 0; v < 40; v += 2)
                set.Append(PayloadEntry{Key(v), order++});
            set.Sort();
            // This changes which duplicate wins: with 0 appended, key 0 keeps order 0 if the front
            // stayed, but has order 20 if the front was removed.
            if (removeFirst)
                set.RemoveAt(0);
            for (uint64_t v : added)
                set.Append(PayloadEntry{Key(v), order++});
            // The reference must be taken before Sort. Taken afterwards it would start from
            // entries already sorted and stripped of duplicates, and could no longer show a wrong
            // choice.
            const std::vector<std::pair<uint64_t, int>> expected = StableSorted(set);
            set.Sort();
            EXPECT_EQ(Entries(set), expected) << added.size() << " appended, first removed: " << removeFirst;
        }
}

// A set whose hash is stale gives the lists a walk gives; equal sets answer 0 and then hold the
// hash their keys have, so the next call answers from the hashes.
TEST(SortedKeyArrayTest, ADifferenceWithAStaleHashWalksAndEqualSetsShareTheirHash)
{
    // The three sets hold the same keys 0 to 19, wanted in reverse order. fresh is never passed to
    // Difference, so its hash is an independent reference for the other two.
    KeySet current, wanted, fresh;
    for (uint64_t v = 0; v < 20; ++v)
    {
        current.Append(SortedKey{Key(v)});
        wanted.Append(SortedKey{Key(19 - v)});
        fresh.Append(SortedKey{Key(v)});
    }
    const Hash128 expected = fresh.GetContentHash();
    dynamic_array<SortedKey> toAdd(kMemTempAlloc), toRemove(kMemTempAlloc);
    for (const bool currentKnown : {false, true})
    {
        // The first pass compares with neither hash known, the second with only that of current
        // known.
        if (currentKnown)
            current.GetContentHash();
        // Taking a key out and putting the same one back leaves the set equal but makes its hash
        // stale, which each pass needs.
        wanted.RemoveAt(size_t(wanted.Find(Key(0))));
        wanted.Append(SortedKey{Key(0)});
        EXPECT_EQ(0u, KeySet::Difference(current, wanted, toAdd, toRemove));
        EXPECT_TRUE(toAdd.empty() && toRemove.empty());
        EXPECT_EQ(expected, current.GetContentHash());
        EXPECT_EQ(expected, wanted.GetContentHash());
    }
    // Same size, different keys, hashes stale: the walk's lists.
    wanted.RemoveAt(size_t(wanted.Find(Key(4))));
    wanted.Append(SortedKey{Key(100)});
    // Both sets still have twenty keys, so their sizes give nothing away. wanted has 100 in place
    // of 4 and current has 50 in place of 7, so 7 and 100 are missing from current while 4 and 50
    // are surplus: four differences.
    current.RemoveAt(size_t(current.Find(Key(7))));
    current.Append(SortedKey{Key(50)});
    EXPECT_EQ(4u, KeySet::Difference(current, wanted, toAdd, toRemove));
    EXPECT_EQ((std::vector<uint64_t>{7, 100}), Firsts(toAdd));
    EXPECT_EQ((std::vector<uint64_t>{4, 50}), Firsts(toRemove));
}

class GIDataStoreTest : public testing::Test
{
protected:
    core::string Folder() const { return m_Folder.path.c_str(); }
    // The four loads the GI manager makes for a system.
    bool AddSystem(const Hash128& hash)
    {
        // The results are joined with &= and not with &&, so every load runs even after one has
        // failed. The bad image test needs this: its material data is loaded after the core was
        // refused.
        bool loaded = m_Store.AddInputWorkspace(Folder(), hash);
        loaded &= m_Store.AddVisibilityData(Folder(), hash);
        loaded &= m_Store.AddSystemCore(Folder(), hash);
        loaded &= m_Store.AddMaterialData(Folder(), hash);
        return loaded;
    }
    // The folder is declared before the store, so it is destroyed after it.
    TemporaryFolder m_Folder;
    GIDataStore m_Store;
};

TEST_F(GIDataStoreTest, SystemsAreLoadedCommittedAndPruned)
{
    // The first key names the files and is the one the store is asked for. The second is the
    // system's own GUID.
    ASSERT_TRUE(WriteSystemFiles(m_Folder.path, Key(1), Key(101), 8));
    ASSERT_TRUE(WriteSystemFiles(m_Folder.path, Key(2), Key(102), 8));
    EXPECT_TRUE(AddSystem(Key(1)));
    EXPECT_TRUE(AddSystem(Key(2)));
    EXPECT_EQ(2u, m_Store.GetSystemEntryCount());
    // An entry counts as soon as its files are loaded, but GetLoadedSystems lists it only after
    // CommitNewData.
    EXPECT_TRUE(m_Store.GetLoadedSystems().Empty());
    m_Store.CommitNewData();
    EXPECT_EQ(2u, m_Store.GetLoadedSystems().Size());
    RadiosityData* data = m_Store.FindSystemData(Key(1));
    ASSERT_NE(nullptr, data);
    EXPECT_NE(nullptr, data->inputWorkspace);
    EXPECT_NE(nullptr, data->visibilityData);
    EXPECT_NE(nullptr, data->rgbxTexture);
    EXPECT_NE(nullptr, data->chartMap);

    KeySet wanted;
    wanted.Append(SortedKey{Key(2)});
    // The set names what stays, so Key(1) goes and Key(2) is kept.
    m_Store.RemoveSystemsNotIn(wanted);
    EXPECT_EQ(nullptr, m_Store.FindSystemData(Key(1)));
    EXPECT_EQ(1u, m_Store.GetLoadedSystems().Size());
    m_Store.RemoveSystem(Key(2));
    EXPECT_EQ(0u, m_Store.GetSystemEntryCount());
}

TEST_F(GIDataStoreTest, ABadImageDropsTheCoreButTheMaterialDataStays)
{
    ASSERT_TRUE(WriteSystemFiles(m_Folder.path, Key(1), Key(101), 8));
    // Four bytes take the place of the image, while the system's other files stay good.
    ASSERT_TRUE(WriteBytes(m_Folder.path, BuildGIFileName(Key(1), "rgb"), {'F', 'O', 'R', 'M'}));
    LogCapture log;
    EXPECT_FALSE(AddSystem(Key(1)));
    RadiosityData* data = m_Store.FindSystemData(Key(1));
    ASSERT_NE(nullptr, data);
    // The input workspace had loaded before the core failed and was dropped with it. The material
    // data came after the failure, so the entry exists with that alone.
    EXPECT_EQ(nullptr, data->system);
    EXPECT_EQ(nullptr, data->inputWorkspace);
    EXPECT_NE(nullptr, data->materialData);
    m_Store.CommitNewData();
    // An entry without its core is not listed as loaded, even after a commit.
    EXPECT_TRUE(m_Store.GetLoadedSystems().Empty());
    m_Store.RemoveSystem(Key(1));
}

TEST_F(GIDataStoreTest, WorkingBuffersAreMadeOnDemandAtHalfTheOutputSize)
{
    ASSERT_TRUE(WriteSystemFiles(m_Folder.path, Key(1), Key(101), 8));
    // 64 x 32 of output: 32 x 16 texels of albedo and emission.
    Enlighten::RadSystemCore* core = Enlighten::CreateRadSystemCore(Geo::GeoGuid{101, 303}, 64, 32, 64);
    Enlighten::AllocateBlock(core->blocks[0], 0, 64 * 32 * 4);
    ASSERT_TRUE(SaveGIFile(Folder(), BuildGIFileName(Key(1), "rsc", -1),
                           &WriteKitObject<Enlighten::RadSystemCore, &Enlighten::WriteRadSystemCore>, core));
    Enlighten::ReleaseRadSystemCore(core);
    ASSERT_TRUE(m_Store.AddInputWorkspace(Folder(), Key(1)));
    ASSERT_TRUE(m_Store.AddSystemCore(Folder(), Key(1)));
    // The reference is used again after AddMaterialData, so that load has to fill this same entry
    // without moving it. The visibility data is left out, as the buffers do not need it.
    RadiosityData& data = *m_Store.FindSystemData(Key(1));
    // Without the material data nothing is made.
    EXPECT_EQ(nullptr, data.GetAlbedoBuffer());
    EXPECT_EQ(nullptr, data.albedoTextureData);
    ASSERT_TRUE(m_Store.AddMaterialData(Folder(), Key(1)));
    int32_t width = 0, height = 0;
    ASSERT_TRUE(data.GetAlbedoTextureSize(width, height));
    EXPECT_EQ(32, width);
    EXPECT_EQ(16, height);
    ASSERT_NE(nullptr, data.GetAlbedoBuffer());
    EXPECT_NE(nullptr, data.GetEmissiveBuffer());
    EXPECT_NE(nullptr, data.GetDynamicMaterialWorkspace());
    ASSERT_NE(nullptr, data.GetAlbedoTextureData());
    // 32 x 16 texels of four bytes are 2048 bytes. The bytes are unsigned, so a maximum of 0 means
    // that all of them start at zero.
    EXPECT_EQ(0, *std::max_element(data.albedoTextureData, data.albedoTextureData + 2048));
    m_Store.RemoveSystem(Key(1));
}

TEST_F(GIDataStoreTest, AProbeSetNeedsItsPositions)
{
    // The core has two probes, and the positions written further down are two as well.
    Enlighten::RadProbeSetCore* core = Enlighten::CreateRadProbeSetCore(Geo::GeoGuid{5, 5}, 2);
    ASSERT_TRUE(SaveGIFile(Folder(), BuildGIFileName(Key(7), "rpc", -1),
                           &WriteKitObject<Enlighten::RadProbeSetCore, &Enlighten::WriteRadProbeSetCore>, core));
    Enlighten::ReleaseRadProbeSetCore(core);
    {
        LogCapture log;
        // Only the core file exists so far. The load fails and leaves no entry behind, and the
        // same call succeeds once the positions are written.
        EXPECT_FALSE(m_Store.AddProbeSet(Folder(), Key(7)));
        EXPECT_EQ(nullptr, m_Store.FindProbeSetData(Key(7)));
    }
    ProbeSetPositions positions(kMemTempAlloc);
    positions.resize(2);
    ASSERT_TRUE(SaveGIFile(Folder(), BuildGIFileName(Key(7), "pos"), &WriteEngineObject<ProbeSetPositions, &WriteProbeSetPositions>,
                           &positions));
    EXPECT_TRUE(m_Store.AddProbeSet(Folder(), Key(7)));
    m_Store.CommitNewData();
    // An empty wanted set keeps nothing, so the one probe set goes.
    KeySet none;
    m_Store.RemoveProbeSetsNotIn(none);
    EXPECT_EQ(0u, m_Store.GetProbeSetEntryCount());
}
} // namespace
} // namespace gitest
