// The Metal device's texture records: 16-byte cells in 4 KiB pages with byte-sized free lists, so
// a texture costs no allocation of its own. Process-wide; device thread only.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/metal/MetalSamplerCache.h"

class MetalTexture;

struct MetalTextureRecord
{
    // Retained (MetalTexture::Retain) while the record holds it.
    MetalTexture* texture;
    MetalSamplerKey sampler;
};
static_assert(sizeof(MetalTextureRecord) == 16, "texture records fill 16-byte cells");

class MetalTextureRecordPool
{
public:
    enum : uint32_t { kPageBytes = 4096, kCellBytes = 16, kCellsPerPage = 255 };

    // An uninitialised cell (null without memory): from the page last allocated from when it
    // has room, else the first page with room, else a new page.
    MetalTextureRecord* Allocate();
    // Returns a cell taken from this pool; others are ignored.
    void Free(MetalTextureRecord* record);
    // Whether the cell lies in one of the pool's pages.
    bool Owns(const MetalTextureRecord* record) const;
    // Releases every page (at shutdown: records left are dropped, their textures not released).
    void Clear();
    uint32_t GetPageCount() const;

private:
    struct Page;
    Page* FindPage(const MetalTextureRecord* record) const;
    Page* AddPage();

    Page* m_First = nullptr;
    Page* m_LastAllocated = nullptr;
    Page* m_LastFreed = nullptr;
};

MetalTextureRecordPool& GetMetalTextureRecordPool();
