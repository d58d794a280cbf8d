// Places several arrays of one object in a single allocation: entries are laid out in
// order at their alignments, and after the allocation each entry's pointer is written
// either at an absolute address or at an offset inside an earlier entry's memory.
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

class BlockLayoutBuilder
{
public:
    struct Entry
    {
        int32_t parent;
        uint64_t offset;
        uint64_t size;
        // An address when parent is -1, else an offset inside the parent's memory.
        uint64_t location;
    };

    // The entries' room is the caller's.
    BlockLayoutBuilder(Entry* entries, uint64_t capacity) : m_Entries(entries), m_Capacity(capacity) {}

    // Adds an array of count elements; returns its index for use as a parent, or -1
    // (with an error) when the room is full or the size overflows.
    int32_t AddEntry(uint64_t location, int32_t parent, uint64_t elementSize, uint64_t count, uint64_t alignment);
    // Allocates the block and patches every entry's pointer; null when out of memory.
    void* Allocate(MemoryLabel label);

    uint64_t GetTotalSize() const { return m_TotalSize; }
    uint64_t GetEntryCount() const { return m_EntryCount; }
    uint64_t GetMaxAlignment() const { return m_MaxAlignment; }
    const Entry& GetEntry(uint64_t index) const { return m_Entries[index]; }

private:
    uint64_t m_TotalSize = 0;
    uint64_t m_EntryCount = 0;
    uint64_t m_MaxAlignment = 4;
    Entry* m_Entries;
    uint64_t m_Capacity;
};
