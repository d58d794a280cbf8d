// A standard-library allocator for node containers (map, set) whose single-node allocations come
// from a fixed-block pool; other requests (none in practice) use the heap.
#pragma once

#include <cstddef>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/PoolAllocator.h"

template<class T>
struct PoolNodeAllocator
{
    using value_type = T;
    PoolAllocator* pool;

    explicit PoolNodeAllocator(PoolAllocator* pool) : pool(pool) {}
    template<class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) : pool(other.pool)
    {
    }
    T* allocate(size_t count)
    {
        if (count == 1 && sizeof(T) <= size_t(pool->GetBlockSize()))
            return static_cast<T*>(pool->Allocate(sizeof(T)));
        return static_cast<T*>(VORNA_MALLOC(kMemPoolAlloc, count * sizeof(T)));
    }
    void deallocate(T* block, size_t count)
    {
        if (count == 1 && sizeof(T) <= size_t(pool->GetBlockSize()))
            pool->Deallocate(block);
        else
            VORNA_FREE(kMemPoolAlloc, block);
    }
    template<class U>
    bool operator==(const PoolNodeAllocator<U>& other) const
    {
        return pool == other.pool;
    }
    template<class U>
    bool operator!=(const PoolNodeAllocator<U>& other) const
    {
        return pool != other.pool;
    }
};
