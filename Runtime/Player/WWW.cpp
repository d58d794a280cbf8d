#include "Runtime/Player/WWW.h"

WWW::WWW(uint8_t cacheFlag, uint64_t cacheFirst, uint64_t cacheSecond, uint32_t cacheValue)
    : m_CacheRequest{cacheFlag, cacheFirst, cacheSecond, cacheValue}
{
}

WWW::~WWW() = default;

void WWW::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void WWW::Release()
{
    // The last owner sees every other owner's writes before it deletes.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
