// The general-purpose allocator behind almost every label: the C heap with the common
// block header, and an ownership map so Contains answers exactly and in constant time.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/PointerOwnershipMap.h"
#include "Runtime/Threads/Mutex.h"

template<typename LLAllocator>
class VornaDefaultAllocator : public BaseAllocator
{
public:
    explicit VornaDefaultAllocator(const char* name);
    ~VornaDefaultAllocator() override;

    void* Allocate(uint64_t size, int32_t alignment) override;
    void* Reallocate(void* ptr, uint64_t size, int32_t alignment) override;
    void Deallocate(void* ptr) override;
    // The ownership test and the release under one lock.
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    uint64_t GetPtrSize(const void* ptr) const override;

    // Hands the record of live blocks to the memory manager before the allocator is
    // destroyed at shutdown, so blocks freed later can still be returned.
    void RetireBlocks(PointerOwnershipMap& into);

    // Bytes of header and padding charged per block.
    static constexpr uint64_t kBookkeepingPerBlock = 23;

private:
    bool Register(void* user, uint64_t size);
    void Unregister(void* user, uint64_t size);
    bool UnregisterIfOwned(void* user);

    PointerOwnershipMap m_OwnershipMap;
    mutable Mutex m_Mutex;
};

struct LowLevelAllocator;
extern template class VornaDefaultAllocator<LowLevelAllocator>;
