// The one registered allocator of label TempAlloc: routes every call to the calling
// thread's own stack allocator (found through thread-local storage, without a lock)
// and keeps a table of all threads' stacks for the statistics.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

template<typename UnderlyingAllocator>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    VORNA_ALLOCATOR_BLOCK_OVERRIDES
    bool IsUsableOnThisThread() const override;
    bool CheckIntegrity() override { return true; }

    uint64_t GetAllocatedMemorySize() const override;
    uint64_t GetReservedMemorySize() const override;
    uint64_t GetBookkeepingMemorySize() const override;
    // The live threads' stacks only, as the sizes above.
    int64_t GetTotalAllocations() const override;
    int64_t GetTotalFrees() const override;

    // Makes the allocator the calling thread's stack and records it in the table.
    void AttachThreadAllocator(BaseAllocator* allocator) override;
    // Destroys the calling thread's stack and frees its object (label Manager).
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // The calling thread's stack, or null.
    UnderlyingAllocator* GetThreadAllocator() const;

private:
    template<typename Getter>
    uint64_t SumOverThreads(Getter getter) const;

    UnderlyingAllocator* m_ThreadTable[kMaxThreads] = {};
    mutable Mutex m_TableMutex;
};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
