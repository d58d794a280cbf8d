/*
 * Looks a layout up in the main map, then in the pending map, and creates a declaration only when
 * both miss.
 */
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    DeclarationMap::const_iterator found = m_Main.find(layout);
    if (found != m_Main.end())
        return found->second;
    // Held through lookup, creation and insertion, so two threads missing the same layout share
    // one declaration.
    Mutex::AutoLock lock(m_PendingMutex);
    found = m_Pending.find(layout);
    if (found != m_Pending.end())
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    m_Pending.emplace(layout, declaration);
    return declaration;
}

void VertexDeclarationCache::FlushPending()
{
    Mutex::AutoLock lock(m_PendingMutex);
    m_Main.insert(m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
}

void VertexDeclarationCache::Clear()
{
    // Pending declarations move over first so that the loop destroys them too.
    FlushPending();
    for (auto& entry : m_Main)
        DestroyVertexDeclaration(entry.second);
    m_Main.clear();
}
