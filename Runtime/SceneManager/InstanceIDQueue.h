// A single-producer single-consumer queue of instance IDs in a chain of blocks: the loading
// thread appends, the main thread takes. Records never move; a full last block gets a
// successor as large as all blocks so far, and emptied blocks are freed by the consumer.
#pragma once

#include <atomic>
#include <cstdint>

class InstanceIDQueue
{
public:
    explicit InstanceIDQueue(uint32_t firstBlockBytes = 4096);
    ~InstanceIDQueue();
    InstanceIDQueue(const InstanceIDQueue&) = delete;
    InstanceIDQueue& operator=(const InstanceIDQueue&) = delete;

    // Producer.
    void Push(int32_t instanceID);
    // Consumer: the first record without taking it.
    bool Peek(int32_t& out);
    void Pop();
    bool IsEmpty();
    // With the producer finished: frees every block (a later Push starts afresh).
    void Clear();

private:
    struct Block
    {
        int32_t* data;
        uint32_t capacity; // records, a power of two
        std::atomic<uint64_t> writePosition { 0 };
        std::atomic<uint64_t> readPosition { 0 };
        std::atomic<Block*> next { nullptr };
    };

    static Block* NewBlock(uint32_t capacity);
    static void FreeBlock(Block* block);
    void AdvanceToNonEmptyBlock();

    uint32_t m_FirstBlockCapacity;
    Block* m_First = nullptr; // consumer side
    Block* m_Last = nullptr;  // producer side
    // Grown by the producer, shrunk by the consumer.
    std::atomic<uint64_t> m_TotalCapacity { 0 };
};
