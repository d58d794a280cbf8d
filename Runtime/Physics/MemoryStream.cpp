/*
 * Appends bytes at the length and hands them back from a separate read position, so a stream can
 * be written and then read without rewinding. Growing copies the contents into a new block, so a
 * pointer taken from GetData does not survive a write that grows.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t capacity) : m_OwnsBuffer(buffer == nullptr), m_Capacity(capacity), m_Buffer(buffer)
{
    if (m_Buffer == nullptr && capacity != 0)
        m_Buffer = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemPhysics, capacity, 16));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        VORNA_FREE(kMemPhysics, m_Buffer);
}

physx::PxU32 MemoryStream::write(const void* source, physx::PxU32 count)
{
    // An exact fit grows too: with capacity 4096 and length 4000, writing 96 bytes raises the
    // capacity to 8192. One step is enough, because the growth is at least the count.
    if (uint64_t(m_Length) + count >= m_Capacity)
    {
        const uint64_t growth = count <= 4096 ? 4096 : 2 * uint64_t(count);
        const uint64_t capacity = m_Capacity + growth;
        // The length is counted in 32 bits.
        if (capacity > UINT32_MAX)
            return 0;
        uint8_t* grown = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemPhysics, capacity, 16));
        if (m_Length != 0)
            std::memcpy(grown, m_Buffer, m_Length);
        if (m_OwnsBuffer && m_Buffer != nullptr)
            VORNA_FREE(kMemPhysics, m_Buffer);
        // An outside buffer is only dropped, not freed; from here on the stream owns its block.
        m_Buffer = grown;
        m_Capacity = uint32_t(capacity);
        m_OwnsBuffer = true;
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_Length, source, count);
    m_Length += count;
    return count;
}

physx::PxU32 MemoryStream::read(void* destination, physx::PxU32 count)
{
    const uint32_t available = std::min(count, m_Length - m_ReadPosition);
    if (available != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, available);
    m_ReadPosition += available;
    return available;
}
