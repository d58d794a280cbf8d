/*
 * Tests the TLSF block allocator directly on a fixed piece of memory, then DynamicHeapAllocator,
 * which serves requests from TLSF pools or as separate large blocks. The TlsfPool fixture gives a
 * test a fresh pool, and walking that pool's block chain shows whether freed neighbours have
 * merged. The heap tests read its pool, large-block and byte counters after each stage, which have
 * to return to zero once the blocks are freed. Random tests use fixed seeds, so a single-threaded
 * failure repeats with the same sequence of requests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/TLSF.h"
#include "Runtime/Memory/TLSFInline.h"

namespace
{
using Heap = DynamicHeapAllocator<LowLevelAllocator>;
// The sizes in the heap tests are chosen around a quarter of this, 256 KiB: 200 KiB may open a
// pool, 300 KiB may not.
constexpr uint32_t kPoolSize = 1024 * 1024;

struct WalkTotals
{
    int used = 0;
    int free = 0;
    size_t freeBytes = 0;
};

// Callback for tlsf_walk_pool, called per block; the user pointer has to be a WalkTotals, which it
// adds to without resetting.
void CountBlock(void*, size_t size, int used, void* user)
{
    WalkTotals& totals = *static_cast<WalkTotals*>(user);
    (used ? totals.used : totals.free) += 1;
    if (!used)
        totals.freeBytes += size;
}

// Gives a test its own 64 KiB pool. The allocator keeps its bookkeeping inside the memory it is
// given, so freeing that memory is the whole teardown, even when a test stops early with blocks
// still in use.
class TlsfPool : public testing::Test
{
protected:
    static constexpr size_t kBytes = 64 * 1024;
    void SetUp() override
    {
        m_Memory = std::malloc(kBytes);
        m_Tlsf = tlsf_create(m_Memory, kBytes);
        ASSERT_NE(m_Tlsf, nullptr);
    }
    void TearDown() override { std::free(m_Memory); }
    WalkTotals Walk() const
    {
        WalkTotals totals;
        tlsf_walk_pool(m_Tlsf, CountBlock, &totals);
        return totals;
    }
    // Every block is free again and merged back into one as large as the pool's first.
    void ExpectMergedBack(const WalkTotals& initial) const
    {
        const WalkTotals after = Walk();
        EXPECT_EQ(after.used, 0);
        EXPECT_EQ(after.free, 1);
        // Comparing bytes as well as the count catches a merge that yields one block but loses
        // part of the space, such as a header.
        EXPECT_EQ(after.freeBytes, initial.freeBytes);
        EXPECT_EQ(tlsf_check(m_Tlsf), 0);
        EXPECT_EQ(tlsf_check_pool(m_Tlsf), 0);
    }

    void* m_Memory = nullptr;
    tlsf_t m_Tlsf = nullptr;
};
}

TEST(Tlsf, CreateRefusesTooSmallMemory)
{
    std::vector<char> memory(kTlsfMinimumBytes + 16);
    // A non-null start value, so that the null seen below must come from the call.
    tlsf_t tlsf = reinterpret_cast<tlsf_t>(1);
    const std::string log = CaptureConsole([&] { tlsf = tlsf_create(memory.data(), 6575); });
    EXPECT_EQ(tlsf, nullptr);
    EXPECT_EQ(log, "tlsf_create: Pool size must be at least 6576 bytes.\n");
    tlsf = tlsf_create(memory.data(), 6576);
    ASSERT_NE(tlsf, nullptr);
    // The smallest accepted memory holds just one block of 24 bytes; even 8 more bytes are refused
    // while it is in use.
    void* ptr = tlsf_malloc(tlsf, 24);
    EXPECT_NE(ptr, nullptr);
    EXPECT_EQ(tlsf_malloc(tlsf, 8), nullptr);
    tlsf_free(tlsf, ptr);
    EXPECT_EQ(tlsf_check(tlsf), 0);
}

TEST_F(TlsfPool, FreedNeighboursMergeBackIntoOneBlock)
{
    const WalkTotals initial = Walk();
    EXPECT_EQ(initial.used, 0);
    EXPECT_EQ(initial.free, 1);
    std::vector<void*> blocks;
    // Allocates until the pool is exhausted, which is reported by null.
    while (void* ptr = tlsf_malloc(m_Tlsf, 200))
        blocks.push_back(ptr);
    // A block takes 208 bytes with its size word, so about 280 fit beside the bookkeeping.
    EXPECT_GT(blocks.size(), 200u);
    EXPECT_EQ(Walk().used, static_cast<int>(blocks.size()));
    // Free in an interleaved order so both merge directions are used.
    for (size_t i = 0; i < blocks.size(); i += 2)
        tlsf_free(m_Tlsf, blocks[i]);
    // The neighbours of these blocks are already free, so a release here has to merge both
    // backwards and forwards.
    for (size_t i = 1; i < blocks.size(); i += 2)
        tlsf_free(m_Tlsf, blocks[i]);
    ExpectMergedBack(initial);
}

TEST_F(TlsfPool, AlignedAllocationsAndBlockSizes)
{
    for (size_t align : { 16, 64, 256, 4096 })
    {
        void* ptr = tlsf_memalign(m_Tlsf, align, 100);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
        EXPECT_GE(tlsf_block_size(ptr), 100u);
        tlsf_free(m_Tlsf, ptr);
    }
    void* small = tlsf_malloc(m_Tlsf, 1);
    // A request below the minimum is raised to the smallest block, 24 bytes.
    EXPECT_EQ(tlsf_block_size(small), 24u);
    tlsf_free(m_Tlsf, small);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    EXPECT_EQ(Walk().used, 0);
}

// The short form for multiples of 16 at alignments of 16 or more gives the general steps' size
// everywhere, up to the largest block and past it.
TEST(Tlsf, AlignedRequestSizesMatchTheGeneralSteps)
{
    using namespace Tlsf;
    std::vector<size_t> sizes;
    for (size_t size = 0; size <= 70000; ++size)
        sizes.push_back(size);
    // Both sides of the largest block size, where a request turns from valid to refused.
    for (size_t size = kBlockSizeMax - 100; size <= kBlockSizeMax + 100; ++size)
        sizes.push_back(size);
    // Sizes at the very top of the range, where rounding up would wrap past zero.
    for (size_t size : { ~size_t(0) - 15, ~size_t(0) - 7, ~size_t(0) })
        sizes.push_back(size);
    // 1 and 8 are below the alignments the short form covers; 48 is a multiple of 16 but no power
    // of two.
    for (size_t align : { 1, 8, 16, 32, 48, 64, 256, 4096 })
    {
        for (size_t size : sizes)
            ASSERT_EQ(AdjustAlignedRequest(size, align), KeepSuccessorAligned(AdjustRequestSize(size, kAlignSize), align)) << size << " at " << align;
    }
}

// Each list's bounds, by which a split's rest or a merged block is seen to stay in its list, are
// those of the size mapping.
TEST(Tlsf, ListBoundsAreThoseOfTheSizeMapping)
{
    using namespace Tlsf;
    std::vector<size_t> sizes;
    for (size_t size = kBlockSizeMin; size <= 70000; ++size)
        sizes.push_back(size);
    // Above the dense range, samples lie just below, at and just above each power of two, plus one
    // inside it: for shift 17 these are 131071, 131072, 131073 and 196615.
    for (int shift = 17; shift < 32; ++shift)
        for (size_t size : { (size_t(1) << shift) - 1, size_t(1) << shift, (size_t(1) << shift) + 1, (size_t(3) << (shift - 1)) + 7 })
            sizes.push_back(size);
    sizes.push_back(kBlockSizeMax - 1);
    for (size_t size : sizes)
    {
        int fl, sl;
        MappingInsert(size, &fl, &sl);
        // A list holds sizes from its own minimum up to, but not including, the next list's. For
        // the last list of a power of two, sl + 1 runs past the row, and ListMinimum has to give
        // the start of the next power.
        ASSERT_LE(ListMinimum(fl, sl), size) << size;
        ASSERT_GT(ListMinimum(fl, sl + 1), size) << size;
    }
}

// Sixteen-aligned requests in a row leave no gap blocks between them (each block is
// padded so the next starts aligned), and freeing them in any order, with the merged
// block kept in its neighbour's list or moved to another, gives the pool back whole.
TEST_F(TlsfPool, AlignedRunsLeaveNoGapsAndMergeBack)
{
    const WalkTotals initial = Walk();
    for (size_t size : { 1, 16, 64, 100, 512, 2000 })
    {
        std::vector<char*> blocks;
        for (int i = 0; i < 24; ++i)
        {
            char* ptr = static_cast<char*>(tlsf_memalign(m_Tlsf, 16, size));
            ASSERT_NE(ptr, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 16, 0u);
            EXPECT_GE(tlsf_block_size(ptr), size);
            if (!blocks.empty())
            {
                // The next block starts one size word after the end of this one. With 24 usable
                // bytes and the 8-byte word the step is 32, which keeps the next start on a
                // multiple of 16.
                EXPECT_EQ(ptr, blocks.back() + tlsf_block_size(blocks.back()) + sizeof(size_t)) << size;
            }
            blocks.push_back(ptr);
        }
        // The one free block is the unused rest of the pool; a gap between two blocks would count
        // as another.
        EXPECT_EQ(Walk().free, 1) << size;
        // First frees blocks 1, 4, 7 and so on, which have used neighbours on both sides and so
        // cannot merge yet.
        for (size_t i = 1; i < blocks.size(); i += 3)
            tlsf_free(m_Tlsf, blocks[i]);
        EXPECT_EQ(tlsf_check(m_Tlsf), 0);
        // The others go from the end backwards. The index is tested before it is decremented, so
        // the unsigned loop handles block 0 and then stops.
        for (size_t i = blocks.size(); i-- > 0;)
        {
            if (i % 3 != 1)
                tlsf_free(m_Tlsf, blocks[i]);
        }
        ExpectMergedBack(initial);
    }
}

TEST_F(TlsfPool, ReallocateGrowsInPlaceOrMovesWithContents)
{
    char* a = static_cast<char*>(tlsf_memalign(m_Tlsf, 16, 100));
    std::memset(a, 3, 100);
    char* grown = static_cast<char*>(tlsf_realloc(m_Tlsf, a, 16, 1000));
    EXPECT_EQ(grown, a);  // the free rest of the pool follows it
    // Placed behind the grown block, so that the next reallocation cannot extend it and has to
    // move.
    char* blocker = static_cast<char*>(tlsf_memalign(m_Tlsf, 16, 100));
    char* moved = static_cast<char*>(tlsf_realloc(m_Tlsf, grown, 64, 5000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, grown);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 64, 0u);
    // Byte 99 is the last one written before the two reallocations, so the full original contents
    // must have been carried along.
    EXPECT_EQ(moved[99], 3);
    // 1 MiB can never fit in the 64 KiB pool. After this failure the caller still owns the old
    // block and frees it below.
    EXPECT_EQ(tlsf_realloc(m_Tlsf, moved, 16, 1u << 20), nullptr);  // too big: old block stays
    EXPECT_EQ(moved[0], 3);
    tlsf_free(m_Tlsf, moved);
    tlsf_free(m_Tlsf, blocker);
    EXPECT_EQ(Walk().free, 1);
}

TEST_F(TlsfPool, RandomTrafficStaysConsistent)
{
    std::mt19937 random(7);
    std::vector<std::pair<char*, size_t>> live;
    for (int step = 0; step < 4000; ++step)
    {
        // Two steps in three allocate, so the pool fills up and refusals become normal; they are
        // skipped, not counted as failures.
        if (live.empty() || random() % 3 != 0)
        {
            const size_t size = 1 + random() % 900;
            const size_t align = size_t(16) << (random() % 3);
            char* ptr = static_cast<char*>(tlsf_memalign(m_Tlsf, align, size));
            if (ptr == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(ptr) % align, 0u);
            // The fill value comes from the size, so the block can be checked later without
            // storing anything more.
            std::memset(ptr, static_cast<int>(size & 0xFF), size);
            live.emplace_back(ptr, size);
        }
        else
        {
            const size_t index = random() % live.size();
            // Checks the last byte, the one closest to the next block, where damage from a
            // neighbour's bookkeeping would show first.
            ASSERT_EQ(static_cast<unsigned char>(live[index].first[live[index].second - 1]), live[index].second & 0xFF);
            tlsf_free(m_Tlsf, live[index].first);
            // Fills the hole with the last entry instead of shifting the rest; the order of the
            // list does not matter.
            live[index] = live.back();
            live.pop_back();
        }
    }
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    EXPECT_EQ(tlsf_check_pool(m_Tlsf), 0);
    for (auto& block : live)
        tlsf_free(m_Tlsf, block.first);
    EXPECT_EQ(Walk().free, 1);
}

// Where each block lands and how large it is, over mixed traffic (aligned and plain requests,
// frees in any order, reallocations that grow, shrink and move), and the pool's block chain
// along the way: a digest of the placement this allocator has always produced, so a faster
// path that places, splits or merges differently is caught.
void HashInto(uint64_t& hash, uint64_t value)
{
    // Feeds the value in byte by byte, lowest first, so the digest does not depend on the
    // machine's byte order. XOR comes before the multiplication; swapping them would change the
    // expected result.
    for (int i = 0; i < 8; ++i)
    {
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
    }
}

// Walk callback that adds a block to the digest. The user pointer is the two-element state: the
// running hash, then the address of the pool's memory, which is subtracted so that only offsets
// are hashed.
void HashBlock(void* ptr, size_t size, int used, void* user)
{
    uint64_t* state = static_cast<uint64_t*>(user);
    HashInto(state[0], reinterpret_cast<uintptr_t>(ptr) - state[1]);
    HashInto(state[0], size);
    HashInto(state[0], static_cast<uint64_t>(used));
}

TEST(Tlsf, PlacementOfMixedTrafficIsExactlyTheSame)
{
    // Page-aligned, so that which requests need a leading gap does not depend on the address.
    constexpr size_t kBytes = 64 * 1024;
    // aligned_alloc wants a size that is a multiple of the alignment; 64 KiB is 16 pages of 4096.
    void* memory = std::aligned_alloc(4096, kBytes);
    tlsf_t tlsf = tlsf_create(memory, kBytes);
    ASSERT_NE(tlsf, nullptr);
    std::mt19937 random(11);
    std::vector<char*> live;
    uint64_t state[2] = { 14695981039346656037ull, reinterpret_cast<uintptr_t>(memory) };
    // A refused request hashes as all ones, which no offset inside the pool can equal, so where
    // the pool runs full is part of the digest too.
    auto offsetOf = [&](const void* ptr) { return ptr != nullptr ? reinterpret_cast<uintptr_t>(ptr) - state[1] : ~uint64_t(0); };
    for (int step = 0; step < 6000; ++step)
    {
        // Of the eight values, 0 is a plain allocation, 1 to 3 are aligned ones, 4 to 6 free and 7
        // reallocates. With nothing live the step allocates whatever was drawn.
        const uint32_t choice = random() % 8;
        if (live.empty() || choice < 4)
        {
            // Half the sizes are at most 64 bytes and the rest reach 3000, which mixes small and
            // large lists.
            const size_t size = random() % 2 == 0 ? 1 + random() % 64 : 1 + random() % 3000;
            // Drawn even when the plain allocation ignores it. Skipping the draw there would shift
            // all later random numbers and so the digest.
            const size_t align = size_t(8) << (random() % 4);
            char* ptr = static_cast<char*>(choice == 0 ? tlsf_malloc(tlsf, size) : tlsf_memalign(tlsf, align, size));
            HashInto(state[0], offsetOf(ptr));
            if (ptr != nullptr)
            {
                HashInto(state[0], tlsf_block_size(ptr));
                live.push_back(ptr);
            }
        }
        else if (choice < 7)
        {
            // Mostly the newest block (the pattern of temporary data), else any.
            const size_t index = random() % 2 == 0 ? live.size() - 1 : random() % live.size();
            tlsf_free(tlsf, live[index]);
            // This replacement order decides which block later steps pick, so it is part of the
            // fixed sequence.
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            const size_t index = random() % live.size();
            // Drawn one after the other: the order of a call's arguments is the compiler's.
            const size_t align = size_t(16) << (random() % 2);
            const size_t size = 1 + random() % 4000;
            char* moved = static_cast<char*>(tlsf_realloc(tlsf, live[index], align, size));
            HashInto(state[0], offsetOf(moved));
            // On failure the old block stays valid, so its pointer is kept in the list.
            if (moved != nullptr)
            {
                HashInto(state[0], tlsf_block_size(moved));
                live[index] = moved;
            }
        }
        // The walk feeds the digest as well as checking the pool, so changing this interval
        // changes the expected value.
        if (step % 500 == 0)
        {
            ASSERT_EQ(tlsf_check(tlsf), 0) << step;
            ASSERT_EQ(tlsf_check_pool(tlsf), 0) << step;
            tlsf_walk_pool(tlsf, HashBlock, state);
        }
    }
    tlsf_walk_pool(tlsf, HashBlock, state);
    // Holds only for this exact sequence of seed, draws, steps and hashed values; editing any of
    // them needs a new number even if the allocator is unchanged.
    EXPECT_EQ(state[0], 17708265116434658663ull);
    for (char* ptr : live)
        tlsf_free(tlsf, ptr);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    std::free(memory);
}

TEST_F(TlsfPool, DefaultWalkerPrintsEveryBlock)
{
    void* ptr = tlsf_malloc(m_Tlsf, 64);
    const std::string log = CaptureConsole([&] { tlsf_walk_pool(m_Tlsf, nullptr, nullptr); });
    // A null walker selects the built-in printing one, which writes sizes in hexadecimal: 64
    // appears as 40.
    EXPECT_NE(log.find(" used size: 40 ("), std::string::npos) << log;
    EXPECT_NE(log.find(" free size: "), std::string::npos);
    tlsf_free(m_Tlsf, ptr);
}

TEST(DynamicHeapAllocator, PoolAndLargeBlockSizes)
{
    Heap heap(kPoolSize, 0, true, "TEST_HEAP");
    void* pooled = heap.Allocate(100, 16);
    // 100 bytes round up to 112 at an alignment of 16; the reported size may be larger, as it also
    // counts the size word.
    EXPECT_GE(heap.GetPtrSize(pooled), 112u);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), heap.GetPtrSize(pooled));

    // A request as large as a whole pool cannot fit in one beside the bookkeeping, so it becomes a
    // large block, reported at exactly the requested size.
    void* large = heap.Allocate(kPoolSize, 16);
    EXPECT_EQ(heap.GetPtrSize(large), kPoolSize);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    EXPECT_TRUE(heap.Contains(pooled));
    EXPECT_TRUE(heap.Contains(large));
    EXPECT_EQ(heap.GetNumberOfAllocations(), 2);

    heap.Deallocate(large);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    // Freeing the large block gives back its own reservation at once and leaves the pool's.
    EXPECT_EQ(heap.GetReservedMemorySize(), kPoolSize);
    // The pool's last block returns the pool.
    heap.Deallocate(pooled);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

// A request is rounded up to its alignment and then to the granularity of the TLSF list it falls
// into (a 32nd of its power of two); its block is that and one size word.
TEST(DynamicHeapAllocator, PoolBlocksAreRoundedToTheirListsGranularity)
{
    Heap heap(kPoolSize, 0, true, "TEST_HEAP");
    // Keeps the pool occupied. Without it the free at the end of each round would release the
    // pool, and the next request would have to create it again.
    void* keep = heap.Allocate(16, 16);
    for (uint64_t alignment : { 16, 32, 64, 128 })
    {
        for (uint64_t size = 1; size <= 3000; ++size)
        {
            uint64_t rounded = (size + alignment - 1) / alignment * alignment;
            // Worked through for 2000 at 16: already aligned, its power of two is 1024, so the
            // granularity is 32 and it rounds to 2016; with the size word the block is 2024.
            if (rounded > 32)
            {
                uint64_t granularity = 1;
                while (granularity * 64 <= rounded)
                    granularity *= 2;
                rounded = (rounded + granularity - 1) / granularity * granularity;
            }
            void* ptr = heap.Allocate(size, static_cast<int32_t>(alignment));
            ASSERT_EQ(heap.GetPtrSize(ptr), rounded + 8) << size << " at " << alignment;
            heap.Deallocate(ptr);
        }
    }
    heap.Deallocate(keep);
}

TEST(DynamicHeapAllocator, RequestsOfAQuarterPoolOrMoreNeverCreatePools)
{
    Heap heap(kPoolSize, 0, false, "TEST_HEAP");
    // Over a quarter of the pool size, and no pool exists yet, so it becomes a large block.
    void* first = heap.Allocate(300 * 1024, 16);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);

    // Below a quarter, so this one may create the pool that the next request then finds.
    void* second = heap.Allocate(200 * 1024, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    // Now the front pool is tried first and has room.
    void* third = heap.Allocate(300 * 1024, 16);
    // With 200 KiB taken, about 824 KiB are left, enough for 300 KiB.
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    // The front pool is full for this one: large again, still no new pool.
    void* fourth = heap.Allocate(600 * 1024, 16);
    // Only some 524 KiB remain by now, too little for 600 KiB.
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 2);
    for (void* ptr : { first, second, third, fourth })
        heap.Deallocate(ptr);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST(DynamicHeapAllocator, SmallRequestsFillSeveralPoolsAndReleaseThem)
{
    Heap heap(64 * 1024, 0, true, "TEST_HEAP");
    std::vector<void*> blocks;
    // At most 65 blocks of 1000 bytes fit in 64 KiB, so 200 of them need at least four pools.
    for (int i = 0; i < 200; ++i)
        blocks.push_back(heap.Allocate(1000, 16));
    EXPECT_GT(heap.GetPoolCount(), 2);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_TRUE(heap.CheckIntegrity());
    for (void* ptr : blocks)
    {
        EXPECT_TRUE(heap.Contains(ptr));
        EXPECT_TRUE(heap.TryDeallocate(ptr));
    }
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST(DynamicHeapAllocator, ReallocateWithinAPoolAndIntoALargeBlock)
{
    Heap heap(kPoolSize, 0, true, "TEST_HEAP");
    char* ptr = static_cast<char*>(heap.Allocate(64, 16));
    std::memset(ptr, 9, 64);
    char* grown = static_cast<char*>(heap.Reallocate(ptr, 2000, 16));
    EXPECT_EQ(grown[63], 9);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    // Twice the pool size has to leave the pool, and since this was its only block, the empty pool
    // is released as well.
    char* large = static_cast<char*>(heap.Reallocate(grown, 2 * kPoolSize, 16));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large[63], 9);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    char* back = static_cast<char*>(heap.Reallocate(large, 32, 16));
    // Shrinking keeps just the first 32 bytes, so 31 is the last index that can be checked.
    EXPECT_EQ(back[31], 9);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    // Reallocating to size zero frees the block and returns null, which leaves no live allocation.
    EXPECT_EQ(heap.Reallocate(back, 0, 16), nullptr);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST(DynamicHeapAllocator, RefusesForeignPointers)
{
    Heap heap(kPoolSize, 0, true, "TEST_HEAP");
    // Gives the heap a pool, so that the foreign pointer is tested against a real address range
    // rather than an empty heap.
    void* own = heap.Allocate(32, 16);
    void* foreign = std::malloc(32);
    EXPECT_FALSE(heap.Contains(foreign));
    EXPECT_FALSE(heap.TryDeallocate(foreign));
    void* result = reinterpret_cast<void*>(1);
    const std::string log = CaptureConsole([&] { result = heap.Reallocate(foreign, 64, 16); });
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(log.empty());
    // The heap refused the pointer three times, so it still belongs to the test.
    std::free(foreign);
    heap.Deallocate(own);
}

TEST(DynamicHeapAllocator, SizeOverflowIsRefused)
{
    Heap heap(kPoolSize, 0, true, "TEST_HEAP");
    void* result = reinterpret_cast<void*>(1);
    // Rounding this size up to 16 would wrap to zero, which would otherwise look like a tiny
    // request.
    const std::string log = CaptureConsole([&] { result = heap.Allocate(UINT64_MAX - 4, 16); });
    EXPECT_EQ(result, nullptr);
    EXPECT_NE(log.find("Size overflow in allocator."), std::string::npos);
}

TEST(DynamicHeapAllocator, LockedHeapServesThreadsAtOnce)
{
    // Small pools, so that the threads also create and release pools and make large blocks.
    Heap heap(64 * 1024, 0, true, "TEST_HEAP");
    constexpr int kThreads = 4;
    // One counter per thread, written only by that thread and read after the joins, so it needs no
    // lock.
    int corrupted[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&heap, &corrupted, t] {
            // Seeded by thread number: the threads make different requests, but a given thread
            // draws from the same sequence in each run.
            std::mt19937 random(t);
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int step = 0; step < 4000; ++step)
            {
                const uint32_t choice = random() % 4;
                if (live.empty() || choice < 2)
                {
                    // One request in eight is 20000 bytes or more, above a quarter of the 64 KiB
                    // pool, so it can end up as a large block.
                    const size_t size = random() % 8 == 0 ? 20000 + random() % 30000 : 1 + random() % 300;
                    unsigned char* ptr = static_cast<unsigned char*>(heap.Allocate(size, 16));
                    // The fill value differs per thread, so a block handed to two threads at once
                    // shows up as a wrong byte.
                    std::memset(ptr, t + 1, size);
                    live.emplace_back(ptr, size);
                    continue;
                }
                const size_t index = random() % live.size();
                // Bound by reference, so the assignments after a reallocation update the entry in
                // the list.
                auto& [ptr, size] = live[index];
                for (size_t i = 0; i < size; ++i)
                    corrupted[t] += ptr[i] != t + 1;
                if (choice == 2)
                {
                    const size_t grown = size + random() % 500;
                    ptr = static_cast<unsigned char*>(heap.Reallocate(ptr, grown, 16));
                    // Only the added bytes are filled. The old ones must have survived the move,
                    // which the next check of this block or a later one's neighbour reveals.
                    std::memset(ptr + size, t + 1, grown - size);
                    size = grown;
                    continue;
                }
                heap.Deallocate(ptr);
                // Overwrites the entry that ptr and size refer to, so the block has to be freed
                // before this.
                live[index] = live.back();
                live.pop_back();
            }
            for (auto& [ptr, size] : live)
                heap.Deallocate(ptr);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int count : corrupted)
        EXPECT_EQ(count, 0);
    // With the threads joined and their blocks freed, a lost update to any of these counters would
    // leave it different from zero.
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetBookkeepingMemorySize(), 0u);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}
