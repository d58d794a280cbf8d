/*
 * Drives the process's live memory manager through the label entry points and asks FindOwner which
 * allocator ended up with a block. The tests share that one manager, so they give back the blocks
 * and custom labels they take, and several compare counts with a value read beforehand instead of
 * with zero. Worker threads show how the thread that allocates or frees changes the result. The
 * job label tests also read the header word in front of a block, and they rely on the job
 * allocator being drained again by whichever test ran before.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Utilities/Word.h"

namespace
{
MemoryManager& Manager() { return GetMemoryManager(); }

// A block without an owner gives "(none)" and not null, so the result can also be stored in a
// std::string, which must not be built from a null pointer.
const char* OwnerName(const void* ptr)
{
    BaseAllocator* owner = Manager().FindOwner(ptr);
    return owner != nullptr ? owner->GetName() : "(none)";
}
}

TEST(MemoryManager, RegistersTheAllocatorsInOrderInsideTheStaticArena)
{
    MemoryManager& manager = Manager();
    ASSERT_TRUE(manager.IsReady());
    const char* const expected[] = { "ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER", "ALLOC_TEMP_THREAD" };
    ASSERT_EQ(manager.GetAllocatorCount(), 7);
    // The manager object lies at the start of its static arena, so its address serves as the lower
    // bound for the allocator objects placed behind it.
    const char* arena = reinterpret_cast<const char*>(&manager);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_STREQ(manager.GetRegisteredAllocator(i)->GetName(), expected[i]);
        const char* object = reinterpret_cast<const char*>(manager.GetRegisteredAllocator(i));
        EXPECT_TRUE(object > arena && object < arena + MemoryManager::kStaticArenaSize) << expected[i];
    }
    // The fallback heap exists besides the seven registered allocators and is not counted among
    // them.
    EXPECT_STREQ(manager.GetFallbackHeap()->GetName(), "ALLOC_FALLBACK");
}

TEST(MemoryManager, AssignsLabelsToTheirAllocators)
{
    struct Case
    {
        MemoryLabel label;
        const char* allocator;
    };
    const Case cases[] = { { kMemTempLabels, "ALLOC_DEFAULT" }, { kMemTempAlloc, "ALLOC_TEMP_THREAD" }, { kMemTempJobAlloc, "ALLOC_TEMP_JOB" },
                           { kMemTempOverflow, "ALLOC_DEFAULT" }, { kMemDefault, "ALLOC_DEFAULT" }, { kMemNewDelete, "IOS new_delete" },
                           { kMemDynamicGeometry, "ALLOC_GFX" }, { kMemBatchedGeometry, "ALLOC_GFX" }, { kMemParticles, "ALLOC_DEFAULT" },
                           { kMemTexture, "ALLOC_GFX" }, { kMemBaseObject, "ALLOC_GAMEOBJECT" }, { kMemProfiler, "ALLOC_PROFILER" },
                           { kMemMemoryProfilerString, "ALLOC_PROFILER" }, { kMemCulling, "ALLOC_DEFAULT" }, { kMemAssetReference, "ALLOC_DEFAULT" } };
    for (const Case& c : cases)
        EXPECT_STREQ(Manager().GetAllocator(c.label)->GetName(), c.allocator) << GetMemoryLabelName(c.label);
    // A label outside the known range gives null and not the fallback heap, so callers with a
    // computed label have to check the result.
    EXPECT_EQ(Manager().GetAllocator(kMemLabelCount), nullptr);
    EXPECT_EQ(Manager().GetAllocator(-1), nullptr);
}

TEST(MemoryManager, LabelNames)
{
    EXPECT_STREQ(GetMemoryLabelName(kMemTempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(kMemNewDelete), "NewDelete");
    EXPECT_STREQ(GetMemoryLabelName(kMemBaseObject), "BaseObject");
    EXPECT_STREQ(GetMemoryLabelName(kMemAssetReference), "AssetReference");
    // Labels past the built-in ones share this name, which is also what the out-of-memory report
    // prints for a custom allocator.
    EXPECT_STREQ(GetMemoryLabelName(128), "Custom");
}

// The two functions take label and alignment in opposite order: (size, label, alignment) against
// (size, alignment, label, options). Labels are plain integers, so swapping the two would still
// compile.
TEST(MemoryManager, BothEntryPointsMakeTheSameRequest)
{
    void* a = AllocateWithLabel(100, kMemBaseObject, 16, "", 0);
    void* b = AllocateWithLabelEx(100, 16, kMemBaseObject, 0, "", 0);
    EXPECT_STREQ(OwnerName(a), "ALLOC_GAMEOBJECT");
    EXPECT_STREQ(OwnerName(b), "ALLOC_GAMEOBJECT");
    EXPECT_EQ(Manager().FindOwner(a)->GetPtrSize(a), 100u);
    EXPECT_EQ(Manager().FindOwner(b)->GetPtrSize(b), 100u);
    FreeWithLabel(a, kMemBaseObject);
    FreeWithLabel(b, kMemBaseObject);
}

TEST(MemoryManager, RoundsAlignments)
{
    EXPECT_EQ(MemoryManager::RoundAlignment(1), 16);
    EXPECT_EQ(MemoryManager::RoundAlignment(4), 16);
    EXPECT_EQ(MemoryManager::RoundAlignment(16), 16);
    EXPECT_EQ(MemoryManager::RoundAlignment(64), 64);
    EXPECT_EQ(MemoryManager::RoundAlignment(4096), 4096);
    // Anything below 16, including 0, is raised to 16, so a caller without an alignment wish can
    // pass 0.
    EXPECT_EQ(MemoryManager::RoundAlignment(0), 16);

    // The labels cover different allocators, among them the stack and the job allocator, so the
    // minimum of 16 is checked separately for each.
    for (MemoryLabel label : { kMemDefault, kMemTempAlloc, kMemTempJobAlloc, kMemNewDelete, kMemTexture })
    {
        for (int32_t alignment : { 4, 64, 256 })
        {
            void* ptr = AllocateWithLabel(24, label, alignment, "", 0);
            const uintptr_t expected = alignment < 16 ? 16 : alignment;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % expected, 0u) << GetMemoryLabelName(label) << " " << alignment;
            FreeWithLabel(ptr, label);
        }
    }
}

TEST(MemoryManager, SizeZeroGivesDistinctBlocks)
{
    void* a = AllocateWithLabelEx(0, 16, kMemDefault, 0, "", 0);
    void* b = AllocateWithLabelEx(0, 16, kMemDefault, 0, "", 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // A request for 0 bytes is served as at least 1, which is what keeps two such blocks at
    // different addresses.
    EXPECT_GE(Manager().FindOwner(a)->GetPtrSize(a), 1u);
    FreeWithLabel(a, kMemDefault);
    FreeWithLabel(b, kMemDefault);

    // C++ itself requires operator new(0) to return distinct non-null pointers.
    char* x = static_cast<char*>(::operator new(0));
    char* y = static_cast<char*>(::operator new(0));
    EXPECT_NE(x, y);
    EXPECT_STREQ(OwnerName(x), "IOS new_delete");
    // Global new is more generous than the label entry points: at least 4 bytes are usable, and
    // the memset below really writes them.
    EXPECT_GE(Manager().FindOwner(x)->GetPtrSize(x), 4u);
    std::memset(x, 1, 4);
    ::operator delete(x);
    ::operator delete(y);
}

TEST(MemoryManager, SizeOverflowIsLoggedWithoutCallingAnAllocator)
{
    // This test allocator never delivers memory and counts how often it is asked, so m_Calls shows
    // whether a request got past the manager's own checks.
    ExhaustedAllocator exhausted;
    const MemoryLabel label = Manager().RegisterCustomAllocator(&exhausted);
    ASSERT_GT(label, 127);
    // Starting from a non-null value makes sure that the null seen later was returned by the call.
    void* ptr = reinterpret_cast<void*>(1);
    // The size lies 100 bytes below the 64-bit limit. It has to be rejected before any allocator
    // adds its own overhead and wraps around to a small number.
    const std::string error = CaptureConsole([&] { ptr = AllocateWithLabelEx(UINT64_MAX - 100, 16, label, 0, "", 0); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_NE(error.find("Overflow in memory allocator."), std::string::npos);
    EXPECT_EQ(error.find("Could not allocate memory"), std::string::npos);

    // The option to return null quietly does not cover overflow: the message still appears.
    const std::string warning = CaptureConsole([&] { ptr = AllocateWithLabelEx(UINT64_MAX - 100, 16, label, kAllocateOptionReturnNullIfOutOfMemory, "", 0); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_NE(warning.find("Overflow in memory allocator."), std::string::npos);

    void* block = AllocateWithLabel(8, kMemDefault, 16, "", 0);
    // A rejected reallocation leaves the old block valid and still owned by the caller, which is
    // why it is freed afterwards.
    const std::string onRealloc = CaptureConsole([&] { ptr = ReallocateWithLabel(block, UINT64_MAX - 100, 16, kMemDefault, 0, "", 0); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_NE(onRealloc.find("Overflow in memory allocator."), std::string::npos);
    FreeWithLabel(block, kMemDefault);

    // Here the product of count and size overflows: (2^63 - 1) * 4 is 2^65 - 4, which does not fit
    // in 64 bits.
    const std::string zeroed = CaptureConsole([&] { ptr = AllocateZeroedWithLabel(UINT64_MAX / 2, 4, 16, label, 0, "", 0); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_NE(zeroed.find("Overflow in memory allocator."), std::string::npos);

    EXPECT_EQ(exhausted.m_Calls, 0);
    // The manager keeps the bare pointer to an object on this test's stack, so the label has to be
    // withdrawn before the function returns.
    Manager().UnregisterCustomAllocator(label);
}

TEST(MemoryManager, ExhaustionPrintsTheReportOncePerCall)
{
    ExhaustedAllocator exhausted;
    const MemoryLabel label = Manager().RegisterCustomAllocator(&exhausted);
    void* ptr = reinterpret_cast<void*>(1);
    const std::string report = CaptureConsole([&] { ptr = AllocateWithLabelEx(1000, 32, label, 0, "Source.cpp", 77); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_EQ(CountOccurrences(report, "Could not allocate memory: System out of memory!\n"), 2);  // console, then the log
    // The text is compared literally, from the size and alignment of the request to the first line
    // of the memory overview, so a change to the report's wording or line breaks has to be made
    // here too.
    EXPECT_NE(report.find("Could not allocate memory: System out of memory!\nTrying to allocate: 1000B with 32 alignment. MemoryLabel: Custom\n"
                          "Allocation happend at: Line:77 in Source.cpp\nMemory overview\n\n[ ALLOC_DEFAULT ] used: "),
              std::string::npos);
    EXPECT_NE(report.find("[ ALLOC_TEMP_THREAD ] used: "), std::string::npos);
    EXPECT_NE(report.find("B | peak: "), std::string::npos);
    EXPECT_NE(report.find("B | reserved: "), std::string::npos);

    const std::string silent = CaptureConsole([&] { ptr = AllocateWithLabelEx(1000, 16, label, kAllocateOptionReturnNullIfOutOfMemory, "", 0); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_TRUE(silent.empty()) << silent;
    // Two requests make two calls: a failing allocator is asked once per request, and the quiet
    // option suppresses the report, not the attempt.
    EXPECT_EQ(exhausted.m_Calls, 2);
    Manager().UnregisterCustomAllocator(label);
    EXPECT_EQ(Manager().GetAllocator(label), nullptr);
}

TEST(MemoryManager, CustomSlotsChainFreely)
{
    ExhaustedAllocator a, b;
    const MemoryLabel first = Manager().RegisterCustomAllocator(&a);
    const MemoryLabel second = Manager().RegisterCustomAllocator(&b);
    EXPECT_NE(first, second);
    EXPECT_EQ(Manager().GetAllocator(first), &a);
    EXPECT_EQ(Manager().GetAllocator(second), &b);
    Manager().UnregisterCustomAllocator(first);
    // The slot just released is handed out again although a later one is still in use, so slots
    // may be given back in any order. A stale label can therefore come to mean another allocator.
    EXPECT_EQ(Manager().RegisterCustomAllocator(&a), first);
    Manager().UnregisterCustomAllocator(first);
    Manager().UnregisterCustomAllocator(second);
}

TEST(MemoryManager, WrongLabelFreesThroughTheOwner)
{
    BaseAllocator* gameObjects = Manager().GetAllocator(kMemBaseObject);
    // Other code in the process may hold blocks of this label, so the checks are relative to the
    // count at this moment.
    const int32_t before = gameObjects->GetNumberOfAllocations();
    void* ptr = AllocateWithLabel(64, kMemBaseObject, 16, "", 0);
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), before + 1);
    FreeWithLabel(ptr, kMemDefault);
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), before);

    // A new-delete block and a temporary block freed under ordinary labels.
    int* value = new int(5);
    // The value came from global new, so its owner is the new-delete allocator although the label
    // names a graphics one.
    FreeWithLabel(value, kMemTexture);
    void* temp = AllocateWithLabel(32, kMemTempAlloc, 16, "", 0);
    // The first call gives the allocator that manages all the thread stacks, the second the stack
    // of the calling thread, or null if that thread has none.
    StackAllocator* stack = Manager().GetThreadAllocator()->GetThreadAllocator();
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(stack->IsEmpty());
    FreeWithLabel(temp, kMemDefault);
    // The stack is empty again, so the free reached it although the label named the default heap.
    EXPECT_TRUE(stack->IsEmpty());
}

TEST(MemoryManager, FreeingNullDoesNothing)
{
    // The list includes 200, which is no built-in label: null has to be recognized before the
    // label is used to look anything up.
    for (MemoryLabel label : { 0, 1, 2, 3, 5, 8, 50, 127, 200 })
        FreeWithLabel(nullptr, label);
    SUCCEED();
}

TEST(MemoryManager, TempAllocationOnAThreadWithoutStackUsesTempOverflow)
{
    std::string owner;
    // This thread never calls ThreadInitialize and so has no stack. The owner's name is copied
    // into a string inside the thread, while the block is still live, and checked after the join.
    std::thread worker([&] {
        void* ptr = AllocateWithLabel(48, kMemTempAlloc, 16, "", 0);
        owner = OwnerName(ptr);
        // The label still says TempAlloc although the block lives in the default heap, so growing
        // and freeing it must work without a stack as well.
        ptr = ReallocateWithLabel(ptr, 4096, 16, kMemTempAlloc, 0, "", 0);
        FreeWithLabel(ptr, kMemTempAlloc);
    });
    worker.join();
    EXPECT_EQ(owner, "ALLOC_DEFAULT");
}

TEST(MemoryManager, EngineThreadGetsItsOwnStack)
{
    uint64_t blockSize = 0;
    MemoryLabel overflowLabel = -1;
    bool owned = false;
    std::thread worker([&] {
        // ThreadInitialize has to come first, because it creates the stack that the next lines
        // dereference without a null check.
        GetMemoryManager().ThreadInitialize(64 * 1024);
        StackAllocator* stack = GetMemoryManager().GetThreadAllocator()->GetThreadAllocator();
        blockSize = stack->GetBlockSize();
        // The overflow label is chosen per stack: on this worker it is TempOverflow, while the
        // main thread's stack overflows to the job allocator, as checked after the join.
        overflowLabel = stack->GetOverflowLabel();
        void* ptr = AllocateWithLabel(100, kMemTempAlloc, 16, "", 0);
        owned = stack->Contains(ptr);
        FreeWithLabel(ptr, kMemTempAlloc);
        // On a worker, ThreadCleanup ends only that thread's use of the manager. The process's
        // manager must still be ready afterwards.
        GetMemoryManager().ThreadCleanup();
    });
    worker.join();
    EXPECT_EQ(blockSize, 64u * 1024u);
    EXPECT_EQ(overflowLabel, kMemTempOverflow);
    EXPECT_TRUE(owned);
    EXPECT_EQ(Manager().GetThreadAllocator()->GetThreadAllocator()->GetOverflowLabel(), kMemTempJobAlloc);
    EXPECT_TRUE(Manager().IsReady());
}

TEST(MemoryManager, ReallocateKeepsContentsAcrossLabelsAndOwners)
{
    struct Case
    {
        MemoryLabel allocated;
        MemoryLabel reallocated;
    };
    // The first four rows grow a block under its own label. The last two name a label of another
    // allocator, so the contents have to move from one allocator to the other.
    const Case cases[] = { { kMemDefault, kMemDefault }, { kMemNewDelete, kMemNewDelete }, { kMemTempAlloc, kMemTempAlloc },
                           { kMemTempJobAlloc, kMemTempJobAlloc }, { kMemBaseObject, kMemDefault }, { kMemNewDelete, kMemTexture } };
    for (const Case& c : cases)
    {
        char* ptr = static_cast<char*>(AllocateWithLabel(40, c.allocated, 16, "", 0));
        for (int i = 0; i < 40; ++i)
            ptr[i] = static_cast<char>(i);
        char* grown = static_cast<char*>(ReallocateWithLabel(ptr, 5000, 16, c.reallocated, 0, "", 0));
        ASSERT_NE(grown, nullptr);
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(grown[i], static_cast<char>(i)) << GetMemoryLabelName(c.allocated);
        // After the move the block belongs to the second label, so that is the one used to free
        // it.
        FreeWithLabel(grown, c.reallocated);
    }
    // Reallocating to size 0 gives null, unlike an allocation of size 0, which gives a real block.
    EXPECT_EQ(ReallocateWithLabel(AllocateWithLabel(8, kMemDefault, 16, "", 0), 0, 16, kMemDefault, 0, "", 0), nullptr);
}

TEST(MemoryManager, ZeroedAllocationIsZero)
{
    // The arguments are count and size, so the block spans 100 * 3 = 300 bytes, and the loop
    // checks all of them.
    unsigned char* ptr = static_cast<unsigned char*>(VORNA_CALLOC(kMemDefault, 100, 3));
    ASSERT_NE(ptr, nullptr);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(ptr[i], 0);
    VORNA_FREE(kMemDefault, ptr);
}

TEST(MemoryManager, GlobalNewUsesTheNewDeleteLabel)
{
    // 200 characters are too many for the string's internal buffer, so data() points to a block
    // from global new and not into the string object.
    auto value = std::make_unique<std::string>(200, 'x');
    EXPECT_STREQ(OwnerName(value->data()), "IOS new_delete");
    // An alignment of 64 exceeds what plain operator new promises, so new and delete pick the
    // overloads that take an alignment, and those have to reach the manager too.
    struct alignas(64) Wide
    {
        char bytes[64];
    };
    Wide* wide = new Wide();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_STREQ(OwnerName(wide), "IOS new_delete");
    delete wide;
}

// Test programs link the engine's libraries as shared libraries: a library's own calls to the global
// operator new must still reach the program's (the memory manager's), so that the program can free
// what the library allocated, as a static link gives.
TEST(MemoryManager, GlobalNewOfTheEngineLibrariesIsTheProgramsToo)
{
    const char text[] = "first,second,third";
    std::vector<core::string> parts = SplitByChar(text, sizeof(text) - 1, ',');
    ASSERT_EQ(parts.size(), 3u);
    // data() is the vector's buffer, allocated while SplitByChar built the result and released by
    // this test when parts goes out of scope.
    EXPECT_STREQ(OwnerName(parts.data()), "IOS new_delete");
}

TEST(MemoryManager, ForeignPointersHaveNoOwner)
{
    int onStack = 0;
    EXPECT_EQ(Manager().FindOwner(&onStack), nullptr);
    // Taken directly from the C library, this block is unknown to the manager and has to go back
    // through std::free.
    void* foreign = std::malloc(64);
    EXPECT_EQ(Manager().FindOwner(foreign), nullptr);
    std::free(foreign);
}

TEST(MemoryManager, FrameMaintenanceGrowsTheMainStackAfterOverflow)
{
    StackAllocator* stack = Manager().GetThreadAllocator()->GetThreadAllocator();
    ASSERT_TRUE(stack->IsEmpty());
    // The growth expected at the end is computed from the size before any overflow, so it is read
    // first.
    const uint64_t before = stack->GetBlockSize();
    // An allocation larger than the block, and a small one that no longer fits after most of the
    // block is taken: both go to the overflow allocator, and the stack grows by the larger peak.
    // The larger one is a fixed size, so that repeated runs in one process grow the stack by a
    // step each rather than doubling it every time.
    constexpr uint64_t kBig = 3 * 1024 * 1024;
    // In a repeated run the block may already have reached 3 MiB. The request would then fit and
    // not overflow, so this part is skipped.
    void* big = before < kBig ? AllocateWithLabel(kBig, kMemTempAlloc, 16, "", 0) : nullptr;
    if (big != nullptr)
    {
        EXPECT_TRUE(stack->IsEmpty());
        EXPECT_TRUE(stack->Contains(big));  // through its overflow allocator
        EXPECT_GT(stack->GetOverflowBytes(), 0u);
        FreeWithLabel(big, kMemTempAlloc);
    }
    // At most 256 bytes of the block remain free after this, so the request for 1000 bytes cannot
    // fit and has to overflow.
    void* fill = AllocateWithLabel(before - 256, kMemTempAlloc, 16, "", 0);
    void* small = AllocateWithLabel(1000, kMemTempAlloc, 16, "", 0);
    EXPECT_FALSE(stack->IsEmpty());
    EXPECT_TRUE(stack->Contains(small));
    // Read while the small block is still live, since its overflow bytes count only until it is
    // freed.
    const uint64_t smallPeak = stack->GetOverflowBytes();
    EXPECT_GT(smallPeak, 0u);
    FreeWithLabel(small, kMemTempAlloc);
    FreeWithLabel(fill, kMemTempAlloc);
    EXPECT_TRUE(stack->IsEmpty());
    // Maintenance runs after the last temporary block is gone, because replacing the stack's
    // memory would invalidate any pointer into it.
    Manager().FrameMaintenance(false);
    // The two overflowing blocks were never live together, so the peak is the larger of them and
    // not their sum.
    const uint64_t peak = big != nullptr ? std::max<uint64_t>(kBig, smallPeak) : smallPeak;
    EXPECT_EQ(stack->GetBlockSize(), StackAllocator::GrownBlockSize(before + peak));
    EXPECT_GT(stack->GetBlockSize(), before);
}

namespace
{
// The cast holds only while the job label is served by the linear job allocator. With the debug
// allocator active, the label leads to another type.
ThreadsafeLinearAllocator& JobAllocator()
{
    return *static_cast<ThreadsafeLinearAllocator*>(Manager().GetAllocator(kMemTempJobAlloc));
}

// The header is the 64-bit word directly in front of the block. Its low 8 bits hold the block
// index, the magic starts at bit 32, and kOverflowBit marks blocks served by the overflow
// allocator. The copy with memcpy avoids reading it through a pointer of another type.
uint64_t JobHeaderWord(const void* ptr)
{
    uint64_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - 8, sizeof(word));
    return word;
}

uint32_t JobMagicOf(const void* ptr)
{
    // The mask keeps 28 bits, so bits 32 to 59 are the magic and the top four bits are dropped.
    return static_cast<uint32_t>((JobHeaderWord(ptr) >> 32) & 0xFFFFFFF);
}
}

// The job label's allocation and free through the entry points run the job allocator's own
// code: the same header, frame count and block live count, whichever thread frees.
TEST(MemoryManager, JobLabelAllocatesAndFreesThroughTheJobAllocatorOnAnyThread)
{
    ThreadsafeLinearAllocator& job = JobAllocator();
    const int32_t frame = job.GetFrameNumber();
    const int32_t liveBefore = job.GetFrameLiveCount(frame);
    const int32_t block = job.GetCurrentBlock();
    // An index of -1 would mean that no block is current, and the comparison with the header below
    // would then be meaningless.
    ASSERT_GE(block, 0);

    void* mine = AllocateWithLabel(64, kMemTempJobAlloc, 16, "", 0);
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(OwnerName(mine), "ALLOC_TEMP_JOB");
    EXPECT_EQ(JobMagicOf(mine), ThreadsafeLinearAllocator::kMagic);
    EXPECT_EQ(static_cast<int32_t>(JobHeaderWord(mine) & 0xFF), block);
    EXPECT_EQ(job.GetPtrSize(mine), 64u);
    EXPECT_EQ(job.GetFrameLiveCount(frame), liveBefore + 1);
    EXPECT_GT(job.GetAllocatedMemorySize(), 0u);

    void* theirs = nullptr;
    std::thread([&] {
        theirs = AllocateWithLabel(100, kMemTempJobAlloc, 64, "", 0);
        // The worker allocates its own block before freeing the other thread's. The live count
        // thus goes from +1 to +2 and back to +1, which the check after the join expects.
        FreeWithLabel(mine, kMemTempJobAlloc);
    }).join();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(theirs) % 64, 0u);
    // The freed block's header is still readable, because the memory stays with the job allocator.
    // The free replaces the magic, and this is how a second free can be recognized.
    EXPECT_EQ(JobMagicOf(mine), ThreadsafeLinearAllocator::kFreedMagic);
    EXPECT_EQ(job.GetFrameLiveCount(frame), liveBefore + 1);
    // A thread whose first count is a free (it has no counter slots yet).
    std::thread([&] { FreeWithLabel(theirs, kMemTempJobAlloc); }).join();
    EXPECT_EQ(JobMagicOf(theirs), ThreadsafeLinearAllocator::kFreedMagic);
    EXPECT_EQ(job.GetFrameLiveCount(frame), liveBefore);
    // FrameMaintenance is expected to print nothing once the live count is back at its starting
    // value.
    EXPECT_TRUE(CaptureConsole([&] { job.FrameMaintenance(true); }).empty());
}

// A request that finds the current block full moves to another block and counts the full one
// at its size; once everything is freed no block holds a live allocation.
TEST(MemoryManager, JobLabelMovesToAnotherBlockWhenTheCurrentOneIsFull)
{
    ThreadsafeLinearAllocator& job = JobAllocator();
    // The exact byte count checked below is valid only if no job allocation is left from before.
    ASSERT_EQ(job.GetAllocatedMemorySize(), 0u);
    // The chunks fill the block the first one lands in until one moves to another block.
    constexpr uint64_t kChunk = 100 * 1024;
    std::vector<void*> chunks;
    auto blockOf = [](const void* ptr) { return static_cast<int32_t>(JobHeaderWord(ptr) & 0xFF); };
    // A block holds 256 KiB and each chunk takes 102400 + 31 = 102431 bytes, so two fit and a
    // third does not. If the block was already partly used, the second may move on. The limit of 4
    // only keeps a failure from looping forever.
    while (chunks.size() < 4 && (chunks.size() < 2 || blockOf(chunks.back()) == blockOf(chunks.front())))
    {
        chunks.push_back(AllocateWithLabel(kChunk, kMemTempJobAlloc, 16, "", 0));
        EXPECT_EQ(JobHeaderWord(chunks.back()) & ThreadsafeLinearAllocator::kOverflowBit, 0u);
    }
    EXPECT_NE(blockOf(chunks.back()), blockOf(chunks.front()));
    EXPECT_EQ(job.GetCurrentBlock(), blockOf(chunks.back()));
    // The block left behind counts as its full 262144 bytes, whatever was used in it, and the new
    // one as the 102431 bytes taken: 364575 in total.
    EXPECT_EQ(job.GetAllocatedMemorySize(), 256u * 1024u + (kChunk + 16 + 15));
    for (void* chunk : chunks)
        FreeWithLabel(chunk, kMemTempJobAlloc);
    EXPECT_EQ(job.GetAllocatedMemorySize(), 0u);
    EXPECT_TRUE(CaptureConsole([&] { job.FrameMaintenance(true); }).empty());
}

// With every block busy requests overflow; the free that drains a block makes it current again,
// and the next request takes that block from its start.
TEST(MemoryManager, JobLabelOverflowsWhileEveryBlockIsBusyAndReusesADrainedOne)
{
    ThreadsafeLinearAllocator& job = JobAllocator();
    // Two chunks of 200 KiB would need more than the 256 KiB of a block, so each one occupies a
    // block alone.
    constexpr uint64_t kChunk = 200 * 1024;  // one per block
    std::vector<void*> chunks;
    // The loop stops at the first chunk carrying the overflow bit. All 64 blocks are busy by then,
    // and this last chunk is the only one in overflow.
    while (chunks.empty() || (JobHeaderWord(chunks.back()) & ThreadsafeLinearAllocator::kOverflowBit) == 0)
    {
        chunks.push_back(AllocateWithLabel(kChunk, kMemTempJobAlloc, 16, "", 0));
        ASSERT_LE(chunks.size(), 70u);
    }
    EXPECT_EQ(job.GetBlockCount(), 64);
    EXPECT_EQ(job.GetCurrentBlock(), -1);
    EXPECT_EQ(job.GetOverflowCount(), 1);
    void* small = AllocateWithLabel(64, kMemTempJobAlloc, 16, "", 0);
    EXPECT_NE(JobHeaderWord(small) & ThreadsafeLinearAllocator::kOverflowBit, 0u);

    // Any chunk but the last one would do, since only the last lies outside the blocks.
    void* drained = chunks[5];
    const int32_t index = static_cast<int32_t>(JobHeaderWord(drained) & 0xFF);
    FreeWithLabel(drained, kMemTempJobAlloc);
    EXPECT_EQ(job.GetCurrentBlock(), index);
    void* reused = AllocateWithLabel(kChunk, kMemTempJobAlloc, 16, "", 0);
    // The same address comes back because a drained block is filled from its beginning again.
    EXPECT_EQ(reused, drained);
    // The entry is replaced so that the cleanup loop frees the live allocation once.
    chunks[5] = reused;

    for (void* chunk : chunks)
        FreeWithLabel(chunk, kMemTempJobAlloc);
    FreeWithLabel(small, kMemTempJobAlloc);
    EXPECT_EQ(job.GetOverflowCount(), 0);
    EXPECT_EQ(job.GetAllocatedMemorySize(), 0u);
    EXPECT_TRUE(CaptureConsole([&] { job.FrameMaintenance(true); }).empty());
}

// What the job label frees is the job allocator's to judge: a second free, a foreign block and a
// header naming a block that does not exist are reported and change nothing.
TEST(MemoryManager, JobLabelFreeReportsWhatTheJobAllocatorDidNotGive)
{
    ThreadsafeLinearAllocator& job = JobAllocator();
    const int32_t frame = job.GetFrameNumber();
    const int32_t liveBefore = job.GetFrameLiveCount(frame);
    void* ptr = AllocateWithLabel(32, kMemTempJobAlloc, 16, "", 0);
    FreeWithLabel(ptr, kMemTempJobAlloc);

    // The pointer passed below is element 2, so the header word read by the free is element 1,
    // still inside the array. The alignment keeps the address as even as that of a real block.
    alignas(16) uint64_t foreign[4] = {};
    alignas(16) uint64_t missingBlock[4] = {};
    // The magic is valid here but the block index is 200, far beyond the 64 blocks, so the magic
    // alone must not be enough to accept a pointer.
    missingBlock[1] = (static_cast<uint64_t>(ThreadsafeLinearAllocator::kMagic) << 32) | 200;
    for (void* bad : { ptr, static_cast<void*>(&foreign[2]), static_cast<void*>(&missingBlock[2]) })
    {
        const uint64_t header = JobHeaderWord(bad);
        const std::string log = CaptureConsole([&] { FreeWithLabel(bad, kMemTempJobAlloc); });
        EXPECT_NE(log.find("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!"), std::string::npos);
        // A rejected free leaves the header as it was, so nothing is written to memory the
        // allocator did not give out.
        EXPECT_EQ(JobHeaderWord(bad), header);
    }
    EXPECT_EQ(job.GetFrameLiveCount(frame), liveBefore);
    EXPECT_TRUE(CaptureConsole([&] { job.FrameMaintenance(true); }).empty());
}

// Requests the job allocator's blocks cannot hold go to TempOverflow and come back through the
// job label; a size of 0 is served as 1, as on every label.
TEST(MemoryManager, JobLabelOverflowsLargeRequestsAndServesSizeZeroAsOne)
{
    ThreadsafeLinearAllocator& job = JobAllocator();
    // 300 KiB is more than a whole block of 256 KiB, so the request overflows even when every
    // block is empty.
    void* big = AllocateWithLabel(300 * 1024, kMemTempJobAlloc, 16, "", 0);
    ASSERT_NE(big, nullptr);
    EXPECT_NE(JobHeaderWord(big) & ThreadsafeLinearAllocator::kOverflowBit, 0u);
    EXPECT_EQ(job.GetOverflowCount(), 1);
    // Contains also answers for overflow blocks, so the owner search still finds the job allocator
    // for them.
    EXPECT_TRUE(job.Contains(big));
    FreeWithLabel(big, kMemTempJobAlloc);
    EXPECT_EQ(job.GetOverflowCount(), 0);

    void* empty = AllocateWithLabelEx(0, 16, kMemTempJobAlloc, 0, "", 0);
    void* emptyToo = AllocateWithLabel(0, kMemTempJobAlloc, 16, "", 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty, emptyToo);
    EXPECT_EQ(job.GetPtrSize(empty), 1u);
    EXPECT_EQ(job.GetPtrSize(emptyToo), 1u);
    FreeWithLabel(empty, kMemTempJobAlloc);
    FreeWithLabel(emptyToo, kMemTempJobAlloc);
}

// A job request that even TempOverflow cannot hold ends in the job label's own report, unless
// the options ask for null quietly. (A sanitizer's allocator stops the program on a request
// this size instead of returning null.)
#if !defined(VORNA_SANITIZER_BUILD)
TEST(MemoryManager, JobLabelExhaustionReportsTheJobLabel)
{
    // 2^61 bytes stay below the 64-bit limit, so the overflow check lets the request through, and
    // it fails only because no heap can serve it.
    constexpr uint64_t kHuge = uint64_t(1) << 61;
    void* ptr = reinterpret_cast<void*>(1);
    const std::string report = CaptureConsole([&] { ptr = AllocateWithLabelEx(kHuge, 16, kMemTempJobAlloc, 0, "Jobs.cpp", 12); });
    EXPECT_EQ(ptr, nullptr);
    // The report has to name the label the caller used, although the attempt that finally failed
    // was made under TempOverflow.
    EXPECT_NE(report.find("MemoryLabel: TempJobAlloc\nAllocation happend at: Line:12 in Jobs.cpp\n"), std::string::npos) << report;
    const std::string quiet = CaptureConsole([&] { ptr = AllocateWithLabelEx(kHuge, 16, kMemTempJobAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", 0); });
    EXPECT_EQ(ptr, nullptr);
    EXPECT_EQ(quiet.find("MemoryLabel: TempJobAlloc"), std::string::npos);
    // Neither failed request may leave the overflow count raised, since no block exists whose free
    // would lower it again.
    EXPECT_EQ(JobAllocator().GetOverflowCount(), 0);
}
#endif
