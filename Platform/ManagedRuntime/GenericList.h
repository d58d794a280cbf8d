// System.Collections.Generic.List<T>: the generic list over a managed array of T, so
// the collector sees reference elements. Each instantiation is a generic instance class
// of the core library's "List`1"; its second declared field, "_items", is the backing
// array.
#pragma once

#include <cstdint>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace Managed
{
// The generic definition "List`1".
Class& GenericListDefinition() noexcept;
}

namespace System::Collections::Generic
{
template<class T>
class List : public Object
{
public:
    using Super = Object;
    using ManagedSelf = List;
    List() = default;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("System.Collections.Generic", "List`1",
                                      Managed::kClassPublic | Managed::kClassSerializable | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }

    int32_t GetCount() const { return m_Size; }
    // Indices outside [0, count) raise ArgumentOutOfRangeException.
    T& operator[](int32_t index)
    {
        CheckIndex(index, m_Size);
        return Slot(index);
    }
    T GetItem(int32_t index) { return (*this)[index]; }
    void SetItem(int32_t index, T value) { (*this)[index] = std::move(value); }
    void Add(T value) { AddHandedOver(std::move(value)); }
    // Add of a value handed over, inline where it is called (for callers that add in a loop).
    __attribute__((always_inline)) void AddHandedOver(T&& value)
    {
        Reserve(m_Size + 1);
        Slot(m_Size++) = std::move(value);
        ++m_Version;
    }
    void Insert(int32_t index, T value)
    {
        CheckIndex(index, m_Size + 1);
        Reserve(m_Size + 1);
        for (int32_t i = m_Size; i > index; --i)
            Slot(i) = std::move(Slot(i - 1));
        Slot(index) = std::move(value);
        ++m_Size;
        ++m_Version;
    }
    void RemoveAt(int32_t index)
    {
        CheckIndex(index, m_Size);
        for (int32_t i = index; i + 1 < m_Size; ++i)
            Slot(i) = std::move(Slot(i + 1));
        Slot(--m_Size) = T();
        ++m_Version;
    }
    bool Remove(const T& value)
    {
        const int32_t index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }
    int32_t IndexOf(const T& value) const
    {
        for (int32_t i = 0; i < m_Size; ++i)
            if (const_cast<List*>(this)->Slot(i) == value)
                return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    void Clear()
    {
        for (int32_t i = 0; i < m_Size; ++i)
            Slot(i) = T();
        ClearEmptied();
    }
    // Clear for a list whose every slot was emptied already (its values moved out): nothing is
    // left to release.
    void ClearEmptied()
    {
        m_Size = 0;
        ++m_Version;
    }
    // True when the list holds value alone (anything its values compare with: a reference list
    // compares with a plain pointer, which takes no reference).
    template<class Value>
    bool HoldsOnly(const Value& value) const
    {
        return m_Size == 1 && *static_cast<const T*>(m_Items->GetElementAddress(0, sizeof(T))) == value;
    }
    // Clear and then Add of the one value the list holds (HoldsOnly): the same list and the same
    // two changes for its enumerators, without the value's release and new reference between.
    void ClearAndAddHeldOnly() { m_Version += 2; }
    T* begin() { return m_Size == 0 ? nullptr : &Slot(0); }
    T* end() { return m_Size == 0 ? nullptr : &Slot(0) + m_Size; }
    int32_t GetCapacity() const { return m_Items ? m_Items->GetLength() : 0; }
    // Grows the backing array to at least the capacity (doubling from 4 when that is more).
    void Reserve(int32_t capacity)
    {
        const int32_t grown = Array::GrownLength(m_Items.Get(), capacity);
        if (grown != 0)
            MoveItemsToNewArray(grown);
    }

private:
    T& Slot(int32_t index) { return *static_cast<T*>(m_Items->GetElementAddress(index, sizeof(T))); }
    // Out of line, so that the check in front of it stays inline in every Add.
    __attribute__((noinline)) void MoveItemsToNewArray(int32_t length)
    {
        Managed::Ref<Array> items = Array::NewOf<T>(length);
        for (int32_t i = 0; i < m_Size; ++i)
            *static_cast<T*>(items->GetElementAddress(i, sizeof(T))) = std::move(Slot(i));
        m_Items = items;
    }
    static void CheckIndex(int32_t index, int32_t limit)
    {
        if (index < 0 || index >= limit)
            Managed::Raise<ArgumentOutOfRangeException>(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
    }

    static void Describe(Managed::Class& klass)
    {
        using Self = List;
        Managed::ClassBuilder<List> c(klass, Managed::CoreLibrary());
        klass.m_GenericDefinition = &Managed::GenericListDefinition();
        klass.m_GenericArguments = {&Managed::ClassOf<T>::Get()};
        VORNA_NAMED_FIELD("_size", m_Size);
        VORNA_NAMED_FIELD("_items", m_Items).Type(Managed::ClassOf<T>::Get().GetArrayClass());
        VORNA_NAMED_FIELD("_version", m_Version);
        VORNA_NAMED_METHOD("get_Count", GetCount);
        VORNA_NAMED_METHOD("get_Item", GetItem);
        VORNA_NAMED_METHOD("set_Item", SetItem);
        VORNA_METHOD(Add);
        VORNA_METHOD(RemoveAt);
        VORNA_METHOD(Clear);
    }

    int32_t m_Size;
    int32_t m_Version;
    Managed::Ref<Array> m_Items;
};
}
