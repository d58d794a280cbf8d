/*
 * Hands out 16-byte cells from a singly linked list of 4 KiB pages, where each free cell's first
 * byte links to the next free one. Allocation pops the head of a page's list; freeing finds the
 * page by address and pushes the cell back. The pages last allocated from and last freed to are
 * remembered to shortcut both searches. Pages are released only by Clear, which forgets the
 * remembered ones too, and nothing here locks.
 */
#include "Runtime/GfxDevice/metal/MetalTextureRecordPool.h"

#include <cstddef>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/InitCleanup.h"

// 255 cells, then the next page (bytes 4080-4087), the first free cell (4088) and the free count
// (4089). A free cell's first byte names the next free cell.
struct MetalTextureRecordPool::Page
{
    uint8_t cells[kCellsPerPage][kCellBytes];
    Page* next;
    uint8_t firstFree;
    uint8_t freeCount;
    uint8_t unused[kPageBytes - kCellsPerPage * kCellBytes - sizeof(Page*) - 2];
};

namespace metaltexturerecordpool
{
MetalTextureRecordPool s_Pool;
void ClearPool(void*)
{
    s_Pool.Clear();
}
// Only a cleanup function is registered, because the pool needs no set-up: its first page is made
// by the first Allocate.
const InitCleanupPairRegistrar s_PoolLifetime(nullptr, &ClearPool, 0);
} // namespace metaltexturerecordpool

MetalTextureRecordPool& GetMetalTextureRecordPool()
{
    return metaltexturerecordpool::s_Pool;
}

MetalTextureRecordPool::Page* MetalTextureRecordPool::AddPage()
{
    static_assert(sizeof(Page) == kPageBytes, "a page is 4 KiB");
    static_assert(offsetof(Page, next) == 4080 && offsetof(Page, firstFree) == 4088 && offsetof(Page, freeCount) == 4089,
                  "the page's trailer follows its cells");
    Page* page = static_cast<Page*>(VORNA_MALLOC(kMemGfxDevice, sizeof(Page)));
    if (!page)
        return nullptr;
    // Cell i links to i + 1, so cell 254 stores 255, which is no cell. That link is never
    // followed, because freeCount is 0 by then.
    for (uint32_t i = 0; i < kCellsPerPage; ++i)
        page->cells[i][0] = uint8_t(i + 1);
    page->next = nullptr;
    page->firstFree = 0;
    page->freeCount = kCellsPerPage;
    Page** tail = &m_First;
    while (*tail)
        tail = &(*tail)->next;
    *tail = page;
    return page;
}

MetalTextureRecord* MetalTextureRecordPool::Allocate()
{
    Page* page = m_LastAllocated && m_LastAllocated->freeCount > 0 ? m_LastAllocated : nullptr;
    for (Page* candidate = m_First; !page && candidate; candidate = candidate->next)
        if (candidate->freeCount > 0)
            page = candidate;
    if (!page && !(page = AddPage()))
        return nullptr;
    // The link is read before the cell is handed out, since the record will overwrite that byte.
    uint8_t* cell = page->cells[page->firstFree];
    page->firstFree = cell[0];
    --page->freeCount;
    m_LastAllocated = page;
    return reinterpret_cast<MetalTextureRecord*>(cell);
}

MetalTextureRecordPool::Page* MetalTextureRecordPool::FindPage(const MetalTextureRecord* record) const
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(record);
    // The range covers the cells but not the trailer behind them.
    const auto inside = [at](const Page* page) { return at >= page->cells[0] && at < page->cells[0] + sizeof(page->cells); };
    if (m_LastFreed && inside(m_LastFreed))
        return m_LastFreed;
    for (Page* page = m_First; page; page = page->next)
        if (inside(page))
            return page;
    return nullptr;
}

void MetalTextureRecordPool::Free(MetalTextureRecord* record)
{
    Page* page = record ? FindPage(record) : nullptr;
    if (!page)
        return;
    uint8_t* cell = reinterpret_cast<uint8_t*>(record);
    cell[0] = page->firstFree;
    // The byte offset gives the index back: a record 48 bytes into the page is cell 3.
    page->firstFree = uint8_t((cell - page->cells[0]) / kCellBytes);
    ++page->freeCount;
    m_LastFreed = page;
}

bool MetalTextureRecordPool::Owns(const MetalTextureRecord* record) const
{
    return record && FindPage(record) != nullptr;
}

void MetalTextureRecordPool::Clear()
{
    while (m_First)
    {
        Page* next = m_First->next;
        VORNA_FREE(kMemGfxDevice, m_First);
        m_First = next;
    }
    m_LastAllocated = m_LastFreed = nullptr;
}

uint32_t MetalTextureRecordPool::GetPageCount() const
{
    uint32_t pages = 0;
    for (const Page* page = m_First; page; page = page->next)
        ++pages;
    return pages;
}
