// Stack, thread-local, job and page allocators and the block layout builder.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/BlockLayoutBuilder.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

namespace
{
constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = 1024 * 1024;

// Reads the eight bytes just before ptr, where ThreadsafeLinearAllocator keeps its header word,
// and copies them with memcpy so no alignment or aliasing rule is broken. The tests below decode
// it as block index in bits 0 to 7, magic in bits 32 to 59 and frame number in bits 60 to 63, with
// kOverflowBit marking blocks served from outside. ptr must be a live, non-null result of that
// allocator.
uint64_t HeaderWordOf(const void* ptr)
{
    uint64_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - 8, sizeof(word));
    return word;
}
}

TEST(StackAllocator, ReleasesInLastInFirstOutOrder)
{
    StackAllocator stack(64 * kKilobyte, kMemTempOverflow, "TEST_STACK");
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(50, 16));
    ASSERT_NE(a, nullptr);
    // At least a's 100 bytes and b's 16-byte header lie between the two. With the rounding the
    // next test pins, the real distance is 112 + 16 = 128.
    EXPECT_GE(b, a + 100 + 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    // The allocated size sums the requested bytes, 100 + 50, without rounding. The two 16-byte
    // headers are counted apart, as bookkeeping.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 150u);
    EXPECT_EQ(stack.GetBookkeepingMemorySize(), 32u);
    EXPECT_EQ(stack.GetNumberOfAllocations(), 2);
    EXPECT_EQ(stack.GetPtrSize(a), 100u);

    stack.Deallocate(a);  // out of order: b stays the top
    EXPECT_TRUE(stack.Contains(b));
    EXPECT_FALSE(stack.IsEmpty());
    char* c = static_cast<char*>(stack.Allocate(10, 16));
    // The hole left by a is not reused while b lives: new blocks go above the top.
    EXPECT_GT(c, b);
    stack.Deallocate(c);
    stack.Deallocate(b);  // pops b and the freed a
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
    // Freeing a took its 100 bytes out of the count at once, even though its space stayed blocked
    // by b. Had they still counted, c would have lifted the peak to 100 + 50 + 10 = 160.
    EXPECT_EQ(stack.GetPeakAllocatedMemorySize(), 150u);
    EXPECT_EQ(stack.Allocate(8, 16), a);  // the empty stack starts over
}

TEST(StackAllocator, AlignedHeaderSitsRightBeforeTheBlock)
{
    StackAllocator stack(64 * kKilobyte, kMemTempOverflow, "TEST_STACK");
    char* first = static_cast<char*>(stack.Allocate(3, 16));
    char* second = static_cast<char*>(stack.Allocate(8, 16));
    EXPECT_EQ(second - first, 32);  // 3 bytes rounded to 16, then the 16-byte header
    // The alignment is wider than the header here, so the gap to second depends on the address the
    // stack's block starts at. Only the alignment of the result is checked.
    char* wide = static_cast<char*>(stack.Allocate(8, 256));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    stack.Deallocate(wide);
    stack.Deallocate(second);
    stack.Deallocate(first);
}

TEST(StackAllocator, OverflowGoesToTheOverflowLabelAndTheBlockGrows)
{
    StackAllocator stack(1 * kMegabyte, kMemTempOverflow, "TEST_STACK");
    void* inside = stack.Allocate(900 * kKilobyte, 16);
    // 900 KB + 300 KB exceeds the 1024 KB block, so this request is passed to kMemTempOverflow,
    // which the default allocator serves.
    void* outside = stack.Allocate(300 * kKilobyte, 16);
    EXPECT_STREQ(GetMemoryManager().FindOwner(outside)->GetName(), "ALLOC_DEFAULT");
    EXPECT_EQ(stack.GetOverflowBytes(), 300 * kKilobyte);
    // Contains also answers for blocks that overflowed, so a caller can hand them back to the
    // stack without knowing where they came from.
    EXPECT_TRUE(stack.Contains(outside));
    stack.FrameMaintenance(false);  // not empty yet: no growth
    EXPECT_EQ(stack.GetBlockSize(), 1 * kMegabyte);
    stack.Deallocate(outside);
    stack.Deallocate(inside);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
    // Growth needs both an emptied stack and a remembered overflow. 1 MB plus the 300 KB that did
    // not fit rounds up to 2 MB, the first case of GrowthRule.
    stack.FrameMaintenance(false);
    EXPECT_EQ(stack.GetBlockSize(), 2 * kMegabyte);
    EXPECT_EQ(stack.GetReservedMemorySize(), 2 * kMegabyte);
    // Growing clears the overflow peak; otherwise the next maintenance call would enlarge the
    // block again for an overflow it has already answered.
    EXPECT_EQ(stack.GetOverflowPeak(), 0u);
    stack.FrameMaintenance(false);
    EXPECT_EQ(stack.GetBlockSize(), 2 * kMegabyte);
}

TEST(StackAllocator, GrowthRule)
{
    // Each pair is the needed size and the block size expected for it. Above 1 MB the result is
    // the next whole megabyte, not the next power of two: 2 MB + 300 KB gives 3 MB. An exact 1 MB
    // stays as it is, one byte over 5 MB gives 6 MB, and a small size is not lifted to a megabyte:
    // 74 KB gives 128 KB.
    const uint64_t cases[][2] = { { kMegabyte + 300 * kKilobyte, 2 * kMegabyte }, { 2 * kMegabyte + 300 * kKilobyte, 3 * kMegabyte },
                                  { 74 * kKilobyte, 128 * kKilobyte }, { 1 * kMegabyte, 1 * kMegabyte }, { 5 * kMegabyte + 1, 6 * kMegabyte } };
    for (const auto& c : cases)
        EXPECT_EQ(StackAllocator::GrownBlockSize(c[0]), c[1]) << c[0];
}

TEST(StackAllocator, ReallocateInPlaceAtTheTopAndByCopyBelow)
{
    StackAllocator stack(64 * kKilobyte, kMemTempOverflow, "TEST_STACK");
    char* below = static_cast<char*>(stack.Allocate(32, 16));
    char* top = static_cast<char*>(stack.Allocate(32, 16));
    std::memset(below, 1, 32);
    std::memset(top, 2, 32);
    // Nothing lies above top and 4000 bytes still fit the 64 KB block, so the size changes without
    // moving the data.
    EXPECT_EQ(stack.Reallocate(top, 4000, 16), top);
    EXPECT_EQ(stack.GetPtrSize(top), 4000u);
    EXPECT_EQ(stack.Reallocate(below, 16, 16), below);  // shrinking in place
    // With top above it, below cannot grow where it is, so its contents are copied to a new block.
    // It was just shrunk to 16 bytes, which makes byte 15 the last one the copy has to keep.
    char* moved = static_cast<char*>(stack.Reallocate(below, 100, 16));
    EXPECT_NE(moved, below);
    EXPECT_EQ(moved[15], 1);
    // 200 KB cannot fit a 64 KB stack, so the block moves on to the overflow label, and its
    // contents must survive this second copy too.
    char* overflowed = static_cast<char*>(stack.Reallocate(moved, 200 * kKilobyte, 16));
    EXPECT_EQ(overflowed[15], 1);
    EXPECT_EQ(stack.GetOverflowBytes(), 200 * kKilobyte);
    // Two frees are enough: Reallocate released the old places of below and moved when it copied
    // them. Freeing those here as well would be a double free.
    stack.Deallocate(overflowed);
    stack.Deallocate(top);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
}

TEST(TLSAllocator, RoutesToTheCallingThreadsStack)
{
    TLSAllocator<StackAllocator>* tls = GetMemoryManager().GetThreadAllocator();
    ASSERT_TRUE(tls->IsUsableOnThisThread());
    // The sum checked below assumes that the main thread's stack is the only one attached when the
    // test starts.
    const uint64_t mainReserved = tls->GetThreadAllocator()->GetReservedMemorySize();
    // The two flags keep the worker alive, with its stack attached, while the main thread reads
    // the total. Without them the worker could have cleaned up before the total is read.
    std::atomic<bool> attached{ false }, release{ false };
    bool usableWithout = true;
    std::thread worker([&] {
        // Must be read before ThreadInitialize, which gives this thread its stack. The store to
        // attached afterwards makes this plain bool visible to the main thread, which reads it
        // only once it has seen the flag.
        usableWithout = GetMemoryManager().GetThreadAllocator()->IsUsableOnThisThread();
        GetMemoryManager().ThreadInitialize(32 * kKilobyte);
        attached = true;
        while (!release)
            std::this_thread::yield();
        // Takes the worker's 32 KB out of the total again, and has to run on the thread that owns
        // the stack.
        GetMemoryManager().ThreadCleanup();
    });
    while (!attached)
        std::this_thread::yield();
    EXPECT_FALSE(usableWithout);
    EXPECT_EQ(tls->GetReservedMemorySize(), mainReserved + 32 * kKilobyte);
    release = true;
    worker.join();
    EXPECT_EQ(tls->GetReservedMemorySize(), mainReserved);
}

TEST(ThreadsafeLinearAllocator, LargeRequestsOverflowWithTheFlagSet)
{
    // Blocks of 256 KB, at most 64 of them. A 300 KB request fits no block, not even an empty one.
    ThreadsafeLinearAllocator allocator(256 * 1024, 64, "TEST_JOB");
    void* big = allocator.Allocate(300 * kKilobyte, 16);
    ASSERT_NE(big, nullptr);
    EXPECT_NE(HeaderWordOf(big) & ThreadsafeLinearAllocator::kOverflowBit, 0u);
    EXPECT_EQ(allocator.GetOverflowCount(), 1);
    EXPECT_EQ(allocator.GetPtrSize(big), 300 * kKilobyte);
    // An overflowed block still belongs to this allocator for Contains, GetPtrSize and Deallocate.
    EXPECT_TRUE(allocator.Contains(big));
    void* small = allocator.Allocate(100, 64);
    EXPECT_EQ(HeaderWordOf(small) & ThreadsafeLinearAllocator::kOverflowBit, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 64, 0u);
    EXPECT_EQ((HeaderWordOf(small) >> 32) & 0xFFFFFFF, ThreadsafeLinearAllocator::kMagic);
    allocator.Deallocate(big);
    allocator.Deallocate(small);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
}

TEST(ThreadsafeLinearAllocator, SecondFreeIsReportedAndIgnored)
{
    ThreadsafeLinearAllocator allocator(256 * 1024, 64, "TEST_JOB");
    void* ptr = allocator.Allocate(64, 16);
    allocator.Deallocate(ptr);
    // The report goes to the console and the call returns, so a double free is an error message
    // here and not an abort.
    const std::string log = CaptureConsole([&] { allocator.Deallocate(ptr); });
    EXPECT_NE(log.find("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!"), std::string::npos);
}

TEST(ThreadsafeLinearAllocator, DrainedBlockIsReusedFromItsStartWhenAllAreBusy)
{
    ThreadsafeLinearAllocator allocator(256 * 1024, 64, "TEST_JOB");
    // Two chunks would need 400 KB of a 256 KB block, so each allocation opens a new block and 64
    // of them use up the block limit.
    const uint64_t chunk = 200 * kKilobyte;  // one per block
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i)
        blocks.push_back(allocator.Allocate(chunk, 16));
    EXPECT_EQ(allocator.GetBlockCount(), 64);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 64u * 256u * 1024u);
    for (void* ptr : blocks)
        EXPECT_EQ(HeaderWordOf(ptr) & ThreadsafeLinearAllocator::kOverflowBit, 0u);

    void* spilled = allocator.Allocate(chunk, 16);
    EXPECT_NE(HeaderWordOf(spilled) & ThreadsafeLinearAllocator::kOverflowBit, 0u);
    // -1 means that no block is current. The 64-byte request below would fit the roughly 56 KB
    // left in any of the blocks, yet it overflows as well: leftover room in blocks that were moved
    // past is not searched.
    EXPECT_EQ(allocator.GetCurrentBlock(), -1);
    void* spilledToo = allocator.Allocate(64, 16);
    EXPECT_NE(HeaderWordOf(spilledToo) & ThreadsafeLinearAllocator::kOverflowBit, 0u);

    allocator.Deallocate(blocks[10]);
    // Block 10 held a single allocation, so this free drains it, and since no block was current it
    // becomes current at once, without waiting for frame maintenance.
    EXPECT_EQ(allocator.GetCurrentBlock(), 10);
    void* reused = allocator.Allocate(64, 16);
    EXPECT_EQ(HeaderWordOf(reused) & 0xFF, 10u);
    EXPECT_EQ(reused, blocks[10]);  // same alignment and distance: the block's start

    // 63 chunks, the two spilled blocks and reused are still live, so this maintenance call has to
    // warn.
    const std::string leak = CaptureConsole([&] { allocator.FrameMaintenance(true); });
    EXPECT_NE(leak.find("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance"), std::string::npos);
    for (void* ptr : blocks)
    {
        // blocks[10] was freed above and its address now belongs to reused, which the next loop
        // frees. Freeing it here too would release reused twice.
        if (ptr != blocks[10])
            allocator.Deallocate(ptr);
    }
    for (void* ptr : { spilled, spilledToo, reused })
        allocator.Deallocate(ptr);
    // The same call is silent once everything is freed, so the warning depends on live allocations
    // and not on the argument.
    EXPECT_TRUE(CaptureConsole([&] { allocator.FrameMaintenance(true); }).empty());
}

TEST(ThreadsafeLinearAllocator, FrameNumbersCycleAndCountTheirAllocations)
{
    ThreadsafeLinearAllocator allocator(256 * 1024, 4, "TEST_JOB");
    void* first = allocator.Allocate(16, 16);
    EXPECT_EQ(allocator.GetFrameLiveCount(0), 1);
    allocator.FrameMaintenance(false);
    EXPECT_EQ(allocator.GetFrameNumber(), 1);
    void* second = allocator.Allocate(16, 16);
    // The top four bits hold the frame the block was allocated in. Deallocate can therefore lower
    // that frame's count even when another frame is current, as the free of first shows.
    EXPECT_EQ(HeaderWordOf(second) >> 60, 1u);
    EXPECT_EQ(allocator.GetFrameLiveCount(1), 1);
    allocator.Deallocate(first);
    EXPECT_EQ(allocator.GetFrameLiveCount(0), 0);
    allocator.FrameMaintenance(false);
    allocator.FrameMaintenance(false);
    // Three maintenance calls bring the number back to 0: frames run 0, 1, 2, 0.
    EXPECT_EQ(allocator.GetFrameNumber(), 0);
    allocator.Deallocate(second);
}

// Each thread counts its allocations and frees on its own: the counts a thread made stay after
// it exits, a free on another thread than the allocation's counts against the allocation's
// frame, and zeroing a frame covers every thread's share of it.
TEST(ThreadsafeLinearAllocator, FrameCountsSumEveryThreadAndZeroAcrossThreads)
{
    ThreadsafeLinearAllocator allocator(256 * 1024, 4, "TEST_JOB");
    void* mainFirst = allocator.Allocate(16, 16);
    void* workerBlocks[3] = {};
    std::thread([&] {
        for (void*& ptr : workerBlocks)
            ptr = allocator.Allocate(32, 16);
        allocator.Deallocate(mainFirst);
    }).join();
    // One allocation here plus three on the worker, less the worker's free of mainFirst, leaves 3.
    EXPECT_EQ(allocator.GetFrameLiveCount(0), 3);

    allocator.FrameMaintenance(false);  // now frame 1
    void* mainSecond = allocator.Allocate(16, 16);
    std::thread([&] { allocator.Deallocate(workerBlocks[0]); }).join();
    // The free ran during frame 1 but is charged to frame 0, where the block was made: 3 - 1 = 2.
    // Frame 1 keeps its one block.
    EXPECT_EQ(allocator.GetFrameLiveCount(0), 2);
    EXPECT_EQ(allocator.GetFrameLiveCount(1), 1);

    // Frame 0's count is zeroed while two of its blocks live, counted by a thread now gone.
    allocator.FrameMaintenance(false);  // now frame 2
    // Frame 0 is cleared on entering frame 2, one step before its number comes round again, while
    // frame 1 keeps its count.
    EXPECT_EQ(allocator.GetFrameLiveCount(0), 0);
    EXPECT_EQ(allocator.GetFrameLiveCount(1), 1);
    void* third = allocator.Allocate(16, 16);
    EXPECT_EQ(allocator.GetFrameLiveCount(2), 1);
    std::thread([&] {
        allocator.Deallocate(mainSecond);
        allocator.Deallocate(third);
    }).join();
    EXPECT_EQ(allocator.GetFrameLiveCount(1), 0);
    EXPECT_EQ(allocator.GetFrameLiveCount(2), 0);

    allocator.FrameMaintenance(false);
    allocator.FrameMaintenance(false);
    EXPECT_EQ(allocator.GetFrameNumber(), 1);
    allocator.Deallocate(workerBlocks[1]);
    allocator.Deallocate(workerBlocks[2]);
    // Both blocks were made in frame 0, whose count was zeroed while they lived, so their late
    // frees take it to -2. A negative count is expected here, and frame 1, now current, must not
    // be touched.
    EXPECT_EQ(allocator.GetFrameLiveCount(0), -2);
    EXPECT_EQ(allocator.GetFrameLiveCount(1), 0);
}

TEST(ThreadsafeLinearAllocator, ManyThreadsAllocateAndFreeEachOthersBlocks)
{
    ThreadsafeLinearAllocator allocator(64 * 1024, 8, "TEST_JOB");
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    std::vector<std::atomic<void*>> handoff(kThreads);
    std::atomic<int> corrupted{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                // Sizes run from 16 to 3015 bytes and differ between threads at the same step, so
                // the 64 KB blocks fill up at uneven points.
                const uint64_t size = 16 + static_cast<uint64_t>((i * 131 + t * 7) % 3000);
                unsigned char* ptr = static_cast<unsigned char*>(allocator.Allocate(size, 16));
                // Marks start at 1, so memory that merely reads as zero cannot pass for a thread's
                // own mark.
                std::memset(ptr, t + 1, size);
                if (ptr[size - 1] != t + 1 || ptr[0] != t + 1)
                    corrupted.fetch_add(1);
                // Pass every block to the neighbour, which frees it.
                void* previous = handoff[(t + 1) % kThreads].exchange(ptr);
                if (previous != nullptr)
                    allocator.Deallocate(previous);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // After the join each slot still holds the last block put into it. These have to be freed
    // here, or the maintenance check below would report a leak.
    for (auto& slot : handoff)
        allocator.Deallocate(slot.load());
    EXPECT_EQ(corrupted.load(), 0);
    // Frees lower this count, so 0 shows that no overflow block is left, not that none was ever
    // needed.
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_TRUE(CaptureConsole([&] { allocator.FrameMaintenance(true); }).empty());
}

// The allocated size counts the used bytes (each request's size, alignment and 15 bytes of
// header room) of the blocks holding a live allocation; a block whose last allocation is freed
// drops out, and a full block's bytes count up to its size.
TEST(ThreadsafeLinearAllocator, AllocatedSizeIsTheUsedBytesOfBlocksWithLiveAllocations)
{
    ThreadsafeLinearAllocator allocator(4 * 1024, 4, "TEST_JOB");
    void* first = allocator.Allocate(100, 16);
    void* second = allocator.Allocate(200, 32);
    // 131 bytes for first and 247 for second, 378 in all, both in block 0.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), (100u + 16u + 15u) + (200u + 32u + 15u));
    allocator.Deallocate(first);
    // Freeing first changes nothing, because second keeps block 0 alive and the block counts as a
    // whole.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), (100u + 16u + 15u) + (200u + 32u + 15u));
    // Fills block 0 and moves to a new block 1: block 0 still holds second and counts its size.
    void* filler = allocator.Allocate(3800, 16);
    // filler needs 3831 bytes, and 378 + 3831 = 4209 is more than the 4096 of block 0.
    EXPECT_EQ(HeaderWordOf(filler) & 0xFF, 1u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 4096u + (3800u + 16u + 15u));
    allocator.Deallocate(second);
    // second was the last live allocation of block 0, so all 4096 bytes of that block drop out and
    // filler's 3831 remain.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 3800u + 16u + 15u);
    allocator.Deallocate(filler);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

// Small blocks switch and are reset often; every thread keeps a ring of live allocations and
// checks each one's bytes only when it frees it, so two allocations given overlapping bytes
// are caught.
TEST(ThreadsafeLinearAllocator, LiveAllocationsOfManyThreadsNeverShareBytes)
{
    ThreadsafeLinearAllocator allocator(16 * 1024, 16, "TEST_JOB");
    constexpr int kThreads = 6;
    constexpr int kPerThread = 3000;
    constexpr int kRing = 12;
    std::atomic<int> corrupted{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            unsigned char* ring[kRing] = {};
            uint64_t sizes[kRing] = {};
            for (int i = 0; i < kPerThread; ++i)
            {
                const int slot = i % kRing;
                const unsigned char mark = static_cast<unsigned char>(t * 41 + i);
                if (ring[slot] != nullptr)
                {
                    // The slot was last filled kRing steps ago, so its mark is rebuilt from that
                    // step. For t = 1 and i = 15, slot 3 was filled at i = 3 with 41 + 3 = 44, and
                    // 41 + 15 - 12 gives 44 again.
                    const unsigned char expected = static_cast<unsigned char>(t * 41 + i - kRing);
                    // The old size is still needed here, so the check and the free must come
                    // before sizes[slot] is overwritten below.
                    for (uint64_t b = 0; b < sizes[slot]; ++b)
                    {
                        if (ring[slot][b] != expected)
                        {
                            corrupted.fetch_add(1);
                            // One wrong byte is enough, so an allocation counts at most once as
                            // corrupted.
                            break;
                        }
                    }
                    allocator.Deallocate(ring[slot]);
                }
                sizes[slot] = 16 + static_cast<uint64_t>((i * 97 + t * 13) % 700);
                ring[slot] = static_cast<unsigned char*>(allocator.Allocate(sizes[slot], 16));
                std::memset(ring[slot], mark, sizes[slot]);
            }
            // 3000 steps have filled all twelve slots, so no pointer here is null. These frees are
            // what lets the allocated size reach 0 and the leak check stay silent.
            for (unsigned char* ptr : ring)
                allocator.Deallocate(ptr);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(allocator.GetOverflowCount(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_TRUE(CaptureConsole([&] { allocator.FrameMaintenance(true); }).empty());
}

TEST(PageAllocator, RefusesThePageAfterTheLimit)
{
    PageAllocator pages(kMemDefault, "Renderer");
    BaseAllocator* owner = GetMemoryManager().GetAllocator(kMemDefault);
    // The default allocator serves other code too, so its count is compared with this starting
    // value and not with 0.
    const int32_t before = owner->GetNumberOfAllocations();
    for (int i = 0; i < PageAllocator::kMaxPages; ++i)
        ASSERT_NE(pages.AllocatePage(16), nullptr);
    // Starts as a non-null value, so the null seen below must have come from AllocatePage.
    void* refused = reinterpret_cast<void*>(1);
    const std::string log = CaptureConsole([&] { refused = pages.AllocatePage(16); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(log.find("Renderer Page Allocator out of memory. Maximum allowed memory: 256.0 MB"), std::string::npos) << log;
    // Release gives the pages back to the owner and also lifts the limit: the allocator can hand
    // out pages again afterwards.
    pages.Release();
    EXPECT_EQ(pages.GetPageCount(), 0);
    EXPECT_EQ(owner->GetNumberOfAllocations(), before);
    void* again = pages.AllocatePage(64);
    // Only 64 was asked for, yet the page is aligned to 128: small requests are raised to a larger
    // alignment.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % 128, 0u);
}

TEST(PagedLinearAllocator, TakesPagesFromItsPageAllocator)
{
    PageAllocator pages(kMemDefault, "Renderer");
    PagedLinearAllocator linear;
    EXPECT_EQ(linear.m_Buffer, nullptr);
    EXPECT_EQ(linear.m_Capacity, 0u);
    // Init takes the first page at once; until then the allocator has neither buffer nor capacity.
    linear.Init(pages);
    EXPECT_NE(linear.m_Buffer, nullptr);
    EXPECT_EQ(linear.m_Capacity, 32768u);
    EXPECT_EQ(linear.m_Used, 0u);
    // Set by hand so that the reset to 0 done by NewPage can be seen.
    linear.m_Used = 1000;
    void* page = linear.NewPage(4096);
    EXPECT_EQ(page, linear.m_Buffer);
    // The capacity follows the size asked for, not the 32768 bytes that Init set.
    EXPECT_EQ(linear.m_Capacity, 4096u);
    EXPECT_EQ(linear.m_Used, 0u);
    // The page from Init and the one from NewPage. Replacing the buffer does not return the old
    // page, which stays counted in the page allocator.
    EXPECT_EQ(pages.GetPageCount(), 2);
}

TEST(BlockLayoutBuilder, PlacesArraysInOneBlockAndPatchesTheirPointers)
{
    struct Header
    {
        char fields[72];
        void* items;
        void* names;
    };
    // The offsets expected below follow from this size, so a different padding or pointer size
    // fails here first.
    static_assert(sizeof(Header) == 88);
    Header* header = nullptr;
    BlockLayoutBuilder::Entry entries[32];
    BlockLayoutBuilder builder(entries, 32);
    // Parent -1 marks the root, whose first argument is the address of the pointer to patch. For
    // the entries below, the same argument is an offset inside their parent, because the parent
    // has no address yet.
    const int32_t root = builder.AddEntry(reinterpret_cast<uintptr_t>(&header), -1, sizeof(Header), 1, 8);
    EXPECT_EQ(builder.AddEntry(offsetof(Header, items), root, 48, 5, 16), 1);
    EXPECT_EQ(builder.AddEntry(offsetof(Header, names), root, 1, 7, 4), 2);
    // The 88-byte header is padded to 96 for the alignment of 16. Five items of 48 bytes take 240,
    // so names starts at 336, already a multiple of 4.
    EXPECT_EQ(builder.GetEntry(1).offset, 96u);
    EXPECT_EQ(builder.GetEntry(2).offset, 96u + 240u);
    EXPECT_EQ(builder.GetMaxAlignment(), 16u);
    // The total ends at the last byte used, 343, and is not rounded up to the largest alignment.
    EXPECT_EQ(builder.GetTotalSize(), 96u + 240u + 7u);

    // Makes one block for all three entries and writes the final addresses into header,
    // header->items and header->names, so none of these pointers may be used before this call.
    char* block = static_cast<char*>(builder.Allocate(kMemTransform));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<char*>(header), block);
    EXPECT_EQ(static_cast<char*>(header->items), block + 96);
    EXPECT_EQ(static_cast<char*>(header->names), block + 336);
    // The arrays live inside the block, so this single free releases them together with the
    // header.
    FreeWithLabel(block, kMemTransform);

    // Only entries 0 to 2 exist, so parent 5 is refused with -1 and a console message.
    const std::string log = CaptureConsole([&] { EXPECT_EQ(builder.AddEntry(0, 5, 1, 1, 4), -1); });
    EXPECT_FALSE(log.empty());
}
