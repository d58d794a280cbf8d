// The texture-id hash map: growth at half load, reuse of deleted buckets, the shrink rule,
// and the native texture map over it.
#include <gtest/gtest.h>

#include <set>

#include "Runtime/GfxDevice/IntPointerHashMap.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"

namespace
{
// Gives each key a distinct pointer that is compared but never dereferenced. Key 11 gives 11 * 16
// + 8 = 184, and the 8 keeps key 0 from giving null.
void* ValueFor(int32_t key)
{
    return reinterpret_cast<void*>(uintptr_t(key) * 16 + 8);
}

class IntPointerHashMapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The two marker keys are set before the first insertion, and no test may use -1 or -2 as
        // an ordinary key.
        map.SetEmptyKey(-1);
        map.SetDeletedKey(-2);
    }
    void Insert(int32_t key)
    {
        // Room is made here because InsertNoResize does not resize; shrinking after erasures
        // happens in this step too.
        map.ResizeDelta(1);
        EXPECT_TRUE(map.InsertNoResize(key, ValueFor(key)).inserted) << key;
    }
    IntPointerHashMap map;
};

TEST(IntPointerHash, IsTheSixShiftIntegerHash)
{
    // Worked by hand from the shift-and-add steps.
    uint32_t k = 11;
    // The arithmetic relies on unsigned 32-bit wraparound.
    k = (k + 0x7ED55D16u) + (k << 12);
    k = (k ^ 0xC761C23Cu) ^ (k >> 19);
    k = (k + 0x165667B1u) + (k << 5);
    k = (k + 0xD3A2646Cu) ^ (k << 9);
    k = (k + 0xFD7046C5u) + (k << 3);
    k = (k ^ 0xB55A4F09u) ^ (k >> 16);
    EXPECT_EQ(k, HashInteger32(11));
    EXPECT_NE(HashInteger32(11), HashInteger32(12));
}

TEST_F(IntPointerHashMapTest, SixteenKeysFitThirtyTwoBucketsAndTheSeventeenthGrowsTo64)
{
    for (int32_t key = 11; key < 27; ++key)
        Insert(key);
    // Sixteen keys are exactly half of 32, which is still allowed; one more passes half and
    // doubles the table.
    EXPECT_EQ(32u, map.GetBucketCount());
    Insert(27);
    EXPECT_EQ(64u, map.GetBucketCount());
    for (int32_t key = 11; key <= 27; ++key)
    {
        IntPointerHashMap::iterator it = map.Find(key);
        ASSERT_NE(map.end(), it) << key;
        EXPECT_EQ(ValueFor(key), it->value);
    }
    EXPECT_EQ(map.end(), map.Find(28));
    std::set<int32_t> seen;
    // Iteration must pass over the unused buckets: visiting one would add its marker key and make
    // the count 18.
    for (const IntPointerHashMap::Bucket& bucket : map)
        seen.insert(bucket.key);
    EXPECT_EQ(17u, seen.size());
}

TEST_F(IntPointerHashMapTest, AnExistingKeyIsLeftAndAnErasedKeyReusesItsBucket)
{
    Insert(100);
    // The null value must not replace the stored one. The result points at the entry already
    // there.
    IntPointerHashMap::InsertResult again = map.InsertNoResize(100, nullptr);
    EXPECT_FALSE(again.inserted);
    EXPECT_EQ(ValueFor(100), again.position->value);

    // The address stays comparable because nothing below calls ResizeDelta.
    IntPointerHashMap::Bucket* bucket = &*map.Find(100);
    EXPECT_TRUE(map.Erase(100));
    EXPECT_FALSE(map.Erase(100));
    EXPECT_EQ(map.end(), map.Find(100));
    EXPECT_EQ(1u, map.GetDeletedCount());
    IntPointerHashMap::InsertResult reinserted = map.InsertNoResize(100, ValueFor(7));
    EXPECT_TRUE(reinserted.inserted);
    EXPECT_EQ(bucket, &*reinserted.position);
    EXPECT_EQ(0u, map.GetDeletedCount());
    EXPECT_EQ(1u, map.size());
}

TEST_F(IntPointerHashMapTest, ManyErasuresShrinkOnTheNextInsertButNeverBelow32)
{
    for (int32_t key = 0; key < 200; ++key)
        Insert(key);
    // 200 keys are more than half of 256, so the table has reached 512.
    EXPECT_EQ(512u, map.GetBucketCount());
    for (int32_t key = 0; key < 195; ++key)
        ASSERT_TRUE(map.Erase(key));
    EXPECT_EQ(512u, map.GetBucketCount());
    // Erasing never shrinks by itself. This insertion counts 5 + 1 = 6 live keys and falls to the
    // smallest size.
    Insert(1000);
    EXPECT_EQ(32u, map.GetBucketCount());
    EXPECT_EQ(6u, map.size());
    for (int32_t key : {195, 196, 197, 198, 199, 1000})
        EXPECT_NE(map.end(), map.Find(key)) << key;
    // A moderate number of erasures shrinks only as far as the live count allows.
    for (int32_t key = 2000; key < 2100; ++key)
        Insert(key);
    for (int32_t key = 2000; key < 2070; ++key)
        map.Erase(key);
    // 106 keys less 70, plus this one, make 37. Half of 64 is only 32, so the table stops at 128.
    Insert(5000);
    EXPECT_EQ(128u, map.GetBucketCount());
    EXPECT_EQ(37u, map.size());
}

TEST(NativeTextureMap, AttachReplacesAndDetachErases)
{
    // The map is shared, so the test destroys it only when it was not there before.
    const bool existed = GetNativeTextureMap() != nullptr;
    CreateNativeTextureMap();
    int first = 0, second = 0;
    AttachNativeTextureToMap(500, &first);
    EXPECT_EQ(&first, FindNativeTexture(500));
    AttachNativeTextureToMap(500, &second);
    EXPECT_EQ(&second, FindNativeTexture(500));
    EXPECT_TRUE(DetachNativeTextureFromMap(500));
    EXPECT_FALSE(DetachNativeTextureFromMap(500));
    EXPECT_EQ(nullptr, FindNativeTexture(500));
    if (!existed)
    {
        DestroyNativeTextureMap();
        // Without a map, finding and detaching simply report nothing found.
        EXPECT_EQ(nullptr, FindNativeTexture(500));
        EXPECT_FALSE(DetachNativeTextureFromMap(500));
    }
}
}
