/*
 * Hands out slots from a free list threaded through the entries themselves. The list ends at the
 * index equal to the table's size, so reaching it means that a new entry must be appended.
 */
#include "Runtime/Utilities/HandleTable.h"

#include "Runtime/Utilities/Logging.h"

HandleTable::HandleTable(MemoryLabel label) : m_Entries(label), m_FreeHead(1)
{
    // The index field of entry 0 differs from 0, so Free never takes it for a slot in use.
    m_Entries.push_back(kIndexMask);
}

HandleTable::~HandleTable()
{
    m_Entries.clear();
    m_Entries.shrink_to_fit();
    m_FreeHead = 0xFFFFFFFF;
}

uint32_t HandleTable::Allocate()
{
    const uint32_t index = m_FreeHead;
    if (index >= kIndexMask)
    {
        ErrorString("HandleTable is full: no free handle left");
        return 0;
    }
    if (index == m_Entries.size())
        m_Entries.push_back(index + 1);
    uint32_t& entry = m_Entries[index];
    m_FreeHead = entry & kIndexMask;
    // The first handle is 0x01000001; once freed, slot 1 comes back as 0x02000001. The generation
    // wraps from 255 to 0.
    const uint32_t generation = ((entry >> kGenerationShift) + 1) & 0xFF;
    entry = index | (generation << kGenerationShift);
    return entry;
}

bool HandleTable::IsValid(uint32_t handle) const
{
    const uint32_t index = handle & kIndexMask;
    return index != 0 && index < m_Entries.size() && m_Entries[index] == handle;
}

void HandleTable::Release(uint32_t index)
{
    uint32_t& entry = m_Entries[index];
    // The generation stays in the free entry for the next Allocate to raise. The slot freed last
    // is reused first.
    entry = (entry & ~kIndexMask) | m_FreeHead;
    m_FreeHead = index;
}

void HandleTable::FreeHandle(uint32_t handle)
{
    if (!IsValid(handle))
    {
        ErrorString("HandleTable: freeing a handle that is not valid");
        return;
    }
    Release(handle & kIndexMask);
}

void HandleTable::Free(uint32_t index)
{
    if (index == 0 || index >= m_Entries.size() || (m_Entries[index] & kIndexMask) != index)
    {
        ErrorString("HandleTable: freeing an index that is not in use");
        return;
    }
    Release(index);
}

void HandleTable::FreeAll()
{
    for (uint32_t index = 1; index < m_Entries.size(); ++index)
    {
        if ((m_Entries[index] & kIndexMask) == index)
            Release(index);
    }
}
