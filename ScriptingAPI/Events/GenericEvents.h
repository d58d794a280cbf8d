// The generic events of one to four arguments: the callback delegate types EventCallback`N,
// the calls ArgumentCall`N over a callback or a reflected method, FixedArgumentCall`1 (one
// stored value, what stored calls of modes 2 to 6 become) and the events PersistentEvent`N.
// Type arguments are C++ types: bool, int32_t, float, value types, or Managed::Ref<R> for a
// reference type R. Each instance registers as a generic instance of its definition when
// first used; RegisterEventGenericInstances registers the ones the engine relies on.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"

namespace VornaEngine
{
Managed::Assembly& GetEngineAssembly();
}

namespace VornaEngine::Events
{
// The values index the four-row name table and definition cache in the source file, so a new or
// moved kind needs the same change in both.
enum EventGenericKind : int32_t
{
    kEventCallbackGeneric,
    kArgumentCallGeneric,
    kFixedArgumentCallGeneric,
    kPersistentEventGeneric,
};
// The generic definition of that kind and arity (1 to 4; FixedArgumentCall only 1).
Managed::Class& EventGenericDefinition(EventGenericKind kind, int32_t arity) noexcept;
const char* EventGenericName(EventGenericKind kind, int32_t arity) noexcept;
void RegisterEventGenericInstances();

// Fills a generic instance's class record: definition, arguments, engine assembly.
template<class Self, class... T>
Managed::ClassBuilder<Self> BeginEventGenericInstance(Managed::Class& klass, EventGenericKind kind)
{
    Managed::ClassBuilder<Self> c(klass, GetEngineAssembly());
    // The arity comes from the number of type arguments, so an instance over two types links to
    // the definition of arity 2. TypeClass then supplies one class per type, in the same order.
    klass.m_GenericDefinition = &EventGenericDefinition(kind, int32_t(sizeof...(T)));
    klass.m_GenericArguments = {&Managed::TypeClass<T>()...};
    return c;
}

// A delegate type whose parameters are the type arguments. It holds no state of its own; target
// and method live in the MulticastDelegate base.
template<class... T>
class EventCallbackOf : public System::MulticastDelegate
{
public:
    using Super = System::MulticastDelegate;
    using ManagedSelf = EventCallbackOf;
    static Managed::Class& StaticClass() noexcept
    {
        // The record is allocated once and never deleted, so references to it stay valid until the
        // process ends. Describe is handed over as a function and fills in the details of the
        // record.
        static Managed::Class& s_Class = *new Managed::Class("VornaEngine.Events", EventGenericName(kEventCallbackGeneric, sizeof...(T)),
                                                             Managed::kClassPublic | Managed::kClassSealed | Managed::kClassGenericInstance,
                                                             &Describe);
        return s_Class;
    }

private:
    static void Describe(Managed::Class& klass)
    {
        auto c = BeginEventGenericInstance<EventCallbackOf, T...>(klass, kEventCallbackGeneric);
        // Invoke is declared without a body and gives the delegate type its signature: one
        // parameter per type argument, returning nothing.
        c.template AbstractMethod<void(T...)>("Invoke");
    }
};

// One listener call behind a delegate. It is made from a reflected method or from a ready
// callback; both paths end in m_CallDelegate, and Invoke unpacks the event's argument array into
// it.
template<class... T>
class ArgumentCallOf : public CallBase
{
public:
    using Super = CallBase;
    using ManagedSelf = ArgumentCallOf;
    using Callback = EventCallbackOf<T...>;
    static constexpr int32_t kArity = int32_t(sizeof...(T));
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("VornaEngine.Events", EventGenericName(kArgumentCallGeneric, kArity),
                                                             Managed::kClassPublic | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }
    static Managed::Ref<ArgumentCallOf> ForMethod(System::Object* target, const Managed::Method* method)
    {
        Managed::Ref<ArgumentCallOf> call = Managed::New<ArgumentCallOf>();
        // Binding does the target and method checks, so a failure there raises before the call
        // object reaches the caller.
        call->BindMethod(target, method);
        return call;
    }
    static Managed::Ref<ArgumentCallOf> ForCallback(Callback* callback)
    {
        Managed::Ref<ArgumentCallOf> call = Managed::New<ArgumentCallOf>();
        // A ready callback is already a typed delegate, so it skips the checks of BindMethod and
        // goes straight into the field.
        CombineInto(call->m_CallDelegate, Callback::StaticClass(), callback);
        return call;
    }
    void Invoke(System::Array* arguments) override
    {
        // The array must be present and match the arity exactly: a call over two types raises for
        // a length of 1 or 3. This also keeps the slot accesses below within the array.
        if (arguments == nullptr || arguments->GetLength() != kArity)
            Managed::Raise<System::ArgumentException>("The event passed a wrong number of arguments.");
        // Types are checked before the delegate is looked at, so an argument of the wrong type
        // raises even when there is nothing to run.
        CheckTypes(arguments, std::index_sequence_for<T...>{});
        // The delegate is null when BindMethod could not fit the method to the callback type; such
        // a call does nothing. AllowInvoke can also veto the run, again without raising.
        if (!m_CallDelegate || !AllowInvoke(m_CallDelegate.Get()))
            return;
        InvokeWith(arguments, std::index_sequence_for<T...>{});
    }
    bool Find(System::Object* target, const Managed::Method* method) const override
    {
        // Matches on target and method rather than on the call object, which lets a listener be
        // removed without keeping the call that was made for it.
        return DelegateRuns(m_CallDelegate.Get(), target, method);
    }

protected:
    // The checking constructor, then a delegate over target and method when it fits.
    void BindMethod(System::Object* target, const Managed::Method* method)
    {
        // The check has to come first, because the method is dereferenced on the next line.
        CheckTargetAndMethod(target, method);
        // A method that does not fit the callback type gives null here instead of an exception,
        // and Invoke later treats that as nothing to run.
        Managed::Ref<System::MulticastDelegate> callback = CreateDelegateOrNull(Callback::StaticClass(), target, *method);
        CombineInto(m_CallDelegate, Callback::StaticClass(), callback.Get());
    }
    static void DescribeFields(Managed::ClassBuilder<ArgumentCallOf>& c)
    {
        using Self = ArgumentCallOf;
        // The field is typed as the instance's own callback class in the record, while the C++
        // member is the plain multicast base.
        VORNA_NAMED_FIELD("callDelegate", m_CallDelegate).Type(Callback::StaticClass());
    }

private:
    template<size_t... I>
    static void CheckTypes(System::Array* arguments, std::index_sequence<I...>)
    {
        (CheckArgumentType<T>(*arguments->GetReferenceSlot(int32_t(I))), ...);
    }
    template<size_t... I>
    void InvokeWith(System::Array* arguments, std::index_sequence<I...>)
    {
        (CheckBoundReference<T>(int32_t(I), *arguments->GetReferenceSlot(int32_t(I))), ...);
        // The delegate takes one address per parameter, in parameter order. The checks above run
        // over all arguments first, so no listener starts with only some of them checked.
        void* addresses[kArity] = {EventArgument<T>::Address(*arguments->GetReferenceSlot(int32_t(I)))...};
        m_CallDelegate->Invoke(addresses);
    }
    template<class U>
    void CheckBoundReference(int32_t index, System::Object* argument) const
    {
        // Values are settled by CheckTypes. For references the type argument may be as wide as
        // System::Object, so the argument is also checked against the delegate that will receive
        // it.
        if constexpr (EventArgument<U>::kReference)
            CheckBoundParameter(*m_CallDelegate, index, argument);
    }
    static void Describe(Managed::Class& klass)
    {
        auto c = BeginEventGenericInstance<ArgumentCallOf, T...>(klass, kArgumentCallGeneric);
        DescribeFields(c);
    }

    // Filled through CombineInto by BindMethod or ForCallback; stays null when no delegate could
    // be made.
    Managed::Ref<System::MulticastDelegate> m_CallDelegate;
};

// Chooses how a stored value is passed to the constructor: a value type goes by const reference,
// as const int32_t& for int32_t, and the specialization below turns Ref<R> into a plain R pointer.
template<class T>
struct FixedArgumentValue
{
    using Type = const T&;
};
template<class R>
struct FixedArgumentValue<Managed::Ref<R>>
{
    using Type = R*;
};

// A call that carries its own argument. It reuses the checks and delivery of the one-argument call
// and swaps the event's arguments for its private array.
template<class T>
class FixedArgumentCall : public ArgumentCallOf<T>
{
public:
    using Super = ArgumentCallOf<T>;
    using ManagedSelf = FixedArgumentCall;
    // The value parameter of the reflected constructor: the reference, or the value's address.
    using Value = typename FixedArgumentValue<T>::Type;
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("VornaEngine.Events", EventGenericName(kFixedArgumentCallGeneric, 1),
                                                             Managed::kClassPublic | Managed::kClassGenericInstance, &Describe);
        return s_Class;
    }
    static Managed::Ref<FixedArgumentCall> Make(VornaEngine::Object* target, const Managed::Method* method, Value value)
    {
        Managed::Ref<FixedArgumentCall> call = Managed::New<FixedArgumentCall>();
        // Construct takes the method as an untyped pointer to match the reflected signature, so
        // const is cast away here and put back when binding.
        call->Construct(target, const_cast<Managed::Method*>(method), value);
        return call;
    }
    // The constructor reflection finds: (engine object, method record, value).
    void Construct(VornaEngine::Object* target, void* method, Value value)
    {
        // Length 1 matches the arity of the base call, which would otherwise reject the array when
        // invoked.
        m_FixedArguments = System::Array::New(System::Object::StaticClass(), 1);
        this->BindMethod(static_cast<System::Object*>(target), static_cast<const Managed::Method*>(method));
        if constexpr (Managed::IsRef<T>::value)
            m_FixedArguments->SetRef(0, value);
        else
            m_FixedArguments->SetRef(0, EventArgument<T>::ToObject(value).Get());
    }
    // Whatever the event passes is ignored. An event raised with three arguments still runs this
    // listener with the single stored one, and the length check in the base sees 1.
    void Invoke(System::Array*) override { Super::Invoke(m_FixedArguments.Get()); }

private:
    static void Describe(Managed::Class& klass)
    {
        auto c = BeginEventGenericInstance<FixedArgumentCall, T>(klass, kFixedArgumentCallGeneric);
        using Self = FixedArgumentCall;
        VORNA_NAMED_FIELD("fixedArguments", m_FixedArguments);
        VORNA_CONSTRUCTOR(Construct);
    }

    Managed::Ref<System::Array> m_FixedArguments;
};

// An event with typed arguments. Listeners added in code become calls through ForCallback, stored
// ones through CreateCallForMethod, and both take their arguments from the same array when the
// event is raised.
template<class... T>
class PersistentEventOf : public PersistentEventBase
{
public:
    using Super = PersistentEventBase;
    using ManagedSelf = PersistentEventOf;
    using Callback = EventCallbackOf<T...>;
    using Call = ArgumentCallOf<T...>;
    static constexpr int32_t kArity = int32_t(sizeof...(T));
    static Managed::Class& StaticClass() noexcept
    {
        static Managed::Class& s_Class = *new Managed::Class("VornaEngine.Events", EventGenericName(kPersistentEventGeneric, kArity),
                                                             Managed::kClassPublic | Managed::kClassSerializable | Managed::kClassGenericInstance,
                                                             &Describe);
        return s_Class;
    }
    void Construct()
    {
        // The array is as long as the arity, the length the calls check for, and is reused by
        // later invocations.
        m_ArgumentArray = System::Array::New(System::Object::StaticClass(), kArity);
        PersistentEventBase::Construct();
    }
    void AddListener(Callback* callback) { AddCall(Call::ForCallback(callback).Get()); }
    // Removal goes by target and method, so a different delegate object over the same pair removes
    // the listener too. A null callback is ignored.
    void RemoveListener(Callback* callback)
    {
        if (callback != nullptr)
            RemoveListenerByMethod(callback->GetTarget(), callback->GetMethod());
    }
    const Managed::Method* FindListenerMethod(System::String* name, System::Object* target) override
    {
        // The search asks for the event's own type arguments in order, so a stored listener of
        // this mode has to accept what the event passes.
        return FindMethodOnType(target, name, {&Managed::TypeClass<T>()...});
    }
    Managed::Ref<CallBase> CreateCallForMethod(System::Object* target, const Managed::Method* method) override
    {
        return Managed::Ref<CallBase>(Call::ForMethod(target, method).Get());
    }
    // Stores the values in the event's one argument array, then runs every listener.
    void InvokeWithArguments(const T&... values)
    {
        // The comma fold runs left to right, so the counter matches each value to its slot: for
        // int32_t and bool, slot 0 gets the number and slot 1 the flag.
        int32_t index = 0;
        (StoreArgument<T>(index++, values), ...);
        // The array keeps the values after the call returns, so reference arguments stay held
        // until a later invocation replaces them.
        PersistentEventBase::Invoke(m_ArgumentArray.Get());
    }

private:
    // A plain value (no references inside) goes into the box of the last call when nothing but the
    // array holds that box (no listener kept it), else into a new box.
    template<class V>
    void StoreArgument(int32_t index, const V& value)
    {
        if constexpr (!EventArgument<V>::kReference && std::is_trivially_copyable_v<V>)
        {
            System::Object* held = m_ArgumentArray->GetRef(index);
            // All conditions are needed for overwriting in place: the slot has a box, it is of
            // exactly this type, it contains no references and the array is its sole holder. A
            // listener that kept the box holds a second reference, which forces a new one, so the
            // value it kept does not change.
            if (held != nullptr && &held->GetClass() == &Managed::ClassOf<V>::Get() && held->GetClass().GetReferenceOffsets().empty() &&
                held->GetReferenceCount() == 1)
            {
                Managed::UnboxAs<V>(held) = value;
                return;
            }
        }
        // Taken for references, for values that cannot be copied plainly, and on the first
        // invocation, when the slot is still null.
        m_ArgumentArray->SetRef(index, EventArgument<V>::ToObject(value).Get());
    }

    static void Describe(Managed::Class& klass)
    {
        auto c = BeginEventGenericInstance<PersistentEventOf, T...>(klass, kPersistentEventGeneric);
        using Self = PersistentEventOf;
        VORNA_NAMED_FIELD("argumentArray", m_ArgumentArray);
        VORNA_CONSTRUCTOR(Construct);
    }

    // Made in Construct, which must run before the event is invoked.
    Managed::Ref<System::Array> m_ArgumentArray;
};

// The aliases from here on fix the number of type arguments, so naming too few or too many fails
// to compile.
template<class T0>
using EventCallback1 = EventCallbackOf<T0>;
template<class T0, class T1>
using EventCallback2 = EventCallbackOf<T0, T1>;
template<class T0, class T1, class T2>
using EventCallback3 = EventCallbackOf<T0, T1, T2>;
template<class T0, class T1, class T2, class T3>
using EventCallback4 = EventCallbackOf<T0, T1, T2, T3>;
template<class T0>
using ArgumentCall1 = ArgumentCallOf<T0>;
template<class T0, class T1>
using ArgumentCall2 = ArgumentCallOf<T0, T1>;
template<class T0, class T1, class T2>
using ArgumentCall3 = ArgumentCallOf<T0, T1, T2>;
template<class T0, class T1, class T2, class T3>
using ArgumentCall4 = ArgumentCallOf<T0, T1, T2, T3>;
template<class T0>
using PersistentEvent1 = PersistentEventOf<T0>;
template<class T0, class T1>
using PersistentEvent2 = PersistentEventOf<T0, T1>;
template<class T0, class T1, class T2>
using PersistentEvent3 = PersistentEventOf<T0, T1, T2>;
template<class T0, class T1, class T2, class T3>
using PersistentEvent4 = PersistentEventOf<T0, T1, T2, T3>;
// The one shared instance for reference arguments.
using ObjectRef = Managed::Ref<System::Object>;
}
