/*
 * Passes instance IDs from one producer thread to one consumer thread without locks. Push writes a
 * record and then publishes it through writePosition; Peek reads up to that position and Pop moves
 * readPosition on. Full blocks are chained through next, and the consumer frees a block once it is
 * drained and has a successor. Clear touches both ends, so neither thread may be using the queue
 * then.
 */
#include "Runtime/SceneManager/InstanceIDQueue.h"

#include "Runtime/Memory/Allocation.h"

// 4096 bytes give 1024 records. The minimum of 1 keeps the total above zero, so 2 x total - 1 in
// Push cannot wrap.
InstanceIDQueue::InstanceIDQueue(uint32_t firstBlockBytes)
    : m_FirstBlockCapacity(firstBlockBytes / sizeof(int32_t) > 0 ? firstBlockBytes / sizeof(int32_t) : 1)
{
    // Made here, before either thread uses the queue, so both see the same first block.
    m_First = m_Last = NewBlock(m_FirstBlockCapacity);
    m_TotalCapacity.store(m_FirstBlockCapacity);
}

InstanceIDQueue::~InstanceIDQueue()
{
    Clear();
}

InstanceIDQueue::Block* InstanceIDQueue::NewBlock(uint32_t capacity)
{
    Block* block = VORNA_NEW(Block, kMemSerialization)();
    block->data = static_cast<int32_t*>(VORNA_MALLOC(kMemSerialization, sizeof(int32_t) * capacity));
    block->capacity = capacity;
    return block;
}

void InstanceIDQueue::FreeBlock(Block* block)
{
    VORNA_FREE(kMemSerialization, block->data);
    VORNA_DELETE(block, kMemSerialization);
}

void InstanceIDQueue::Push(int32_t instanceID)
{
    if (m_Last == nullptr)
    {
        // Refilled after Clear, with no consumer running.
        m_First = m_Last = NewBlock(m_FirstBlockCapacity);
        m_TotalCapacity.store(m_FirstBlockCapacity);
    }
    Block* last = m_Last;
    uint64_t write = last->writePosition.load(std::memory_order_relaxed);
    if (write == last->capacity)
    {
        // Largest power of two not above 2 x total - 1: doubles a power-of-two total.
        uint64_t limit = 2 * m_TotalCapacity.load() - 1;
        uint64_t size = 1;
        while (size * 2 <= limit)
            size *= 2;
        Block* block = NewBlock(static_cast<uint32_t>(size));
        // Counted before the block is linked. The consumer can free the full block, and subtract
        // its capacity, only after seeing next, so the total never falls to zero in between.
        m_TotalCapacity.fetch_add(block->capacity);
        last->next.store(block, std::memory_order_release);
        m_Last = block;
        last = block;
        write = 0;
    }
    last->data[write] = instanceID;
    // The release store comes after the record is written, so a consumer that sees the new
    // position also sees the ID.
    last->writePosition.store(write + 1, std::memory_order_release);
}

void InstanceIDQueue::AdvanceToNonEmptyBlock()
{
    while (m_First != nullptr)
    {
        uint64_t read = m_First->readPosition.load(std::memory_order_relaxed);
        if (read < m_First->writePosition.load(std::memory_order_acquire))
            return;
        Block* next = m_First->next.load(std::memory_order_acquire);
        // The producer may have filled and linked this block after writePosition was read above.
        // Records are then still waiting, so the block is kept until read reaches its capacity.
        // The last block has no successor and stays even when drained, as the producer still uses
        // it.
        if (next == nullptr || read < m_First->capacity)
            return;
        m_TotalCapacity.fetch_sub(m_First->capacity);
        FreeBlock(m_First);
        m_First = next;
    }
}

bool InstanceIDQueue::Peek(int32_t& out)
{
    AdvanceToNonEmptyBlock();
    if (m_First == nullptr)
        return false;
    uint64_t read = m_First->readPosition.load(std::memory_order_relaxed);
    if (read >= m_First->writePosition.load(std::memory_order_acquire))
        return false;
    out = m_First->data[read];
    return true;
}

void InstanceIDQueue::Pop()
{
    int32_t unused;
    // Peek also moves m_First on to the block that holds the next record; on an empty queue
    // nothing is taken.
    if (Peek(unused))
        m_First->readPosition.fetch_add(1, std::memory_order_release);
}

bool InstanceIDQueue::IsEmpty()
{
    int32_t unused;
    return !Peek(unused);
}

void InstanceIDQueue::Clear()
{
    Block* block = m_First;
    while (block != nullptr)
    {
        Block* next = block->next.load(std::memory_order_acquire);
        FreeBlock(block);
        block = next;
    }
    m_First = nullptr;
    m_Last = nullptr;
    m_TotalCapacity.store(0);
}
