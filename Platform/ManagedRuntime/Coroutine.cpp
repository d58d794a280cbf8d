/*
 * Runs C++20 coroutines as managed enumerators. Calling a coroutine creates a CoroutineEnumerator
 * that owns its frame, and Enumerator is the counted handle to it. Each MoveNext resumes the body
 * and takes the yielded object out of the promise. Dispose destroys the frame, at the latest when
 * the enumerator is destroyed.
 */
#include "Platform/ManagedRuntime/Coroutine.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"

VORNA_CLASS_BEGIN(Managed::CoroutineEnumerator, "System.Runtime.CompilerServices", "CoroutineEnumerator", Managed::CoreLibrary,
                  Managed::kClassSealed)
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    VORNA_IMPLEMENTS(System::IDisposable);
    VORNA_NAMED_FIELD("<>2__current", m_Current);
    VORNA_NAMED_FIELD("<>4__this", m_Owner);
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Reset);
    VORNA_METHOD(Dispose);
VORNA_CLASS_END

namespace Managed
{
const Class& ClassOf<Enumerator>::Get() noexcept
{
    return System::Collections::IEnumerator::StaticClass();
}

Enumerator Enumerator::promise_type::get_return_object()
{
    Ref<CoroutineEnumerator> enumerator = New<CoroutineEnumerator>();
    enumerator->m_Handle = std::coroutine_handle<promise_type>::from_promise(*this);
    // The enumerator holds the owner; the frame need not.
    enumerator->m_Owner = std::move(m_Owner);
    return Enumerator(enumerator.Get());
}

Enumerator::Enumerator(CoroutineEnumerator* enumerator) noexcept : m_Enumerator(enumerator)
{
    if (enumerator != nullptr)
        enumerator->AddReference();
}

Enumerator::~Enumerator()
{
    if (m_Enumerator != nullptr)
        m_Enumerator->RemoveReference();
}

CoroutineEnumerator* Enumerator::Detach() noexcept
{
    CoroutineEnumerator* enumerator = m_Enumerator;
    m_Enumerator = nullptr;
    // Drops the count without destroying the object, so the caller receives a live pointer that it
    // does not own.
    if (enumerator != nullptr)
        enumerator->RemoveReferenceKeepAlive();
    return enumerator;
}

CoroutineEnumerator::~CoroutineEnumerator()
{
    Dispose();
}

bool CoroutineEnumerator::MoveNext()
{
    if (IsFinished())
        return false;
    // The body may release the last outside reference to this enumerator, which would destroy the
    // frame while it is running.
    Ref<CoroutineEnumerator> keepAlive(this);
    m_Handle.resume();
    Enumerator::promise_type& promise = m_Handle.promise();
    m_Current = std::move(promise.m_Current);
    if (promise.m_Exception)
    {
        // The exception is moved to a local first, because Dispose destroys the promise that holds
        // it.
        std::exception_ptr exception = std::move(promise.m_Exception);
        promise.m_Exception = nullptr;
        Dispose();
        std::rethrow_exception(exception);
    }
    if (m_Handle.done())
    {
        m_Current = nullptr;
        return false;
    }
    return true;
}

System::Object* CoroutineEnumerator::GetCurrent() const
{
    return m_Current.Get();
}

void CoroutineEnumerator::Reset()
{
    Raise<System::NotSupportedException>();
}

void CoroutineEnumerator::Dispose()
{
    if (m_Handle)
    {
        std::coroutine_handle<Enumerator::promise_type> handle = m_Handle;
        // Cleared before the frame is destroyed: destructors of the body's locals may reach this
        // enumerator again and must then find nothing left to destroy.
        m_Handle = nullptr;
        handle.destroy();
    }
}
}
