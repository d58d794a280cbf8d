/*
 * Hands out memory front to back from a chain of blocks and frees the whole chain at once.
 * Allocate cuts from the last block and has AppendBlock chain a new one when the rest is too
 * small; Reserve appends ahead of need. Free bytes left in an earlier block are not used again,
 * because m_Current points only into the last one.
 */
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"

#include <algorithm>
#include <limits>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryLabels.h"

namespace Kinetra
{
namespace memory
{
namespace
{
// Room for the header and the step up to the 16-byte start of the usable area.
constexpr size_t kChainedBlockOverhead = 24 + 15;
static_assert(sizeof(void*) != 8 || kChainedBlockOverhead == 39, "a block adds its 24-byte header and up to 15 bytes of alignment");

// Rounds up by division, so alignment must not be 0 but need not be a power of two: address 24
// with alignment 16 gives 39 / 16 * 16 = 32.
uintptr_t AlignChainedAddress(uintptr_t address, size_t alignment)
{
    return (address + alignment - 1) / alignment * alignment;
}
}

ChainedAllocator::~ChainedAllocator()
{
    Release();
}

ChainedAllocator::Block* ChainedAllocator::AppendBlock(size_t usableSize)
{
    // The extra 15 bytes cover the largest step to a 16-byte boundary, so usableSize bytes remain
    // after start.
    void* memory = AllocateWithLabel(uint64_t(sizeof(Block) + 15 + usableSize), kMemAnimation, 16, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->start = reinterpret_cast<uint8_t*>(AlignChainedAddress(reinterpret_cast<uintptr_t>(block + 1), 16));
    block->size = usableSize;
    if (m_Last != nullptr)
        m_Last->next = block;
    else
        m_First = block;
    m_Last = block;
    m_Current = block->start;
    return block;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = std::max<size_t>(alignment, 1);
    // A request this large cannot be met; the sums below would wrap.
    if (size > std::numeric_limits<size_t>::max() / 4 || alignment > 4096)
        return nullptr;
    if (m_First == nullptr && AppendBlock(m_BlockSize) == nullptr)
        return nullptr;
    // Counts the worst alignment step, so the aligned result fits wherever m_Current stands.
    const size_t needed = size + alignment - 1;
    const uint8_t* end = m_Last->start + m_Last->size;
    if (size_t(end - m_Current) < needed && AppendBlock(std::max(m_BlockSize, needed)) == nullptr)
        return nullptr;
    uint8_t* result = reinterpret_cast<uint8_t*>(AlignChainedAddress(reinterpret_cast<uintptr_t>(m_Current), alignment));
    m_Current = result + size;
    return result;
}

void ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return;
    // A failed append leaves the chain as it was, and a later Allocate appends for itself.
    AppendBlock(m_First == nullptr ? size : std::max(size, m_BlockSize));
}

void ChainedAllocator::Release()
{
    for (Block* block = m_First; block != nullptr;)
    {
        // The link lies inside the block being freed, so it is read first.
        Block* next = block->next;
        FreeWithLabel(block, kMemAnimation);
        block = next;
    }
    m_First = m_Last = nullptr;
    m_Current = nullptr;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

size_t ChainedAllocator::GetLastBlockSize() const
{
    return m_Last != nullptr ? m_Last->size : 0;
}

size_t ChainedAllocator::GetLastBlockFreeBytes() const
{
    return m_Last != nullptr ? size_t(m_Last->start + m_Last->size - m_Current) : 0;
}
}
}
