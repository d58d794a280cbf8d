// Reads a file through two block buffers, fetching the next block on the read thread
// while the current one is used.
#pragma once

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/CacheReaderBase.h"

class FileCacherRead : public CacheReaderBase
{
public:
    enum : uint64_t
    {
        kSerializedFileBlockSize = 7168,
    };

    FileCacherRead(const char* path, uint64_t blockSize);
    ~FileCacherRead() override;

    // A range past the file size is reported and still read.
    bool ReadUncached(void* destination, uint64_t position, uint64_t size) override;
    // Reads block + 1 ahead. A block whose read failed is handed out as zeros, reported,
    // and marks the cacher (HasReadError).
    void LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(int32_t blockIndex) override;
    uint64_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetSourceName() const override { return m_Path.c_str(); }
    uint64_t GetTotalLength() const override { return m_FileSize; }

    // Which block a slot holds (-1 when empty), for inspection.
    int32_t GetSlotBlock(int32_t slot) const { return m_Slots[slot].blockIndex; }

private:
    struct Slot
    {
        uint8_t* buffer = nullptr;
        int32_t blockIndex = -1;
        int32_t locked = 0;
    };

    bool IssueRead(int32_t blockIndex, int32_t slot);
    int32_t FindOrLoad(int32_t blockIndex);
    bool InFlight(int32_t slot) const { return m_Requests[slot].status == kAsyncReadQueued; }
    void Queue(AsyncReadCommand& command);
    void Wait(AsyncReadCommand& command);

    uint64_t m_BlockSize;
    uint64_t m_FileSize = 0;
    core::string m_Path;
    Slot m_Slots[2];
    AsyncReadCommand m_Requests[2];
    AsyncReadCommand m_UncachedRequest;
};
