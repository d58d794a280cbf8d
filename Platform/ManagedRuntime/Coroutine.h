// Coroutines: the enumerator protocol over C++20 coroutines. A managed method that
// returns Managed::Enumerator is a coroutine; calling it makes a managed IEnumerator
// object whose MoveNext resumes the body up to its next co_yield and whose Current is
// the yielded object:
//
//   Managed::Enumerator Rider::Spin()
//   {
//       co_yield WaitForSeconds(1.0f);   // a managed class by value: yielded as a new object
//       co_yield nullptr;                // next frame
//       co_yield m_Door;                 // any reference
//   }
//
// The body starts at the first MoveNext. A member coroutine keeps its object alive
// through the enumerator. An exception in the body leaves MoveNext; the coroutine is
// finished afterwards. Locals of the body hold their references like any C++ code.
#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace Managed
{
class CoroutineEnumerator;

class Enumerator
{
public:
    struct promise_type
    {
        promise_type() = default;
        // Member coroutines: the object is the first argument.
        template<class Owner, class... A, class = std::enable_if_t<std::is_base_of_v<System::Object, std::remove_cv_t<Owner>>>>
        explicit promise_type(Owner& owner, A&&...) : m_Owner(const_cast<System::Object*>(static_cast<const System::Object*>(&owner)))
        {
        }

        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { m_Exception = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept
        {
            m_Current = nullptr;
            return {};
        }
        std::suspend_always yield_value(System::Object* value) noexcept
        {
            m_Current = value;
            return {};
        }
        template<class U>
        std::suspend_always yield_value(const Ref<U>& value) noexcept
        {
            m_Current = AsObject(value.Get());
            return {};
        }
        // A managed class by value (a temporary): yielded as a new managed copy.
        template<class T, class = std::enable_if_t<std::is_base_of_v<System::Object, std::remove_cvref_t<T>> &&
                                                   !std::is_lvalue_reference_v<T>>>
        std::suspend_always yield_value(T&& value)
        {
            m_Current = AsObject(New<std::remove_cvref_t<T>>(std::move(value)).Get());
            return {};
        }

        Ref<System::Object> m_Current;
        Ref<System::Object> m_Owner;
        std::exception_ptr m_Exception;
    };

    explicit Enumerator(CoroutineEnumerator* enumerator) noexcept;
    ~Enumerator();
    Enumerator(Enumerator&& other) noexcept : m_Enumerator(other.m_Enumerator) { other.m_Enumerator = nullptr; }
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;

    CoroutineEnumerator* Get() const noexcept { return m_Enumerator; }
    // Gives up the reference without destroying the enumerator (it floats until
    // referenced or collected).
    CoroutineEnumerator* Detach() noexcept;
    operator Ref<System::Object>() const noexcept { return reinterpret_cast<System::Object*>(m_Enumerator); }
    operator Ref<CoroutineEnumerator>() const noexcept { return m_Enumerator; }

private:
    CoroutineEnumerator* m_Enumerator;
};

// A coroutine's declared return type is IEnumerator.
template<>
struct ClassOf<Enumerator>
{
    static const Class& Get() noexcept;
};

// The managed enumerator object of one coroutine (IEnumerator, IDisposable).
class CoroutineEnumerator : public System::Object
{
    VORNA_CLASS(CoroutineEnumerator, System::Object)
public:
    ~CoroutineEnumerator() override;
    bool MoveNext();
    System::Object* GetCurrent() const;
    // Enumerators of coroutines cannot restart: NotSupportedException.
    void Reset();
    // Ends the coroutine now, destroying its frame.
    void Dispose();
    bool IsFinished() const { return !m_Handle || m_Handle.done(); }

    std::coroutine_handle<Enumerator::promise_type> m_Handle;
    // Mirrors the promise's yielded value and owner, so the collector sees them.
    Ref<System::Object> m_Current;
    Ref<System::Object> m_Owner;
};
}
