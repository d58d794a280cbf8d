// What blob transfers share: the Kinetra allocator a transfer carries while a blob is read or
// written (readers take pointees and array storage from it), and the allocation of default
// elements from it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Serialize/TransferBase.h"

namespace Kinetra
{
inline memory::Allocator* GetTransferAllocator(const TransferBase& transfer)
{
    return static_cast<memory::Allocator*>(transfer.GetUserData());
}

// Carries the allocator on the transfer for the scope's life, then restores what was there.
class TransferAllocatorScope
{
public:
    TransferAllocatorScope(TransferBase& transfer, memory::Allocator& allocator) : m_Transfer(transfer), m_Previous(transfer.GetUserData())
    {
        transfer.SetUserData(&allocator);
    }
    ~TransferAllocatorScope() { m_Transfer.SetUserData(m_Previous); }
    TransferAllocatorScope(const TransferAllocatorScope&) = delete;
    TransferAllocatorScope& operator=(const TransferAllocatorScope&) = delete;

private:
    TransferBase& m_Transfer;
    void* m_Previous;
};

// A stored blob size sizes one reserved block; beyond what the stream could fill it is not
// reserved whole: the chained allocator appends blocks as the read needs them.
template<class TransferFunction>
size_t ReservableBlobBytes(TransferFunction& transfer, uint32_t storedSize)
{
    if constexpr (requires { transfer.GetReader().GetBytesLeft(); })
    {
        const uint64_t bound = transfer.GetReader().GetBytesLeft() * 4 + 65536;
        return size_t(std::min<uint64_t>(storedSize, bound));
    }
    return storedSize;
}

// count default-constructed elements, or null (also for 0). Blob records are freed with
// their allocator's blocks, never one by one.
template<class T>
T* NewBlobElements(memory::Allocator& allocator, size_t count)
{
    if (count == 0 || count > size_t(-1) / sizeof(T))
        return nullptr;
    void* memory = allocator.Allocate(count * sizeof(T), alignof(T));
    if (memory == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(memory);
    for (size_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}
}
