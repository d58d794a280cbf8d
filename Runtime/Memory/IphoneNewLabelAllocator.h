// The allocator behind operator new/delete: the C heap without live statistics, only the
// running totals of allocations and frees (counted per thread, without a lock). Its blocks carry
// the common block header and an ownership record (HeapBlockOwnership) so that Contains never
// asks the C library about a pointer the library did not produce (its block-size query is
// undefined for those) and takes no lock.
#pragma once

#include "Runtime/Memory/AllocatorThreadCounters.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/HeapBlockOwnership.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name = "IOS new_delete");
    ~IphoneNewLabelAllocator() override;

    VORNA_ALLOCATOR_BLOCK_OVERRIDES

    int64_t GetTotalAllocations() const override;
    int64_t GetTotalFrees() const override;

    // Hands the record of live blocks to the memory manager before the allocator is
    // destroyed at shutdown, so blocks freed later can still be returned.
    void RetireBlocks(HeapBlockOwnership& into);

private:
    // The slower cases of Allocate and TryDeallocate, kept out of line so that the common
    // path stays free of calls.
    // Returns a block already forgotten by the ownership record (true).
    [[gnu::noinline]] bool Release(void* ptr);
    // Counts the free, then Release.
    [[gnu::noinline]] bool CountAndRelease(void* ptr);
    // Writes the header of a raw block and records it: the user pointer, or null (raw freed).
    [[gnu::noinline]] void* RecordBlock(void* raw, uint64_t size, int32_t alignment);
    [[gnu::noinline]] void* AllocateFromLibrary(uint64_t size, int32_t alignment);
    [[gnu::noinline]] bool TryDeallocateRecordedInMap(void* ptr);

    HeapBlockOwnership m_Ownership;
    // Plain counts: allocations and frees.
    static constexpr int32_t kAllocationsCount = 0;
    static constexpr int32_t kFreesCount = 1;
    AllocatorThreadCounters m_Totals;
};
