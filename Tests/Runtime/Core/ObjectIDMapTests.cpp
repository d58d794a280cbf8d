#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/ObjectIDMap.h"

namespace
{
Object* FakeObject(int32_t id)
{
    return reinterpret_cast<Object*>(static_cast<uintptr_t>(0x1000 + static_cast<uint32_t>(id) * 16u));
}
}

TEST(ObjectIDMap, JenkinsHashMatchesTheReferenceSteps)
{
    // Reference values of the six mixing steps on unsigned 32-bit arithmetic.
    EXPECT_EQ(ObjectIDMap::Hash(0), 0x6B4ED927u);
    EXPECT_EQ(ObjectIDMap::Hash(1), 0xB48681B6u);
}

TEST(ObjectIDMap, GrowsPastHalfFullToThePowerOfTwoThatKeepsItUnderHalf)
{
    ObjectIDMap map(0x20000);
    EXPECT_EQ(map.GetBucketCount(), 131072u);
    int32_t id = -12;
    for (int i = 0; i < 65536; ++i, id -= 2)
        map.Insert(id, FakeObject(id));
    EXPECT_EQ(map.GetBucketCount(), 131072u);
    map.Insert(id, FakeObject(id));
    id -= 2;
    EXPECT_EQ(map.GetBucketCount(), 262144u);
    for (int i = 65537; i < 200000; ++i, id -= 2)
        map.Insert(id, FakeObject(id));
    EXPECT_EQ(map.GetBucketCount(), 524288u);
    EXPECT_EQ(map.GetCount(), 200000u);

    // Erasing most entries shrinks the map at the next insertion, and keeps the rest.
    for (int32_t erase = -12; erase > -12 - 2 * 199000; erase -= 2)
        ASSERT_TRUE(map.Erase(erase));
    EXPECT_EQ(map.GetBucketCount(), 524288u);
    map.Insert(5, FakeObject(5));
    EXPECT_EQ(map.GetBucketCount(), 4096u);
    EXPECT_EQ(map.GetCount(), 1001u);
    for (int32_t kept = -12 - 2 * 199000; kept > id; kept -= 2)
        ASSERT_EQ(map.Find(kept), FakeObject(kept));
    EXPECT_EQ(map.Find(-12), nullptr);
}

// Reserving for a batch ends at the size the inserts one by one would reach, and drops the
// deleted entries a pending shrink would have.
TEST(ObjectIDMap, ReserveGrowsOnceToTheSizeTheInsertsWouldReach)
{
    for (const int count : { 10, 15, 16, 1000, 100000 })
    {
        ObjectIDMap oneByOne(32);
        ObjectIDMap reserved(32);
        for (int32_t id = 2; id < 2 + 2 * 40; id += 2)
        {
            oneByOne.Insert(id, FakeObject(id));
            reserved.Insert(id, FakeObject(id));
        }
        for (int32_t id = 2; id < 2 + 2 * 30; id += 2)
        {
            oneByOne.Erase(id);
            reserved.Erase(id);
        }
        reserved.Reserve(size_t(count));
        // The pending shrink is taken into the one rebuild: the inserts rebuild nothing more.
        const size_t reservedBuckets = reserved.GetBucketCount();
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t id = 1000 + 2 * i;
            oneByOne.Insert(id, FakeObject(id));
            reserved.Insert(id, FakeObject(id));
        }
        EXPECT_EQ(reserved.GetBucketCount(), oneByOne.GetBucketCount()) << count;
        EXPECT_EQ(reservedBuckets, oneByOne.GetBucketCount()) << count;
        EXPECT_EQ(reserved.GetCount(), oneByOne.GetCount()) << count;
        EXPECT_EQ(reserved.Find(1000 + 2 * (count - 1)), FakeObject(1000 + 2 * (count - 1)));
        EXPECT_EQ(reserved.Find(62), FakeObject(62));
        EXPECT_EQ(reserved.Find(2), nullptr);
    }
}

// A reserve whose rebuild keeps the bucket count (a pending shrink and the batch cancel out)
// reuses the buckets: the entries end where a rebuild into a new block puts them, the survivors
// reinserted in their former bucket order.
TEST(ObjectIDMap, ARebuildAtTheSameSizeLaysOutTheEntriesAsANewBlockWould)
{
    for (const int32_t kept : { 0, 1, 100 })
    {
        SCOPED_TRACE(kept);
        ObjectIDMap map(32);
        for (int32_t id = 2; id <= 2000; id += 2)
            map.Insert(id, FakeObject(id));
        for (int32_t id = 2; id <= 2000 - 2 * kept; id += 2)
            map.Erase(id);
        const size_t buckets = map.GetBucketCount();
        // The survivors in the map's bucket order, into a new block of the same size.
        ObjectIDMap fresh(buckets);
        map.ForEach([&](int32_t id, Object* value) { fresh.Insert(id, value); });
        map.Reserve(900);
        fresh.Reserve(900);
        ASSERT_EQ(map.GetBucketCount(), buckets);
        ASSERT_EQ(fresh.GetBucketCount(), buckets);
        for (int32_t id = 5000; id < 5000 + 2 * 900; id += 2)
        {
            map.Insert(id, FakeObject(id));
            fresh.Insert(id, FakeObject(id));
        }
        std::vector<int32_t> order;
        std::vector<int32_t> freshOrder;
        map.ForEach([&](int32_t id, Object* value) {
            order.push_back(id);
            EXPECT_EQ(value, FakeObject(id));
        });
        fresh.ForEach([&](int32_t id, Object*) { freshOrder.push_back(id); });
        EXPECT_EQ(order, freshOrder);
        EXPECT_EQ(map.GetCount(), size_t(kept) + 900u);
        EXPECT_EQ(map.Find(2), nullptr);
        EXPECT_EQ(map.Find(2000), kept > 0 ? FakeObject(2000) : nullptr);
    }
}

TEST(ObjectIDMap, InsertKeepsAnExistingEntryAndReusesDeletedBuckets)
{
    ObjectIDMap map(32);
    EXPECT_TRUE(map.Insert(2, FakeObject(2)));
    EXPECT_FALSE(map.Insert(2, FakeObject(4)));
    EXPECT_EQ(map.Find(2), FakeObject(2));
    EXPECT_TRUE(map.Erase(2));
    EXPECT_FALSE(map.Erase(2));
    EXPECT_EQ(map.Find(2), nullptr);
    EXPECT_TRUE(map.Insert(2, FakeObject(4)));
    EXPECT_EQ(map.Find(2), FakeObject(4));
    EXPECT_EQ(map.GetCount(), 1u);
}

TEST(ObjectIDMap, AgreesWithAStandardMapUnderMixedOperations)
{
    ObjectIDMap map(32);
    std::unordered_map<int32_t, Object*> reference;
    uint32_t state = 12345;
    for (int step = 0; step < 20000; ++step)
    {
        state = state * 1664525u + 1013904223u;
        const int32_t key = static_cast<int32_t>(state >> 20) * 2 - 2000;
        if (key == -2)
            continue;
        if ((state & 3) == 0)
        {
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
        }
        else
        {
            map.Insert(key, FakeObject(key));
            reference.emplace(key, FakeObject(key));
        }
    }
    EXPECT_EQ(map.GetCount(), reference.size());
    size_t visited = 0;
    map.ForEach([&](int32_t key, Object* value) {
        ++visited;
        EXPECT_EQ(reference.at(key), value);
    });
    EXPECT_EQ(visited, reference.size());
}

// The run hash puts 16 consecutive IDs in neighbouring buckets: runs of IDs, IDs 32 apart (all at
// the same place in their runs), negative runtime IDs and odd keys sharing a bucket with their even
// neighbour all stay findable through inserts, erases and the rebuilds they cause (-2 and -1 are
// the map's own markers).
TEST(InstanceIDHashMap, RunHashAgreesWithAStandardMap)
{
    struct Case
    {
        int32_t first;
        int32_t stride;
        int32_t count;
    };
    const Case cases[] = { { 2, 2, 100000 }, { -4, -2, 5000 }, { 2, 32, 20000 }, { 64, 1 << 16, 3000 }, { 3, 1, 5000 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stride);
        InstanceIDHashMap<Object*, InstanceIDRunHash> map;
        std::unordered_map<int32_t, Object*> reference;
        for (int32_t i = 0; i < c.count; ++i)
        {
            const int32_t key = c.first + i * c.stride;
            map.Insert(key, FakeObject(key));
            reference.emplace(key, FakeObject(key));
        }
        for (int32_t i = 0; i < c.count; i += 3)
        {
            const int32_t key = c.first + i * c.stride;
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
        }
        EXPECT_EQ(map.GetCount(), reference.size());
        for (int32_t i = 0; i < c.count; ++i)
        {
            const int32_t key = c.first + i * c.stride;
            const auto found = reference.find(key);
            ASSERT_EQ(map.Find(key), found != reference.end() ? found->second : nullptr) << key;
        }
        size_t visited = 0;
        map.ForEach([&](int32_t key, Object* value) {
            ++visited;
            EXPECT_EQ(reference.at(key), value);
        });
        EXPECT_EQ(visited, reference.size());
    }
}

TEST(InstanceIDHashMap, FindOrInsertAndEraseIfKeepTheOtherEntries)
{
    struct Entry
    {
        int32_t count;
        bool done;
    };
    InstanceIDHashMap<Entry> map;
    for (int32_t key = 2; key <= 400; key += 2)
        map.FindOrInsert(key).count = key;
    ++map.FindOrInsert(10).count;
    EXPECT_EQ(map.GetCount(), 200u);
    EXPECT_EQ(map.Find(10).count, 11);
    EXPECT_EQ(map.FindValue(3), nullptr);
    EXPECT_EQ(map.Find(3).count, 0);

    // Erasing while walking leaves every other entry where its probe finds it.
    map.EraseIf([](int32_t key, const Entry&) { return key % 4 == 0; });
    EXPECT_EQ(map.GetCount(), 100u);
    for (int32_t key = 2; key <= 400; key += 2)
        EXPECT_EQ(map.Contains(key), key % 4 != 0) << key;
}
