// Growable memory-file contents in fixed-size blocks; growing never moves written bytes.
#pragma once

#include "Runtime/Files/MemoryFileData.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    enum : uint64_t
    {
        kDefaultBlockSize = 8192,
    };

    MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize = kDefaultBlockSize);
    ~MultiBlocksMemoryFileData() override;

    bool Lock(void** pointer) override;
    void Unlock(void* pointer) override;
    uint64_t Read(uint64_t position, uint64_t length, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t length, const void* source) override;
    // Bytes between the old end and a larger new size read as zeros.
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;
    size_t GetBlockCount();

private:
    // The block pieces of [position, position + length): block index, offset in the block, bytes
    // before the piece and its size.
    template<class Visit>
    void ForEachBlockSpan(uint64_t position, uint64_t length, Visit visit) const;

    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks { kMemDynamicArray };
    uint64_t m_Size = 0;
    Mutex m_Mutex;
};
