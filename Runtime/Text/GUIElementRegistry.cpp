/*
 * Keeps the one registry and turns its queued operations into an ordered set of instance IDs.
 * Queueing leaves the set alone, so it stays fixed while a layer walks it.
 */
#include "Runtime/Text/GUIElementRegistry.h"

#include "Runtime/Memory/Allocation.h"

namespace guielementregistry
{
constexpr int32_t kNodeBlockBytes = 32;
constexpr int32_t kChunkBytes = 0x8000;
GUIElementRegistry* s_Registry = nullptr;
}

// The set's allocator points at m_Pool, so the pool must be declared first and destroyed last.
GUIElementRegistry::GUIElementRegistry()
    : m_Pool("mempoolalloc", guielementregistry::kNodeBlockBytes, guielementregistry::kChunkBytes, kMemPoolAlloc),
      m_Elements(std::less<int32_t>(), PoolNodeAllocator<int32_t>(&m_Pool)), m_Pending(kMemPoolAlloc)
{
}

void GUIElementRegistry::ApplyPending()
{
    // Order decides: add then remove leaves the ID out, remove then add leaves it in. Repeated
    // adds keep one entry.
    for (const PendingOperation& operation : m_Pending)
    {
        if (operation.add != 0)
            m_Elements.insert(operation.instanceID);
        else
            m_Elements.erase(operation.instanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry* GetGUIElementRegistry()
{
    return guielementregistry::s_Registry;
}

void CreateGUIElementRegistry()
{
    if (guielementregistry::s_Registry == nullptr)
        guielementregistry::s_Registry = VORNA_NEW(GUIElementRegistry, kMemPoolAlloc)();
}

void DestroyGUIElementRegistry()
{
    if (guielementregistry::s_Registry != nullptr)
        VORNA_DELETE(guielementregistry::s_Registry, kMemPoolAlloc);
    guielementregistry::s_Registry = nullptr;
}
