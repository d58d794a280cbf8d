// A bounded stream of 32 KiB blocks between one producer, which appends, and one
// consumer, which reads by absolute position and releases what it has consumed.
#pragma once

#include <atomic>

#include "Runtime/Files/MemoryFileData.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/dynamic_array.h"

class RingBufferMemoryFileData : public MemoryFileData
{
public:
    enum : uint64_t
    {
        kBlockSize = 32768,
        kInitialMaxBlocks = 4,
    };

    explicit RingBufferMemoryFileData(MemoryLabel label);
    ~RingBufferMemoryFileData() override;

    // No contiguous view exists.
    bool Lock(void** pointer) override;
    void Unlock(void*) override {}
    // Blocks until the bytes are queued, unless reader waits are cancelled.
    uint64_t Read(uint64_t position, uint64_t length, void* destination) override;
    // Appends (the position is ignored); blocks in bounded mode until a block is free,
    // unless writer waits are cancelled.
    uint64_t Write(uint64_t position, uint64_t length, const void* source) override;
    void SetSize(uint64_t) override {}
    // The stream position up to which data is readable.
    uint64_t GetSize() override;

    void SetUnbounded(bool unbounded);
    void SetMaxBlocks(uint64_t count);
    // false makes every wait return at once; true re-arms them.
    void SetWaitsEnabled(bool enabled);
    void ReleaseUpTo(uint64_t position);
    void EndOfInput();

private:
    // The last freed block, or null; the caller holds m_FreeLock.
    uint8_t* PopFreeBlock();
    uint8_t* TakeFreeBlock();
    void QueueBlock(uint8_t* block, uint64_t fill);

    uint64_t m_MaxBlocks = kInitialMaxBlocks;
    bool m_Unbounded = true;
    uint64_t m_AllocatedBlocks = 0;
    uint8_t* m_WriteBlock = nullptr;
    uint64_t m_WriteFill = 0;
    uint64_t m_Released = 0;
    uint64_t m_Queued = 0;
    dynamic_array<uint8_t*> m_Queue { kMemDynamicArray };
    Mutex m_QueueLock;
    dynamic_array<uint8_t*> m_FreeBlocks { kMemDynamicArray };
    Mutex m_FreeLock;
    Semaphore m_BlockAvailable;
    Semaphore m_DataAvailable;
    std::atomic<bool> m_InputComplete { false };
    std::atomic<bool> m_WriterWaitsCancelled { false };
    std::atomic<bool> m_ReaderWaitsCancelled { false };
    std::atomic<bool> m_Closing { false };
};
