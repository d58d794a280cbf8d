/*
 * Implements the handlers' reference count and the sink that collects a body in memory. The
 * transfer's thread appends chunks and publishes counts through atomics; progress is computed from
 * those counts, without touching the byte array.
 */
#include "Runtime/WebRequest/DownloadHandler.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"

void DownloadHandler::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VORNA_DELETE(this, kMemWebRequest);
}

DownloadHandlerBuffer::DownloadHandlerBuffer() : m_Data(kMemWebRequest)
{
}

uint32_t DownloadHandlerBuffer::ReceiveData(const void* bytes, uint32_t length)
{
    const size_t size = m_Data.size();
    if (size + length > m_Data.capacity())
    {
        // resize_uninitialized would grow to the exact size, so doubling here avoids reallocating
        // for each small chunk. With capacity 1000, 900 bytes held and 300 arriving, 2000 are
        // reserved.
        const size_t doubled = 2 * m_Data.capacity();
        m_Data.reserve(doubled > size + length ? doubled : size + length);
    }
    m_Data.resize_uninitialized(size + length);
    std::memcpy(m_Data.data() + size, bytes, length);
    m_Received.store(m_Data.size(), std::memory_order_release);
    PublishExpected(m_Data.capacity());
    AddBytesReceived(length);
    return length;
}

void DownloadHandlerBuffer::OnContentLength(uint64_t expectedLength)
{
    const uint64_t limit = m_Data.size() + kMaxReserveAhead;
    m_Data.reserve(static_cast<size_t>(expectedLength < limit ? expectedLength : limit));
    PublishExpected(expectedLength);
}

void DownloadHandlerBuffer::PublishExpected(uint64_t length)
{
    // The array grows only, and so does the length progress divides by.
    uint64_t current = m_Expected.load(std::memory_order_acquire);
    // A failed exchange reloads current, so the loop ends once a value at least as large is
    // stored.
    while (length > current && !m_Expected.compare_exchange_weak(current, length, std::memory_order_acq_rel))
    {
    }
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    const uint64_t expected = GetContentLength();
    if (expected == 0)
        return 0.0f;
    const float progress = static_cast<float>(GetReceivedLength()) / static_cast<float>(expected);
    // The received count is published before the expected length is raised, so a reader in between
    // may see a ratio above 1.
    return progress < 1.0f ? progress : 1.0f;
}
