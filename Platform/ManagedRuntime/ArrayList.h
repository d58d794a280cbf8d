// System.Collections.ArrayList: a growable list of object references over a managed
// object array (so the collector sees its elements).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

namespace System::Collections
{
class ArrayList : public Object
{
    VORNA_CLASS(ArrayList, Object)
public:
    int32_t GetCount() const { return m_Size; }
    // Indices outside [0, count) raise ArgumentOutOfRangeException.
    Object* GetItem(int32_t index) const;
    void SetItem(int32_t index, Object* value);
    int32_t Add(Object* value);
    void Insert(int32_t index, Object* value);
    void RemoveAt(int32_t index);
    void Remove(Object* value);
    int32_t IndexOf(Object* value) const;
    bool Contains(Object* value) const { return IndexOf(value) >= 0; }
    void Clear();
    Managed::Ref<Object> GetEnumerator();

    // The enumerator over the list's items (IEnumerator); it fails once the list changed.
    class Enumerator : public Object
    {
        VORNA_CLASS(Enumerator, Object)
    public:
        bool MoveNext();
        Object* GetCurrent() const;
        void Reset();

        Managed::Ref<ArrayList> m_List;
        int32_t m_Index;
        int32_t m_Version;
    };

private:
    void EnsureCapacity(int32_t capacity);
    void CheckIndex(int32_t index, int32_t limit) const;

    Managed::Ref<Array> m_Items;
    int32_t m_Size;
    int32_t m_Version;
};
}
