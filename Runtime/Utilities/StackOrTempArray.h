// Scratch memory for one call: an array of plain elements kept inside the object (on the
// caller's stack) while count · sizeof(T) + 15 stays below StackBytes, else allocated from
// "TempAlloc" and freed when the object goes. The elements are left uninitialised.
#pragma once

#include <cstddef>
#include <type_traits>

#include "Runtime/Memory/Allocation.h"

template<class T, size_t StackBytes = 2000>
class StackOrTempArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>, "scratch elements are plain data");

public:
    explicit StackOrTempArray(size_t count) : m_Count(count)
    {
        if (count * sizeof(T) + 15 < StackBytes)
            m_Data = reinterpret_cast<T*>(m_Stack);
        else
            m_Data = static_cast<T*>(VORNA_MALLOC_ALIGNED(kMemTempAlloc, count * sizeof(T), 16));
    }
    ~StackOrTempArray()
    {
        if (!OnStack())
            VORNA_FREE(kMemTempAlloc, m_Data);
    }
    StackOrTempArray(const StackOrTempArray&) = delete;
    StackOrTempArray& operator=(const StackOrTempArray&) = delete;

    bool OnStack() const { return m_Data == reinterpret_cast<const T*>(m_Stack); }
    size_t size() const { return m_Count; }
    T* data() { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Count; }

private:
    alignas(16) unsigned char m_Stack[StackBytes];
    size_t m_Count;
    T* m_Data;
};
