#include "Runtime/Memory/Allocation.h"

#include <cstring>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
constexpr uint64_t kMainThreadTempAllocatorSize = 1024 * 1024;

// The whole way of the two entry points below, called last: their job-label path before it then
// makes no call that returns to them, and keeps no registers to save and restore.
__attribute__((noinline)) void* AllocateThroughManager(uint64_t size, MemoryLabel label, int32_t alignment, const char* file, int32_t line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

__attribute__((noinline)) void FreeThroughManager(void* ptr, MemoryLabel label)
{
    GetMemoryManager().Deallocate(ptr, label);
}

// Apart, so that the registers its path needs are saved on the job label's requests only.
__attribute__((noinline)) void* AllocateJob(uint64_t size, int32_t alignment, const char* file, int32_t line)
{
    if (MemoryManager* manager = MemoryManagerInstance::s_Manager; manager != nullptr)
    {
        if (void* ptr = manager->TryAllocateJob(size, alignment); __builtin_expect(ptr != nullptr, 1))
            return ptr;
    }
    return AllocateThroughManager(size, kMemTempJobAlloc, alignment, file, line);
}
}

void* AllocateWithLabelEx(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* AllocateWithLabel(uint64_t size, MemoryLabel label, int32_t alignment, const char* file, int32_t line)
{
    if (label == kMemTempJobAlloc)
        return AllocateJob(size, alignment, file, line);
    return AllocateThroughManager(size, label, alignment, file, line);
}

void* AllocateZeroedWithLabel(uint64_t count, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    if (size != 0 && count > UINT64_MAX / size)
    {
        const uint32_t mode = (options & kAllocateOptionReturnNullIfOutOfMemory) ? kLogModeWarning : (kLogModeError | kLogModeFatalError);
        LogMessage("Overflow in memory allocator.", 0, __FILE__, __LINE__, mode);
        return nullptr;
    }
    void* ptr = GetMemoryManager().Allocate(count * size, alignment, label, options, file, line);
    if (ptr != nullptr)
        std::memset(ptr, 0, count * size);
    return ptr;
}

void* ReallocateWithLabel(void* ptr, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    return GetMemoryManager().Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* ptr, MemoryLabel label)
{
    if (MemoryManager* manager = MemoryManagerInstance::s_Manager; label == kMemTempJobAlloc && manager != nullptr && manager->TryFreeJob(ptr))
        return;
    FreeThroughManager(ptr, label);
}

void FreeWithLabelNoThrow(void* ptr, MemoryLabel label) noexcept
{
    GetMemoryManager().Deallocate(ptr, label);
}

void InitializeThreadTempAllocator()
{
    GetMemoryManager().ThreadInitialize(kMainThreadTempAllocatorSize);
}

void CleanupThreadTempAllocator()
{
    GetMemoryManager().ThreadCleanup();
}
