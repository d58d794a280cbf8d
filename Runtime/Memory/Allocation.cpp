/*
 * Forwards the labelled allocation calls to the memory manager, which does the actual work. The
 * zeroed variant adds an overflow check and a clear of its own, and the last two functions set up
 * and tear down the calling thread's temporary allocator. Nothing is stored here.
 */
#include "Runtime/Memory/Allocation.h"

#include <cstring>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// 1,048,576 bytes, handed to ThreadInitialize.
constexpr uint64_t kMainThreadTempAllocatorSize = 1024 * 1024;
}

void* AllocateWithLabelEx(uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

// Takes the label before the alignment, the reverse of AllocateWithLabelEx, and passes no options.
void* AllocateWithLabel(uint64_t size, MemoryLabel label, int32_t alignment, const char* file, int32_t line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void* AllocateZeroedWithLabel(uint64_t count, uint64_t size, int32_t alignment, MemoryLabel label, uint32_t options, const char* file, int32_t line)
{
    // Dividing finds the overflow without performing it, and the zero test keeps the division
    // valid. With size 16, a count of 2^60 would wrap the product to 0 and return a block far too
    // small.
    if (size != 0 && count > UINT64_MAX / size)
    {
        // A caller that accepts null gets only a warning; for the others the overflow is logged as
        // a fatal error.
        const uint32_t mode = (options & kAllocateOptionReturnNullIfOutOfMemory) ? kLogModeWarning : (kLogModeError | kLogModeFatalError);
        LogMessage("Overflow in memory allocator.", 0, __FILE__, __LINE__, mode);
        return nullptr;
    }
    void* ptr = GetMemoryManager().Allocate(count * size, alignment, label, options, file, line);
    // Null can come back, notably when the options ask for it, and must not reach memset.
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
    GetMemoryManager().Deallocate(ptr, label);
}

// Being noexcept, an exception leaving Deallocate would end the program through std::terminate.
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
