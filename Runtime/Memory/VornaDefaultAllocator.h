// The general-purpose allocator behind almost every label: the C heap with the common block
// header. Ownership is recorded per block (HeapBlockOwnership) and the statistics per thread
// (AllocatorThreadCounters), so the common path takes no lock.
#pragma once

#include "Runtime/Memory/AllocatorThreadCounters.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/HeapBlockOwnership.h"

template<typename LLAllocator>
class VornaDefaultAllocator : public BaseAllocator
{
public:
    explicit VornaDefaultAllocator(const char* name);
    ~VornaDefaultAllocator() override;

    VORNA_ALLOCATOR_BLOCK_OVERRIDES

    uint64_t GetAllocatedMemorySize() const override;
    uint64_t GetReservedMemorySize() const override;
    uint64_t GetPeakAllocatedMemorySize() const override;
    uint64_t GetBookkeepingMemorySize() const override;
    int32_t GetNumberOfAllocations() const override;
    int64_t GetTotalAllocations() const override;
    int64_t GetTotalFrees() const override;

    // Hands the record of live blocks to the memory manager before the allocator is
    // destroyed at shutdown, so blocks freed later can still be returned.
    void RetireBlocks(HeapBlockOwnership& into);

    // Bytes of header and padding charged per block.
    static constexpr uint64_t kBookkeepingPerBlock = 23;

private:
    // The slower cases of Allocate and TryDeallocate, kept out of line so that the common
    // path stays free of calls.
    // Counts out a block already forgotten by the ownership record and returns it (true).
    [[gnu::noinline]] bool Release(void* ptr);
    // Returns a counted-out block to this thread's cache or the C library (true).
    [[gnu::noinline]] bool ReturnBlock(void* ptr);
    // Writes the header of a raw block and records it: the user pointer, or null (raw freed).
    [[gnu::noinline]] void* RecordBlock(void* raw, uint64_t size, int32_t alignment);
    [[gnu::noinline]] void* AllocateFromLibrary(uint64_t size, int32_t alignment);
    [[gnu::noinline]] bool TryDeallocateRecordedInMap(void* ptr);

    HeapBlockOwnership m_Ownership;
    AllocatorThreadCounters m_Counters;
};

struct LowLevelAllocator;
extern template class VornaDefaultAllocator<LowLevelAllocator>;
