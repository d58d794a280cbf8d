// The per-block ownership record of the C-heap allocators, their per-thread counters and the
// size classes of the blocks a thread keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "Runtime/Memory/AllocationHeader.h"
#include "Runtime/Memory/AllocatorThreadCounters.h"
#include "Runtime/Memory/HeapBlockCache.h"
#include "Runtime/Memory/HeapBlockOwnership.h"

namespace
{
// Three pages of zeroes to lay blocks out by hand at chosen page offsets.
class OwnershipPages : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Pages = static_cast<char*>(std::aligned_alloc(4096, 3 * 4096));
        std::memset(m_Pages, 0, 3 * 4096);
    }
    void TearDown() override { std::free(m_Pages); }

    // A block of 8 bytes at the offset, its header written (padded or not).
    void* BlockAt(size_t offset, bool padded)
    {
        void* user = m_Pages + offset;
        AllocationHeader::HeaderWord(user) = (8u << 1) | (padded ? 1u : 0u);
        return user;
    }

    char* m_Pages = nullptr;
};
}

TEST_F(OwnershipPages, TagsBlocksAndRecordsTheOthersInItsMap)
{
    HeapBlockOwnership record;
    HeapBlockOwnership other;
    struct Case
    {
        size_t offset;
        bool padded;
        bool tagged;
    };
    // A page edge (the words before the block lie on the page before) and a padded header go
    // to the map; a plain block carries its tag.
    const Case cases[] = { { 4096 + 64, false, true }, { 4096, false, false }, { 8192 + 16, false, true }, { 4096 + 128, true, false } };
    for (const Case& c : cases)
    {
        void* user = BlockAt(c.offset, c.padded);
        EXPECT_EQ(HeapBlockOwnership::CarriesTag(user), c.tagged) << c.offset;
        ASSERT_TRUE(record.Mark(user)) << c.offset;
        EXPECT_EQ(record.GetMapBookkeeping() == 0, c.tagged) << c.offset;
        EXPECT_TRUE(record.Contains(user)) << c.offset;
        EXPECT_FALSE(other.Contains(user)) << c.offset;
        EXPECT_FALSE(other.UnmarkIfOwned(user)) << c.offset;
        EXPECT_FALSE(record.Contains(static_cast<char*>(user) + 16)) << c.offset;
        EXPECT_FALSE(record.Contains(static_cast<char*>(user) + 8)) << c.offset;
        EXPECT_TRUE(record.UnmarkIfOwned(user)) << c.offset;
        EXPECT_FALSE(record.Contains(user)) << c.offset;
        EXPECT_FALSE(record.UnmarkIfOwned(user)) << c.offset;
        EXPECT_EQ(record.GetMapBookkeeping(), 0u) << c.offset;
    }
}

TEST_F(OwnershipPages, ATagCopiedToAnotherAddressOwnsNothing)
{
    HeapBlockOwnership record;
    void* user = BlockAt(4096 + 64, false);
    ASSERT_TRUE(record.Mark(user));
    // The same two words in front of another address (as a moved copy of the block would have).
    std::memcpy(m_Pages + 4096 + 256 - 16, m_Pages + 4096 + 64 - 16, 16);
    EXPECT_FALSE(record.Contains(m_Pages + 4096 + 256));
    EXPECT_TRUE(record.Contains(user));
}

TEST_F(OwnershipPages, TakingOverMovesTaggedAndMappedBlocks)
{
    HeapBlockOwnership retiring;
    HeapBlockOwnership heir;
    void* tagged = BlockAt(4096 + 64, false);
    void* mapped = BlockAt(8192, false);
    ASSERT_TRUE(retiring.Mark(tagged));
    ASSERT_TRUE(retiring.Mark(mapped));
    heir.TakeFrom(retiring);
    EXPECT_TRUE(heir.Contains(tagged));
    EXPECT_TRUE(heir.Contains(mapped));
    EXPECT_FALSE(retiring.Contains(tagged));
    EXPECT_FALSE(retiring.Contains(mapped));
    EXPECT_EQ(retiring.GetMapBookkeeping(), 0u);
    heir.Unmark(tagged);
    heir.Unmark(mapped);
    EXPECT_EQ(heir.GetMapBookkeeping(), 0u);
}

TEST(HeapBlockCache, ClassesRoundUpAndShareOneSize)
{
    int32_t lastClass = 0;
    for (uint64_t bytes = 1; bytes <= HeapBlockCache::kMaxCachedSize; ++bytes)
    {
        const uint64_t obtained = HeapBlockCache::GetObtainSize(bytes);
        const int32_t blockClass = HeapBlockCache::GetClass(bytes);
        ASSERT_GE(obtained, bytes);
        ASSERT_LE(obtained, bytes + bytes / 4 + 15) << bytes;
        ASSERT_LT(blockClass, HeapBlockCache::kClassCount);
        ASSERT_GE(blockClass, lastClass);
        // Every size of a class is obtained as the class's largest size.
        ASSERT_EQ(HeapBlockCache::GetClass(obtained), blockClass) << bytes;
        if (blockClass == lastClass)
        {
            ASSERT_EQ(obtained, HeapBlockCache::GetObtainSize(bytes - 1)) << bytes;
        }
        lastClass = blockClass;
    }
    EXPECT_EQ(HeapBlockCache::GetObtainSize(HeapBlockCache::kMaxCachedSize + 1), HeapBlockCache::kMaxCachedSize + 1);
}

TEST(AllocatorThreadCounters, SumsEveryThreadAndKeepsWhatExitedThreadsCounted)
{
    {
        AllocatorThreadCounters counters;
        counters.Add(100, 1);
        std::thread([&counters] {
            counters.Add(50, 1);
            counters.Remove(100, 1);
        }).join();
        const AllocatorThreadCounters::Totals totals = counters.Sum();
        EXPECT_EQ(totals.bytes, 50);
        EXPECT_EQ(totals.blocks, 1);
        EXPECT_EQ(counters.GetPeakBytes(), 150u);
        counters.Remove(50, 1);
    }
    // A new allocator taking the released column starts from nothing in every thread.
    AllocatorThreadCounters fresh;
    EXPECT_EQ(fresh.Sum().bytes, 0);
    EXPECT_EQ(fresh.Sum().blocks, 0);
    EXPECT_EQ(fresh.GetPeakBytes(), 0u);
}
