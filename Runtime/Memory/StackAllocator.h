// A thread's temporary allocator: a bump allocator over one block, released in last-in
// first-out order, that sends what the block cannot hold to an overflow label and grows
// between frames so steady-state frames stop overflowing. Used by one thread only.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryLabels.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(uint64_t blockSize, MemoryLabel overflowLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(uint64_t size, int32_t alignment) override;
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment) override;
    void Deallocate(void* ptr) override { TryDeallocate(ptr); }
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    uint64_t GetPtrSize(const void* ptr) const override;
    // Grows the block when the stack is empty and the last frames overflowed.
    void FrameMaintenance(bool cleanup) override;

    uint64_t GetBlockSize() const { return m_BlockSize; }
    MemoryLabel GetOverflowLabel() const { return m_OverflowLabel; }
    uint64_t GetOverflowBytes() const { return m_OverflowBytes; }
    uint64_t GetOverflowPeak() const { return m_OverflowPeak; }
    bool IsEmpty() const { return m_Top == nullptr; }

    // The block size frame maintenance grows to for a target size.
    static uint64_t GrownBlockSize(uint64_t target);

private:
    bool InBlock(const void* ptr) const;
    BaseAllocator* GetOverflowAllocator() const;

    char* m_Block;
    uint64_t m_BlockSize;
    MemoryLabel m_OverflowLabel;
    char* m_Top = nullptr;
    uint64_t m_OverflowBytes = 0;
    uint64_t m_OverflowPeak = 0;
};
