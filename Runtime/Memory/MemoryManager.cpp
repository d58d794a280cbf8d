// Interim C-heap implementation of the allocation entry points; the labelled memory
// manager replaces it.
#include <cstdlib>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

void* AllocateWithLabelEx(uint64_t size, int32_t alignment, MemoryLabel, uint32_t, const char*, int32_t)
{
    void* p = nullptr;
    size_t align = alignment < 16 ? 16 : static_cast<size_t>(alignment);
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0)
        return nullptr;
    return p;
}

void* AllocateWithLabel(uint64_t size, MemoryLabel label, int32_t alignment, const char* file, int32_t line)
{
    return AllocateWithLabelEx(size, alignment, label, 0, file, line);
}

void* AllocateZeroedWithLabel(uint64_t count, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    void* p = AllocateWithLabelEx(count * size, alignment, label, options, file, line);
    if (p)
        std::memset(p, 0, count * size);
    return p;
}

void* ReallocateWithLabel(void* ptr, uint64_t size, int32_t, MemoryLabel, uint32_t, const char*, int32_t)
{
    return std::realloc(ptr, size);
}

void FreeWithLabel(void* ptr, MemoryLabel) { std::free(ptr); }
void FreeWithLabelNoThrow(void* ptr, MemoryLabel) noexcept { std::free(ptr); }
void InitializeThreadTempAllocator() {}
void CleanupThreadTempAllocator() {}

#include "Runtime/Memory/MemoryManager.h"

void MemoryManager::ThreadInitialize(uint64_t) {}
void MemoryManager::ThreadCleanup() {}
void MemoryManager::FrameMaintenance(bool) {}

MemoryManager& GetMemoryManager()
{
    static MemoryManager manager;
    return manager;
}
