/*
 * Serves blocks from the thread's kept blocks first and from malloc second, and records each one
 * in m_Ownership before handing it out. The fast paths try the steps that need no call and pass
 * the block to RecordBlock, CountAndRelease or Release when one of them declines. A free runs in a
 * fixed order: forget the record, count, then keep the block or return it to the C library.
 */
#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Blocks are recorded per 16-byte granule.
int32_t NewLabelClampAlignment(int32_t alignment)
{
    // The ownership record treats a user address that is not a multiple of 16 as foreign, so a
    // request for alignment 8 is raised to 16.
    return alignment < 16 ? 16 : alignment;
}
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() = default;

void* IphoneNewLabelAllocator::RecordBlock(void* raw, uint64_t size, int32_t alignment)
{
    void* user = HeapBlockOwnership::WriteHeader(raw, size, alignment);
    if (!m_Ownership.Mark(user))
    {
        std::free(raw);
        return nullptr;
    }
    m_Totals.AddToCount(kAllocationsCount, 1);
    return user;
}

void* IphoneNewLabelAllocator::AllocateFromLibrary(uint64_t size, int32_t alignment)
{
    void* raw = std::malloc(HeapBlockOwnership::GetObtainSize(size, alignment));
    if (raw == nullptr)
        return nullptr;
    return RecordBlock(raw, size, alignment);
}

// As in the default allocator: the common case (a kept block without padding that carries
// its tag) calls nothing, so it saves no registers; the same holds for TryDeallocate.
void* IphoneNewLabelAllocator::Allocate(uint64_t size, int32_t alignment)
{
    alignment = NewLabelClampAlignment(alignment);
    void* raw = HeapBlockOwnership::TakeKeptBlock(size, alignment);
    if (__builtin_expect(raw == nullptr, 0))
        return AllocateFromLibrary(size, alignment);
    void* user = HeapBlockOwnership::WriteHeaderIfUnpadded(raw, size, alignment);
    // Counting comes last, so when any step declines nothing has been counted yet. RecordBlock can
    // then redo the header and the mark on the same raw block and count it once.
    if (__builtin_expect(user == nullptr || !m_Ownership.MarkIfTagged(user) || !m_Totals.TryAddToCount(kAllocationsCount, 1), 0))
        return RecordBlock(raw, size, alignment);
    return user;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    if (size == 0)
    {
        Deallocate(ptr);
        return nullptr;
    }
    // A new block and a copy: the old block stays whole when no new one can be had.
    void* block = Allocate(size, alignment);
    if (block == nullptr)
        return nullptr;
    if (ptr != nullptr)
    {
        const uint64_t oldSize = GetPtrSize(ptr);
        std::memcpy(block, ptr, oldSize < size ? oldSize : size);
        Deallocate(ptr);
    }
    return block;
}

bool IphoneNewLabelAllocator::Release(void* ptr)
{
    // The size and the raw pointer are both read from the header, so the header must still be
    // intact here.
    if (!HeapBlockOwnership::KeepReleasedBlock(ptr))
        std::free(HeapBlockOwnership::GetRaw(ptr));
    return true;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    // The record goes first: once the block is kept or freed it can be handed out again, and a
    // late unmark would erase the new holder's tag.
    m_Ownership.Unmark(ptr);
    CountAndRelease(ptr);
}

bool IphoneNewLabelAllocator::CountAndRelease(void* ptr)
{
    m_Totals.AddToCount(kFreesCount, 1);
    return Release(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocateRecordedInMap(void* ptr)
{
    return m_Ownership.UnmarkIfOwned(ptr) && CountAndRelease(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    bool freed = false;
    // A false result means the tag is already wiped, so each path below has to release the block.
    if (m_Ownership.SettleUntaggedFree(ptr, [this](void* recorded) { return TryDeallocateRecordedInMap(recorded); }, freed))
        return freed;
    if (__builtin_expect(!m_Totals.TryAddToCount(kFreesCount, 1), 0))
        return CountAndRelease(ptr);
    if (__builtin_expect(!HeapBlockOwnership::KeepReleasedBlockIfRoom(ptr), 0))
        return Release(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr) const
{
    return ptr != nullptr && m_Ownership.Contains(ptr);
}

void IphoneNewLabelAllocator::RetireBlocks(HeapBlockOwnership& into)
{
    into.TakeFrom(m_Ownership);
}

uint64_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}

int64_t IphoneNewLabelAllocator::GetTotalAllocations() const
{
    return m_Totals.SumOfCount(kAllocationsCount);
}

int64_t IphoneNewLabelAllocator::GetTotalFrees() const
{
    return m_Totals.SumOfCount(kFreesCount);
}
