#include "Runtime/Memory/VornaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Memory/AllocationHeader.h"
#include "Runtime/Memory/LowLevelAllocator.h"

namespace
{
// The ownership map has one bit per 16 bytes, so every block starts 16-byte aligned.
int32_t ClampAlignment(int32_t alignment)
{
    return alignment < 16 ? 16 : alignment;
}
}

template<typename LLAllocator>
VornaDefaultAllocator<LLAllocator>::VornaDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template<typename LLAllocator>
VornaDefaultAllocator<LLAllocator>::~VornaDefaultAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    m_OwnershipMap.Clear(m_Bookkeeping);
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::Register(void* user, uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!m_OwnershipMap.Insert(user, m_Bookkeeping))
        return false;
    AddAllocation(size, kBookkeepingPerBlock, size + kBookkeepingPerBlock);
    return true;
}

template<typename LLAllocator>
void VornaDefaultAllocator<LLAllocator>::Unregister(void* user, uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    RemoveAllocation(size, kBookkeepingPerBlock, size + kBookkeepingPerBlock);
    m_OwnershipMap.Remove(user, m_Bookkeeping);
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::UnregisterIfOwned(void* user)
{
    Mutex::AutoLock lock(m_Mutex);
    // One walk of the map tests and clears; the header is read only once the block is known ours.
    if (!m_OwnershipMap.Remove(user, m_Bookkeeping))
        return false;
    const uint64_t size = AllocationHeader::GetSize(user);
    RemoveAllocation(size, kBookkeepingPerBlock, size + kBookkeepingPerBlock);
    return true;
}

template<typename LLAllocator>
void* VornaDefaultAllocator<LLAllocator>::Allocate(uint64_t size, int32_t alignment)
{
    alignment = ClampAlignment(alignment);
    void* raw = LLAllocator::Malloc(AllocationHeader::GetRawSize(size, alignment));
    if (raw == nullptr)
        return nullptr;
    void* user = AllocationHeader::Write(raw, size, alignment);
    // A block the map cannot record could never be freed correctly: refuse it.
    if (!Register(user, size))
    {
        LLAllocator::Free(raw);
        return nullptr;
    }
    return user;
}

template<typename LLAllocator>
void* VornaDefaultAllocator<LLAllocator>::Reallocate(void* ptr, uint64_t size, int32_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    alignment = ClampAlignment(alignment);
    const uint64_t oldSize = AllocationHeader::GetSize(ptr);
    const uint32_t oldPadding = AllocationHeader::GetPadding(ptr);
    void* oldRaw = AllocationHeader::GetRaw(ptr);

    // The old address leaves the map before realloc may hand it to another thread.
    Unregister(ptr, oldSize);
    // The contents still sit behind the old padding while realloc runs: the new raw
    // block must reach that far, or a shrink to a smaller alignment would cut them off.
    const uint64_t kept = oldSize < size ? oldSize : size;
    uint64_t rawSize = AllocationHeader::GetRawSize(size, alignment);
    if (rawSize < oldPadding + AllocationHeader::kHeaderSize + kept)
        rawSize = oldPadding + AllocationHeader::kHeaderSize + kept;
    char* raw = static_cast<char*>(LLAllocator::Realloc(oldRaw, rawSize));
    if (raw == nullptr)
    {
        Register(ptr, oldSize);
        return nullptr;
    }
    const uint32_t padding = AllocationHeader::ComputePadding(raw, alignment);
    if (padding != oldPadding)
        std::memmove(raw + padding + AllocationHeader::kHeaderSize, raw + oldPadding + AllocationHeader::kHeaderSize, kept);
    void* user = AllocationHeader::Write(raw, size, alignment);
    Register(user, size);
    return user;
}

template<typename LLAllocator>
void VornaDefaultAllocator<LLAllocator>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    Unregister(ptr, AllocationHeader::GetSize(ptr));
    LLAllocator::Free(AllocationHeader::GetRaw(ptr));
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::TryDeallocate(void* ptr)
{
    if (ptr == nullptr || !UnregisterIfOwned(ptr))
        return ptr == nullptr;
    LLAllocator::Free(AllocationHeader::GetRaw(ptr));
    return true;
}

template<typename LLAllocator>
bool VornaDefaultAllocator<LLAllocator>::Contains(const void* ptr) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_OwnershipMap.Contains(ptr);
}

template<typename LLAllocator>
uint64_t VornaDefaultAllocator<LLAllocator>::GetPtrSize(const void* ptr) const
{
    return AllocationHeader::GetSize(ptr);
}

template<typename LLAllocator>
void VornaDefaultAllocator<LLAllocator>::RetireBlocks(PointerOwnershipMap& into)
{
    Mutex::AutoLock lock(m_Mutex);
    into.TakeFrom(m_OwnershipMap);
}

template class VornaDefaultAllocator<LowLevelAllocator>;
