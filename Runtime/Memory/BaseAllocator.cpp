#include "Runtime/Memory/BaseAllocator.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"

BaseAllocator::BaseAllocator(const char* name) : m_Name(name) {}

BaseAllocator::~BaseAllocator() = default;

void BaseAllocator::operator delete(void* ptr)
{
    FreeWithLabel(ptr, kMemNewDelete);
}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}

void BaseAllocator::AddAllocation(uint64_t size, uint64_t bookkeeping, uint64_t reserved)
{
    m_Allocated += size;
    m_Bookkeeping += bookkeeping;
    m_Reserved += reserved;
    ++m_NumberOfAllocations;
    ++m_TotalAllocations;
    UpdatePeak();
}

void BaseAllocator::RemoveAllocation(uint64_t size, uint64_t bookkeeping, uint64_t reserved)
{
    m_Allocated -= size;
    m_Bookkeeping -= bookkeeping;
    m_Reserved -= reserved;
    --m_NumberOfAllocations;
    ++m_TotalFrees;
}

void* BaseAllocator::MoveToNewBlock(void* ptr, uint64_t oldSize, uint64_t size, int32_t alignment)
{
    void* block = Allocate(size, alignment);
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return block;
}
