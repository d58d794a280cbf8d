#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Blocks are recorded per 16-byte granule.
int32_t NewLabelClampAlignment(int32_t alignment)
{
    return alignment < 16 ? 16 : alignment;
}
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() = default;

void* IphoneNewLabelAllocator::Allocate(uint64_t size, int32_t alignment)
{
    alignment = NewLabelClampAlignment(alignment);
    void* raw = HeapBlockOwnership::TakeKeptBlock(size, alignment);
    if (raw == nullptr && (raw = std::malloc(HeapBlockOwnership::GetObtainSize(size, alignment))) == nullptr)
        return nullptr;
    void* user = HeapBlockOwnership::WriteHeader(raw, size, alignment);
    if (!m_Ownership.Mark(user))
    {
        std::free(raw);
        return nullptr;
    }
    return user;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    if (size == 0)
    {
        Deallocate(ptr);
        return nullptr;
    }
    // A new block and a copy: the old block stays whole when no new one can be had.
    void* block = Allocate(size, alignment);
    if (block == nullptr)
        return nullptr;
    if (ptr != nullptr)
    {
        const uint64_t oldSize = GetPtrSize(ptr);
        std::memcpy(block, ptr, oldSize < size ? oldSize : size);
        Deallocate(ptr);
    }
    return block;
}

__attribute__((always_inline)) inline void IphoneNewLabelAllocator::Release(void* ptr)
{
    if (!HeapBlockOwnership::KeepReleasedBlock(ptr))
        std::free(HeapBlockOwnership::GetRaw(ptr));
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    m_Ownership.Unmark(ptr);
    Release(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    if (!m_Ownership.UnmarkIfOwned(ptr))
        return false;
    Release(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr) const
{
    return ptr != nullptr && m_Ownership.Contains(ptr);
}

void IphoneNewLabelAllocator::RetireBlocks(HeapBlockOwnership& into)
{
    into.TakeFrom(m_Ownership);
}

uint64_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}
