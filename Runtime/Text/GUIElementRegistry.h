// The GUI elements the layers draw: an ordered set of instance IDs (nodes from the pool
// "mempoolalloc") and the add and remove operations queued since the last layer render. It
// exists from the GUILayer class initialisation until its clean-up; without it, queueing does
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "Runtime/Utilities/PoolAllocator.h"
#include "Runtime/Utilities/PoolNodeAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

class GUIElementRegistry
{
public:
    struct PendingOperation
    {
        uint8_t add;
        int32_t instanceID;
    };
    using ElementSet = std::set<int32_t, std::less<int32_t>, PoolNodeAllocator<int32_t>>;

    GUIElementRegistry();

    void Queue(bool add, int32_t instanceID) { m_Pending.push_back(PendingOperation{uint8_t(add ? 1 : 0), instanceID}); }
    // The queued operations in order, then an empty queue.
    void ApplyPending();
    const ElementSet& GetElements() const { return m_Elements; }
    const dynamic_array<PendingOperation>& GetPending() const { return m_Pending; }

private:
    PoolAllocator m_Pool;
    ElementSet m_Elements;
    dynamic_array<PendingOperation> m_Pending;
};

// Null outside the GUILayer class's lifetime.
GUIElementRegistry* GetGUIElementRegistry();
void CreateGUIElementRegistry();
void DestroyGUIElementRegistry();
