// A block source over a caller's byte buffer, in 256-byte blocks served straight from it.
#pragma once

#include "Runtime/Files/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

// Callers bind it to a reader's InitRead, which addresses the buffer by block number and byte
// position.
class MemoryCacheReader : public CacheReaderBase
{
public:
    enum : uint32_t { kBlockSize = 256 };

    // Stores the pointer and size once, so the buffer must outlive the reader and stay unresized.
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& buffer) : m_Data(buffer.data()), m_Size(buffer.size()) {}
    MemoryCacheReader(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}

    // False on a short read, with the rest zero-filled.
    bool ReadUncached(void* destination, uint64_t position, uint64_t size) override;
    // The last block may be short: 600 bytes give blocks of 256, 256 and 88.
    void LockBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(int32_t block) override;
    uint64_t GetBlockSize() const override { return kBlockSize; }
    const char* GetSourceName() const override { return "MemoryStream"; }
    uint64_t GetTotalLength() const override { return m_Size; }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Data); }
    int32_t GetLockCount() const { return m_LockCount; }

private:
    const uint8_t* m_Data;
    uint64_t m_Size;
    int32_t m_LockCount = 0;
};
