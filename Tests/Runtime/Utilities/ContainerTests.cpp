/*
 * Exercises the low-level containers: handle table, pool allocator, growable buffer, dense hash
 * map and UTF-16 string. The tests pin down exact numbers, such as handle values, chunk sizes and
 * bucket counts, so a change to a growth rule or a bit layout shows up here. Tests that provoke
 * errors create a LogCapture, which gathers the error messages in the shared s_Errors list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Utilities/DenseHashMap.h"
#include "Runtime/Utilities/GrowableBuffer.h"
#include "Runtime/Utilities/HandleTable.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/PoolAllocator.h"
#include "Runtime/Utilities/UTF16String.h"

namespace
{
std::vector<std::string> s_Errors;
void RecordErrors(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_Errors.push_back(message);
}
bool Quiet(int, const char*, va_list) { return false; }

// Collects errors for as long as it lives. The constructor empties the shared list and the
// destructor sets the console hook to null instead of to an earlier hook, so two captures must not
// overlap.
class LogCapture
{
public:
    LogCapture()
    {
        s_Errors.clear();
        RegisterLogMessageCallback(&RecordErrors);
        SetPrintConsoleHook(&Quiet);
    }
    ~LogCapture()
    {
        UnregisterLogMessageCallback(&RecordErrors);
        SetPrintConsoleHook(nullptr);
    }
};
}

TEST(HandleTable, FirstHandleAndGenerationsOnReuse)
{
    HandleTable table(kMemUtility);
    const uint32_t first = table.Allocate();
    // The generation is in the top 8 bits and the index in the low 24: generation 1, index 1.
    // Index 0 is reserved, so a handle of 0 is invalid.
    EXPECT_EQ(first, 0x01000001u);
    EXPECT_TRUE(table.IsValid(first));
    const uint32_t second = table.Allocate();
    EXPECT_EQ(second, 0x01000002u);

    table.FreeHandle(first);
    EXPECT_FALSE(table.IsValid(first));
    // The slot is used again with the next generation, which gives 0x02000001. The old handle has
    // the same index but generation 1, so it stays invalid.
    const uint32_t again = table.Allocate();
    EXPECT_EQ(HandleTable::GetIndex(again), 1u);
    EXPECT_EQ(HandleTable::GetGeneration(again), 2u);
    EXPECT_FALSE(table.IsValid(first));
    EXPECT_TRUE(table.IsValid(again));

    EXPECT_FALSE(table.IsValid(0));
    EXPECT_FALSE(table.IsValid(0x00FFFFFF));
    // Indices 1 and 2 are in use, so a new entry is added. AllocateIndex returns the bare index
    // without a generation.
    EXPECT_EQ(table.AllocateIndex(), 3u);
}

TEST(HandleTable, GenerationWrapsAndFreeListIsLastInFirstOut)
{
    HandleTable table(kMemUtility);
    uint32_t handle = 0;
    for (int i = 0; i < 256; ++i)
    {
        handle = table.Allocate();
        table.Free(HandleTable::GetIndex(handle));
    }
    EXPECT_EQ(HandleTable::GetGeneration(handle), 0u); // 256 allocations: 1, 2, ..., 255, 0
    // One slot served all 256 allocations: the reserved entry 0 and entry 1 make two.
    EXPECT_EQ(table.GetEntryCount(), 2u);

    // These get the indices 1, 2 and 3. As a is freed before c, the free list returns c's index
    // first and then a's.
    const uint32_t a = table.Allocate();
    const uint32_t b = table.Allocate();
    const uint32_t c = table.Allocate();
    table.FreeHandle(a);
    table.FreeHandle(c);
    EXPECT_EQ(HandleTable::GetIndex(table.Allocate()), HandleTable::GetIndex(c));
    EXPECT_EQ(HandleTable::GetIndex(table.Allocate()), HandleTable::GetIndex(a));
    table.FreeAll();
    EXPECT_FALSE(table.IsValid(b));
    // FreeAll invalidates the handles but keeps the entries 0 to 3 in the table.
    EXPECT_EQ(table.GetEntryCount(), 4u);
}

TEST(HandleTable, StaleOrUnusedFreesAreRefusedWithoutBreakingTheFreeList)
{
    LogCapture capture;
    HandleTable table(kMemUtility);
    const uint32_t a = table.Allocate();
    table.FreeHandle(a);
    table.FreeHandle(a); // stale
    table.Free(1);       // already free
    table.Free(0);       // reserved
    table.Free(99);      // never handed out
    EXPECT_EQ(s_Errors.size(), 4u);
    // Had a refused free put index 1 on the free list a second time, x and y would now share it.
    const uint32_t x = table.Allocate();
    const uint32_t y = table.Allocate();
    EXPECT_NE(HandleTable::GetIndex(x), HandleTable::GetIndex(y));
}

TEST(PoolAllocator, RoundsBlockAndChunkSizes)
{
    // A block of 3 bytes is rounded up to 8 and a chunk of 5000 to 8192, which gives 8192 / 8 =
    // 1024 blocks. Sizes that already fit, such as 64 and 4096, stay as they are.
    PoolAllocator pool("mempoolalloc", 3, 5000, kMemPoolAlloc);
    EXPECT_EQ(pool.GetBlockSize(), 8);
    EXPECT_EQ(pool.GetChunkSize(), 8192);
    EXPECT_EQ(pool.GetBlocksPerChunk(), 1024);
    PoolAllocator exact("EventManager", 64, 4096, kMemPoolAlloc);
    EXPECT_EQ(exact.GetChunkSize(), 4096);
    EXPECT_EQ(exact.GetBlocksPerChunk(), 64);
}

TEST(PoolAllocator, HandsOutDistinctBlocksChunkByChunkAndReusesFreedOnes)
{
    PoolAllocator pool("test", 40, 4096, kMemPoolAlloc);
    const int perChunk = pool.GetBlocksPerChunk();
    std::set<void*> seen;
    std::vector<char*> blocks;
    // One block more than a chunk holds, so the pool has to add a second chunk.
    for (int i = 0; i < perChunk + 1; ++i)
    {
        char* block = static_cast<char*>(pool.Allocate());
        ASSERT_NE(block, nullptr);
        // Fills the whole block with its own number. Overlapping blocks would overwrite each
        // other, which the check of the last byte, 39, then finds.
        std::memset(block, i & 0xFF, 40);
        EXPECT_TRUE(seen.insert(block).second);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    // Blocks of one chunk come in address order.
    EXPECT_EQ(blocks[1], blocks[0] + 40);
    for (int i = 0; i < perChunk; ++i)
        EXPECT_EQ(static_cast<unsigned char>(blocks[i][39]), static_cast<unsigned char>(i & 0xFF));

    pool.Deallocate(blocks[5]);
    // Freeing null does nothing, so the next allocation still returns the block freed just before.
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), blocks[5]);
}

TEST(PoolAllocator, RefusesLargeRequestsAndReportsWhenItCannotGrow)
{
    LogCapture capture;
    PoolAllocator pool("test", 16, 4096, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(17), nullptr);
    ASSERT_EQ(s_Errors.size(), 1u);
    EXPECT_EQ(s_Errors[0], "requested larger amount than block size! requested: 17, blocksize: 16");

    // No chunk exists yet because the first request was refused. Even a request that fits
    // therefore needs growth and fails.
    pool.SetCanGrow(false);
    EXPECT_EQ(pool.Allocate(8), nullptr);
    ASSERT_EQ(s_Errors.size(), 2u);
    EXPECT_EQ(s_Errors[1], "out of memory!");
}

TEST(PoolAllocator, RegisteredPoolsJoinTheList)
{
    const size_t before = GetRegisteredPoolAllocatorCount();
    // Made on the heap because the list of registered pools takes it over; the test must not
    // delete it.
    PoolAllocator* pool = VORNA_NEW(PoolAllocator, kMemPoolAlloc)("registered", 32, 4096, kMemPoolAlloc, 16);
    RegisterPoolAllocator(pool);
    EXPECT_EQ(GetRegisteredPoolAllocatorCount(), before + 1);
    EXPECT_NE(pool->Allocate(), nullptr); // freed with the list at clean-up
}

TEST(GrowableBuffer, GrowsAndCopiesContentAndExtraWord)
{
    GrowableBuffer buffer;
    buffer.Append("abc", 3);
    // Set before the buffer grows, so the check on the copy also shows that the extra word
    // survives reallocation.
    buffer.SetExtra(77);
    for (int i = 0; i < 100; ++i)
        buffer.Append("0123456789", 10);
    EXPECT_EQ(buffer.GetSize(), 1003u);
    EXPECT_GE(buffer.GetCapacity(), 1003u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetData()) % 64, 0u);

    GrowableBuffer copy(buffer);
    EXPECT_EQ(copy.GetSize(), 1003u);
    EXPECT_EQ(copy.GetCapacity(), buffer.GetCapacity());
    EXPECT_EQ(copy.GetExtra(), 77u);
    EXPECT_NE(copy.GetData(), buffer.GetData());
    EXPECT_EQ(std::memcmp(copy.GetData(), buffer.GetData(), 1003), 0);

    // Appending a piece of itself while growing.
    GrowableBuffer self;
    self.Append("xy", 2);
    // The source lies in the buffer being extended and must stay readable if the data moves. The
    // size goes from 2 to 4 to 8.
    self.Append(self.GetData(), 2);
    self.Append(self.GetData(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(self.GetData()), self.GetSize()), "xyxyxyxy");
}

namespace
{
// Reserves the two highest 64-bit values as markers for empty and deleted slots. They cannot be
// used as keys, and insert refuses them.
DenseHashMap<int> MakeMap()
{
    DenseHashMap<int> map;
    map.set_empty_key(~0ull);
    map.set_deleted_key(~0ull - 1);
    return map;
}

// Spreads small numbers over all 64 bits, with unsigned wrap-around. The same i gives the same
// key, so the tests can find and erase by number.
uint64_t Key(uint64_t i) { return (i * 0x9E3779B97F4A7C15ull) ^ (i << 7); }
}

TEST(DenseHashMap, GrowsAtTheSeventeenthInsertOf32Slots)
{
    DenseHashMap<int> map = MakeMap();
    EXPECT_EQ(map.bucket_count(), 32u);
    // 16 entries fill half of the 32 slots, which is still allowed. The next insertion would pass
    // half, so the table doubles to 64.
    for (int i = 0; i < 16; ++i)
        map.insert(Key(i), i);
    EXPECT_EQ(map.bucket_count(), 32u);
    map.insert(Key(16), 16);
    EXPECT_EQ(map.bucket_count(), 64u);
    for (int i = 0; i < 17; ++i)
    {
        ASSERT_NE(map.find(Key(i)), nullptr);
        EXPECT_EQ(*map.find(Key(i)), i);
    }
    EXPECT_EQ(map.size(), 17u);
}

TEST(DenseHashMap, InsertOverwritesAndRefusesReservedKeys)
{
    DenseHashMap<int> map = MakeMap();
    EXPECT_TRUE(map.insert(5, 1));
    // Insert also returns true when it overwrites: the value changes and the size stays 1. False
    // means a reserved key.
    EXPECT_TRUE(map.insert(5, 2));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(*map.find(5), 2);
    EXPECT_FALSE(map.insert(~0ull, 3));
    EXPECT_FALSE(map.insert(~0ull - 1, 3));
    EXPECT_EQ(map.find(~0ull), nullptr);
    EXPECT_EQ(map.find(6), nullptr);
}

TEST(DenseHashMap, KeysSharingTheHighWordProbeToDistinctSlots)
{
    DenseHashMap<int> map = MakeMap();
    // The keys differ only in their low bits. Fifteen entries stay below the growth limit, so they
    // all have to find places among the first 32 slots.
    for (int i = 0; i < 15; ++i)
        map.insert(0x1234567800000000ull + i, i);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(*map.find(0x1234567800000000ull + i), i);
}

TEST(DenseHashMap, EraseReusesSlotsAndShrinksBeforeTheNextInsert)
{
    DenseHashMap<int> map = MakeMap();
    for (int i = 0; i < 200; ++i)
        map.insert(Key(i), i);
    // The table doubles at the 17th, 33rd, 65th and 129th insertion: 64, 128, 256, 512.
    EXPECT_EQ(map.bucket_count(), 512u);
    for (int i = 0; i < 195; ++i)
        EXPECT_TRUE(map.erase(Key(i)));
    EXPECT_FALSE(map.erase(Key(0)));
    EXPECT_EQ(map.size(), 5u);
    EXPECT_EQ(map.bucket_count(), 512u); // shrinking waits for the next insertion
    // With 5 live entries the table is below a fifth full at 512, 256, 128 and 64 slots, so one
    // insertion takes it all the way down to 32.
    map.insert(Key(1000), 1000);
    EXPECT_EQ(map.bucket_count(), 32u);
    for (int i = 195; i < 200; ++i)
        EXPECT_EQ(*map.find(Key(i)), i);
    EXPECT_EQ(*map.find(Key(1000)), 1000);

    // A moderate shrink halves once.
    DenseHashMap<int> second = MakeMap();
    for (int i = 0; i < 40; ++i)
        second.insert(Key(i), i);
    EXPECT_EQ(second.bucket_count(), 128u);
    for (int i = 0; i < 20; ++i)
        second.erase(Key(i));
    second.insert(Key(500), 500);
    EXPECT_EQ(second.bucket_count(), 64u); // 20 live: below 128 x 0.2, not below 64 x 0.2
    // Of the 21 entries 16 go, leaving 5. That is below 64 x 0.2 = 12.8, so the next insertion
    // halves the table again.
    for (int i = 20; i < 36; ++i)
        second.erase(Key(i));
    second.insert(Key(501), 501);
    EXPECT_EQ(second.bucket_count(), 32u); // never below 32
    // Keys 36 to 39 together with 500 and 501.
    EXPECT_EQ(second.size(), 6u);

    map.clear();
    EXPECT_EQ(map.bucket_count(), 32u);
    EXPECT_TRUE(map.empty());
}

TEST(UTF16String, ConvertsCopiesAndPointsAtExternalCharacters)
{
    UTF16String empty("");
    EXPECT_EQ(empty.GetText(), nullptr);
    EXPECT_FALSE(empty.IsOwner());

    // The two bytes C3 A9 encode one character, so 6 bytes become 5 UTF-16 units, with 0x00E9 at
    // index 1.
    UTF16String s("h\xC3\xA9llo");
    EXPECT_TRUE(s.IsOwner());
    ASSERT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.GetText()[1], 0x00E9);
    EXPECT_EQ(s.ToUTF8(), "h\xC3\xA9llo");

    UTF16String copy(s);
    EXPECT_TRUE(copy.IsOwner());
    EXPECT_NE(copy.GetText(), s.GetText());
    EXPECT_EQ(copy.GetLength(), 5);

    const uint16_t managed[] = { 'a', 'b' };
    // The string now points at the caller's array without copying it, so the array must outlive
    // that use.
    copy.AssignExternal(managed, 2);
    EXPECT_FALSE(copy.IsOwner());
    EXPECT_EQ(copy.GetText(), managed);
    copy.AssignExternal(nullptr, 0);
    EXPECT_EQ(copy.GetText(), nullptr);
    EXPECT_EQ(copy.GetLength(), 0);

    // 0x80 is a continuation byte with no lead byte. Invalid input yields an empty string and not
    // the valid part "a".
    UTF16String bad("a\x80");
    EXPECT_EQ(bad.GetLength(), 0);
}
