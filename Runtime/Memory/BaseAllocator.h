// The interface behind every memory label, with the statistics every allocator keeps.
#pragma once

#include <cstdint>

// The block operations an allocator that owns its blocks overrides, declared once for all of them
// (TryDeallocate is the ownership test and the release in one step).
#define VORNA_ALLOCATOR_BLOCK_OVERRIDES                                                                                               \
    void* Allocate(uint64_t size, int32_t alignment) override;                                                                     \
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment) override;                                                        \
    void Deallocate(void* ptr) override;                                                                                           \
    bool TryDeallocate(void* ptr) override;                                                                                        \
    bool Contains(const void* ptr) const override;                                                                                 \
    uint64_t GetPtrSize(const void* ptr) const override;

class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // Allocator objects live in the memory manager's arena; a deleting destructor
    // returns the object to label NewDelete.
    static void operator delete(void* ptr);

    virtual void* Allocate(uint64_t size, int32_t alignment) = 0;
    virtual void* Reallocate(void* ptr, uint64_t size, int32_t alignment) = 0;
    virtual void Deallocate(void* ptr) = 0;
    // Frees the pointer when it is this allocator's and says so.
    virtual bool TryDeallocate(void* ptr);
    virtual bool Contains(const void* ptr) const = 0;
    // The usable size of the block, at least the size asked for.
    virtual uint64_t GetPtrSize(const void* ptr) const = 0;
    virtual bool IsUsableOnThisThread() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual uint64_t GetAllocatedMemorySize() const { return m_Allocated; }
    virtual uint64_t GetReservedMemorySize() const { return m_Reserved; }
    virtual uint64_t GetPeakAllocatedMemorySize() const { return m_PeakAllocated; }
    virtual uint64_t GetBookkeepingMemorySize() const { return m_Bookkeeping; }
    virtual int32_t GetNumberOfAllocations() const { return m_NumberOfAllocations; }

    virtual void ReservedHookA() {}
    virtual void ReservedHookB() {}
    virtual void AttachThreadAllocator(BaseAllocator*) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool) {}
    virtual int64_t ReservedQuery() { return 0; }

    // Running totals since the allocator was made, beside the live counts above: every block
    // handed out and every block taken back, a reallocation counting as one of each. Two
    // readings show memory that was allocated and freed in between, which live counts hide.
    virtual int64_t GetTotalAllocations() const { return m_TotalAllocations; }
    virtual int64_t GetTotalFrees() const { return m_TotalFrees; }

    const char* GetName() const { return m_Name; }

protected:
    void AddAllocation(uint64_t size, uint64_t bookkeeping, uint64_t reserved);
    void RemoveAllocation(uint64_t size, uint64_t bookkeeping, uint64_t reserved);
    // Reallocation by moving: a new block with ptr's first oldSize bytes (at most size), ptr
    // freed; null, with ptr kept, when no new block is had.
    void* MoveToNewBlock(void* ptr, uint64_t oldSize, uint64_t size, int32_t alignment);
    // A block resized where it lies: one allocation and one free in the running totals.
    void CountResizeInPlace()
    {
        ++m_TotalAllocations;
        ++m_TotalFrees;
    }
    void UpdatePeak()
    {
        if (m_Allocated > m_PeakAllocated)
            m_PeakAllocated = m_Allocated;
    }

    const char* m_Name;
    int32_t m_NumberOfAllocations = 0;
    uint64_t m_Allocated = 0;
    uint64_t m_Reserved = 0;
    uint64_t m_PeakAllocated = 0;
    uint64_t m_Bookkeeping = 0;
    int64_t m_TotalAllocations = 0;
    int64_t m_TotalFrees = 0;
};
