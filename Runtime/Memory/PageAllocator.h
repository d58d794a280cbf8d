// Hands out up to 8,192 pages under one label and frees them all together; the pages
// of a renderer's per-frame data.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class PageAllocator
{
public:
    static constexpr int32_t kMaxPages = 8192;
    // The limit named in the exhaustion message (the pages' nominal 32 KB each).
    static constexpr int64_t kMaxAllowedMemory = 268435456;

    PageAllocator(MemoryLabel label, const char* name);
    ~PageAllocator();
    PageAllocator(const PageAllocator&) = delete;
    PageAllocator& operator=(const PageAllocator&) = delete;

    // A page of the given size (128-byte aligned), or null once 8,192 pages are out.
    void* AllocatePage(uint64_t size);
    // Frees every page handed out.
    void Release();

    int32_t GetPageCount() const;

private:
    MemoryLabel m_Label;
    const char* m_Name;
    // Only the first m_PageCount entries are ever read: the rest stay unwritten, so that making
    // an allocator (one per render node queue, each frame) touches none of its 64 KB.
    void* m_Pages[kMaxPages];
    std::atomic<int32_t> m_PageCount{ 0 };
};
