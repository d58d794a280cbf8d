/*
 * Hands out heap blocks that carry a tag, padding and a header in front of the user pointer, and
 * keeps an ownership record and running totals for them. Allocate takes a kept block if one fits
 * and otherwise asks the low-level allocator; both routes write the header, mark the block as
 * owned, then count it. Freeing forgets the ownership first, then counts the block out, then keeps
 * it or gives it back, because its memory and address may be reused after that last step. The size
 * queries are worked out from the counters, not by visiting blocks.
 */
#include "Runtime/Memory/VornaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Memory/LowLevelAllocator.h"

namespace
{
// Ownership works on 16-byte granules, so every block starts 16-byte aligned.
int32_t DefaultClampAlignment(int32_t alignment)
{
    // Zero and negative values also end up as 16, while 64 stays 64.
    return alignment < 16 ? 16 : alignment;
}
}

template<typename LLAllocator>
VornaDefaultAllocator<LLAllocator>::VornaDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template<typename LLAllocator>
VornaDefaultAllocator<LLAllocator>::~VornaDefaultAllocator() = default;

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::ReturnBlock(void* ptr)
{
    // False means the block was not kept, so it goes back to the low-level allocator, which needs
    // the raw address and not the user pointer.
    if (!HeapBlockOwnership::KeepReleasedBlock(ptr))
        LLAllocator::Free(HeapBlockOwnership::GetRaw(ptr));
    return true;
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::Release(void* ptr)
{
    // The size comes from the block's own header, so this has to run before ReturnBlock gives the
    // memory away.
    m_Counters.Remove(static_cast<int64_t>(AllocationHeader::GetSize(ptr)), 1);
    return ReturnBlock(ptr);
}

template<typename LLAllocator>
void* VornaDefaultAllocator<LLAllocator>::RecordBlock(void* raw, uint64_t size, int32_t alignment)
{
    void* user = HeapBlockOwnership::WriteHeader(raw, size, alignment);
    // A block that cannot be recorded could never be freed correctly: refuse it.
    if (!m_Ownership.Mark(user))
    {
        // Nothing has been counted yet, so a refused block leaves the totals as they were.
        LLAllocator::Free(raw);
        return nullptr;
    }
    // Counts the requested size, not the larger raw size, to match what Release later reads from
    // the header and subtracts.
    m_Counters.Add(static_cast<int64_t>(size), 1);
    return user;
}

template<typename LLAllocator>
void* VornaDefaultAllocator<LLAllocator>::AllocateFromLibrary(uint64_t size, int32_t alignment)
{
    void* raw = LLAllocator::Malloc(HeapBlockOwnership::GetObtainSize(size, alignment));
    if (raw == nullptr)
        return nullptr;
    return RecordBlock(raw, size, alignment);
}

// The common case (a kept block without padding that carries its tag, counted in a slot
// below its highest) calls nothing, and every other case ends in a call of its own, so this path saves no
// registers; the same holds for TryDeallocate.
template<typename LLAllocator>
void* VornaDefaultAllocator<LLAllocator>::Allocate(uint64_t size, int32_t alignment)
{
    // The fallback calls below receive the clamped value and do not clamp again.
    alignment = DefaultClampAlignment(alignment);
    void* raw = HeapBlockOwnership::TakeKeptBlock(size, alignment);
    if (__builtin_expect(raw == nullptr, 0))
        return AllocateFromLibrary(size, alignment);
    void* user = HeapBlockOwnership::WriteHeaderIfUnpadded(raw, size, alignment);
    // TryAdd stands last so that a block sent to RecordBlock has not been counted yet. RecordBlock
    // then starts over with the header and the mark, even if MarkIfTagged had already succeeded.
    if (__builtin_expect(user == nullptr || !m_Ownership.MarkIfTagged(user) || !m_Counters.TryAdd(static_cast<int64_t>(size), 1), 0))
        return RecordBlock(raw, size, alignment);
    return user;
}

template<typename LLAllocator>
void* VornaDefaultAllocator<LLAllocator>::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    // Only a null pointer is special here: a size of 0 goes on as a resize, not as a free.
    if (ptr == nullptr)
        return Allocate(size, alignment);
    alignment = DefaultClampAlignment(alignment);
    // Size, padding and raw address are read now because the old header may be gone after Realloc.
    const uint64_t oldSize = AllocationHeader::GetSize(ptr);
    const uint32_t oldPadding = AllocationHeader::GetPadding(ptr);
    void* oldRaw = HeapBlockOwnership::GetRaw(ptr);

    // The old address is forgotten before realloc may hand it to another thread.
    m_Ownership.Unmark(ptr);
    // The contents still sit behind the old padding while realloc runs: the new raw block
    // must reach that far, or a shrink to a smaller alignment would cut them off.
    const uint64_t offset = HeapBlockOwnership::kTagSize + oldPadding + AllocationHeader::kHeaderSize;
    const uint64_t kept = oldSize < size ? oldSize : size;
    uint64_t rawSize = HeapBlockOwnership::GetObtainSize(size, alignment);
    // For example, with an offset of 80, shrinking 100 bytes to 40 needs at least 120 raw bytes.
    if (rawSize < offset + kept)
        rawSize = offset + kept;
    char* raw = static_cast<char*>(LLAllocator::Realloc(oldRaw, rawSize));
    if (raw == nullptr)
    {
        // A failed realloc leaves the old block in place, so it is recorded again and the caller
        // still owns ptr. The counters have not changed.
        m_Ownership.Mark(ptr);
        return nullptr;
    }
    // Computed from the new address: even with the same alignment, a moved block can need
    // different padding.
    const uint32_t padding = AllocationHeader::ComputePadding(raw + HeapBlockOwnership::kTagSize, alignment);
    // Must come before WriteHeader, whose header could land on contents not yet moved. The two
    // ranges can overlap, hence memmove.
    if (padding != oldPadding)
        std::memmove(raw + offset - oldPadding + padding, raw + offset, kept);
    void* user = HeapBlockOwnership::WriteHeader(raw, size, alignment);
    m_Ownership.Mark(user);
    // Both sizes are made signed before subtracting, so going from 100 to 40 bytes passes -60
    // instead of a wrapped value.
    m_Counters.Resize(static_cast<int64_t>(size) - static_cast<int64_t>(oldSize));
    return user;
}

template<typename LLAllocator>
void VornaDefaultAllocator<LLAllocator>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    // The pointer must belong to this allocator, as nothing here tests it; TryDeallocate is the
    // call that can answer false.
    m_Ownership.Unmark(ptr);
    Release(ptr);
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::TryDeallocateRecordedInMap(void* ptr)
{
    // Release runs only if the record held ptr, so a false result leaves block and counters
    // untouched.
    return m_Ownership.UnmarkIfOwned(ptr) && Release(ptr);
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::TryDeallocate(void* ptr)
{
    bool freed = false;
    // True means the case is finished and freed holds the answer; otherwise the steps below still
    // have to count the block out and return it.
    if (m_Ownership.SettleUntaggedFree(ptr, [this](void* recorded) { return TryDeallocateRecordedInMap(recorded); }, freed))
        return freed;
    if (__builtin_expect(!m_Counters.TryRemove(static_cast<int64_t>(AllocationHeader::GetSize(ptr)), 1), 0))
        return Release(ptr);
    // The block is already counted out here, so the fallback is ReturnBlock; Release would
    // subtract it twice.
    if (__builtin_expect(!HeapBlockOwnership::KeepReleasedBlockIfRoom(ptr), 0))
        return ReturnBlock(ptr);
    return true;
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::Contains(const void* ptr) const
{
    return m_Ownership.Contains(ptr);
}

template<typename LLAllocator>
uint64_t VornaDefaultAllocator<LLAllocator>::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}

template<typename LLAllocator>
uint64_t VornaDefaultAllocator<LLAllocator>::GetAllocatedMemorySize() const
{
    return static_cast<uint64_t>(m_Counters.Sum().bytes);
}

template<typename LLAllocator>
uint64_t VornaDefaultAllocator<LLAllocator>::GetReservedMemorySize() const
{
    const AllocatorThreadCounters::Totals totals = m_Counters.Sum();
    // A flat charge, not the real padding: two blocks of 100 bytes in total report 100 + 2 * 23 =
    // 146.
    return static_cast<uint64_t>(totals.bytes) + kBookkeepingPerBlock * static_cast<uint64_t>(totals.blocks);
}

template<typename LLAllocator>
uint64_t VornaDefaultAllocator<LLAllocator>::GetPeakAllocatedMemorySize() const
{
    return m_Counters.GetPeakBytes();
}

template<typename LLAllocator>
uint64_t VornaDefaultAllocator<LLAllocator>::GetBookkeepingMemorySize() const
{
    return kBookkeepingPerBlock * static_cast<uint64_t>(m_Counters.Sum().blocks) + m_Ownership.GetMapBookkeeping();
}

template<typename LLAllocator>
int32_t VornaDefaultAllocator<LLAllocator>::GetNumberOfAllocations() const
{
    return static_cast<int32_t>(m_Counters.Sum().blocks);
}

template<typename LLAllocator>
int64_t VornaDefaultAllocator<LLAllocator>::GetTotalAllocations() const
{
    return m_Counters.Sum().allocations;
}

template<typename LLAllocator>
int64_t VornaDefaultAllocator<LLAllocator>::GetTotalFrees() const
{
    const AllocatorThreadCounters::Totals totals = m_Counters.Sum();
    // Frees are derived from one snapshot: 10 allocations with 3 blocks live give 7.
    return totals.allocations - totals.blocks;
}

template<typename LLAllocator>
void VornaDefaultAllocator<LLAllocator>::RetireBlocks(HeapBlockOwnership& into)
{
    into.TakeFrom(m_Ownership);
}

// The member bodies live in this source file, so another low-level allocator type needs its own
// instantiation here.
template class VornaDefaultAllocator<LowLevelAllocator>;
