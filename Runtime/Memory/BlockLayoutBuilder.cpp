#include "Runtime/Memory/BlockLayoutBuilder.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

int32_t BlockLayoutBuilder::AddEntry(uint64_t location, int32_t parent, uint64_t elementSize, uint64_t count, uint64_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    const uint64_t offset = (m_TotalSize + alignment - 1) & ~(alignment - 1);
    const uint64_t size = elementSize * count;
    const bool overflow = (count != 0 && size / count != elementSize) || offset < m_TotalSize || offset + size < offset;
    if (m_EntryCount >= m_Capacity || overflow || parent >= static_cast<int64_t>(m_EntryCount))
    {
        ErrorString("BlockLayoutBuilder: the entry does not fit the layout.");
        return -1;
    }
    m_TotalSize = offset + size;
    m_MaxAlignment = ((m_MaxAlignment - 1) | (alignment - 1)) + 1;
    m_Entries[m_EntryCount] = Entry{ parent, offset, size, location };
    return static_cast<int32_t>(m_EntryCount++);
}

void* BlockLayoutBuilder::Allocate(MemoryLabel label)
{
    char* block = static_cast<char*>(AllocateWithLabelEx(m_TotalSize, static_cast<int32_t>(m_MaxAlignment), label, kAllocateOptionNone, "", 0));
    if (block == nullptr)
        return nullptr;
    for (uint64_t i = 0; i < m_EntryCount; ++i)
    {
        const Entry& entry = m_Entries[i];
        char* target = entry.parent < 0 ? reinterpret_cast<char*>(entry.location) : block + m_Entries[entry.parent].offset + entry.location;
        void* pointer = block + entry.offset;
        __builtin_memcpy(target, &pointer, sizeof(pointer));
    }
    return block;
}
