// The root of every managed object and the reference handle that keeps one alive.
//
// Layout (read directly by the scripting facade): byte 0 the class word (the C++
// vtable pointer), byte 8 the reference-count word, first field at byte 16. The
// managed class of an object sits in a hidden 16-byte prefix in front of it, so
// arrays, strings and boxes of any element or value class share one C++ class each.
//
// A reference field is one Managed::Ref<T>: a single pointer whose copies adjust the
// atomic count. An object whose count falls to zero is destroyed at once; cycles are
// freed by the collector (ManagedHeap.h). A new object starts with a count of zero and
// survives until the next collection unless something references it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// Declares a managed class inside its C++ class body; the registration block
// (VORNA_CLASS_BEGIN in ClassBuilder.h) next to the class defines StaticClass. The C++
// default constructor is the zero state the engine creates objects in; the managed
// parameterless constructor is the method registered as the class's constructor.
#define VORNA_CLASS(Type, Parent)                          \
public:                                                    \
    using Super = Parent;                                  \
    using ManagedSelf = Type;                              \
    Type() = default;                                      \
    static ::Managed::Class& StaticClass() noexcept;       \
                                                           \
private:

namespace Managed
{
class Class;

// In front of every object: its managed class, its index in the heap's object table
// and the collector's scratch count.
struct ObjectPrefix
{
    const Class* klass;
    uint32_t slot;
    int32_t scratch;
};

[[noreturn]] void ThrowNullReference();
}

namespace System
{
class Object
{
public:
    using Super = void;
    using ManagedSelf = Object;
    Object() noexcept {}
    // A copy is a new object: its count starts at zero.
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    static Managed::Class& StaticClass() noexcept;
    const Managed::Class& GetClass() const noexcept
    {
        return *(reinterpret_cast<const Managed::ObjectPrefix*>(this) - 1)->klass;
    }

    // Identity by default; strings and boxed values compare by content.
    virtual int32_t GetHashCode() const;
    virtual bool Equals(const Object* other) const;
    // Runs on the main thread before a class marked with a finalizer is freed.
    virtual void Finalize() {}

    // The state bit of an object that has been referenced since it last floated: at count zero it
    // is then its last releaser's to destroy, and a collection on another thread leaves it alone
    // (without it, a collection could free an object another thread had just released and was
    // about to destroy itself).
    static constexpr uint32_t kHeldState = 0x10;

    uint32_t GetReferenceCount() const noexcept { return m_RefCount.load(std::memory_order_relaxed); }
    void AddReference() const noexcept
    {
        if (__builtin_expect(m_RefCount.fetch_add(1, std::memory_order_relaxed) == 0, 0))
            OnFirstReference();
    }
    // A count of one is the caller's own: no other holder is left to add or drop one (a holder
    // without a count may not race the last release), so that release needs no locked decrement.
    // The acquire load sees every write released with the other counts, as the decrement would.
    void RemoveReference() const noexcept
    {
        if (m_RefCount.load(std::memory_order_acquire) == 1)
        {
            m_RefCount.store(0, std::memory_order_relaxed);
            OnLastReference();
        }
        else if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            OnLastReference();
    }
    // A new object's first count, taken by its maker before anything else holds it (before the
    // heap has it): plain stores instead of locked operations. A count its C++ constructor
    // already took (it handed itself out) is added to as usual.
    void AddFirstReference() const noexcept
    {
        if (m_RefCount.load(std::memory_order_relaxed) == 0)
        {
            m_RefCount.store(1, std::memory_order_relaxed);
            m_State.store(m_State.load(std::memory_order_relaxed) | kHeldState, std::memory_order_relaxed);
        }
        else
            AddReference();
    }
    // Drops one count without destroying: the object floats until the next collection.
    void RemoveReferenceKeepAlive() const noexcept
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            m_State.fetch_and(~kHeldState, std::memory_order_relaxed);
    }

    uint32_t GetStateBits() const noexcept { return m_State.load(std::memory_order_relaxed); }
    void SetStateBits(uint32_t bits) const noexcept { m_State.fetch_or(bits, std::memory_order_relaxed); }
    void ClearStateBits(uint32_t bits) const noexcept { m_State.fetch_and(~bits, std::memory_order_relaxed); }

private:
    // Out of line: the mark is rare, and inline it would keep callers that add a reference (a
    // getter returning a Ref) from being inlined themselves.
    [[gnu::cold]] void OnFirstReference() const noexcept;
    void OnLastReference() const noexcept;

    mutable std::atomic<uint32_t> m_RefCount;
    mutable std::atomic<uint32_t> m_State;
};
}

namespace Managed
{
// Objects are System::Object at offset 0 (single inheritance), so a Ref works on an
// incomplete T and headers can forward-declare what they reference.
template<class T>
inline System::Object* AsObject(T* p) noexcept
{
    return reinterpret_cast<System::Object*>(p);
}

// A finalizer: body, then the base object's finalization, which runs even when body raises
// (the exception follows it).
template<class Body>
void FinalizeAfter(System::Object& self, Body&& body)
{
    try
    {
        body();
    }
    catch (...)
    {
        self.System::Object::Finalize();
        throw;
    }
    self.System::Object::Finalize();
}

// Stores value into a reference slot, adjusting both counts. Every write of a
// reference by address goes through here.
inline void StoreReference(System::Object** slot, System::Object* value) noexcept
{
    if (value == *slot)
        return;
    if (value != nullptr)
        value->AddReference();
    System::Object* old = *slot;
    *slot = value;
    if (old != nullptr)
        old->RemoveReference();
}

// Marks a Ref made over a count already taken for it (a new object's first reference).
struct AdoptReference
{
    explicit AdoptReference() = default;
};

template<class T>
class Ref
{
public:
    Ref() noexcept : m_Ptr(nullptr) {}
    Ref(T* p, AdoptReference) noexcept : m_Ptr(p) {}
    Ref(std::nullptr_t) noexcept : m_Ptr(nullptr) {}
    Ref(T* p) noexcept : m_Ptr(p)
    {
        if (p != nullptr)
            AsObject(p)->AddReference();
    }
    Ref(const Ref& other) noexcept : Ref(other.m_Ptr) {}
    Ref(Ref&& other) noexcept : m_Ptr(other.m_Ptr) { other.m_Ptr = nullptr; }
    template<class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : Ref(static_cast<T*>(other.Get()))
    {
    }
    ~Ref()
    {
        if (m_Ptr != nullptr)
            AsObject(m_Ptr)->RemoveReference();
    }

    Ref& operator=(const Ref& other) noexcept
    {
        Assign(other.m_Ptr);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other)
        {
            T* old = m_Ptr;
            m_Ptr = other.m_Ptr;
            other.m_Ptr = nullptr;
            if (old != nullptr)
                AsObject(old)->RemoveReference();
        }
        return *this;
    }
    Ref& operator=(T* p) noexcept
    {
        Assign(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept
    {
        Assign(nullptr);
        return *this;
    }

    // Dereferencing null raises System.NullReferenceException.
    T* operator->() const
    {
        if (m_Ptr == nullptr)
            ThrowNullReference();
        return m_Ptr;
    }
    T& operator*() const { return *operator->(); }
    T* Get() const noexcept { return m_Ptr; }
    explicit operator bool() const noexcept { return m_Ptr != nullptr; }

    // Gives up this reference without destroying the object (it floats until the next
    // collection when nothing else holds it); for returning results to raw-pointer callers.
    T* Detach() noexcept
    {
        T* p = m_Ptr;
        m_Ptr = nullptr;
        if (p != nullptr)
            AsObject(p)->RemoveReferenceKeepAlive();
        return p;
    }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_Ptr == b.m_Ptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.m_Ptr == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.m_Ptr == b; }

private:
    // The new value is in place before the old one is released: releasing may destroy
    // the object that holds this reference. Storing what is held changes no count (managed code
    // rewrites the same references every pass: the current skin, a style, a shared tooltip), so
    // it spares the pair of atomic count changes.
    void Assign(T* p) noexcept
    {
        if (p == m_Ptr)
            return;
        if (p != nullptr)
            AsObject(p)->AddReference();
        T* old = m_Ptr;
        m_Ptr = p;
        if (old != nullptr)
            AsObject(old)->RemoveReference();
    }

    T* m_Ptr;
};

// A Ref is exactly the pointer it holds: a reference slot's address is the address of a Ref.
static_assert(sizeof(Ref<System::Object>) == sizeof(System::Object*));

template<class T>
struct IsRef : std::false_type
{
};
template<class T>
struct IsRef<Ref<T>> : std::true_type
{
    using Element = T;
};
}
