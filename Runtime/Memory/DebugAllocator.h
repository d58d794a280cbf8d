// A debugging allocator: every block gets its own anonymous mapping whose last page is
// a guard page, and the block ends right before it, so overruns fault at once. New
// mappings are requested above all earlier ones, so freed addresses are not reused.
#pragma once

#include <atomic>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/PointerOwnershipMap.h"
#include "Runtime/Threads/Mutex.h"

class DebugAllocator : public BaseAllocator
{
public:
    // Guard page modes: 0 untouched, 1 read-only, 2 no access.
    enum GuardMode : int32_t
    {
        kGuardNone = 0,
        kGuardReadOnly = 1,
        kGuardNoAccess = 2,
    };

    explicit DebugAllocator(const char* name);
    ~DebugAllocator() override;

    void* Allocate(uint64_t size, int32_t alignment) override;
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    uint64_t GetPtrSize(const void* ptr) const override;

    void SetGuardMode(int32_t mode) { m_GuardMode = mode; }
    int32_t GetGuardMode() const { return m_GuardMode; }

    static constexpr uint32_t kMagic = 0xD09F00D;

private:
    void* MapAboveHint(uint64_t total);

    uint64_t m_PageSize;
    int32_t m_GuardMode = kGuardNoAccess;
    mutable Mutex m_Mutex;
    std::atomic<uint64_t> m_NextAddressHint;
    // Makes Contains exact: the magic word alone could be read from foreign memory.
    PointerOwnershipMap m_OwnershipMap;
};
