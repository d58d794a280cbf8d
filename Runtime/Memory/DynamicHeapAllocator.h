// A pool heap: requests are served from fixed-size pools, each run by its own TLSF
// instance, and requests too large for a pool become separate C-heap blocks with the
// common block header. The memory manager's fallback heap is one of these.
#pragma once

#include <cstdint>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Threads/RecursiveSpinLock.h"

struct DynamicHeapPoolNode
{
    DynamicHeapPoolNode* previous;
    DynamicHeapPoolNode* next;
};

template<typename LLAllocator>
class DynamicHeapAllocator final : public BaseAllocator
{
public:
    // The low-level allocator argument names the memory source; it is a type here.
    DynamicHeapAllocator(uint32_t poolSize, uint32_t splitSize, bool locked, const char* name);
    ~DynamicHeapAllocator() override;

    VORNA_ALLOCATOR_BLOCK_OVERRIDES
    bool CheckIntegrity() override;

    int32_t GetPoolCount() const;
    int32_t GetLargeAllocationCount() const;

    using PoolNode = DynamicHeapPoolNode;
    struct DynamicHeapPool : PoolNode
    {
        void* tlsf;
        char* memory;
        uint32_t blockSize;
        uint32_t liveAllocations;
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* raw;
        void* user;
        uint64_t rawSize;
        uint64_t size;
    };

private:
    // Both lists are circular with the sentinel as head; the front is the most
    // recently successful pool.
    PoolNode& ListFor(uint64_t roundedSize) { return roundedSize < m_SplitSize ? m_SmallPools : m_LargePools; }
    inline __attribute__((always_inline)) void* AllocateFromPool(DynamicHeapPool* pool, uint64_t size, int32_t alignment);
    // The free both Deallocate and TryDeallocate run, inline in each so that a free makes no
    // call of its own.
    inline __attribute__((always_inline)) bool FreeBlock(void* ptr);
    DynamicHeapPool* CreatePool(PoolNode& list, uint64_t size);
    void* AllocateLarge(uint64_t size, int32_t alignment);
    // The rarer paths, kept out of line so the front-pool allocation and the pool free stay
    // short; both run under the caller's lock.
    __attribute__((noinline)) void* AllocateBeyondFrontPool(PoolNode& list, uint64_t size, uint64_t rounded, int32_t alignment);
    __attribute__((noinline)) void ReleasePool(DynamicHeapPool* pool);
    __attribute__((noinline)) bool DeallocateLarge(void* ptr);
    DynamicHeapPool* FindPool(const void* ptr) const;
    LargeAllocation* FindLarge(const void* ptr) const;
    bool NeedsLock() const;

    uint32_t m_SplitSize;
    PoolNode m_SmallPools;
    PoolNode m_LargePools;
    // Taken on every allocation and free: a lock that stays inline when uncontended.
    mutable RecursiveSpinLock m_Lock;
    bool m_Locked;
    uint32_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr;
};

struct LowLevelAllocator;
extern template class DynamicHeapAllocator<LowLevelAllocator>;
