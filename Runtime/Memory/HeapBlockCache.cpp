#include "Runtime/Memory/HeapBlockCache.h"

#include "Runtime/Memory/MemoryManager.h"

thread_local constinit HeapBlockCache::ThreadBlocks* HeapBlockCache::t_Blocks = nullptr;

namespace
{
// Returns the exiting thread's blocks; blocks freed after that (by later thread-local
// destructors) go straight to the C library.
struct HeapBlockCacheReaper
{
    void Arm() {}
    ~HeapBlockCacheReaper()
    {
        HeapBlockCache::FlushThisThread();
        MemoryManager::LowLevelFree(HeapBlockCache::t_Blocks);
        HeapBlockCache::t_Blocks = nullptr;
        exited = true;
    }
    bool exited = false;
};

thread_local HeapBlockCacheReaper t_HeapBlockCacheReaper;
}

bool HeapBlockCache::KeepSlow()
{
    if (t_HeapBlockCacheReaper.exited)
        return false;
    // The table comes from the C library: keeping a block must not allocate through the manager.
    auto* blocks = static_cast<ThreadBlocks*>(MemoryManager::LowLevelCallocate(1, sizeof(ThreadBlocks)));
    if (blocks == nullptr)
        return false;
    t_HeapBlockCacheReaper.Arm();
    t_Blocks = blocks;
    return false;
}

void HeapBlockCache::FlushThisThread()
{
    ThreadBlocks* blocks = t_Blocks;
    if (blocks == nullptr)
        return;
    for (int32_t blockClass = 0; blockClass < kClassCount; ++blockClass)
    {
        for (int32_t i = 0; i < blocks->counts[blockClass]; ++i)
            MemoryManager::LowLevelFree(blocks->blocks[blockClass][i]);
        blocks->counts[blockClass] = 0;
    }
    blocks->bytes = 0;
}
