// GrowList<T>: the toolkit's list for per-frame reuse. `buffer` is a managed array whose
// length is the capacity and `size` the count in use; callers index both directly. Clear
// keeps the array, so a list refilled every frame stops allocating at its working size, and
// ToArray hands the array itself (a mesh takes it without a copy). Element types: int32_t,
// float, value types (colours, vectors, the toolkit's entries) or Managed::Ref<R>.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace Managed
{
class Assembly;
}

// The toolkit's managed assembly, "UIToolkit.dll".
VORNA_DECLARE_ASSEMBLY(GetUIToolkitAssembly)

namespace GrowListDetail
{
// The definitions "GrowList`1" and its nested "Iterator".
Managed::Class& ListDefinition() noexcept;
Managed::Class& IteratorDefinition() noexcept;

inline bool SameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The element type's own equality: exact per component with NaN equal to NaN, the class's
// Equals for references (null only equals null).
template<class T>
bool ElementsEqual(const T& a, const T& b)
{
    if constexpr (Managed::IsRef<T>::value)
    {
        if (a.Get() == nullptr || b.Get() == nullptr)
            return a.Get() == b.Get();
        return a.Get()->Equals(b.Get());
    }
    else if constexpr (std::is_same_v<T, float>)
        return SameFloat(a, b);
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return a == b;
    else if constexpr (requires { T::ComponentsEqual(a, b); })
        return T::ComponentsEqual(a, b);
    else if constexpr (sizeof(T) % sizeof(float) == 0 && std::is_trivially_copyable_v<T> && requires { a.x; })
    {
        // Float vectors: every component.
        float fa[sizeof(T) / sizeof(float)];
        float fb[sizeof(T) / sizeof(float)];
        std::memcpy(fa, &a, sizeof(T));
        std::memcpy(fb, &b, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i)
            if (!SameFloat(fa[i], fb[i]))
                return false;
        return true;
    }
    else if constexpr (requires { a.r + 0.0f; a.a; } && !std::is_integral_v<decltype(a.r)>)
    {
        return SameFloat(a.r, b.r) && SameFloat(a.g, b.g) && SameFloat(a.b, b.b) && SameFloat(a.a, b.a);
    }
    else
        return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The engine's value types made of floats alone.
template<class T>
constexpr bool kIsFloatVector = std::is_same_v<T, VornaEngine::Vector2> || std::is_same_v<T, VornaEngine::Vector3> ||
                                std::is_same_v<T, VornaEngine::Vector4> || std::is_same_v<T, VornaEngine::Color>;

// Stores item in slot. A float vector is stored member by member: a copy of the whole struct
// loses the stores' float type, so the compiler must assume they may change the list's count and
// its array's length, and a run of adds reloads both after every element.
template<class T>
void StoreElement(T& slot, T&& item)
{
    if constexpr (std::is_same_v<T, VornaEngine::Color>)
    {
        slot.r = item.r;
        slot.g = item.g;
        slot.b = item.b;
        slot.a = item.a;
    }
    else if constexpr (kIsFloatVector<T>)
    {
        slot.x = item.x;
        slot.y = item.y;
        if constexpr (!std::is_same_v<T, VornaEngine::Vector2>)
            slot.z = item.z;
        if constexpr (std::is_same_v<T, VornaEngine::Vector4>)
            slot.w = item.w;
    }
    else
        slot = std::move(item);
}
}

template<class T>
class GrowList : public System::Object
{
public:
    using Super = System::Object;
    using ManagedSelf = GrowList;
    class Iterator;
    // Two elements (left, right); above 0 means left belongs after right.
    class CompareElements;

    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("", "GrowList`1", Managed::kClassPublic | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }

    int32_t GetSize() const { return size; }
    int32_t GetCapacity() const { return buffer ? buffer->GetLength() : 0; }

    // Checked against the buffer's length only: a slot between size and capacity reads or
    // writes without error. No buffer raises NullReferenceException.
    T& operator[](int32_t index)
    {
        CheckSlot(index);
        return Slot(index);
    }
    T GetItem(int32_t index) { return (*this)[index]; }
    void SetItem(int32_t index, T value) { (*this)[index] = std::move(value); }

    Managed::Ref<Iterator> GetEnumerator()
    {
        Managed::Ref<Iterator> iterator = Managed::New<Iterator>();
        iterator->m_List = this;
        return iterator;
    }

    // max(2 × length, 32) slots; every old slot is kept.
    void Grow()
    {
        const int32_t length = GetCapacity();
        const int32_t grown = length * 2 > 32 ? length * 2 : 32;
        Managed::Ref<System::Array> array = System::Array::NewOf<T>(grown);
        if (buffer && size > 0)
            for (int32_t i = 0; i < length; ++i)
                *static_cast<T*>(array->GetElementAddress(i, sizeof(T))) = Slot(i);
        buffer = array;
    }
    void Trim()
    {
        if (size <= 0)
        {
            buffer = nullptr;
            return;
        }
        if (size >= GetCapacity())
            return;
        Managed::Ref<System::Array> array = System::Array::NewOf<T>(size);
        for (int32_t i = 0; i < size; ++i)
            *static_cast<T*>(array->GetElementAddress(i, sizeof(T))) = Slot(i);
        buffer = array;
    }
    // Keeps the array and its contents.
    void Clear() { size = 0; }
    void Release()
    {
        size = 0;
        buffer = nullptr;
    }
    void Add(T item) { GrowListDetail::StoreElement(AddSlot(), std::move(item)); }
    // The new last slot, which the caller fills in place (every part of it: it may hold a value
    // from before); the same growth steps as Add.
    T& AddSlot()
    {
        if (!buffer || size == GetCapacity())
            Grow();
        return Slot(size++);
    }
    // Adds source's first count slots in order, as count Adds would (the same growth steps),
    // without a check per slot: every one must lie within source's array. Trivially copyable
    // element types only; source is another list. Inlined: a panel appends its widgets' quads
    // a few slots at a time.
    __attribute__((always_inline)) void AddFirstSlotsOf(GrowList& source, int32_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>, "slots are copied as bytes");
        while (!buffer || GetCapacity() - size < count)
            Grow();
        // A quad's four slots, the usual run, copy without a library call.
        if (count == 4)
            std::memcpy(&Slot(size), &source.Slot(0), sizeof(T) * 4);
        else if (count > 0)
            std::memcpy(&Slot(size), &source.Slot(0), sizeof(T) * size_t(count));
        size += count;
    }
    // Whether count slots from the start can be read without a check (the array holds them).
    bool HoldsSlots(int32_t count) const { return buffer && count <= GetCapacity(); }
    // An index outside 0..size − 1 appends.
    void Insert(int32_t index, T item)
    {
        if (!buffer || size == GetCapacity())
            Grow();
        if (index < 0 || index >= size)
        {
            Add(std::move(item));
            return;
        }
        for (int32_t i = size; i > index; --i)
            Slot(i) = std::move(Slot(i - 1));
        Slot(index) = std::move(item);
        ++size;
    }
    bool Contains(T item) { return IndexOf(std::move(item)) >= 0; }
    int32_t IndexOf(T item)
    {
        if (!buffer)
            return -1;
        for (int32_t i = 0; i < size; ++i)
            if (GrowListDetail::ElementsEqual(Slot(i), item))
                return i;
        return -1;
    }
    bool Remove(T item)
    {
        const int32_t index = IndexOf(std::move(item));
        if (index < 0)
            return false;
        RemoveSlot(index);
        return true;
    }
    void RemoveAt(int32_t index)
    {
        if (buffer && index >= 0 && index < size)
            RemoveSlot(index);
    }
    // The default value when empty.
    T Pop()
    {
        if (!buffer || size == 0)
            return T();
        T item = std::move(Slot(--size));
        Slot(size) = T();
        return item;
    }
    // Trims, then hands out the buffer itself (null when empty).
    Managed::Ref<System::Array> ToArray()
    {
        Trim();
        return buffer;
    }
    // The stable adjacent-exchange sort; a pass restarts near the first disorder.
    template<class Compare>
    void SortWith(Compare&& compare)
    {
        const int32_t last = size - 1;
        int32_t start = 0;
        bool exchanged = true;
        while (exchanged)
        {
            exchanged = false;
            for (int32_t i = start; i < last; ++i)
            {
                if (compare(Slot(i), Slot(i + 1)) > 0)
                {
                    std::swap(Slot(i), Slot(i + 1));
                    exchanged = true;
                }
                else if (!exchanged)
                    start = i == 0 ? 0 : i - 1;
            }
        }
    }
    // A null comparer raises NullReferenceException when the first comparison is due.
    void Sort(CompareElements* comparer)
    {
        SortWith([comparer](T& left, T& right) {
            if (comparer == nullptr)
                Managed::Raise<System::NullReferenceException>();
            return comparer->Call(left, right);
        });
    }

    Managed::Ref<System::Array> buffer;
    int32_t size;

private:
    friend class Iterator;
    T& Slot(int32_t index) { return *static_cast<T*>(buffer->GetElementAddress(index, sizeof(T))); }
    void CheckSlot(int32_t index)
    {
        if (!buffer)
            Managed::Raise<System::NullReferenceException>();
        buffer->CheckIndex(index);
    }
    void RemoveSlot(int32_t index)
    {
        --size;
        Slot(index) = T();
        for (int32_t i = index; i < size; ++i)
            Slot(i) = std::move(Slot(i + 1));
        Slot(size) = T();
    }

    static void Describe(Managed::Class& klass);
};

template<class T>
class GrowList<T>::CompareElements : public System::MulticastDelegate
{
public:
    using Super = System::MulticastDelegate;
    using ManagedSelf = CompareElements;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("", "CompareElements", Managed::kClassPublic | Managed::kClassSealed | Managed::kClassGenericInstance,
                                                             &Describe);
        return s_Class;
    }
    int32_t Call(T& left, T& right)
    {
        void* addresses[2] = {Address(left), Address(right)};
        Managed::Ref<System::Object> result(Invoke(addresses));
        return result ? *static_cast<int32_t*>(Managed::Unbox(result.Get())) : 0;
    }

private:
    // References pass the object itself, values their address.
    static void* Address(T& value)
    {
        if constexpr (Managed::IsRef<T>::value)
            return value.Get();
        else
            return &value;
    }
    static void Describe(Managed::Class& klass);
};

// Steps through the list, reading its size anew at every step.
template<class T>
class GrowList<T>::Iterator : public System::Object
{
public:
    using Super = System::Object;
    using ManagedSelf = Iterator;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("", "Iterator", Managed::kClassPublic | Managed::kClassSealed | Managed::kClassGenericInstance,
                                                             &Describe);
        return s_Class;
    }
    bool MoveNext()
    {
        if (m_State == 0)
        {
            if (!m_List->buffer)
            {
                m_State = -1;
                return false;
            }
            m_Index = 0;
        }
        else if (m_State == 1)
            ++m_Index;
        else
            return false;
        if (m_Index < m_List->size)
        {
            m_Current = m_List->Slot(m_Index);
            m_State = 1;
            return true;
        }
        m_State = -1;
        return false;
    }
    T GetCurrent() const { return m_Current; }
    void Dispose() { m_State = -1; }
    [[noreturn]] void Reset() { Managed::Raise<System::NotSupportedException>(); }

private:
    friend class GrowList;
    static void Describe(Managed::Class& klass);

    int32_t m_Index;
    int32_t m_State;
    T m_Current;
    Managed::Ref<GrowList> m_List;
};

// The class descriptions, out of the classes: a batch that names a list of one of the common
// element types below finds them compiled once (each one instantiates a thunk for every method):
// the engine's and the managed runtime's types in GrowList.cpp, the toolkit's classes in
// GrowListInstances.cpp.
template<class T>
void GrowList<T>::Describe(Managed::Class& klass)
{
    using Self = GrowList;
    Managed::ClassBuilder<GrowList> c(klass, GetUIToolkitAssembly());
    klass.m_GenericDefinition = &GrowListDetail::ListDefinition();
    klass.m_GenericArguments = {&Managed::TypeClass<T>()};
    VORNA_NAMED_FIELD("buffer", buffer).Type(Managed::TypeClass<T>().GetArrayClass());
    VORNA_NAMED_FIELD("size", size);
    VORNA_NAMED_METHOD("get_Item", GetItem);
    VORNA_NAMED_METHOD("set_Item", SetItem);
    VORNA_NAMED_METHOD("GetEnumerator", GetEnumerator);
    VORNA_METHOD(Grow);
    VORNA_METHOD(Trim);
    VORNA_METHOD(Clear);
    VORNA_METHOD(Release);
    VORNA_METHOD(Add);
    VORNA_METHOD(Insert);
    VORNA_METHOD(Contains);
    VORNA_METHOD(IndexOf);
    VORNA_METHOD(Remove);
    VORNA_METHOD(RemoveAt);
    VORNA_METHOD(Pop);
    VORNA_METHOD(ToArray);
    VORNA_METHOD(Sort);
}

template<class T>
void GrowList<T>::CompareElements::Describe(Managed::Class& klass)
{
    Managed::ClassBuilder<CompareElements> c(klass, GetUIToolkitAssembly());
    c.template NestedIn<GrowList>();
    klass.m_GenericArguments = {&Managed::TypeClass<T>()};
    c.template AbstractMethod<int32_t(T, T)>("Invoke");
}

template<class T>
void GrowList<T>::Iterator::Describe(Managed::Class& klass)
{
    using Self = Iterator;
    Managed::ClassBuilder<Iterator> c(klass, GetUIToolkitAssembly());
    c.template NestedIn<GrowList>();
    klass.m_GenericDefinition = &GrowListDetail::IteratorDefinition();
    klass.m_GenericArguments = {&Managed::TypeClass<T>()};
    VORNA_NAMED_FIELD("index", m_Index);
    VORNA_NAMED_FIELD("state", m_State);
    VORNA_NAMED_FIELD("current", m_Current);
    VORNA_NAMED_FIELD("list", m_List);
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Dispose);
    VORNA_METHOD(Reset);
}

class UIAnchoredRect;
class UICamera;
class UIDrawCall;
class UIKeyBinding;
class UIKeyNavigation;
class UILabel;
class UIPanel;
class UIRoot;
class UIScrollView;
class UIToggle;
class UIWidget;
namespace VornaEngine
{
class Transform;
}

// The element types most of the toolkit's and the game's batches name.
#define VORNA_GROW_LIST_ENGINE_ELEMENTS(X) \
    X(int32_t)                              \
    X(float)                                \
    X(VornaEngine::Vector2)                 \
    X(VornaEngine::Vector3)                 \
    X(VornaEngine::Vector4)                 \
    X(VornaEngine::Color)                   \
    X(VornaEngine::Color32)                 \
    X(Managed::Ref<System::Array>)          \
    X(Managed::Ref<System::Object>)         \
    X(Managed::Ref<System::String>)         \
    X(Managed::Ref<VornaEngine::Transform>)
#define VORNA_GROW_LIST_TOOLKIT_ELEMENTS(X) \
    X(Managed::Ref<UIAnchoredRect>)         \
    X(Managed::Ref<UICamera>)               \
    X(Managed::Ref<UIDrawCall>)             \
    X(Managed::Ref<UIKeyBinding>)           \
    X(Managed::Ref<UIKeyNavigation>)        \
    X(Managed::Ref<UILabel>)                \
    X(Managed::Ref<UIPanel>)                \
    X(Managed::Ref<UIRoot>)                 \
    X(Managed::Ref<UIScrollView>)           \
    X(Managed::Ref<UIToggle>)               \
    X(Managed::Ref<UIWidget>)

#define VORNA_GROW_LIST_DESCRIPTIONS(Prefix, T)                                \
    Prefix template void GrowList<T>::Describe(Managed::Class&);               \
    Prefix template void GrowList<T>::CompareElements::Describe(Managed::Class&); \
    Prefix template void GrowList<T>::Iterator::Describe(Managed::Class&);
#define VORNA_GROW_LIST_EXTERN_DESCRIPTIONS(T) VORNA_GROW_LIST_DESCRIPTIONS(extern, T)
VORNA_GROW_LIST_ENGINE_ELEMENTS(VORNA_GROW_LIST_EXTERN_DESCRIPTIONS)
VORNA_GROW_LIST_TOOLKIT_ELEMENTS(VORNA_GROW_LIST_EXTERN_DESCRIPTIONS)
#undef VORNA_GROW_LIST_EXTERN_DESCRIPTIONS
