// The two array forms of Kinetra blobs and their transfers. A blob array is an element count
// and an OffsetPtr to that many contiguous elements (count 0 goes with a null pointer); a
// fixed array is N elements inline. Both are stored as a count and the elements: a blob array
// as "vector", a fixed array as "staticvector" with N as its written count. Readers allocate
// blob array storage from the transfer's allocator (old storage is left to it); a fixed
// array takes at most N stored elements and the stream moves past the rest.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Animation/Kinetra/OffsetPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/Logging.h"

namespace Kinetra
{
// The count and pointer of one blob array, as the transfer kinds see a growable sequence.
template<class T>
class BlobArrayView
{
public:
    using value_type = T;
    BlobArrayView(uint32_t& count, OffsetPtr<T>& data, memory::Allocator* allocator) : m_Count(count), m_Data(data), m_Allocator(allocator) {}

    size_t size() const { return m_Count; }
    T* data() const { return m_Data.Get(); }
    T* begin() const { return m_Data.Get(); }
    T* end() const { return m_Data.Get() + m_Count; }
    void clear()
    {
        m_Count = 0;
        m_Data.Set(nullptr);
    }
    // New default elements from the allocator; none (count 0) without one.
    void resize(size_t count)
    {
        T* elements = m_Allocator != nullptr ? NewBlobElements<T>(*m_Allocator, count) : nullptr;
        m_Data.Set(elements);
        m_Count = elements != nullptr ? uint32_t(count) : 0;
    }

private:
    uint32_t& m_Count;
    OffsetPtr<T>& m_Data;
    memory::Allocator* m_Allocator;
};

// N inline elements with the count the stored form gives them; a resize keeps at most N.
template<class T, size_t N>
class StaticArrayView
{
public:
    using value_type = T;
    explicit StaticArrayView(T (&elements)[N]) : m_Elements(elements) {}

    size_t size() const { return m_Size; }
    T* data() const { return m_Elements; }
    T* begin() const { return m_Elements; }
    T* end() const { return m_Elements + m_Size; }
    void clear() { m_Size = 0; }
    void resize(size_t count) { m_Size = count < N ? count : N; }

private:
    T* m_Elements;
    size_t m_Size = N;
};

// The stored elements of a fixed array as the converting read finds them, all of them, before
// at most N are kept.
template<class T>
class StaticArrayScratch : public dynamic_array<T>
{
public:
    StaticArrayScratch() : dynamic_array<T>(kMemTempAlloc) {}

private:
    using dynamic_array<T>::set_memory_label;
};
}

template<class E>
struct ContainerTraits<Kinetra::BlobArrayView<E>> : VectorContainerTraits<E>
{
};

// Fixed-size arrays are stored as a "staticvector".
template<class E>
struct StaticVectorContainerTraits : VectorContainerTraits<E>
{
    static const char* TypeName() { return "staticvector"; }
};

template<class E>
struct ContainerTraits<Kinetra::StaticArrayScratch<E>> : StaticVectorContainerTraits<E>
{
};

template<class E, size_t N>
struct ContainerTraits<Kinetra::StaticArrayView<E, N>> : StaticVectorContainerTraits<E>
{
};

namespace Kinetra
{
template<class TransferFunction, class T>
void TransferBlobArray(TransferFunction& transfer, uint32_t& count, OffsetPtr<T>& data, const char* name)
{
    BlobArrayView<T> view(count, data, GetTransferAllocator(transfer));
    transfer.Transfer(view, name);
}

template<class TransferFunction>
constexpr bool kIsBinaryBlobRead = std::is_base_of_v<BinaryReadTransferBase<TransferFunction, false>, TransferFunction> ||
                                   std::is_base_of_v<BinaryReadTransferBase<TransferFunction, true>, TransferFunction>;

template<class TransferFunction, class T, size_t N>
void TransferStaticArray(TransferFunction& transfer, T (&elements)[N], const char* name)
{
    if constexpr (kIsBinaryBlobRead<TransferFunction>)
    {
        // The binary stream holds every stored element: the surplus over N is read past.
        int32_t count = 0;
        transfer.Transfer(count, name);
        const uint64_t smallest = MinimumStoredSize<T>();
        if (count < 0 || (smallest > 0 && uint64_t(count) > transfer.GetReader().GetBytesLeft() / smallest))
        {
            transfer.GetReader().ReportCorruption();
            count = 0;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            if (size_t(i) < N)
            {
                transfer.Transfer(elements[i], "data");
                continue;
            }
            T surplus{};
            transfer.Transfer(surplus, "data");
        }
    }
    else if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Read whole (the count checked against the stored bytes), then the first N are kept;
        // elements past the stored ones keep their values.
        StaticArrayScratch<T> stored;
        stored.assign(elements, elements + N);
        transfer.Transfer(stored, name);
        for (size_t i = 0; i < stored.size() && i < N; ++i)
            elements[i] = stored[i];
    }
    else
    {
        StaticArrayView<T, N> view(elements);
        transfer.Transfer(view, name);
    }
}
}
