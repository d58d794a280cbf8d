#include "Runtime/Memory/StackAllocator.h"

#include <cstring>

#include "Runtime/Memory/MemoryManager.h"

namespace
{
constexpr uint64_t kHeaderSize = 16;
constexpr uint64_t kMegabyte = 1024 * 1024;

// Just before each user pointer: the previous top and (size << 1) | freed.
struct StackHeader
{
    char* previousTop;
    uint32_t sizeAndFreed;
    uint32_t unused;
};
static_assert(sizeof(StackHeader) == kHeaderSize);

StackHeader* StackHeaderOf(const void* ptr)
{
    return reinterpret_cast<StackHeader*>(reinterpret_cast<uintptr_t>(ptr) - kHeaderSize);
}

uint64_t SizeOf(const void* ptr) { return StackHeaderOf(ptr)->sizeAndFreed >> 1; }
bool IsFreed(const void* ptr) { return (StackHeaderOf(ptr)->sizeAndFreed & 1) != 0; }

uintptr_t AlignUp(uintptr_t value, uint64_t alignment) { return (value + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1); }
}

StackAllocator::StackAllocator(uint64_t blockSize, MemoryLabel overflowLabel, const char* name)
    : BaseAllocator(name), m_Block(static_cast<char*>(MemoryManager::LowLevelAllocate(blockSize))), m_BlockSize(m_Block != nullptr ? blockSize : 0),
      m_OverflowLabel(overflowLabel)
{
    m_Reserved = m_BlockSize;
}

StackAllocator::~StackAllocator()
{
    MemoryManager::LowLevelFree(m_Block);
}

BaseAllocator* StackAllocator::GetOverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

bool StackAllocator::InBlock(const void* ptr) const
{
    return ptr >= m_Block && ptr < m_Block + m_BlockSize;
}

void* StackAllocator::Allocate(uint64_t size, int32_t alignment)
{
    const uint64_t align = alignment < 1 ? 1 : static_cast<uint64_t>(alignment);
    const uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block + m_BlockSize);
    const uintptr_t freeStart = reinterpret_cast<uintptr_t>(m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Block);
    const uintptr_t start = AlignUp(freeStart, align);
    const uint64_t headerRoom = AlignUp(kHeaderSize, align);
    if (size < (uint64_t(1) << 31) && start < blockEnd && blockEnd - start >= AlignUp(size + headerRoom, align))
    {
        char* user = reinterpret_cast<char*>(start + headerRoom);
        StackHeader* header = StackHeaderOf(user);
        header->previousTop = m_Top;
        header->sizeAndFreed = static_cast<uint32_t>(size << 1);
        m_Top = user;
        AddAllocation(size, kHeaderSize, 0);
        return user;
    }

    BaseAllocator* overflow = GetOverflowAllocator();
    void* ptr = overflow != nullptr ? overflow->Allocate(size, alignment < 16 ? 16 : alignment) : nullptr;
    if (ptr != nullptr)
    {
        m_OverflowBytes += overflow->GetPtrSize(ptr);
        if (m_OverflowBytes > m_OverflowPeak)
            m_OverflowPeak = m_OverflowBytes;
    }
    return ptr;
}

bool StackAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    if (!InBlock(ptr))
    {
        BaseAllocator* overflow = GetOverflowAllocator();
        m_OverflowBytes -= overflow->GetPtrSize(ptr);
        overflow->Deallocate(ptr);
        return true;
    }
    if (IsFreed(ptr))
        return true;
    RemoveAllocation(SizeOf(ptr), kHeaderSize, 0);
    StackHeaderOf(ptr)->sizeAndFreed |= 1;
    if (ptr == m_Top)
    {
        do
            m_Top = StackHeaderOf(m_Top)->previousTop;
        while (m_Top != nullptr && IsFreed(m_Top));
    }
    return true;
}

void* StackAllocator::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    const uint64_t align = alignment < 1 ? 1 : static_cast<uint64_t>(alignment);

    if (!InBlock(ptr))
    {
        BaseAllocator* overflow = GetOverflowAllocator();
        const uint64_t oldBytes = overflow->GetPtrSize(ptr);
        void* moved = overflow->Reallocate(ptr, size, alignment < 16 ? 16 : alignment);
        if (moved != nullptr)
        {
            m_OverflowBytes = m_OverflowBytes - oldBytes + overflow->GetPtrSize(moved);
            if (m_OverflowBytes > m_OverflowPeak)
                m_OverflowPeak = m_OverflowBytes;
        }
        return moved;
    }

    const uint64_t oldSize = SizeOf(ptr);
    const uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block + m_BlockSize);
    const uintptr_t topEnd = AlignUp(reinterpret_cast<uintptr_t>(m_Top + SizeOf(m_Top)), align);
    const uint64_t freeRoom = topEnd < blockEnd ? blockEnd - topEnd : 0;
    const bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (align - 1)) == 0;
    if ((oldSize >= size || ptr == m_Top) && aligned && oldSize + freeRoom > size && size < (uint64_t(1) << 31))
    {
        StackHeader* header = StackHeaderOf(ptr);
        header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & 1);
        m_Allocated = m_Allocated - oldSize + size;
        CountResizeInPlace();
        UpdatePeak();
        return ptr;
    }

    return MoveToNewBlock(ptr, oldSize, size, alignment);
}

bool StackAllocator::Contains(const void* ptr) const
{
    if (ptr == m_Top && ptr != nullptr)
        return true;
    if (InBlock(ptr) && m_Top != nullptr)
        return true;
    const BaseAllocator* overflow = GetOverflowAllocator();
    return overflow != nullptr && overflow->Contains(ptr);
}

uint64_t StackAllocator::GetPtrSize(const void* ptr) const
{
    if (InBlock(ptr))
        return SizeOf(ptr);
    return GetOverflowAllocator()->GetPtrSize(ptr);
}

uint64_t StackAllocator::GrownBlockSize(uint64_t target)
{
    uint64_t size = 1;
    while (size < target)
        size = size <= kMegabyte ? size * 2 : size + kMegabyte;
    return size;
}

void StackAllocator::FrameMaintenance(bool)
{
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_OverflowPeak == 0)
        return;
    const uint64_t newSize = GrownBlockSize(m_BlockSize + m_OverflowPeak);
    // The larger block is obtained first; when it cannot be, the old one stays.
    char* block = static_cast<char*>(MemoryManager::LowLevelAllocate(newSize));
    if (block == nullptr)
        return;
    MemoryManager::LowLevelFree(m_Block);
    m_Block = block;
    m_Reserved = newSize;
    m_BlockSize = newSize;
    m_OverflowPeak = 0;
}
