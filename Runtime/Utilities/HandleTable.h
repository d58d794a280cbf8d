// Generation-tested handles: a handle is index | generation << 24. An entry in use holds
// its own index in bits 0-23; a free entry holds the index of the next free one; bits
// 24-31 hold the slot's generation, so a freed handle stops being valid. Entry 0 is
// reserved and never handed out.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class HandleTable
{
public:
    static constexpr uint32_t kIndexMask = 0xFFFFFF;
    static constexpr uint32_t kGenerationShift = 24;

    explicit HandleTable(MemoryLabel label);
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // 0 (after an error) when all 16,777,214 indices are in use.
    uint32_t Allocate();
    uint32_t AllocateIndex() { return Allocate() & kIndexMask; }
    // A handle that is not valid (stale, or never handed out) is refused.
    void FreeHandle(uint32_t handle);
    // An index that is not in use is refused.
    void Free(uint32_t index);
    void FreeAll();
    bool IsValid(uint32_t handle) const;

    static uint32_t GetIndex(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GetGeneration(uint32_t handle) { return handle >> kGenerationShift; }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }

private:
    void Release(uint32_t index);

    dynamic_array<uint32_t> m_Entries;
    uint32_t m_FreeHead;
};
