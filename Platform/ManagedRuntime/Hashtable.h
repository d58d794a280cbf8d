// System.Collections.Hashtable: keys and values in managed object arrays with open
// addressing (linear probing); keys compare by Equals and GetHashCode.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

namespace System::Collections
{
class Hashtable : public Object
{
    VORNA_CLASS(Hashtable, Object)
public:
    int32_t GetCount() const { return m_Count; }
    // Null when the key is absent; a null key raises ArgumentNullException.
    Object* GetItem(Object* key) const;
    void SetItem(Object* key, Object* value);
    // A key already present raises ArgumentException.
    void Add(Object* key, Object* value);
    bool ContainsKey(Object* key) const { return Find(key) >= 0; }
    void Remove(Object* key);
    void Clear();
    // The entries in slot order (the table's enumeration order): the slot count, and each
    // slot's entry (false for an empty slot).
    int32_t GetSlotCount() const;
    bool GetEntry(int32_t slot, Object*& key, Object*& value) const;

private:
    int32_t Find(Object* key) const;
    void Insert(Object* key, Object* value, bool add);
    void Rehash(int32_t capacity);

    Managed::Ref<Array> m_Keys;
    Managed::Ref<Array> m_Values;
    int32_t m_Count;
    // Occupied slots, removed ones included.
    int32_t m_Occupied;
};
}
