// The relocatable pointer of every Kinetra blob: the pointee's address minus the pointer's
// own, 0 for null. A blob copied as one block stays valid; no fix-up pass exists. In stored
// form the pointer is a node "OffsetPtr" with one child "data" of the pointee's type, and
// the stream holds only the pointee's members. Readers and writers give a null pointer a
// default pointee from the transfer's allocator first.
#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Animation/Kinetra/BlobTransfer.h"

namespace Kinetra
{
template<class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    // A copy points at the same place only when it lies as far from it: whole-blob copies.
    OffsetPtr(const OffsetPtr& other) = default;
    OffsetPtr& operator=(const OffsetPtr& other) = default;

    // The pointee's own address cannot be stored (0 means null).
    void Set(T* pointer) { m_Offset = pointer != nullptr ? reinterpret_cast<intptr_t>(pointer) - reinterpret_cast<intptr_t>(this) : 0; }
    T* Get() const
    {
        return m_Offset != 0 ? reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + intptr_t(m_Offset)) : nullptr;
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    static const char* GetTypeString() { return "OffsetPtr"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (IsNull() && (transfer.IsReading() || transfer.IsWriting()))
        {
            if (memory::Allocator* allocator = GetTransferAllocator(transfer))
                Set(NewBlobElements<T>(*allocator, 1));
        }
        if (T* pointee = Get())
        {
            transfer.Transfer(*pointee, "data");
            return;
        }
        // Without an allocator or pointee a default record stands in, so that the stored
        // form keeps its shape.
        T standIn{};
        transfer.Transfer(standIn, "data");
    }

private:
    int64_t m_Offset = 0;
};

static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 8, "an offset pointer is one 64-bit offset");
}
