#include "Runtime/Memory/DebugAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace
{
struct DebugHeader
{
    uint64_t size;
    uint16_t distance;
    uint16_t slack;
    uint32_t magic;
};
static_assert(sizeof(DebugHeader) == 16);

DebugHeader* HeaderOf(const void* ptr)
{
    return reinterpret_cast<DebugHeader*>(reinterpret_cast<uintptr_t>(ptr) - sizeof(DebugHeader));
}

// Where the hint starts. The space above the first mapping ends at the stack after a
// few hundred megabytes, which a hint that only grows would exhaust; on 64-bit Linux an
// otherwise unused range far from the heap and the libraries gives room for the whole
// run. Sanitizer builds own that part of the address space, so they keep the probe.
uint64_t InitialHint(uint64_t pageSize)
{
#if defined(__x86_64__) && !defined(VORNA_SANITIZER_BUILD)
    (void)pageSize;
    return 0x300000000000ull;
#else
    void* probe = mmap(nullptr, pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return 0;
    munmap(probe, pageSize);
    return reinterpret_cast<uintptr_t>(probe) + pageSize;
#endif
}
}

DebugAllocator::DebugAllocator(const char* name)
    : BaseAllocator(name), m_PageSize(static_cast<uint64_t>(getpagesize())), m_NextAddressHint(InitialHint(m_PageSize))
{
}

DebugAllocator::~DebugAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    m_OwnershipMap.Clear(m_Bookkeeping);
}

void* DebugAllocator::MapAboveHint(uint64_t total)
{
    for (int attempt = 0; attempt <= 32; ++attempt)
    {
        const uint64_t step = total + (m_PageSize << attempt);
        const uint64_t hint = m_NextAddressHint.fetch_add(step);
        void* mapping = mmap(reinterpret_cast<void*>(hint), total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            return nullptr;
        if (reinterpret_cast<uintptr_t>(mapping) >= hint)
            return mapping;
        munmap(mapping, total);
    }
    return nullptr;
}

void* DebugAllocator::Allocate(uint64_t size, int32_t alignment)
{
    if (alignment < 16)
        alignment = 16;
    const uint64_t page = m_PageSize;
    const uint64_t total = (size + alignment + 2 * page + 15) & ~(page - 1);
    char* mapping = static_cast<char*>(MapAboveHint(total));
    if (mapping == nullptr)
        return nullptr;

    char* guard = mapping + total - page;
    if (m_GuardMode == kGuardNoAccess)
    {
        mprotect(guard, page, PROT_NONE);
        madvise(guard, page, MADV_DONTNEED);
    }
    else if (m_GuardMode == kGuardReadOnly)
    {
        mprotect(guard, page, PROT_READ);
    }

    const uintptr_t end = reinterpret_cast<uintptr_t>(mapping + total) & ~(page - 1);
    const uintptr_t user = (end - page - size) & ~(static_cast<uintptr_t>(alignment) - 1);
    DebugHeader* header = HeaderOf(reinterpret_cast<void*>(user));
    header->size = size;
    header->distance = static_cast<uint16_t>(user - reinterpret_cast<uintptr_t>(mapping));
    header->slack = static_cast<uint16_t>(total - size);
    header->magic = kMagic;

    Mutex::AutoLock lock(m_Mutex);
    m_OwnershipMap.Insert(reinterpret_cast<void*>(user), m_Bookkeeping);
    AddAllocation(size, total - size, total);
    return reinterpret_cast<void*>(user);
}

void DebugAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    const DebugHeader header = *HeaderOf(ptr);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_OwnershipMap.Remove(ptr, m_Bookkeeping);
        RemoveAllocation(header.size, header.slack, header.size + header.slack);
    }
    munmap(static_cast<char*>(ptr) - header.distance, header.size + header.slack);
}

void* DebugAllocator::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    void* block = Allocate(size, alignment);
    if (block != nullptr && ptr != nullptr)
    {
        const uint64_t oldSize = HeaderOf(ptr)->size;
        std::memcpy(block, ptr, oldSize < size ? oldSize : size);
        Deallocate(ptr);
    }
    return block;
}

bool DebugAllocator::Contains(const void* ptr) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_OwnershipMap.Contains(ptr) && HeaderOf(ptr)->magic == kMagic;
}

uint64_t DebugAllocator::GetPtrSize(const void* ptr) const
{
    return HeaderOf(ptr)->size;
}
