// The process-wide memory manager: maps each memory label to the allocator serving it.
// Engine code reaches it only through the entry points of Allocation.h; threads and
// start-up code call the operations below.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class BaseAllocator;

class MemoryManager
{
public:
    // Creates the calling thread's temporary stack allocator of the given size (and, on
    // the main thread the first time, every allocator).
    void ThreadInitialize(uint64_t tempAllocatorSize);
    // Releases the calling thread's allocators; on the main thread tears the manager
    // down to its fallback heap.
    void ThreadCleanup();
    void FrameMaintenance(bool cleanup);
};

// The manager, constructed in its static arena on first use.
MemoryManager& GetMemoryManager();
