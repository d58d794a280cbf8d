// Writes into 256-byte memory blocks allocated as the stream grows; written bytes never move.
#pragma once

#include "Runtime/Files/CacheWriterBase.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/dynamic_array.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    enum : uint64_t
    {
        kBlockSize = 256,
    };

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;

    // Keeps (size / 256) + 1 blocks.
    bool FinishWriting(uint64_t totalSize) override;
    void LockBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(int32_t) override { --m_LockCount; }
    uint64_t GetBlockSize() const override { return kBlockSize; }
    const char* GetTargetName() const override { return "MemoryStream"; }
    uint64_t GetTotalLength() const override { return m_Size; }

    // The block array, null when there is none (for MemoryCacherReadBlocks).
    uint8_t** GetBlocks() { return m_Blocks.empty() ? nullptr : m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    void ResizeBlocks(size_t count);

    uint64_t m_Size = 0;
    int32_t m_LockCount = 0;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};
