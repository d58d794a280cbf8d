// IndexedUniqueList<T>: a list without duplicates that maps every element to its index, so
// membership, appending and removal are constant time. A removal moves the last element into
// the freed index, so removals do not keep the order. Elements are managed references compared
// and hashed by their class's Equals and GetHashCode; a null element raises
// ArgumentNullException. Iterate by index: enumeration and positional insertion are refused.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
namespace IndexedUniqueListDetail
{
struct ElementHash
{
    size_t operator()(const System::Object* element) const { return size_t(uint32_t(element->GetHashCode())); }
};
struct ElementEqual
{
    bool operator()(const System::Object* a, const System::Object* b) const { return a == b || a->Equals(b); }
};
inline void CheckElement(const System::Object* element)
{
    if (element == nullptr)
    {
        Managed::Ref<System::Exception> exception(Managed::CreateException(System::ArgumentNullException::StaticClass(), nullptr));
        static_cast<System::ArgumentNullException*>(exception.Get())->SetParamName(System::String::New("key").Get());
        Managed::Throw(exception.Get());
    }
}
}

template<class T>
class IndexedUniqueList : public System::Object
{
public:
    using Super = System::Object;
    using ManagedSelf = IndexedUniqueList;
    using Items = System::Collections::Generic::List<Managed::Ref<T>>;
    IndexedUniqueList() = default;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class =
            *new Managed::Class("VornaEngine.UI", "IndexedUniqueList`1", Managed::kClassPublic | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }
    void Construct() { m_Items = Managed::New<Items>(); }

    int32_t GetCount() const { return m_Items->GetCount(); }
    bool GetIsReadOnly() const { return false; }
    T* GetItem(int32_t index) { return (*m_Items)[index].Get(); }
    void SetItem(int32_t index, T* value)
    {
        IndexedUniqueListDetail::CheckElement(value);
        Managed::Ref<T>& slot = (*m_Items)[index];
        m_IndexOf.erase(slot.Get());
        slot = value;
        m_IndexOf[value] = index;
    }
    // The item must be absent (the dictionary's duplicate-key refusal otherwise).
    void Add(T* item)
    {
        IndexedUniqueListDetail::CheckElement(item);
        if (m_IndexOf.count(item) != 0)
            Managed::Raise<System::ArgumentException>("An item with the same key has already been added.");
        if (m_SpareEntries.empty())
            m_IndexOf.emplace(item, m_Items->GetCount());
        else
        {
            IndexOf::node_type entry = std::move(m_SpareEntries.back());
            m_SpareEntries.pop_back();
            entry.key() = item;
            entry.mapped() = m_Items->GetCount();
            m_IndexOf.insert(std::move(entry));
        }
        m_Items->Add(Managed::Ref<T>(item));
    }
    bool AddIfAbsent(T* item)
    {
        if (Contains(item))
            return false;
        Add(item);
        return true;
    }
    bool Remove(T* item)
    {
        const int32_t index = PositionOf(item);
        if (index < 0)
            return false;
        RemoveIndex(index);
        return true;
    }
    void RemoveIndex(int32_t index)
    {
        Managed::Ref<T> item = (*m_Items)[index];
        m_IndexOf.erase(item.Get());
        const int32_t last = m_Items->GetCount() - 1;
        if (index != last)
        {
            Managed::Ref<T> moved = (*m_Items)[last];
            (*m_Items)[index] = moved;
            m_IndexOf[moved.Get()] = index;
        }
        m_Items->RemoveAt(last);
    }
    bool Contains(T* item) const
    {
        IndexedUniqueListDetail::CheckElement(item);
        return m_IndexOf.count(item) != 0;
    }
    int32_t PositionOf(T* item) const
    {
        IndexedUniqueListDetail::CheckElement(item);
        const auto found = m_IndexOf.find(item);
        return found == m_IndexOf.end() ? -1 : found->second;
    }
    [[noreturn]] void Insert(int32_t, T*) { Managed::Raise<System::NotSupportedException>(Texts::kInsertNotSupported); }
    [[noreturn]] void GetEnumerator() { Managed::Raise<System::NotImplementedException>(Texts::kEnumerationNotImplemented); }
    // The map's entries are kept for the next additions: the rebuild queues fill up and are
    // cleared in every frame.
    void Clear()
    {
        m_Items->Clear();
        while (!m_IndexOf.empty())
            m_SpareEntries.push_back(m_IndexOf.extract(m_IndexOf.begin()));
    }
    void CopyInto(System::Array* array, int32_t start)
    {
        if (array == nullptr)
            Managed::ThrowNullReference();
        for (int32_t i = 0; i < m_Items->GetCount(); ++i)
            array->SetRef(start + i, (*m_Items)[i].Get());
    }
    // Not stable; every element is mapped to its new index afterwards.
    template<class Less>
    void Sort(Less less)
    {
        std::sort(m_Items->begin(), m_Items->end(), [&](const Managed::Ref<T>& a, const Managed::Ref<T>& b) { return less(a.Get(), b.Get()); });
        for (int32_t i = 0; i < m_Items->GetCount(); ++i)
            m_IndexOf[(*m_Items)[i].Get()] = i;
    }

private:
    static void Describe(Managed::Class& klass)
    {
        using Self = IndexedUniqueList;
        Managed::ClassBuilder<IndexedUniqueList> c(klass, GetUIAssembly());
        klass.m_GenericDefinition = &UIGenericDefinition("IndexedUniqueList`1");
        klass.m_GenericArguments = {&Managed::TypeClass<T>()};
        VORNA_FIELD(m_Items);
        VORNA_CONSTRUCTOR(Construct);
        VORNA_NAMED_METHOD("get_Count", GetCount);
        VORNA_NAMED_METHOD("get_IsReadOnly", GetIsReadOnly);
        VORNA_NAMED_METHOD("get_Item", GetItem);
        VORNA_NAMED_METHOD("set_Item", SetItem);
        VORNA_METHOD(Add);
        VORNA_METHOD(AddIfAbsent);
        VORNA_METHOD(Remove);
        VORNA_METHOD(RemoveIndex);
        VORNA_METHOD(Contains);
        VORNA_METHOD(PositionOf);
        VORNA_METHOD(Clear);
        VORNA_METHOD(CopyInto);
    }

    using IndexOf = std::unordered_map<const System::Object*, int32_t, IndexedUniqueListDetail::ElementHash, IndexedUniqueListDetail::ElementEqual>;
    Managed::Ref<Items> m_Items;
    // Keys are the elements m_Items holds, which keeps them alive.
    IndexOf m_IndexOf;
    // Entries taken out by Clear, reused by Add (their keys are never read).
    std::vector<typename IndexOf::node_type> m_SpareEntries;
};
}
