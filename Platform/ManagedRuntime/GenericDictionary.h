// System.Collections.Generic.Dictionary<TKey, TValue> over two managed arrays (so the collector sees
// reference keys and values), enumerated in insertion order. String keys compare ordinally, or
// ordinally ignoring case when the dictionary is made with that comparer (upper-cased code units
// of the invariant culture's simple mapping). Lookup scans the keys: the dictionaries of web
// headers, forms and verb tables hold a few entries.
#pragma once

#include <cstdint>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace Managed
{
Class& GenericDictionaryDefinition() noexcept;
// Ordinal key equality of two strings, optionally ignoring case.
bool DictionaryStringKeysEqual(const System::String* a, const System::String* b, bool ignoreCase);
// The invariant culture's upper case of one code unit (its simple mapping), and of a whole text.
char16_t ToUpperInvariant(char16_t c);
Ref<System::String> ToUpperInvariant(const System::String* text);
Ref<System::String> ToLowerInvariant(const System::String* text);
}

namespace System::Collections::Generic
{
template<class K, class V>
class Dictionary : public Object
{
public:
    using Super = Object;
    using ManagedSelf = Dictionary;
    Dictionary() = default;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("System.Collections.Generic", "Dictionary`2",
                                      Managed::kClassPublic | Managed::kClassSerializable | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }

    // new Dictionary(capacity, StringComparer.OrdinalIgnoreCase) when ignoreCase; a negative
    // capacity raises ArgumentOutOfRangeException.
    void ConstructWithCapacity(int32_t capacity, bool ignoreCase)
    {
        if (capacity < 0)
            Managed::Raise<ArgumentOutOfRangeException>();
        m_IgnoreCase = ignoreCase;
        Reserve(capacity);
    }

    int32_t GetCount() const { return m_Count; }
    bool IgnoresCase() const { return m_IgnoreCase; }
    // Insertion order; indices are not checked (callers walk 0 … count).
    K& KeyAt(int32_t index) { return *static_cast<K*>(m_Keys->GetElementAddress(index, sizeof(K))); }
    V& ValueAt(int32_t index) { return *static_cast<V*>(m_Values->GetElementAddress(index, sizeof(V))); }

    int32_t IndexOf(const K& key) const
    {
        CheckKey(key);
        for (int32_t i = 0; i < m_Count; ++i)
            if (KeysEqual(const_cast<Dictionary*>(this)->KeyAt(i), key))
                return i;
        return -1;
    }
    bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }
    bool TryGetValue(const K& key, V& value) const
    {
        const int32_t index = IndexOf(key);
        if (index < 0)
            return false;
        value = const_cast<Dictionary*>(this)->ValueAt(index);
        return true;
    }
    // A missing key raises KeyNotFoundException.
    V GetItem(const K& key) const
    {
        V value {};
        if (!TryGetValue(key, value))
            Managed::Raise<KeyNotFoundException>();
        return value;
    }
    void SetItem(const K& key, V value) { Insert(key, std::move(value), false); }
    // A key already present raises ArgumentException.
    void Add(const K& key, V value) { Insert(key, std::move(value), true); }
    bool Remove(const K& key)
    {
        const int32_t index = IndexOf(key);
        if (index < 0)
            return false;
        for (int32_t i = index; i + 1 < m_Count; ++i)
        {
            KeyAt(i) = std::move(KeyAt(i + 1));
            ValueAt(i) = std::move(ValueAt(i + 1));
        }
        --m_Count;
        KeyAt(m_Count) = K();
        ValueAt(m_Count) = V();
        return true;
    }
    void Clear()
    {
        for (int32_t i = 0; i < m_Count; ++i)
        {
            KeyAt(i) = K();
            ValueAt(i) = V();
        }
        m_Count = 0;
    }

private:
    bool KeysEqual(const K& a, const K& b) const
    {
        if constexpr (std::is_same_v<K, Managed::Ref<String>>)
            return Managed::DictionaryStringKeysEqual(a.Get(), b.Get(), m_IgnoreCase);
        else
            return a == b;
    }
    static void CheckKey(const K& key)
    {
        if constexpr (Managed::IsRef<K>::value)
        {
            if (!key)
                Managed::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: key");
        }
    }
    void Insert(const K& key, V value, bool add)
    {
        const int32_t index = IndexOf(key);
        if (index >= 0)
        {
            if (add)
                Managed::Raise<ArgumentException>("An item with the same key has already been added.");
            ValueAt(index) = std::move(value);
            return;
        }
        Reserve(m_Count + 1);
        KeyAt(m_Count) = key;
        ValueAt(m_Count) = std::move(value);
        ++m_Count;
    }
    void Reserve(int32_t capacity)
    {
        const int32_t grown = Array::GrownLength(m_Keys.Get(), capacity);
        if (grown == 0)
            return;
        Managed::Ref<Array> keys = Array::NewOf<K>(grown);
        Managed::Ref<Array> values = Array::NewOf<V>(grown);
        for (int32_t i = 0; i < m_Count; ++i)
        {
            *static_cast<K*>(keys->GetElementAddress(i, sizeof(K))) = std::move(KeyAt(i));
            *static_cast<V*>(values->GetElementAddress(i, sizeof(V))) = std::move(ValueAt(i));
        }
        m_Keys = keys;
        m_Values = values;
    }

    static void Describe(Managed::Class& klass)
    {
        using Self = Dictionary;
        Managed::ClassBuilder<Dictionary> c(klass, Managed::CoreLibrary());
        klass.m_GenericDefinition = &Managed::GenericDictionaryDefinition();
        klass.m_GenericArguments = {&Managed::ClassOf<K>::Get(), &Managed::ClassOf<V>::Get()};
        VORNA_NAMED_FIELD("_keys", m_Keys).Type(Managed::ClassOf<K>::Get().GetArrayClass());
        VORNA_NAMED_FIELD("_values", m_Values).Type(Managed::ClassOf<V>::Get().GetArrayClass());
        VORNA_NAMED_FIELD("_count", m_Count);
        VORNA_NAMED_METHOD("get_Count", GetCount);
        VORNA_METHOD(ContainsKey);
        VORNA_METHOD(Remove);
        VORNA_METHOD(Clear);
    }

    Managed::Ref<Array> m_Keys;
    Managed::Ref<Array> m_Values;
    int32_t m_Count;
    bool m_IgnoreCase;
};
}
