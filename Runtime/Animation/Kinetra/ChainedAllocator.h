// The allocator interface every Kinetra record is made through, and the chained allocator
// a clip keeps its muscle data in: blocks of label "Animation" chained one after another,
// handed out front to back and freed only all at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kinetra
{
namespace memory
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // Null only when the memory manager hands back no block.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
};

class ChainedAllocator : public Allocator
{
public:
    static constexpr size_t kDefaultBlockSize = 4096;

    explicit ChainedAllocator(size_t blockSize = kDefaultBlockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() override;
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    // Memory is returned only all at once (Release).
    void Deallocate(void*) override {}
    // Appends one block that holds size bytes (at least the block size once a block exists),
    // so that what is allocated next lies in one block; 0 does nothing.
    void Reserve(size_t size);
    // Frees every block.
    void Release();

    size_t GetBlockCount() const;
    // The usable bytes of the last block and how many of them are still free; 0 without blocks.
    size_t GetLastBlockSize() const;
    size_t GetLastBlockFreeBytes() const;

private:
    // Followed by its usable area, which starts at the first 16-byte boundary after it.
    struct Block
    {
        Block* next;
        uint8_t* start;
        size_t size;
    };

    // Null when the memory manager hands back nothing.
    Block* AppendBlock(size_t usableSize);

    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    uint8_t* m_Current = nullptr;
    size_t m_BlockSize;
};
}
}
