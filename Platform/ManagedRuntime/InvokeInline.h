// The invoke entry's body, inline for the callers on the per-frame paths (the script
// messages' calls): the same call as Invoke (Invocation.h), without a call into the runtime
// around it. Exceptions are turned into the out argument's object out of line.
#pragma once

#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedThread.h"

namespace Managed
{
// The call itself: the target class's override of a virtual, the target held alive and a
// frame of the method kept for the call; managed exceptions propagate.
// The target's count for the call, taken once and given back on every way out (a plain pair of
// count operations: the call path's own form of a reference).
struct HeldForCall
{
    explicit HeldForCall(System::Object* object) noexcept : m_Object(object)
    {
        if (m_Object != nullptr)
            m_Object->AddReference();
    }
    ~HeldForCall()
    {
        if (m_Object != nullptr)
            m_Object->RemoveReference();
    }
    HeldForCall(const HeldForCall&) = delete;
    HeldForCall& operator=(const HeldForCall&) = delete;

    System::Object* m_Object;
};

__attribute__((always_inline)) inline System::Object* CallOrThrow(const Method& method, System::Object* target, void** arguments)
{
    const Method* resolved = &method;
    System::Object* held = nullptr;
    if (method.IsInstance())
    {
        if (target == nullptr)
            ThrowNullReference();
        if (method.GetClass() == nullptr || !method.GetClass()->IsValueType())
        {
            resolved = target->GetClass().ResolveVirtual(method);
            held = target;
        }
    }
    const HeldForCall keepAlive(held);
    if (resolved->GetInvoker() == nullptr)
        RaiseFormatted(System::MissingMethodException::StaticClass(), "Cannot invoke abstract method %s",
                       resolved->GetDisplayName().c_str());
    ManagedFrame frame(*resolved);
    return resolved->GetInvoker()(method.IsInstance() ? target : nullptr, arguments);
}

// Called from a catch handler: the exception in flight as a managed exception object.
Ref<System::Object> CaughtAsManagedException();
// The same with one count held for the caller, who lets it float once the handler has ended
// (the thrown carrier lets go of its own count there).
System::Object* HoldCaughtManagedException();

// True when a call of method on target takes none of the general call's special cases (a static
// method, a null target, a value-type method, a missing body, an override to look up): an
// instance method of a reference class with its body, on an object whose class cannot override it.
inline bool IsPlainInstanceCall(const Method& method, const System::Object* target) noexcept
{
    const Class* klass = method.GetClass();
    return target != nullptr && method.IsInstance() && klass != nullptr && !klass->IsValueType() && method.GetInvoker() != nullptr &&
           (!method.IsVirtual() || method.IsFinal() || klass == &target->GetClass());
}

// True for a static method with its body: its call needs no target.
inline bool IsPlainStaticCall(const Method& method) noexcept
{
    return method.IsStatic() && method.GetInvoker() != nullptr;
}

// InvokeInline for a plain instance call (IsPlainInstanceCall) or a plain static one (target
// null), exception not null: the same call and results without the general call's tests. The
// engine calls every script's per-frame messages through here. Held is how the target stays
// alive for the call: counted, or HeldByHandleForCall for a target a strong handle holds.
template<class Held = HeldForCall>
__attribute__((always_inline)) inline System::Object* InvokePlainInline(const Method& method, System::Object* target, void** arguments,
                                                                       System::Object** exception) noexcept
{
    *exception = nullptr;
    System::Object* thrown;
    try
    {
        const Held keepAlive(target);
        ManagedFrame frame(method);
        return method.GetInvoker()(target, arguments);
    }
    catch (...)
    {
        thrown = HoldCaughtManagedException();
    }
    if (thrown != nullptr)
        thrown->RemoveReferenceKeepAlive();
    *exception = thrown;
    return nullptr;
}

__attribute__((always_inline)) inline System::Object* InvokeInline(const Method& method, System::Object* target, void** arguments,
                                    System::Object** exception) noexcept
{
    if (exception != nullptr)
        *exception = nullptr;
    // Handed over only once the thrown carrier has let go of it, so the object floats alive.
    Ref<System::Object> thrown;
    try
    {
        return CallOrThrow(method, target, arguments);
    }
    catch (...)
    {
        thrown = CaughtAsManagedException();
    }
    if (exception != nullptr)
        *exception = thrown.Detach();
    return nullptr;
}
}
