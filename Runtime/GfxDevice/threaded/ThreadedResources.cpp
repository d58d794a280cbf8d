/*
 * Manages the one declaration cache the clients share and ties the client's main surface records
 * to real surfaces. Each Acquire needs a matching Release; the last one deletes the cache, and a
 * later Acquire starts a new one.
 */
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"

#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace
{
// Created and released by the clients on the main thread.
ThreadedVertexDeclarationCache* s_SharedDeclarations = nullptr;
}

// Clear runs here because virtual calls made from the base destructor would no longer reach this
// class's DestroyVertexDeclaration.
ThreadedVertexDeclarationCache::~ThreadedVertexDeclarationCache() { Clear(); }

ThreadedVertexDeclarationCache* ThreadedVertexDeclarationCache::Acquire()
{
    // A new cache already counts one reference, so only later callers add one.
    if (s_SharedDeclarations == nullptr)
        s_SharedDeclarations = VORNA_NEW(ThreadedVertexDeclarationCache, kMemGfxDevice)();
    else
        s_SharedDeclarations->m_References.fetch_add(1);
    return s_SharedDeclarations;
}

void ThreadedVertexDeclarationCache::Release(ThreadedVertexDeclarationCache* cache)
{
    if (cache == nullptr)
        return;
    cache->FlushPending();
    // fetch_sub gives the count before the subtraction, so 1 means this was the last holder.
    if (cache->m_References.fetch_sub(1) != 1)
        return;
    if (cache == s_SharedDeclarations)
        s_SharedDeclarations = nullptr;
    VORNA_DELETE(cache, kMemGfxDevice);
}

ThreadedVertexDeclarationCache* ThreadedVertexDeclarationCache::GetShared() { return s_SharedDeclarations; }

VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelLayout& layout)
{
    return VORNA_NEW(ThreadedVertexDeclaration, kMemGfxThread)(layout);
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    VORNA_DELETE(declaration, kMemGfxThread);
}

namespace
{
void AdoptRealSurface(ClientRenderSurface* record, RenderSurfaceBase* real)
{
    if (record == nullptr)
        return;
    record->real = real;
    if (real == nullptr)
        return;
    std::memcpy(&record->base, real, sizeof(RenderSurfaceBase));
    // Set after the copy, which overwrites the mark with the real surface's.
    record->base.isBackBuffer = 1;
}
} // namespace

void gfxclient::AdoptRealMainSurfaces(GfxDevice& real, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    AdoptRealSurface(reinterpret_cast<ClientRenderSurface*>(color), real.GetMainColorSurface());
    AdoptRealSurface(reinterpret_cast<ClientRenderSurface*>(depth), real.GetMainDepthSurface());
}
