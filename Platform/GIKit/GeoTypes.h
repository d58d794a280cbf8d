// The kit's 128-bit identifiers and its growable array of plain elements, which allocates through
// the kit's allocator.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Platform/GIKit/GeoAllocator.h"

namespace Geo
{
// Two unsigned 64-bit words, compared first word first.
struct GeoGuid
{
    uint64_t A = 0;
    uint64_t B = 0;

    static GeoGuid FromBytes(const void* bytes)
    {
        GeoGuid guid;
        // The words take the machine's byte order, and the source needs no alignment.
        std::memcpy(&guid, bytes, sizeof(guid));
        return guid;
    }
    static GeoGuid AllOnes() { return GeoGuid{~0ull, ~0ull}; }
    bool IsZero() const { return A == 0 && B == 0; }
    friend bool operator==(const GeoGuid& a, const GeoGuid& b) { return a.A == b.A && a.B == b.B; }
    friend bool operator!=(const GeoGuid& a, const GeoGuid& b) { return !(a == b); }
    friend bool operator<(const GeoGuid& a, const GeoGuid& b) { return a.A != b.A ? a.A < b.A : a.B < b.B; }
};
static_assert(sizeof(GeoGuid) == 16, "GUIDs are 16 bytes");

// The elements sit in one block that the array owns, so growing moves them and leaves pointers,
// references and iterators into it stale. Copying is deleted because two owners would free the
// same block.
template<class T>
class GeoArray
{
    // Elements are moved with memcpy and memmove and dropped without a destructor call, which
    // suits such types alone.
    static_assert(std::is_trivially_copyable_v<T>, "the kit's arrays hold plain elements");

public:
    GeoArray() = default;
    ~GeoArray() { Free(); }
    GeoArray(const GeoArray&) = delete;
    GeoArray& operator=(const GeoArray&) = delete;

    size_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }
    T* Data() { return m_Data; }
    const T* Data() const { return m_Data; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }

    // False when the memory cannot be had (nothing changes then).
    bool Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return true;
        T* grown = static_cast<T*>(GEO_ALIGNED_MALLOC(capacity * sizeof(T), 16, "GeoArray"));
        if (grown == nullptr)
            return false;
        if (m_Size != 0)
            std::memcpy(static_cast<void*>(grown), m_Data, m_Size * sizeof(T));
        GEO_ALIGNED_FREE(m_Data, "GeoArray");
        m_Data = grown;
        m_Capacity = capacity;
        return true;
    }
    bool PushBack(const T& value)
    {
        // Doubling keeps appends cheap: capacity goes 0, 8, 16, 32. A full array reserved for 5
        // grows to 8.
        if (m_Size == m_Capacity && !Reserve(m_Capacity < 8 ? 8 : m_Capacity * 2))
            return false;
        m_Data[m_Size++] = value;
        return true;
    }
    // New elements are zero.
    bool Resize(size_t size)
    {
        if (!Reserve(size))
            return false;
        // Slots left over from a shrink are cleared again: going from 5 down to 2 and back to 5
        // zeroes slots 2 to 4.
        if (size > m_Size)
            std::memset(static_cast<void*>(m_Data + m_Size), 0, (size - m_Size) * sizeof(T));
        m_Size = size;
        return true;
    }
    // The index may be 0 to Size(), the last being an append.
    bool Insert(size_t at, const T& value)
    {
        if (!PushBack(value))
            return false;
        // The push made the room at the end. Inserting at 1 into three elements moves two of them
        // to slots 2 and 3, over the pushed copy.
        std::memmove(static_cast<void*>(m_Data + at + 1), m_Data + at, (m_Size - 1 - at) * sizeof(T));
        m_Data[at] = value;
        return true;
    }
    // The index must be below Size(); on an empty array the length to move would wrap.
    void Erase(size_t at)
    {
        std::memmove(static_cast<void*>(m_Data + at), m_Data + at + 1, (m_Size - at - 1) * sizeof(T));
        --m_Size;
    }
    // Keeps the block for reuse, where Free gives it back.
    void Clear() { m_Size = 0; }
    void Free()
    {
        GEO_ALIGNED_FREE(m_Data, "GeoArray");
        m_Data = nullptr;
        m_Size = m_Capacity = 0;
    }

private:
    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
} // namespace Geo
