// The C-heap allocators and their ownership map.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/AllocationHeader.h"
#include "Runtime/Memory/DebugAllocator.h"
#include "Runtime/Memory/HeapBlockOwnership.h"
#include "Runtime/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/PointerOwnershipMap.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"

namespace
{
using DefaultAllocator = VornaDefaultAllocator<LowLevelAllocator>;

// Turns a made-up number into a pointer. The map tests only insert, look up and remove these
// addresses, and nothing has to be mapped there, so a test must never read or write through the
// result.
const void* Address(uint64_t address) { return reinterpret_cast<const void*>(address); }
}

TEST(PointerOwnershipMap, TracksBlockStartsAndFreesEmptyNodes)
{
    PointerOwnershipMap map;
    // The caller holds this total and Insert and Remove adjust it through the argument. The same
    // variable therefore has to go to every call on this map, or the return to zero at the end
    // would not hold.
    uint64_t bookkeeping = 0;
    ASSERT_TRUE(map.Insert(Address(0x7f0012345670), bookkeeping));
    // The first insert into an empty map builds one whole path: two upper nodes, one third-level
    // node and one leaf.
    EXPECT_EQ(bookkeeping, 2 * PointerOwnershipMap::kUpperNodeSize + PointerOwnershipMap::kThirdNodeSize + PointerOwnershipMap::kLeafNodeSize);
    ASSERT_TRUE(map.Insert(Address(0x7f0012345680), bookkeeping));
    EXPECT_TRUE(map.Contains(Address(0x7f0012345670)));
    EXPECT_TRUE(map.Contains(Address(0x7f0012345680)));
    // The granule after the second block: 0x...670 and 0x...680 were inserted, 16 bytes apart, and
    // 0x...690 never was.
    EXPECT_FALSE(map.Contains(Address(0x7f0012345690)));
    EXPECT_FALSE(map.Contains(Address(0x7f0012345678)));  // inside a granule, not a start
    EXPECT_FALSE(map.Contains(Address(0x7e0012345670)));  // another window

    // Removing answers whether the address marked a block start, and changes nothing otherwise:
    // an address inside a granule never clears that granule's block.
    const uint64_t before = bookkeeping;
    // The three cases are an address 8 bytes into a marked granule, an unmarked granule beside
    // marked ones, and an address with the same low 32 bits as a marked block but different upper
    // bits.
    for (uint64_t notStart : { 0x7f0012345678ull, 0x7f0012345690ull, 0x7e0012345670ull })
        EXPECT_FALSE(map.Remove(Address(notStart), bookkeeping)) << std::hex << notStart;
    EXPECT_EQ(bookkeeping, before);
    EXPECT_TRUE(map.Contains(Address(0x7f0012345670)));

    EXPECT_TRUE(map.Remove(Address(0x7f0012345670), bookkeeping));
    // A second removal of the same address reports false, and the neighbour 16 bytes on stays
    // marked. The nodes can only go once that last neighbour is removed too, which brings the
    // total back to 0.
    EXPECT_FALSE(map.Remove(Address(0x7f0012345670), bookkeeping));
    EXPECT_FALSE(map.Contains(Address(0x7f0012345670)));
    EXPECT_TRUE(map.Contains(Address(0x7f0012345680)));
    EXPECT_TRUE(map.Remove(Address(0x7f0012345680), bookkeeping));
    EXPECT_EQ(bookkeeping, 0u);
}

TEST(PointerOwnershipMap, KeepsExactAnswersBeyondFiveAddressWindows)
{
    PointerOwnershipMap map;
    uint64_t bookkeeping = 0;
    // A failing ASSERT_TRUE in here returns from the lambda only, so the checks after the capture
    // still run.
    const std::string log = CaptureConsole([&] {
        // Each window is 4 GB of address space: window 1 gives 0x100001230 and window 2 gives
        // 0x200001230. All 40 entries share their low 32 bits, so only the upper bits tell them
        // apart.
        for (uint64_t window = 1; window <= 40; ++window)
            ASSERT_TRUE(map.Insert(Address((window << 32) | 0x1230), bookkeeping));
    });
#if !defined(VORNA_SANITIZER_BUILD)
    // Forty windows are in use, yet the message may appear only once.
    EXPECT_EQ(CountOccurrences(log, "Using memoryadresses from more that 16GB of memory"), 1);
#endif
    for (uint64_t window = 1; window <= 40; ++window)
        EXPECT_TRUE(map.Contains(Address((window << 32) | 0x1230))) << window;
    // Two near misses: a window that was never used with a known low part, then a used window with
    // the next granule, 0x1240 instead of 0x1230.
    EXPECT_FALSE(map.Contains(Address((41ull << 32) | 0x1230)));
    EXPECT_FALSE(map.Contains(Address((7ull << 32) | 0x1240)));
    for (uint64_t window = 1; window <= 40; ++window)
        map.Remove(Address((window << 32) | 0x1230), bookkeeping);
    EXPECT_EQ(bookkeeping, 0u);
    // A lookup in a map whose nodes have all been released must still answer false.
    EXPECT_FALSE(map.Contains(Address((3ull << 32) | 0x1230)));
}

TEST(DefaultAllocator, WritesTheCommonHeaderAndCounts)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    unsigned char* ptr = static_cast<unsigned char*>(allocator.Allocate(100, 16));
    ASSERT_NE(ptr, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 16, 0u);
    EXPECT_EQ(allocator.GetPtrSize(ptr), 100u);
    // The header word keeps the size shifted left by one, with the lowest bit saying whether
    // padding precedes the block. For 100 bytes it is 200 without padding and 201 with it.
    const uint64_t header = AllocationHeader::HeaderWord(ptr);
    EXPECT_EQ(header >> 1, 100u);
    const uint32_t padding = AllocationHeader::GetPadding(ptr);
    if (header & 1)
    {
        // Padding holds a 4-byte copy of its own length at its end and 0xAA before that. With a
        // padding of 8, raw[0] to raw[3] are fill and the count starts 12 bytes before the user
        // pointer.
        ASSERT_GE(padding, 8u);
        unsigned char* raw = static_cast<unsigned char*>(AllocationHeader::GetRaw(ptr));
        for (uint32_t i = 0; i < padding - 4; ++i)
            EXPECT_EQ(raw[i], 0xAA);
        uint32_t stored;
        std::memcpy(&stored, ptr - 12, 4);
        EXPECT_EQ(stored, padding);
    }
    else
    {
        EXPECT_EQ(padding, 0u);
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    // 100 requested bytes plus 23 of overhead for a block aligned to 16. The same 23 shows up in
    // the bookkeeping size below.
    EXPECT_EQ(allocator.GetReservedMemorySize(), 123u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    // The header bytes, and map nodes only for a block that cannot carry its ownership tag.
    EXPECT_EQ(allocator.GetBookkeepingMemorySize() == 23u, HeapBlockOwnership::CarriesTag(ptr));

    void* aligned = allocator.Allocate(10, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    allocator.Deallocate(aligned);
    allocator.Deallocate(ptr);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
    // The peak outlives the frees: 100 and 10 bytes were live together, so it stays at 110 while
    // the current totals are 0.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 110u);
}

// Freed blocks come back from this thread's cache: a reuse that needs padding for its
// alignment, one that passes the slot's highest count and one below it are all recorded,
// counted and released alike.
TEST(DefaultAllocator, ReusedBlocksAreRealignedAndCounted)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    void* blocks[4];
    // Three blocks are allocated and freed first, so the loop below, which asks for four, needs
    // one more than was given back. The alignment also rises from 16 to 64.
    for (int i = 0; i < 3; ++i)
        blocks[i] = allocator.Allocate(100, 16);
    for (int i = 2; i >= 0; --i)
        EXPECT_TRUE(allocator.TryDeallocate(blocks[i]));
    for (void*& block : blocks)
    {
        block = allocator.Allocate(100, 64);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
        EXPECT_EQ(allocator.GetPtrSize(block), 100u);
        // Filling all 100 bytes would overwrite a neighbour if two blocks overlapped, which the
        // Contains checks and the later frees could then reveal.
        std::memset(block, 0x5C, 100);
    }
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 4);
    // Four live blocks of 100 bytes pass the earlier high mark of 300.
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 400u);
    for (void* block : blocks)
        EXPECT_TRUE(allocator.Contains(block));
    for (int i = 3; i >= 0; --i)
        EXPECT_TRUE(allocator.TryDeallocate(blocks[i]));
    // Only two blocks this time, so 200 bytes are live and the peak must stay at 400.
    for (int i = 0; i < 2; ++i)
        blocks[i] = allocator.Allocate(100, 16);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 200u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 400u);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(allocator.TryDeallocate(blocks[i]));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}

TEST(DefaultAllocator, ContainsOnlyItsOwnBlocks)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    DefaultAllocator other("TEST_OTHER");
    void* mine = allocator.Allocate(40, 16);
    void* theirs = other.Allocate(40, 16);
    void* foreign = std::malloc(40);
    int onStack = 0;
    EXPECT_TRUE(allocator.Contains(mine));
    EXPECT_FALSE(allocator.Contains(theirs));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(&onStack));
    // Still inside the 40-byte block and aligned to 16 like a real start, so alignment alone
    // cannot rule it out.
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(mine) + 16));
    EXPECT_TRUE(allocator.TryDeallocate(mine));
    EXPECT_FALSE(allocator.Contains(mine));
    // A refused free must leave the block untouched, because its real owner releases it on the
    // next line.
    EXPECT_FALSE(allocator.TryDeallocate(theirs));
    other.Deallocate(theirs);
    std::free(foreign);
}

TEST(DefaultAllocator, ReallocateMovesContentsAndRegistration)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    char* ptr = static_cast<char*>(allocator.Allocate(64, 16));
    // Values above 127 may turn negative when char is signed. The comparisons below apply the same
    // cast, so they match either way.
    for (int i = 0; i < 64; ++i)
        ptr[i] = static_cast<char>(i * 3);
    char* grown = static_cast<char*>(allocator.Reallocate(ptr, 100000, 64));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 64, 0u);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(grown[i], static_cast<char>(i * 3));
    EXPECT_TRUE(allocator.Contains(grown));
    // Growing may or may not move the block. The old address has to lose its registration only if
    // it did move.
    if (grown != ptr)
    {
        EXPECT_FALSE(allocator.Contains(ptr));
    }
    // The new size replaces the old one in the total: 100000, not 100064, and still one block.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100000u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    char* shrunk = static_cast<char*>(allocator.Reallocate(grown, 8, 16));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(shrunk[i], static_cast<char>(i * 3));
    allocator.Deallocate(shrunk);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST(DefaultAllocator, ConcurrentUseKeepsOwnershipExact)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    std::vector<std::thread> threads;
    std::atomic<int> failures{ 0 };
    for (int t = 0; t < 4; ++t)
    {
        // The index t is captured by value because the loop changes it while earlier threads may
        // still be running. The allocator and the failure counter are shared by reference, so both
        // must outlive the joins below.
        threads.emplace_back([&allocator, &failures, t] {
            void* blocks[64];
            for (int round = 0; round < 50; ++round)
            {
                // Sizes run from 16 up to at most 715 bytes and are shifted by the thread index,
                // so every reallocation to 900 in the next loop is a growth.
                for (int i = 0; i < 64; ++i)
                    blocks[i] = allocator.Allocate(16 + (i * 37 + t) % 700, 16);
                for (int i = 0; i < 64; i += 2)
                    blocks[i] = allocator.Reallocate(blocks[i], 900, 16);
                for (void* block : blocks)
                {
                    if (!allocator.Contains(block))
                        failures.fetch_add(1);
                    allocator.Deallocate(block);
                }
            }
        });
    }
    // The totals are compared only after every thread has finished, when no allocation can be in
    // flight.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookkeepingMemorySize(), 0u);
}

// A freed block may be handed out again at once (from the freeing thread's kept blocks), to
// another allocator too: ownership follows the block's current owner only.
TEST(DefaultAllocator, AReusedBlockBelongsToItsNewOwnerOnly)
{
    DefaultAllocator first("TEST_FIRST");
    DefaultAllocator second("TEST_SECOND");
    IphoneNewLabelAllocator third;
    for (uint64_t size : { 24u, 600u, 5000u })
    {
        void* old = first.Allocate(size, 16);
        first.Deallocate(old);
        EXPECT_FALSE(first.Contains(old)) << size;
        // The test does not insist that this is the same address as the old block. The ownership
        // answers below must hold whether it was reused or not.
        void* again = second.Allocate(size, 16);
        EXPECT_TRUE(second.Contains(again)) << size;
        EXPECT_FALSE(first.Contains(again)) << size;
        EXPECT_FALSE(third.Contains(again)) << size;
        // If the former owner accepted this block, the new owner's own TryDeallocate on the next
        // line would fail.
        EXPECT_FALSE(first.TryDeallocate(again)) << size;
        EXPECT_TRUE(second.TryDeallocate(again)) << size;
        void* newLabel = third.Allocate(size, 16);
        EXPECT_TRUE(third.Contains(newLabel)) << size;
        EXPECT_FALSE(second.Contains(newLabel)) << size;
        third.Deallocate(newLabel);
        EXPECT_FALSE(third.Contains(newLabel)) << size;
    }
    EXPECT_EQ(first.GetNumberOfAllocations(), 0);
    EXPECT_EQ(second.GetNumberOfAllocations(), 0);
    EXPECT_EQ(second.GetAllocatedMemorySize(), 0u);
    // Each size is freed before the next is allocated, so the peak is the largest single block and
    // not the sum 5624.
    EXPECT_EQ(second.GetPeakAllocatedMemorySize(), 5000u);
}

TEST(DefaultAllocator, CountsBlocksFreedOnAnotherThread)
{
    DefaultAllocator allocator("TEST_DEFAULT");
    void* mine = allocator.Allocate(100, 16);
    void* theirs = nullptr;
    // The worker allocates 50 bytes before it frees the 100, so both are live for a moment and the
    // peak is 150. The opposite order would leave it at 100.
    std::thread([&] {
        theirs = allocator.Allocate(50, 16);
        allocator.Deallocate(mine);
    }).join();
    // The thread that counted these changes has already exited, so its share must survive it: 100
    // + 50 - 100 = 50.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 50u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 73u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 150u);
    EXPECT_TRUE(allocator.Contains(theirs));
    allocator.Deallocate(theirs);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

TEST(IphoneNewLabelAllocator, AnswersOwnershipWithoutAskingTheCLibrary)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ(allocator.GetName(), "IOS new_delete");
    void* mine = allocator.Allocate(100, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(mine) % 16, 0u);
    EXPECT_TRUE(allocator.Contains(mine));
    // At least 100, since this allocator may report more than was requested. The default
    // allocator's test expects the exact size.
    EXPECT_GE(allocator.GetPtrSize(mine), 100u);

    // Pointers the C library never handed out: inside a pool of the fallback heap, the
    // middle of a block, the stack.
    void* pooled = GetMemoryManager().GetFallbackHeap()->Allocate(48, 16);
    int onStack = 0;
    EXPECT_FALSE(allocator.Contains(pooled));
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(mine) + 32));
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(nullptr));
    GetMemoryManager().GetFallbackHeap()->Deallocate(pooled);

    std::memset(mine, 7, 100);
    char* grown = static_cast<char*>(allocator.Reallocate(mine, 5000, 64));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 64, 0u);
    // Byte 99 is the last one of the old block, so finding it shows that the copy reached the end.
    EXPECT_EQ(grown[99], 7);
    EXPECT_TRUE(allocator.Contains(grown));
    if (grown != mine)
    {
        EXPECT_FALSE(allocator.Contains(mine));
    }
    allocator.Deallocate(grown);
    EXPECT_FALSE(allocator.Contains(grown));
}

namespace
{
// Asked at run time because the page size differs between systems.
uint64_t PageSize() { return static_cast<uint64_t>(getpagesize()); }
}

TEST(DebugAllocator, BlockEndsAtTheGuardPage)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    char* exact = static_cast<char*>(allocator.Allocate(112, 16));
    ASSERT_NE(exact, nullptr);
    // 112 is a multiple of 16, so the block can start aligned and still end exactly on a page
    // boundary.
    EXPECT_EQ((reinterpret_cast<uintptr_t>(exact) + 112) % PageSize(), 0u);
    EXPECT_EQ(allocator.GetPtrSize(exact), 112u);
    std::memset(exact, 1, 112);

    char* unaligned = static_cast<char*>(allocator.Allocate(100, 16));
    // 100 is not a multiple of 16, so the aligned start leaves unused bytes between the end of the
    // block and the guard page. Starting 112 bytes before the boundary leaves 12, which stays
    // below the alignment.
    const uint64_t gap = PageSize() - (reinterpret_cast<uintptr_t>(unaligned) + 100) % PageSize();
    EXPECT_LT(gap, 16u);
    EXPECT_EQ(allocator.GetPtrSize(unaligned), 100u);
    EXPECT_TRUE(allocator.Contains(exact));
    EXPECT_TRUE(allocator.Contains(unaligned));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 2);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 212u);

    // Later mappings lie above earlier ones.
    EXPECT_GT(unaligned, exact);
    allocator.Deallocate(exact);
    allocator.Deallocate(unaligned);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
}

TEST(DebugAllocatorDeathTest, OverrunFaultsAtTheGuardPage)
{
    // The threadsafe style starts the test program anew for the child process instead of carrying
    // on from a plain fork, which matters when other threads may exist.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The allocator lives inside the statement, so only the child creates it. Byte 111 is the last
    // valid one and byte 112 the first on the guard page; volatile keeps the compiler from
    // dropping the writes. The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            DebugAllocator allocator("ALLOC_DEBUG");
            volatile char* ptr = static_cast<char*>(allocator.Allocate(112, 16));
            ptr[111] = 1;
            ptr[112] = 1;
        },
        "");
}

TEST(DebugAllocator, ReadOnlyGuardAndReallocate)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    // Set before the allocation, so that the block's guard page is created in this mode.
    allocator.SetGuardMode(DebugAllocator::kGuardReadOnly);
    char* ptr = static_cast<char*>(allocator.Allocate(112, 16));
    EXPECT_EQ(ptr[112], 0);  // readable, not writable
    std::memset(ptr, 5, 112);
    char* moved = static_cast<char*>(allocator.Reallocate(ptr, 3000, 16));
    ASSERT_NE(moved, nullptr);
    // Unlike the C-heap allocators, which may grow in place, this one is expected to return a new
    // address, with the contents copied up to byte 111.
    EXPECT_NE(moved, ptr);
    EXPECT_EQ(moved[111], 5);
    EXPECT_FALSE(allocator.Contains(ptr));
    EXPECT_TRUE(allocator.Contains(moved));
    allocator.Deallocate(moved);
}

TEST(DebugAllocator, ContainsIsFalseForForeignMemory)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    // The magic sits in the word directly before &words[4], and alignas(16) makes that address a
    // properly aligned candidate.
    alignas(16) uint32_t words[8] = { 0, 0, 0, DebugAllocator::kMagic, 0, 0, 0, 0 };
    EXPECT_FALSE(allocator.Contains(&words[4]));  // the magic alone is not enough
    void* foreign = std::malloc(64);
    EXPECT_FALSE(allocator.Contains(foreign));
    std::free(foreign);
}
