// A block sink over a caller's growable byte buffer, in 256-byte blocks.
#pragma once

#include "Runtime/Files/CacheWriterBase.h"
#include "Runtime/Utilities/dynamic_array.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    enum : uint32_t { kBlockSize = 256 };

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& buffer) : m_Buffer(buffer) {}

    bool FinishWriting(uint64_t totalSize) override;
    // Growing the buffer can move it, so pointers from an earlier lock may go stale at the next
    // one.
    void LockBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(int32_t block) override;
    uint64_t GetBlockSize() const override { return kBlockSize; }
    const char* GetTargetName() const override { return "MemoryStream"; }
    // Counts whole blocks until FinishWriting cuts the buffer to size.
    uint64_t GetTotalLength() const override { return m_Buffer.size(); }
    int32_t GetLockCount() const { return m_LockCount; }

private:
    // Held by reference: the buffer must outlive this writer, which resizes it in place.
    dynamic_array<uint8_t>& m_Buffer;
    int32_t m_LockCount = 0;
};
