// The live allocations and bytes of every allocator the memory manager knows, each allocator
// counted once however many labels it serves: tests compare two readings to show steady
// frames allocate nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

struct LiveHeap
{
    int64_t allocations = 0;
    uint64_t bytes = 0;
    bool operator==(const LiveHeap&) const = default;
};

inline LiveHeap ReadLiveHeap()
{
    LiveHeap heap;
    std::vector<BaseAllocator*> seen;
    seen.reserve(kMemLabelCount);
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
        bool known = allocator == nullptr;
        for (BaseAllocator* other : seen)
            known = known || other == allocator;
        if (known)
            continue;
        seen.push_back(allocator);
        heap.allocations += allocator->GetNumberOfAllocations();
        heap.bytes += allocator->GetAllocatedMemorySize();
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
