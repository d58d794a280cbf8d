// The slots from the root of a hierarchy down to one slot (root first), kept on the stack for
// ordinary depths so that world-to-local walks allocate nothing.
#pragma once

#include <cstdint>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Transform/TransformHierarchy.h"

class TransformPathFromRoot
{
public:
    TransformPathFromRoot(const TransformHierarchy& hierarchy, uint32_t slot)
    {
        for (int32_t k = static_cast<int32_t>(slot); k != -1; k = hierarchy.parentIndices[k])
            ++m_Count;
        m_Slots = m_Count <= kInline ? m_Inline
                                     : static_cast<int32_t*>(AllocateWithLabel(m_Count * sizeof(int32_t), kMemTempAlloc, 16, __FILE__, __LINE__));
        uint32_t i = m_Count;
        for (int32_t k = static_cast<int32_t>(slot); k != -1; k = hierarchy.parentIndices[k])
            m_Slots[--i] = k;
    }
    ~TransformPathFromRoot()
    {
        if (m_Slots != m_Inline)
            FreeWithLabel(m_Slots, kMemTempAlloc);
    }
    TransformPathFromRoot(const TransformPathFromRoot&) = delete;
    TransformPathFromRoot& operator=(const TransformPathFromRoot&) = delete;

    uint32_t size() const { return m_Count; }
    int32_t operator[](uint32_t i) const { return m_Slots[i]; }

private:
    static constexpr uint32_t kInline = 64;
    int32_t m_Inline[kInline];
    int32_t* m_Slots = nullptr;
    uint32_t m_Count = 0;
};
