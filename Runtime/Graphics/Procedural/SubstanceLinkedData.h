// One linked assembly and the kit render handle made from it, shared by every material linked
// with it and by their snapshots; counted atomically because the substance thread's snapshots
// hold it as well as the main thread's materials.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct ProceduralHandle;

class SubstanceLinkedData
{
public:
    // Zero references; the creator retains it.
    static SubstanceLinkedData* Create();

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // At zero the substance system forgets the handle and releases it, the bytes are freed unless
    // the package owns them, and the record is freed.
    void Release();
    void AddUser() { m_UserCount.fetch_add(1, std::memory_order_relaxed); }
    void RemoveUser() { m_UserCount.fetch_sub(1, std::memory_order_relaxed); }
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }
    int32_t GetUserCount() const { return m_UserCount.load(std::memory_order_relaxed); }

    uint8_t* linkedBytes = nullptr;
    size_t linkedSize = 0;
    ProceduralHandle* handle = nullptr;
    bool ownedByPackage = false;
    // The memory-budget levels the substance system keeps for the handle: active, inactive.
    int32_t budgetLevels[2] = {0, 4};

private:
    SubstanceLinkedData() = default;
    ~SubstanceLinkedData() = default;

    std::atomic<int32_t> m_RefCount{0};
    std::atomic<int32_t> m_UserCount{0};
};

// Retains the new record and releases the old one (either may be null).
void AssignSubstanceLinkedData(SubstanceLinkedData*& slot, SubstanceLinkedData* data);
