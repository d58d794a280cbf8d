// The job allocator: a lock-free bump allocator over up to a fixed number of equal
// blocks shared by all threads, for data that lives a few frames. A block is reused
// once every allocation in it has been freed; what does not fit goes to TempOverflow.
#pragma once

#include <atomic>

#include "Runtime/Memory/AllocatorThreadCounters.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    ThreadsafeLinearAllocator(int32_t blockSize, int32_t maxBlockCount, const char* name);
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(uint64_t size, int32_t alignment) override;
    // The allocation and free behind Allocate and Deallocate, inline for the memory manager's
    // job label (their definitions are in ThreadsafeLinearAllocatorInline.h).
    inline __attribute__((always_inline)) void* AllocateInline(uint64_t size, int32_t alignment);
    inline __attribute__((always_inline)) void Free(void* ptr);
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    uint64_t GetPtrSize(const void* ptr) const override;
    uint64_t GetAllocatedMemorySize() const override;
    uint64_t GetReservedMemorySize() const override;
    int64_t GetTotalAllocations() const override;
    int64_t GetTotalFrees() const override;
    // Advances the frame number; at shutdown (cleanup) reports allocations still live.
    void FrameMaintenance(bool cleanup) override;

    static constexpr uint32_t kMagic = 0xD06F00D;
    static constexpr uint32_t kFreedMagic = 0xDCDCDCD;
    static constexpr uint64_t kOverflowBit = uint64_t(1) << 8;

    int32_t GetBlockCount() const { return m_BlockCount.load(); }
    int32_t GetCurrentBlock() const { return m_CurrentBlock.load(); }
    int32_t GetOverflowCount() const { return m_OverflowCount.load(); }
    int32_t GetFrameNumber() const { return m_FrameNumber.load(); }
    int32_t GetFrameLiveCount(int32_t frame) const;

    // The used bytes (low half) and the live allocations (high half) of a block share one
    // word, so an allocation raises both with one atomic add.
    struct LinearBlock
    {
        char* memory;
        std::atomic<uint64_t> usedAndLive;

        static constexpr uint64_t kOneLive = uint64_t(1) << 32;
        static int32_t UsedOf(uint64_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }
        static int32_t LiveOf(uint64_t word) { return static_cast<int32_t>(word >> 32); }
        int32_t Live() const { return LiveOf(usedAndLive.load()); }
        // Empties a block that holds no allocation; false when one was taken meanwhile.
        bool ResetIfDrained();
    };

private:
    bool CreateBlock();
    // Called with the mutex held when the block at index full could take no more.
    void SwitchBlock(int32_t full);
    enum class TakeResult
    {
        kTaken,
        kNotCurrent,
        kFull,
    };
    // Takes need bytes from the block at index current; on a miss its live count is back.
    inline __attribute__((always_inline)) TakeResult TakeFromBlock(int32_t current, uint64_t need, char*& raw);
    inline __attribute__((always_inline)) void* FinishAllocation(char* raw, uint64_t size, uint64_t align, uint64_t blockBits);
    // Marks a live allocation's header freed and takes it off its frame's count.
    inline __attribute__((always_inline)) void MarkFreed(uint64_t& word, uint64_t header);
    // The rarer paths, kept out of line so the common allocation and free carry no calls:
    // the retries after a block was full (fullBlock, its index) or stopped being current
    // (fullBlock -1), the overflow, and a free of anything but a live block allocation (an
    // overflow allocation or an invalid pointer).
    __attribute__((noinline)) void* AllocateAfterMiss(uint64_t size, uint64_t align, int32_t fullBlock);
    __attribute__((noinline)) void FreeOutsideBlocks(void* ptr);
    __attribute__((noinline)) void MakeDrainedBlockCurrent(int32_t index);

    LinearBlock* m_Blocks;
    std::atomic<int32_t> m_CurrentBlock{ -1 };
    std::atomic<int32_t> m_BlockCount{ 0 };
    std::atomic<int32_t> m_OverflowCount{ 0 };
    int32_t m_BlockSize;
    int32_t m_MaxBlockCount;
    Mutex m_Mutex;
    std::atomic<int32_t> m_FrameNumber{ 0 };
    // Each frame number's live allocations, counted by every thread in a slot of its own (an
    // allocation and a free make no atomic read-modify-write for them); zeroing a count
    // moves its base to the sum of the moment, which a read subtracts. The column's fourth
    // count is the running total of allocations.
    static constexpr int32_t kFrames = 3;
    static constexpr int32_t kAllocationsCount = kFrames;
    AllocatorThreadCounters m_FrameLiveCounts;
    std::atomic<int64_t> m_FrameLiveBases[kFrames] = {};
};
