#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace
{
void* AllocateBlock(uint64_t size, int32_t alignment)
{
    if (alignment <= 8)
        return std::malloc(size);
    void* ptr = nullptr;
    return posix_memalign(&ptr, static_cast<size_t>(alignment), size) == 0 ? ptr : nullptr;
}

// Blocks are recorded per 16-byte granule.
int32_t ClampAlignment(int32_t alignment)
{
    return alignment < 16 ? 16 : alignment;
}
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    m_OwnershipMap.Clear(m_Bookkeeping);
}

bool IphoneNewLabelAllocator::Register(void* ptr)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_OwnershipMap.Insert(ptr, m_Bookkeeping);
}

void IphoneNewLabelAllocator::Unregister(void* ptr)
{
    Mutex::AutoLock lock(m_Mutex);
    m_OwnershipMap.Remove(ptr, m_Bookkeeping);
}

void* IphoneNewLabelAllocator::Allocate(uint64_t size, int32_t alignment)
{
    void* ptr = AllocateBlock(size, ClampAlignment(alignment));
    if (ptr != nullptr && !Register(ptr))
    {
        std::free(ptr);
        return nullptr;
    }
    return ptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    alignment = ClampAlignment(alignment);
    if (size == 0)
    {
        Deallocate(ptr);
        return nullptr;
    }
    void* block = AllocateBlock(size, alignment);
    if (block == nullptr || !Register(block))
    {
        std::free(block);
        return nullptr;
    }
    if (ptr != nullptr)
    {
        const uint64_t oldSize = malloc_usable_size(ptr);
        std::memcpy(block, ptr, oldSize < size ? oldSize : size);
        Deallocate(ptr);
    }
    return block;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    Unregister(ptr);
    std::free(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    {
        Mutex::AutoLock lock(m_Mutex);
        // One walk of the map tests and clears.
        if (!m_OwnershipMap.Remove(ptr, m_Bookkeeping))
            return false;
    }
    std::free(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr) const
{
    Mutex::AutoLock lock(m_Mutex);
    return ptr != nullptr && m_OwnershipMap.Contains(ptr);
}

void IphoneNewLabelAllocator::RetireBlocks(PointerOwnershipMap& into)
{
    Mutex::AutoLock lock(m_Mutex);
    into.TakeFrom(m_OwnershipMap);
}

uint64_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    return malloc_usable_size(const_cast<void*>(ptr));
}
