/*
 * Moves the bump buffer to a fresh page; earlier pages stay valid until the PageAllocator releases
 * them.
 */
#include "Runtime/Memory/PagedLinearAllocator.h"

#include "Runtime/Memory/PageAllocator.h"

void PagedLinearAllocator::Init(PageAllocator& pageAllocator)
{
    m_PageAllocator = &pageAllocator;
    NewPage(kFirstPageSize);
}

void* PagedLinearAllocator::NewPage(uint32_t size)
{
    m_Buffer = static_cast<char*>(m_PageAllocator->AllocatePage(size));
    m_Used = 0;
    // With capacity 0 after a failure, no further item fits.
    m_Capacity = m_Buffer != nullptr ? size : 0;
    return m_Buffer;
}
