// The calls an event's call list runs: CallBase, the parameterless callback delegate type
// EventCallback and DelegateCall, the call over one. Methods found by reflection cross as
// the runtime's method records (an IntPtr to managed code).
#pragma once

#include <type_traits>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Array;
}

namespace VornaEngine::Events
{
class EventCallback : public System::MulticastDelegate
{
    VORNA_CLASS(EventCallback, System::MulticastDelegate)
};

class CallBase : public System::Object
{
    VORNA_CLASS(CallBase, System::Object)
public:
    virtual void Invoke(System::Array* arguments) = 0;
    // True when this call runs that method on that target (reference identity).
    virtual bool Find(System::Object* target, const Managed::Method* method) const = 0;

    // The checking constructor: a null target, then a null method, raise ArgumentNullException.
    static void CheckTargetAndMethod(System::Object* target, const Managed::Method* method);
    // A static method or a plain managed target may run; an engine-object target only while alive.
    static bool AllowInvoke(const System::Delegate* callback);
    // Null or a T (or a subclass) passes; anything else raises ArgumentException.
    template<class T>
    static void CheckArgumentType(System::Object* argument)
    {
        if (argument != nullptr && !argument->GetClass().IsSubclassOf(Managed::TypeClass<T>()))
            RaiseWrongArgumentType(*argument, Managed::TypeClass<T>());
    }
    [[noreturn]] static void RaiseWrongArgumentType(const System::Object& argument, const Managed::Class& expected);
    // A delegate of delegateClass over target and method; null (nothing raised) when the
    // method does not fit the delegate's Invoke signature.
    static Managed::Ref<System::MulticastDelegate> CreateDelegateOrNull(const Managed::Class& delegateClass, System::Object* target,
                                                                       const Managed::Method& method);
    // Combines callback into slot; a delegate of another class raises InvalidCastException.
    static void CombineInto(Managed::Ref<System::MulticastDelegate>& slot, const Managed::Class& delegateClass,
                            System::MulticastDelegate* callback);
    // A reference argument the bound method's own parameter does not take raises
    // ArgumentException, so a narrower method never receives another type.
    static void CheckBoundParameter(const System::MulticastDelegate& callback, int32_t index, System::Object* argument);
    static bool DelegateRuns(const System::Delegate* callback, System::Object* target, const Managed::Method* method);
};

class DelegateCall : public CallBase
{
    VORNA_CLASS(DelegateCall, CallBase)
public:
    static Managed::Ref<DelegateCall> ForMethod(System::Object* target, const Managed::Method* method);
    static Managed::Ref<DelegateCall> ForCallback(EventCallback* callback);
    void Invoke(System::Array* arguments) override;
    bool Find(System::Object* target, const Managed::Method* method) const override;

private:
    Managed::Ref<System::MulticastDelegate> m_CallDelegate;
};

// How a typed argument crosses an untyped object array: boxed values, plain references.
template<class T>
struct EventArgument
{
    static constexpr bool kReference = Managed::IsRef<T>::value;
    static Managed::Ref<System::Object> ToObject(const T& value)
    {
        if constexpr (kReference)
            return Managed::Ref<System::Object>(value.Get());
        else
            return Managed::Box(value);
    }
    // The invoker's address for the element (which CheckArgumentType passed): the reference
    // itself, or the boxed value's address (a null box raises NullReferenceException).
    static void* Address(System::Object* element)
    {
        if constexpr (kReference)
            return element;
        else
            return &Managed::UnboxAs<T>(element);
    }
};
}
