// A growable byte buffer that cooking writes into and mesh creation reads from. Without an
// outside buffer it allocates its capacity itself (16-byte aligned, "Physics") and frees what
// it owns.
#pragma once

#include <cstdint>

#include "Platform/PhysX/PxStreams.h"

class MemoryStream : public physx::PxOutputStream, public physx::PxInputStream
{
public:
    // An outside buffer stays the caller's; it is replaced (and the copy owned) when it fills.
    explicit MemoryStream(uint8_t* buffer = nullptr, uint32_t capacity = 0);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Appends; when the bytes would reach the capacity the buffer grows by 4096 bytes for writes
    // of at most 4096, else by twice the write.
    physx::PxU32 write(const void* source, physx::PxU32 count) override;
    // From the read position, at most what was written.
    physx::PxU32 read(void* destination, physx::PxU32 count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Length = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
