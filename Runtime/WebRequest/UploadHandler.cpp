#include "Runtime/WebRequest/UploadHandler.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"

void UploadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VORNA_DELETE(this, kMemWebRequest);
}

UploadHandlerRaw::UploadHandlerRaw(const void* bytes, uint64_t length)
{
    if (bytes == nullptr || length == 0)
        return;
    m_Payload = static_cast<uint8_t*>(VORNA_MALLOC(kMemWebRequest, length));
    if (m_Payload == nullptr)
        return;
    std::memcpy(m_Payload, bytes, length);
    m_Length = length;
}

UploadHandlerRaw::~UploadHandlerRaw()
{
    if (m_Payload != nullptr)
        VORNA_FREE(kMemWebRequest, m_Payload);
    m_Payload = nullptr;
    m_Length = 0;
}

uint32_t UploadHandlerRaw::ReadData(void* destination, uint32_t size, uint32_t count)
{
    if (m_Payload == nullptr || m_Length == 0)
        return kNoData;
    const uint64_t position = m_Position.load(std::memory_order_acquire);
    if (position >= m_Length)
        return 0;
    uint64_t n = static_cast<uint64_t>(size) * count;
    if (n > m_Length - position)
        n = m_Length - position;
    std::memcpy(destination, m_Payload + position, n);
    m_Position.store(position + n, std::memory_order_release);
    return static_cast<uint32_t>(n);
}

uint64_t UploadHandlerRaw::GetRemaining() const
{
    const uint64_t position = GetPosition();
    return position < m_Length ? m_Length - position : 0;
}

float UploadHandlerRaw::GetProgress() const
{
    if (m_Length == 0)
        return 1.0f;
    return static_cast<float>(GetPosition()) / static_cast<float>(m_Length);
}
