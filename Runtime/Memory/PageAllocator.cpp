/*
 * Gives each caller its own slot through an atomic increment, so threads can take pages at the
 * same time, and keeps the pointers for Release, which the destructor also runs.
 */
#include "Runtime/Memory/PageAllocator.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/NumberFormat.h"

PageAllocator::PageAllocator(MemoryLabel label, const char* name) : m_Label(label), m_Name(name) {}

PageAllocator::~PageAllocator()
{
    Release();
}

void* PageAllocator::AllocatePage(uint64_t size)
{
    // The old count is this call's slot: 0 for the first page, 8191 for the last, and 8192 fails.
    const int32_t index = m_PageCount.fetch_add(1);
    if (index >= kMaxPages)
    {
        // The count stays at the maximum so that it cannot wrap under repeated failures.
        m_PageCount.store(kMaxPages);
        const TempString limit = FormatBytes(kMaxAllowedMemory);
        const core::string message = FormatString("%s Page Allocator out of memory. Maximum allowed memory: %s", m_Name, limit.c_str());
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError | kLogModeFatalError);
        return nullptr;
    }
    void* page = AllocateWithLabelEx(size, 128, m_Label, kAllocateOptionNone, "", 0);
    m_Pages[index] = page;
    return page;
}

void PageAllocator::Release()
{
    // The count rises before the slot is written, so Release must not overlap AllocatePage.
    const int32_t count = GetPageCount();
    for (int32_t i = 0; i < count; ++i)
    {
        FreeWithLabel(m_Pages[i], m_Label);
        m_Pages[i] = nullptr;
    }
    m_PageCount.store(0);
}

int32_t PageAllocator::GetPageCount() const
{
    // Failing calls can push the count to 8193 or more for a moment; the clamp keeps it within
    // m_Pages.
    const int32_t count = m_PageCount.load();
    return count < kMaxPages ? count : kMaxPages;
}
