// A renderer's per-frame bump buffer over pages of a PageAllocator. Callers advance
// the used count themselves and take a new page when the next item does not fit.
#pragma once

#include <cstdint>

class PageAllocator;

struct PagedLinearAllocator
{
    static constexpr uint32_t kFirstPageSize = 32768;

    // Takes the first page of 32 KB.
    void Init(PageAllocator& pageAllocator);
    // Makes a new page of the given size the buffer; null when no page can be had.
    void* NewPage(uint32_t size);

    char* m_Buffer = nullptr;
    uint32_t m_Used = 0;
    uint32_t m_Capacity = 0;
    PageAllocator* m_PageAllocator = nullptr;
};
