/*
 * Hands out and takes back space by moving a read and a write position through one fixed block. No
 * record is kept per allocation, so Release relies on the caller's byte counts.
 */
#include "Runtime/GfxDevice/AsyncUploadRing.h"

#include <algorithm>

#include "Runtime/Memory/Allocation.h"

AsyncUploadRing::AsyncUploadRing(uint32_t size)
    : m_Data(static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemGfxDevice, size, 16))), m_Size(m_Data != nullptr ? size : 0)
{
}

AsyncUploadRing::~AsyncUploadRing()
{
    VORNA_FREE(kMemGfxDevice, m_Data);
}

uint8_t* AsyncUploadRing::Allocate(uint32_t bytes)
{
    const uint32_t r = m_Read.load();
    const uint32_t w = m_Write.load();
    uint32_t start = w;
    uint32_t available = 0;
    // While wrapped, one byte stays free so that the write position cannot catch up with the read
    // position.
    if (m_Wrapped.load() != 0)
        available = w < r ? r - w - 1 : 0;
    else if (w >= r)
    {
        // An empty ring (r = w) may reuse all of its start.
        const uint32_t reusable = r == w ? m_Size : r;
        // A block is never split over the end. With size 1024, write 900 and read 512, a request
        // for 256 finds 124 bytes at the tail, so it starts at 0 and the tail stays unused.
        if (m_Size - w < bytes && reusable >= bytes)
        {
            start = 0;
            available = reusable;
        }
        else
            available = m_Size - w;
    }
    if (available < bytes)
        return nullptr;
    uint32_t end = w;
    if (start == 0 && w != 0)
    {
        m_WrapEnd.store(w);
        end = 0;
        m_Wrapped.fetch_add(1);
    }
    m_Write.store(end + bytes);
    return m_Data + start;
}

void AsyncUploadRing::Release(uint32_t bytes)
{
    const uint32_t r = m_Read.load();
    const uint32_t w = m_Write.load();
    // The reader has used up everything before the wrap end, so the freed bytes count from the
    // start of the buffer.
    if (m_Wrapped.load() != 0 && r >= m_WrapEnd.load() && w != 0)
    {
        m_Wrapped.fetch_sub(1);
        m_Read.store(std::min(bytes, w));
        return;
    }
    const uint32_t available = m_Wrapped.load() != 0 ? m_WrapEnd.load() - r : w - r;
    m_Read.store(r + std::min(bytes, available));
}
