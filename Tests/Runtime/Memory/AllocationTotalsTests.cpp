// The running totals of allocations and frees every allocator keeps beside its live counts:
// memory allocated and freed between two readings leaves the live counts as they were, but
// not the totals.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "Runtime/Memory/DebugAllocator.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"

namespace
{
struct TotalsCase
{
    const char* name;
    std::function<std::unique_ptr<BaseAllocator>()> make;
    // Safe to use from several threads.
    bool shared;
};

const TotalsCase kTotalsCases[] = {
    { "default", [] { return std::make_unique<VornaDefaultAllocator<LowLevelAllocator>>("TEST_DEFAULT"); }, true },
    { "new label", [] { return std::make_unique<IphoneNewLabelAllocator>("TEST_NEW"); }, true },
    { "pool heap", [] { return std::make_unique<DynamicHeapAllocator<LowLevelAllocator>>(256 * 1024, 0, true, "TEST_POOLS"); }, true },
    { "debug", [] { return std::make_unique<DebugAllocator>("TEST_DEBUG"); }, true },
    { "stack", [] { return std::make_unique<StackAllocator>(64 * 1024, kMemTempOverflow, "TEST_STACK"); }, false },
    { "linear", [] { return std::make_unique<ThreadsafeLinearAllocator>(256 * 1024, 4, "TEST_JOB"); }, true },
};

struct Totals
{
    int64_t allocations;
    int64_t frees;
    int32_t live;
};

Totals ReadTotals(const BaseAllocator& allocator)
{
    return { allocator.GetTotalAllocations(), allocator.GetTotalFrees(), allocator.GetNumberOfAllocations() };
}
}

// Two blocks, one grown and one shrunk (wherever they end up), then both freed, one through
// each free entry: the live count ends where it began, the totals have moved by four each.
TEST(AllocationTotals, CountEveryBlockAndResizeWhileTheLiveCountReturns)
{
    for (const TotalsCase& c : kTotalsCases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseAllocator> allocator = c.make();
        const Totals before = ReadTotals(*allocator);
        void* grown = allocator->Allocate(64, 16);
        void* shrunk = allocator->Allocate(2048, 16);
        ASSERT_NE(grown, nullptr);
        ASSERT_NE(shrunk, nullptr);
        grown = allocator->Reallocate(grown, 8192, 16);
        shrunk = allocator->Reallocate(shrunk, 32, 16);
        ASSERT_NE(grown, nullptr);
        ASSERT_NE(shrunk, nullptr);
        allocator->Deallocate(grown);
        EXPECT_TRUE(allocator->TryDeallocate(shrunk));
        const Totals after = ReadTotals(*allocator);
        EXPECT_EQ(after.live, before.live);
        EXPECT_EQ(after.allocations - before.allocations, 4);
        EXPECT_EQ(after.frees - before.frees, 4);
    }
}

// A block made on a thread that has exited since is still in the totals, and so is its
// free on another thread.
TEST(AllocationTotals, KeepTheCountsOfThreadsThatHaveExited)
{
    for (const TotalsCase& c : kTotalsCases)
    {
        if (!c.shared)
            continue;
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseAllocator> allocator = c.make();
        const Totals before = ReadTotals(*allocator);
        void* block = nullptr;
        std::thread([&] { block = allocator->Allocate(128, 16); }).join();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(allocator->GetTotalAllocations() - before.allocations, 1);
        EXPECT_EQ(allocator->GetTotalFrees(), before.frees);
        std::thread([&] { allocator->Deallocate(block); }).join();
        const Totals after = ReadTotals(*allocator);
        EXPECT_EQ(after.allocations - before.allocations, 1);
        EXPECT_EQ(after.frees - before.frees, 1);
        EXPECT_EQ(after.live, before.live);
    }
}
