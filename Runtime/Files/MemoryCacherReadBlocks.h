// Reads from an array of memory blocks that already exist; owns nothing.
#pragma once

#include "Runtime/Files/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, int32_t totalLength, uint64_t blockSize);

    bool ReadUncached(void* destination, uint64_t position, uint64_t size) override;
    void LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(int32_t) override {}
    uint64_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetSourceName() const override { return "none"; }
    uint64_t GetTotalLength() const override { return m_TotalLength; }
    void* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
    uint64_t m_TotalLength;
    uint64_t m_BlockSize;
};
