// The engine's live allocations over all its registered allocators: a benchmark reads it before
// and after its measured frames to show they allocate nothing once warm.
#pragma once

#include <cstdint>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"

inline int64_t LiveAllocationCount()
{
    MemoryManager& manager = GetMemoryManager();
    int64_t count = 0;
    for (int32_t i = 0; i < manager.GetAllocatorCount(); ++i)
        if (BaseAllocator* allocator = manager.GetRegisteredAllocator(i))
            count += allocator->GetNumberOfAllocations();
    return count;
}
