/*
 * Keeps a hash table in two parallel object arrays, where a key and its value share a slot index.
 * Access by key goes through Find, which walks from the key's home slot until it meets the key or
 * a null slot. Removal leaves a marker object behind, so m_Count counts live entries while
 * m_Occupied also counts markers and decides when Insert rebuilds the table.
 */
#include "Platform/ManagedRuntime/Hashtable.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/SystemArray.h"

using namespace Managed;

VORNA_CLASS_BEGIN(System::Collections::Hashtable, "System.Collections", "Hashtable", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_IMPLEMENTS(System::Collections::IDictionary);
    VORNA_NAMED_FIELD("_keys", m_Keys);
    VORNA_NAMED_FIELD("_values", m_Values);
    VORNA_NAMED_FIELD("_count", m_Count);
    VORNA_NAMED_METHOD("get_Count", GetCount).Virtual();
    VORNA_NAMED_METHOD("get_Item", GetItem).Virtual();
    VORNA_NAMED_METHOD("set_Item", SetItem).Virtual();
    VORNA_METHOD(Add).Virtual();
    VORNA_NAMED_METHOD("Contains", ContainsKey).Virtual();
    VORNA_METHOD(ContainsKey).Virtual();
    VORNA_METHOD(Remove).Virtual();
    VORNA_METHOD(Clear).Virtual();
VORNA_CLASS_END

namespace System::Collections
{
namespace
{
// Marks a removed slot so that probing continues past it.
Object* RemovedMarker()
{
    // One marker serves every table and is recognised by its address alone; its holder is never
    // deleted.
    static StaticRef<Object>* s_Marker = [] {
        StaticRef<Object>* marker = new StaticRef<Object>();
        *marker = New<Object>();
        return marker;
    }();
    return s_Marker->Get();
}

uint32_t SlotOf(Object* key, int32_t capacity)
{
    // The unsigned cast keeps a negative hash in range: -1 with 8 slots gives 4294967295 % 8 = 7.
    return static_cast<uint32_t>(key->GetHashCode()) % static_cast<uint32_t>(capacity);
}
}

int32_t Hashtable::Find(Object* key) const
{
    if (key == nullptr)
        ThrowArgumentNull("key");
    if (!m_Keys)
        return -1;
    const int32_t capacity = m_Keys->GetLength();
    Object* removed = RemovedMarker();
    uint32_t slot = SlotOf(key, capacity);
    for (int32_t probe = 0; probe < capacity; ++probe, slot = (slot + 1) % capacity)
    {
        Object* present = *m_Keys->GetReferenceSlot(static_cast<int32_t>(slot));
        // A null slot ends the run, since Insert would have put the key here at the latest.
        if (present == nullptr)
            return -1;
        if (present != removed && (present == key || present->Equals(key)))
            return static_cast<int32_t>(slot);
    }
    return -1;
}

Object* Hashtable::GetItem(Object* key) const
{
    const int32_t slot = Find(key);
    // A key stored with a null value also gives null; ContainsKey tells the two apart.
    return slot < 0 ? nullptr : *m_Values->GetReferenceSlot(slot);
}

void Hashtable::SetItem(Object* key, Object* value)
{
    Insert(key, value, false);
}

void Hashtable::Add(Object* key, Object* value)
{
    Insert(key, value, true);
}

void Hashtable::Insert(Object* key, Object* value, bool add)
{
    const int32_t existing = Find(key);
    if (existing >= 0)
    {
        if (add)
            Raise<ArgumentException>("Item has already been added.");
        StoreReference(m_Values->GetReferenceSlot(existing), value);
        return;
    }
    const int32_t capacity = m_Keys ? m_Keys->GetLength() : 0;
    // Keeps a quarter of the slots null, so that probing always ends. With 8 slots, a seventh
    // occupied slot gives 28 > 24: with six live keys the table doubles to 16, but with two live
    // keys and four markers 12 > 24 fails and a rebuild at 8 sheds the markers.
    if ((m_Occupied + 1) * 4 > capacity * 3)
        Rehash(capacity == 0 ? 8 : (m_Count + 1) * 4 > capacity * 3 ? capacity * 2 : capacity);
    const int32_t size = m_Keys->GetLength();
    Object* removed = RemovedMarker();
    uint32_t slot = SlotOf(key, size);
    for (;; slot = (slot + 1) % size)
    {
        Object** keySlot = m_Keys->GetReferenceSlot(static_cast<int32_t>(slot));
        if (*keySlot == nullptr || *keySlot == removed)
        {
            // A reused marker is already in m_Occupied. Taking it cannot duplicate the key, as
            // Find has searched the whole run.
            if (*keySlot == nullptr)
                ++m_Occupied;
            StoreReference(keySlot, key);
            StoreReference(m_Values->GetReferenceSlot(static_cast<int32_t>(slot)), value);
            ++m_Count;
            return;
        }
    }
}

void Hashtable::Rehash(int32_t capacity)
{
    Ref<Array> keys = m_Keys;
    Ref<Array> values = m_Values;
    m_Keys = Array::New(Object::StaticClass(), capacity);
    m_Values = Array::New(Object::StaticClass(), capacity);
    // Insert counts the entries up again from zero; the new size has room for them, so it does not
    // rehash in turn.
    m_Count = 0;
    m_Occupied = 0;
    if (!keys)
        return;
    Object* removed = RemovedMarker();
    for (int32_t i = 0; i < keys->GetLength(); ++i)
    {
        Object* key = *keys->GetReferenceSlot(i);
        if (key != nullptr && key != removed)
            Insert(key, *values->GetReferenceSlot(i), false);
    }
}

void Hashtable::Remove(Object* key)
{
    const int32_t slot = Find(key);
    if (slot < 0)
        return;
    // Null here would cut the run: with A in slot 3 and B, of the same home slot, in 4, Find(B)
    // would stop at 3. The marker still fills its slot, so m_Occupied stays.
    StoreReference(m_Keys->GetReferenceSlot(slot), RemovedMarker());
    StoreReference(m_Values->GetReferenceSlot(slot), nullptr);
    --m_Count;
}

void Hashtable::Clear()
{
    m_Keys = nullptr;
    m_Values = nullptr;
    m_Count = 0;
    m_Occupied = 0;
}

int32_t Hashtable::GetSlotCount() const
{
    return m_Keys ? m_Keys->GetLength() : 0;
}

bool Hashtable::GetEntry(int32_t slot, Object*& key, Object*& value) const
{
    if (slot < 0 || slot >= GetSlotCount())
        return false;
    Object* present = *m_Keys->GetReferenceSlot(slot);
    if (present == nullptr || present == RemovedMarker())
        return false;
    key = present;
    value = *m_Values->GetReferenceSlot(slot);
    return true;
}
}
