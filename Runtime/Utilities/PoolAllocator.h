// Fixed-size blocks carved from chunks, without per-block headers. Free blocks form a
// list through their first pointer-size bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class PoolAllocator
{
public:
    // Blocks are at least 8 bytes; chunks are rounded up to a multiple of 4,096 bytes and
    // allocated with the label and alignment. The name only documents the pool.
    PoolAllocator(const char* name, int32_t blockSize, int32_t chunkBytes, MemoryLabel label, int32_t alignment = 16);
    ~PoolAllocator();
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    void* Allocate() { return Allocate(static_cast<size_t>(m_BlockSize)); }
    // Null (after an error) when size is above the block size or no chunk can be added.
    void* Allocate(size_t size);
    void Deallocate(void* block);

    void SetCanGrow(bool canGrow) { m_CanGrow = canGrow; }
    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetChunkSize() const { return m_ChunkSize; }
    int32_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }

private:
    void AddChunk();

    int32_t m_BlockSize;
    int32_t m_ChunkSize;
    int32_t m_BlocksPerChunk;
    dynamic_array<void*> m_Chunks;
    void* m_FreeList = nullptr;
    bool m_CanGrow = true;
    int32_t m_Alignment;
    MemoryLabel m_Label;
};

// Hands the pool (allocated with VORNA_NEW(PoolAllocator, kMemPoolAlloc)) to the
// process-wide pool list, which destroys and frees it at clean-up.
void RegisterPoolAllocator(PoolAllocator* pool);
size_t GetRegisteredPoolAllocatorCount();
