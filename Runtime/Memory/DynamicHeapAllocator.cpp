#include "Runtime/Memory/DynamicHeapAllocator.h"

#include <time.h>

#include <cstring>

#include "Runtime/Memory/AllocationHeader.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/TLSF.h"
#include "Runtime/Memory/TLSFInline.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Runs the body under the lock when asked to, else bare: the two forms are inlined apart, so
// neither tests the choice a second time or keeps it across the body.
template<class Body>
inline __attribute__((always_inline)) auto UnderLockIf(RecursiveSpinLock& lock, bool take, Body&& body)
{
    if (!take)
        return body();
    lock.Lock();
    const auto result = body();
    lock.Unlock();
    return result;
}

constexpr int kLargeAllocationAttempts = 5;

// Rounds to the alignment and then to the granularity of the TLSF list the size falls
// into, so a freed block fits the next request of the same class. False on overflow.
bool RoundRequestSize(uint64_t size, int32_t alignment, uint64_t& rounded)
{
    const uint64_t mask = static_cast<uint64_t>(alignment) - 1;
    if (size > UINT64_MAX - mask)
        return false;
    rounded = (size + mask) & ~mask;
    // Below 512 bytes a list's granularity is at most 8: a multiple of 16 already fits it.
    if (rounded > 32 && (rounded >= 512 || (rounded & 15) != 0))
    {
        const uint64_t granularity = uint64_t(1) << (63 - __builtin_clzll(rounded) - 5);
        if (rounded > UINT64_MAX - (granularity - 1))
            return false;
        rounded = (rounded + granularity - 1) & ~(granularity - 1);
    }
    return true;
}

void SleepSeconds(double seconds)
{
    timespec duration;
    duration.tv_sec = static_cast<time_t>(seconds);
    duration.tv_nsec = static_cast<long>((seconds - static_cast<double>(duration.tv_sec)) * 1e9);
    nanosleep(&duration, nullptr);
}

void Unlink(DynamicHeapPoolNode* node)
{
    node->previous->next = node->next;
    node->next->previous = node->previous;
}

void PushFront(DynamicHeapPoolNode& list, DynamicHeapPoolNode* node)
{
    node->next = list.next;
    node->previous = &list;
    list.next->previous = node;
    list.next = node;
}
}

template<typename LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(uint32_t poolSize, uint32_t splitSize, bool locked, const char* name)
    : BaseAllocator(name), m_SplitSize(splitSize), m_Locked(locked), m_PoolSize(poolSize)
{
    m_SmallPools.previous = m_SmallPools.next = &m_SmallPools;
    m_LargePools.previous = m_LargePools.next = &m_LargePools;
}

template<typename LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    RecursiveSpinLock::AutoLock lock(m_Lock);
    for (PoolNode* list : { &m_SmallPools, &m_LargePools })
    {
        for (PoolNode* node = list->next; node != list;)
        {
            DynamicHeapPool* pool = static_cast<DynamicHeapPool*>(node);
            node = node->next;
            tlsf_destroy(pool->tlsf);
            LLAllocator::Free(pool->memory);
            LLAllocator::Free(pool);
        }
        list->previous = list->next = list;
    }
}

template<typename LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::NeedsLock() const
{
    return m_Locked || !Thread::CurrentThreadIsMainThread();
}

template<typename LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateFromPool(DynamicHeapPool* pool, uint64_t size, int32_t alignment)
{
    void* ptr = TlsfMemalignInline(pool->tlsf, static_cast<size_t>(alignment), size);
    if (ptr == nullptr)
        return nullptr;
    ++pool->liveAllocations;
    m_Allocated += tlsf_block_size(ptr);
    UpdatePeak();
    return ptr;
}

template<typename LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::DynamicHeapPool* DynamicHeapAllocator<LLAllocator>::CreatePool(PoolNode& list, uint64_t size)
{
    uint64_t poolBytes = m_PoolSize;
    void* memory = LLAllocator::Malloc(poolBytes);
    while (memory == nullptr && poolBytes / 2 > 2 * size)
    {
        poolBytes /= 2;
        memory = LLAllocator::Malloc(poolBytes);
    }
    if (memory == nullptr)
        return nullptr;
    // A block that the halvings left too small for TLSF is returned; the request then
    // becomes a large allocation.
    void* tlsf = tlsf_create(memory, poolBytes);
    DynamicHeapPool* pool = tlsf != nullptr ? static_cast<DynamicHeapPool*>(LLAllocator::Malloc(sizeof(DynamicHeapPool))) : nullptr;
    if (pool == nullptr)
    {
        LLAllocator::Free(memory);
        return nullptr;
    }
    pool->tlsf = tlsf;
    pool->memory = static_cast<char*>(memory);
    pool->blockSize = static_cast<uint32_t>(poolBytes);
    pool->liveAllocations = 0;
    m_Reserved += poolBytes;
    PushFront(list, pool);
    return pool;
}

template<typename LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLarge(uint64_t size, int32_t alignment)
{
    const uint64_t rawSize = AllocationHeader::GetRawSize(size, alignment);
    void* raw = nullptr;
    for (int attempt = 1; attempt <= kLargeAllocationAttempts; ++attempt)
    {
        raw = LLAllocator::Malloc(rawSize);
        if (raw != nullptr)
            break;
        if (attempt == kLargeAllocationAttempts)
        {
            PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n", static_cast<unsigned long long>(size));
            return nullptr;
        }
        PrintConsole("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n", attempt,
                     static_cast<unsigned long long>(size));
        SleepSeconds(attempt * 0.05);
    }
    LargeAllocation* record = static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation)));
    if (record == nullptr)
    {
        LLAllocator::Free(raw);
        return nullptr;
    }
    void* user = AllocationHeader::Write(raw, size, alignment);
    m_Reserved += size;
    *record = LargeAllocation{ m_LargeAllocations, raw, user, rawSize, size };
    m_LargeAllocations = record;
    m_Allocated += size;
    m_Bookkeeping += rawSize - size;
    UpdatePeak();
    return user;
}

template<typename LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(uint64_t size, int32_t alignment)
{
    if (alignment < 16)
        alignment = 16;
    return UnderLockIf(m_Lock, m_Locked, [&]() __attribute__((always_inline)) -> void* {
        uint64_t rounded;
        if (!RoundRequestSize(size, alignment, rounded))
        {
            LogMessage("Size overflow in allocator.", 0, __FILE__, __LINE__, kLogModeError | kLogModeFatalError);
            return nullptr;
        }
        PoolNode& list = ListFor(rounded);
        if (size < m_PoolSize && list.next != &list)
        {
            if (void* ptr = AllocateFromPool(static_cast<DynamicHeapPool*>(list.next), rounded, alignment))
            {
                ++m_NumberOfAllocations;
                ++m_TotalAllocations;
                return ptr;
            }
        }
        return AllocateBeyondFrontPool(list, size, rounded, alignment);
    });
}

template<typename LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateBeyondFrontPool(PoolNode& list, uint64_t size, uint64_t rounded, int32_t alignment)
{
    void* ptr = nullptr;
    if (size < m_PoolSize / 4)
    {
        for (PoolNode* node = list.previous; node != &list && ptr == nullptr; node = node->previous)
        {
            ptr = AllocateFromPool(static_cast<DynamicHeapPool*>(node), rounded, alignment);
            if (ptr != nullptr)
            {
                Unlink(node);
                PushFront(list, node);
            }
        }
        if (ptr == nullptr && 2 * size < m_PoolSize)
        {
            if (DynamicHeapPool* pool = CreatePool(list, size))
                ptr = AllocateFromPool(pool, rounded, alignment);
        }
    }
    if (ptr == nullptr)
        ptr = AllocateLarge(size, alignment);
    if (ptr != nullptr)
    {
        ++m_NumberOfAllocations;
        ++m_TotalAllocations;
    }
    return ptr;
}

template<typename LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::DynamicHeapPool* DynamicHeapAllocator<LLAllocator>::FindPool(const void* ptr) const
{
    const char* address = static_cast<const char*>(ptr);
    for (const PoolNode* list : { &m_SmallPools, &m_LargePools })
    {
        for (PoolNode* node = list->next; node != list; node = node->next)
        {
            DynamicHeapPool* pool = static_cast<DynamicHeapPool*>(node);
            if (address >= pool->memory && address < pool->memory + pool->blockSize)
                return pool;
        }
    }
    return nullptr;
}

template<typename LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::LargeAllocation* DynamicHeapAllocator<LLAllocator>::FindLarge(const void* ptr) const
{
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
    {
        if (large->user == ptr)
            return large;
    }
    return nullptr;
}

template<typename LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::TryDeallocate(void* ptr)
{
    return FreeBlock(ptr);
}

template<typename LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::FreeBlock(void* ptr)
{
    if (ptr == nullptr)
        return true;
    return UnderLockIf(m_Lock, m_Locked, [&]() __attribute__((always_inline)) {
        if (DynamicHeapPool* pool = FindPool(ptr))
        {
            m_Allocated -= tlsf_block_size(ptr);
            --m_NumberOfAllocations;
            ++m_TotalFrees;
            TlsfFreeInline(pool->tlsf, ptr);
            if (--pool->liveAllocations == 0)
                ReleasePool(pool);
            return true;
        }
        return DeallocateLarge(ptr);
    });
}

template<typename LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleasePool(DynamicHeapPool* pool)
{
    Unlink(pool);
    tlsf_destroy(pool->tlsf);
    LLAllocator::Free(pool->memory);
    m_Reserved -= pool->blockSize;
    LLAllocator::Free(pool);
}

template<typename LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::DeallocateLarge(void* ptr)
{
    for (LargeAllocation** link = &m_LargeAllocations; *link != nullptr; link = &(*link)->next)
    {
        LargeAllocation* large = *link;
        if (large->user != ptr)
            continue;
        *link = large->next;
        m_Allocated -= large->size;
        m_Bookkeeping -= large->rawSize - large->size;
        --m_NumberOfAllocations;
        ++m_TotalFrees;
        m_Reserved -= large->size;
        LLAllocator::Free(large->raw);
        LLAllocator::Free(large);
        return true;
    }
    return false;
}

template<typename LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* ptr)
{
    FreeBlock(ptr);
}

template<typename LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(ptr);
        return nullptr;
    }
    if (alignment < 16)
        alignment = 16;
    return UnderLockIf(m_Lock, m_Locked, [&]() -> void* {
        uint64_t oldSize;
        if (DynamicHeapPool* pool = FindPool(ptr))
        {
            oldSize = tlsf_block_size(ptr);
            const uint64_t mask = static_cast<uint64_t>(alignment) - 1;
            if (size <= UINT64_MAX - mask)
            {
                if (void* moved = tlsf_realloc(pool->tlsf, ptr, static_cast<size_t>(alignment), (size + mask) & ~mask))
                {
                    m_Allocated = m_Allocated - oldSize + tlsf_block_size(moved);
                    CountResizeInPlace();
                    UpdatePeak();
                    return moved;
                }
            }
        }
        else if (const LargeAllocation* large = FindLarge(ptr))
        {
            oldSize = large->size;
        }
        else
        {
            ErrorString("DynamicHeapAllocator cannot reallocate a pointer it does not own.");
            return nullptr;
        }
        return MoveToNewBlock(ptr, oldSize, size, alignment);
    });
}

template<typename LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* ptr) const
{
    return UnderLockIf(m_Lock, NeedsLock(), [&] { return FindPool(ptr) != nullptr || FindLarge(ptr) != nullptr; });
}

template<typename LLAllocator>
uint64_t DynamicHeapAllocator<LLAllocator>::GetPtrSize(const void* ptr) const
{
    return UnderLockIf(m_Lock, NeedsLock(), [&] { return FindPool(ptr) != nullptr ? uint64_t(tlsf_block_size(ptr)) : AllocationHeader::GetSize(ptr); });
}

template<typename LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    RecursiveSpinLock::AutoLock lock(m_Lock);
    for (PoolNode* list : { &m_SmallPools, &m_LargePools })
    {
        for (PoolNode* node = list->next; node != list; node = node->next)
        {
            void* tlsf = static_cast<DynamicHeapPool*>(node)->tlsf;
            if (tlsf_check(tlsf) != 0 || tlsf_check_pool(tlsf) != 0)
                ErrorString("DynamicHeapAllocator: a memory pool is corrupt.");
        }
    }
    return true;
}

template<typename LLAllocator>
int32_t DynamicHeapAllocator<LLAllocator>::GetPoolCount() const
{
    RecursiveSpinLock::AutoLock lock(m_Lock);
    int32_t count = 0;
    for (const PoolNode* list : { &m_SmallPools, &m_LargePools })
        for (PoolNode* node = list->next; node != list; node = node->next)
            ++count;
    return count;
}

template<typename LLAllocator>
int32_t DynamicHeapAllocator<LLAllocator>::GetLargeAllocationCount() const
{
    RecursiveSpinLock::AutoLock lock(m_Lock);
    int32_t count = 0;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        ++count;
    return count;
}

template class DynamicHeapAllocator<LowLevelAllocator>;
