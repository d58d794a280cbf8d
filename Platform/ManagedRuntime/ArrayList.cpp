#include "Platform/ManagedRuntime/ArrayList.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/SystemArray.h"

using namespace Managed;

VORNA_CLASS_BEGIN(System::Collections::ArrayList, "System.Collections", "ArrayList", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_IMPLEMENTS(System::Collections::IList);
    VORNA_NAMED_FIELD("_items", m_Items);
    VORNA_NAMED_FIELD("_size", m_Size);
    VORNA_NAMED_FIELD("_version", m_Version);
    VORNA_NAMED_METHOD("get_Count", GetCount).Virtual();
    VORNA_NAMED_METHOD("get_Item", GetItem).Virtual();
    VORNA_NAMED_METHOD("set_Item", SetItem).Virtual();
    VORNA_METHOD(Add).Virtual();
    VORNA_METHOD(Insert).Virtual();
    VORNA_METHOD(RemoveAt).Virtual();
    VORNA_METHOD(Remove).Virtual();
    VORNA_METHOD(IndexOf).Virtual();
    VORNA_METHOD(Contains).Virtual();
    VORNA_METHOD(Clear).Virtual();
    VORNA_METHOD(GetEnumerator).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Collections::ArrayList::Enumerator, "System.Collections", "ArrayListEnumeratorSimple", Managed::CoreLibrary, kClassSealed)
    VORNA_NESTED_IN(System::Collections::ArrayList);
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    VORNA_NAMED_FIELD("_list", m_List);
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Reset);
VORNA_CLASS_END

namespace System::Collections
{
void ArrayList::CheckIndex(int32_t index, int32_t limit) const
{
    if (index < 0 || index >= limit)
        Raise<ArgumentOutOfRangeException>("Index was out of range. Must be non-negative and less than the size of the collection.");
}

void ArrayList::EnsureCapacity(int32_t capacity)
{
    const int32_t grown = Array::GrownLength(m_Items.Get(), capacity);
    if (grown == 0)
        return;
    Ref<Array> items = Array::New(Object::StaticClass(), grown);
    for (int32_t i = 0; i < m_Size; ++i)
        items->SetRef(i, *m_Items->GetReferenceSlot(i));
    m_Items = items;
}

Object* ArrayList::GetItem(int32_t index) const
{
    CheckIndex(index, m_Size);
    return *m_Items->GetReferenceSlot(index);
}

void ArrayList::SetItem(int32_t index, Object* value)
{
    CheckIndex(index, m_Size);
    StoreReference(m_Items->GetReferenceSlot(index), value);
    ++m_Version;
}

int32_t ArrayList::Add(Object* value)
{
    EnsureCapacity(m_Size + 1);
    StoreReference(m_Items->GetReferenceSlot(m_Size), value);
    ++m_Version;
    return m_Size++;
}

void ArrayList::Insert(int32_t index, Object* value)
{
    CheckIndex(index, m_Size + 1);
    EnsureCapacity(m_Size + 1);
    Object** slots = m_Items->GetReferenceSlot(0);
    for (int32_t i = m_Size; i > index; --i)
        slots[i] = slots[i - 1];
    slots[index] = nullptr;
    StoreReference(slots + index, value);
    ++m_Size;
    ++m_Version;
}

void ArrayList::RemoveAt(int32_t index)
{
    CheckIndex(index, m_Size);
    Object** slots = m_Items->GetReferenceSlot(0);
    Object* removed = slots[index];
    for (int32_t i = index; i + 1 < m_Size; ++i)
        slots[i] = slots[i + 1];
    slots[--m_Size] = nullptr;
    ++m_Version;
    if (removed != nullptr)
        removed->RemoveReference();
}

void ArrayList::Remove(Object* value)
{
    const int32_t index = IndexOf(value);
    if (index >= 0)
        RemoveAt(index);
}

int32_t ArrayList::IndexOf(Object* value) const
{
    for (int32_t i = 0; i < m_Size; ++i)
    {
        Object* item = *m_Items->GetReferenceSlot(i);
        if (item == value || (item != nullptr && item->Equals(value)))
            return i;
    }
    return -1;
}

void ArrayList::Clear()
{
    for (int32_t i = 0; i < m_Size; ++i)
        StoreReference(m_Items->GetReferenceSlot(i), nullptr);
    m_Size = 0;
    ++m_Version;
}

Managed::Ref<Object> ArrayList::GetEnumerator()
{
    Ref<Enumerator> enumerator = New<Enumerator>();
    enumerator->m_List = this;
    enumerator->m_Index = -1;
    enumerator->m_Version = m_Version;
    return enumerator;
}

bool ArrayList::Enumerator::MoveNext()
{
    if (m_Version != m_List->m_Version)
        Raise<InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
    if (m_Index + 1 >= m_List->m_Size)
    {
        m_Index = m_List->m_Size;
        return false;
    }
    ++m_Index;
    return true;
}

Object* ArrayList::Enumerator::GetCurrent() const
{
    if (m_Index < 0 || m_Index >= m_List->m_Size)
        Raise<InvalidOperationException>("Enumeration has either not started or has already finished.");
    return *m_List->m_Items->GetReferenceSlot(m_Index);
}

void ArrayList::Enumerator::Reset()
{
    m_Index = -1;
    m_Version = m_List->m_Version;
}
}
