// Managed arrays: header, a bounds pointer (null for one dimension) at byte 16, the
// length as a 64-bit word at byte 24, the elements packed from byte 32. The array's
// class (element class, rank) is in the object prefix.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace Managed
{
[[noreturn]] void ThrowIndexOutOfRange();
}

namespace System
{
class Array : public Object
{
    VORNA_CLASS(Array, Object)
public:
    ~Array() override;

    // A new array of length elements, zeroed; a negative length raises
    // OverflowException. NewRaw's result is bare (see EnterBareObject); New's enters the heap
    // already held, so that a collection on another thread cannot free it first.
    static Array* NewRaw(const Managed::Class& elementClass, int64_t length);
    static Managed::Ref<Array> New(const Managed::Class& elementClass, int64_t length);
    template<class T>
    static Managed::Ref<Array> NewOf(int64_t length)
    {
        return New(Managed::ClassOf<T>::Get(), length);
    }

    int32_t GetLength() const noexcept { return static_cast<int32_t>(m_Length); }
    // The length a list's backing array grows to so that it holds `capacity` elements: twice its
    // length (4 for none) or the capacity, whichever is more; 0 when it holds them already.
    static int32_t GrownLength(const Array* items, int32_t capacity)
    {
        const int32_t current = items ? items->GetLength() : 0;
        if (capacity <= current)
            return 0;
        const int32_t doubled = current == 0 ? 4 : current * 2;
        return doubled < capacity ? capacity : doubled;
    }
    const Managed::Class& GetElementClass() const noexcept;
    // Unchecked: array + 32 + index * size.
    void* GetElementAddress(int32_t index, uint32_t size) noexcept
    {
        return reinterpret_cast<unsigned char*>(this) + 32 + static_cast<int64_t>(index) * size;
    }
    System::Object** GetReferenceSlot(int32_t index) noexcept
    {
        return static_cast<System::Object**>(GetElementAddress(index, 8));
    }

    // Bounds-checked access; out of range raises IndexOutOfRangeException.
    template<class T>
    T& At(int32_t index)
    {
        CheckIndex(index);
        return *static_cast<T*>(GetElementAddress(index, sizeof(T)));
    }
    System::Object* GetRef(int32_t index)
    {
        CheckIndex(index);
        return *GetReferenceSlot(index);
    }
    void SetRef(int32_t index, System::Object* value)
    {
        CheckIndex(index);
        Managed::StoreReference(GetReferenceSlot(index), value);
    }
    // Inline, as it guards every element access; only the raise is out of line.
    void CheckIndex(int32_t index) const
    {
        if (index < 0 || static_cast<uint64_t>(index) >= m_Length)
            Managed::ThrowIndexOutOfRange();
    }

private:
    // Constructed and zeroed, not yet in the heap.
    static Array* MakeUnentered(const Managed::Class& elementClass, int64_t length);

    void* m_Bounds;
    uint64_t m_Length;
};
}
