#include "Runtime/Utilities/PoolAllocator.h"

#include <cstring>

#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Blocks need not be pointer-aligned (a block size of 12 is allowed): link through memcpy.
inline void* NextOf(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

inline void SetNext(void* block, void* next) { std::memcpy(block, &next, sizeof(next)); }

using PoolList = dynamic_array<PoolAllocator*>;
PoolList* s_PoolList = nullptr;

void CreatePoolList(void*)
{
    if (s_PoolList == nullptr)
        s_PoolList = VORNA_NEW(PoolList, kMemPoolAlloc)(kMemPoolAlloc);
}

void DestroyPoolList(void*)
{
    if (s_PoolList == nullptr)
        return;
    for (PoolAllocator* pool : *s_PoolList)
        VORNA_DELETE(pool, kMemPoolAlloc);
    VORNA_DELETE(s_PoolList, kMemPoolAlloc);
    s_PoolList = nullptr;
}

InitCleanupPairRegistrar s_PoolListRegistrar(&CreatePoolList, &DestroyPoolList, 0);
}

PoolAllocator::PoolAllocator(const char*, int32_t blockSize, int32_t chunkBytes, MemoryLabel label, int32_t alignment)
    : m_BlockSize(blockSize < 8 ? 8 : blockSize)
    , m_ChunkSize(chunkBytes <= 0 ? 4096 : static_cast<int32_t>((static_cast<int64_t>(chunkBytes) + 4095) / 4096 * 4096))
    , m_BlocksPerChunk(m_ChunkSize / m_BlockSize)
    , m_Chunks(label)
    , m_Alignment(alignment)
    , m_Label(label)
{
}

PoolAllocator::~PoolAllocator()
{
    for (void* chunk : m_Chunks)
        FreeWithLabel(chunk, m_Label);
    m_Chunks.clear();
    m_Chunks.shrink_to_fit();
}

void* PoolAllocator::Allocate(size_t size)
{
    if (size > static_cast<size_t>(m_BlockSize))
    {
        ErrorStringMsg("requested larger amount than block size! requested: %d, blocksize: %d", static_cast<int>(size),
                       m_BlockSize);
        return nullptr;
    }
    if (m_FreeList == nullptr)
    {
        AddChunk();
        if (m_FreeList == nullptr)
            return nullptr;
    }
    void* block = m_FreeList;
    m_FreeList = NextOf(block);
    return block;
}

void PoolAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    SetNext(block, m_FreeList);
    m_FreeList = block;
}

void PoolAllocator::AddChunk()
{
    if (m_CanGrow && m_BlocksPerChunk > 0)
    {
        char* chunk = static_cast<char*>(
            AllocateWithLabelEx(static_cast<uint64_t>(m_ChunkSize), m_Alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory,
                                __FILE__, __LINE__));
        if (chunk != nullptr)
        {
            m_Chunks.push_back(chunk);
            for (int32_t i = 0; i + 1 < m_BlocksPerChunk; ++i)
                SetNext(chunk + i * m_BlockSize, chunk + (i + 1) * m_BlockSize);
            SetNext(chunk + (m_BlocksPerChunk - 1) * m_BlockSize, m_FreeList);
            m_FreeList = chunk;
        }
    }
    if (m_FreeList == nullptr)
        ErrorString("out of memory!");
}

void RegisterPoolAllocator(PoolAllocator* pool)
{
    if (pool == nullptr)
        return;
    // Pools registered before the init/clean-up pairs run still join the list.
    CreatePoolList(nullptr);
    s_PoolList->push_back(pool);
}

size_t GetRegisteredPoolAllocatorCount() { return s_PoolList != nullptr ? s_PoolList->size() : 0; }
