// The page-level parameter of the C-heap allocator templates: the C library's heap,
// reached through the memory manager's low-level functions.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryManager.h"

struct LowLevelAllocator
{
    static void* Malloc(uint64_t size) { return MemoryManager::LowLevelAllocate(size); }
    static void* Realloc(void* ptr, uint64_t size) { return MemoryManager::LowLevelReallocate(ptr, size); }
    static void Free(void* ptr) { MemoryManager::LowLevelFree(ptr); }
};
