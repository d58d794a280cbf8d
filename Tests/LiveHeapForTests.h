// What every allocator the memory manager knows holds and has done, each allocator counted
// once however many labels it serves: its live allocations and bytes, and its running totals
// of allocations and frees. Tests compare two readings to show steady frames allocate
// nothing: the totals see memory allocated and freed in between, which the live counts hide.
// The totals leave out the per-thread temporary stacks and the job allocator's blocks, which
// exist to serve a frame's scratch memory without the heap; their live counts still count.
#pragma once

#include <array>
#include <cstdint>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

struct LiveHeap
{
    int64_t allocations = 0;
    uint64_t bytes = 0;
    int64_t totalAllocations = 0;
    int64_t totalFrees = 0;
    bool operator==(const LiveHeap&) const = default;
};

// Reading allocates nothing itself, so it may run inside the step it measures.
inline LiveHeap ReadLiveHeap()
{
    LiveHeap heap;
    std::array<BaseAllocator*, kMemLabelCount> seen{};
    int32_t seenCount = 0;
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
        bool known = allocator == nullptr;
        for (int32_t i = 0; i < seenCount; ++i)
            known = known || seen[i] == allocator;
        if (known)
            continue;
        seen[seenCount++] = allocator;
        heap.allocations += allocator->GetNumberOfAllocations();
        heap.bytes += allocator->GetAllocatedMemorySize();
        if (label == kMemTempAlloc || label == kMemTempJobAlloc)
            continue;
        heap.totalAllocations += allocator->GetTotalAllocations();
        heap.totalFrees += allocator->GetTotalFrees();
    }
    return heap;
}

// A reading once the engine's worker threads have stopped freeing what earlier work left them
// (two readings 20 ms apart agree, or one second has passed).
inline LiveHeap ReadSettledLiveHeap()
{
    LiveHeap before = ReadLiveHeap();
    for (int wait = 0; wait < 50; ++wait)
    {
        Thread::Sleep(0.02);
        const LiveHeap now = ReadLiveHeap();
        if (now == before)
            break;
        before = now;
    }
    return before;
}
