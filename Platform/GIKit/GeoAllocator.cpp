/*
 * Routes the kit's allocations and frees through one process-wide allocator pointer, and supplies
 * an allocator that serves them from the C library. The pointer starts null, so SetAllocator must
 * run before the first allocation, and the allocator that served a block must still be installed
 * when that block is freed.
 */
#include "Platform/GIKit/GeoAllocator.h"

#include <atomic>
#include <cstdlib>

namespace Geo
{
namespace
{
std::atomic<IGeoAllocator*> s_Allocator{nullptr};
}

void* AnsiAllocator::Allocate(size_t size, size_t alignment, const char*, int, const char*)
{
    // Raising small alignments also keeps an alignment of 0 out of the division below.
    if (alignment < alignof(std::max_align_t))
        alignment = alignof(std::max_align_t);
    // The C library wants a size that is a multiple of the alignment.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    // With alignment 16, size 20 is rounded to 32, and size 0 asks for 16.
    void* memory = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
    if (memory != nullptr)
        std::atomic_ref<long>(m_Live).fetch_add(1, std::memory_order_relaxed);
    return memory;
}

void AnsiAllocator::Free(void* memory, const char*, int, const char*)
{
    if (memory == nullptr)
        return;
    std::atomic_ref<long>(m_Live).fetch_sub(1, std::memory_order_relaxed);
    std::free(memory);
}

long AnsiAllocator::GetLiveCount() const
{
    return std::atomic_ref<long>(const_cast<long&>(m_Live)).load(std::memory_order_relaxed);
}

void SetAllocator(IGeoAllocator* allocator)
{
    // Pairs with the acquire load in GetAllocator, so a thread that sees the pointer also sees the
    // allocator's finished construction.
    s_Allocator.store(allocator, std::memory_order_release);
}

IGeoAllocator* GetAllocator()
{
    return s_Allocator.load(std::memory_order_acquire);
}

void* AlignedMalloc(size_t size, size_t alignment, const char* file, int line, const char* tag)
{
    IGeoAllocator* allocator = GetAllocator();
    return allocator != nullptr ? allocator->Allocate(size, alignment, file, line, tag) : nullptr;
}

void AlignedFree(void* memory, const char* file, int line, const char* tag)
{
    if (memory == nullptr)
        return;
    if (IGeoAllocator* allocator = GetAllocator())
        allocator->Free(memory, file, line, tag);
}
} // namespace Geo
