// How the transfer kinds classify a field's C++ type, and the type name each class of field
// carries in type trees: primitives, strings, containers, pairs, object references and
// classes with a Transfer member and a static GetTypeString().
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

template<class T>
constexpr const char* PrimitiveTypeName()
{
    if constexpr (std::is_enum_v<T>)
        return PrimitiveTypeName<std::underlying_type_t<T>>();
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? "SInt8" : "UInt8";
    else if constexpr (sizeof(T) == 2)
        return std::is_signed_v<T> ? "SInt16" : "UInt16";
    else if constexpr (sizeof(T) == 4)
        return std::is_signed_v<T> ? "int" : "unsigned int";
    else
        return std::is_signed_v<T> ? "SInt64" : "UInt64";
}

template<class T>
concept PrimitiveField = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template<class T>
concept StringField = std::is_same_v<T, core::string>;

template<class T>
concept PPtrField = std::is_base_of_v<PPtrBase, T>;

template<class T>
struct PPtrTarget;
template<class T>
struct PPtrTarget<PPtr<T>>
{
    using type = T;
};

// "PPtr<" + the declared class name + ">".
template<class T>
const char* PPtrTypeName()
{
    static const core::string name = core::string("PPtr<") + PPtrTarget<T>::type::kClassName + ">";
    return name.c_str();
}

template<class T>
struct ContainerTraits
{
    static constexpr bool kIsContainer = false;
};
// A container stored as a "vector" of its elements in order.
template<class E>
struct VectorContainerTraits
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = true;
    using Element = E;
    static const char* TypeName() { return "vector"; }
};
// A container stored as a "map" of its key-value pairs.
template<class K, class V>
struct MapContainerTraits
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = false;
    using Element = std::pair<K, V>;
    static const char* TypeName() { return "map"; }
};
template<class E>
struct ContainerTraits<dynamic_array<E>> : VectorContainerTraits<E>
{
};
template<class E, class A>
struct ContainerTraits<std::vector<E, A>> : VectorContainerTraits<E>
{
};
template<class E, class C, class A>
struct ContainerTraits<std::set<E, C, A>>
{
    static constexpr bool kIsContainer = true;
    static constexpr bool kIsSequence = false;
    using Element = E;
    static const char* TypeName() { return "set"; }
};
template<class K, class V, class C, class A>
struct ContainerTraits<std::map<K, V, C, A>> : MapContainerTraits<K, V>
{
};
// Stored as a map too; in memory one key may hold several values, kept in stored order.
template<class K, class V, class C, class A>
struct ContainerTraits<std::multimap<K, V, C, A>> : MapContainerTraits<K, V>
{
};

template<class T>
concept ContainerField = ContainerTraits<T>::kIsContainer;

template<class T>
struct IsStdPair : std::false_type {};
template<class A, class B>
struct IsStdPair<std::pair<A, B>> : std::true_type {};

template<class T>
concept PairField = IsStdPair<T>::value;

// Sequences of plain values are moved as one block of bytes.
template<class T>
concept BulkSequence = ContainerField<T> && ContainerTraits<T>::kIsSequence &&
                       PrimitiveField<typename ContainerTraits<T>::Element> &&
                       !std::is_same_v<typename ContainerTraits<T>::Element, bool>;

template<class T>
const char* FieldTypeName()
{
    if constexpr (PrimitiveField<T>)
        return PrimitiveTypeName<T>();
    else if constexpr (StringField<T>)
        return "string";
    else if constexpr (PPtrField<T>)
        return PPtrTypeName<T>();
    else if constexpr (ContainerField<T>)
        return ContainerTraits<T>::TypeName();
    else if constexpr (PairField<T>)
        return "pair";
    else
        return T::GetTypeString();
}

// The fewest stored bytes one element can take; 0 for classes without fields.
template<class T>
constexpr uint64_t MinimumStoredSize()
{
    if constexpr (PrimitiveField<T>)
        return sizeof(T);
    else if constexpr (StringField<T> || ContainerField<T>)
        return 4;
    else if constexpr (PPtrField<T>)
        return 12;
    else if constexpr (PairField<T>)
        return MinimumStoredSize<typename T::first_type>() + MinimumStoredSize<typename T::second_type>();
    else if constexpr (std::is_empty_v<T>)
        return 0;
    else
        return 1;
}

// Resizes a sequence, or clears a set or map, before it is filled by a read.
template<class T>
void PrepareContainerForRead(T& container, size_t count, uint32_t memoryLabel)
{
    if constexpr (requires { container.set_memory_label(MemoryLabel(memoryLabel)); })
    {
        if (container.capacity() == 0)
            container.set_memory_label(MemoryLabel(memoryLabel));
    }
    if constexpr (ContainerTraits<T>::kIsSequence)
    {
        container.clear();
        container.resize(count);
    }
    else
    {
        container.clear();
    }
}

// The same for a sequence read as one block of bytes: the read writes every element (zeros past
// the stored bytes), so a dynamic_array's elements take no first value.
template<class T>
void PrepareBulkSequenceForRead(T& container, size_t count, uint32_t memoryLabel)
{
    if constexpr (requires { container.resize_uninitialized(count); })
    {
        if (container.capacity() == 0)
            container.set_memory_label(MemoryLabel(memoryLabel));
        container.clear();
        container.resize_uninitialized(count);
    }
    else
    {
        PrepareContainerForRead(container, count, memoryLabel);
    }
}
