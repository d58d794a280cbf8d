// Delegates: a target and a method, combined into invocation lists. Combining and
// removing make new delegates (delegates are immutable); invoking runs the list in
// order and returns the last result. Exceptions of the methods propagate.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace Managed
{
class Class;
class Method;
}

namespace System
{
class Array;

class Delegate : public Object
{
    VORNA_CLASS(Delegate, Object)
public:
    Object* GetTarget() const { return m_Target.Get(); }
    const Managed::Method* GetMethod() const { return m_Method; }
    bool Equals(const Object* other) const override;
    int32_t GetHashCode() const override;

protected:
    Managed::Ref<Object> m_Target;
    const Managed::Method* m_Method;
};

class MulticastDelegate : public Delegate
{
    VORNA_CLASS(MulticastDelegate, Delegate)
public:
    // A delegate of delegateClass (MulticastDelegate or a subclass) for an instance
    // method of target or a static method (target null). A missing target of an
    // instance method raises ArgumentException.
    static Managed::Ref<MulticastDelegate> Create(const Managed::Class& delegateClass, Object* target,
                                                  const Managed::Method& method);
    // The first method of that name on the target's class.
    static Managed::Ref<MulticastDelegate> Create(Object* target, const char* methodName);
    // Either may be null; delegates of different classes raise ArgumentException.
    static Managed::Ref<MulticastDelegate> Combine(MulticastDelegate* a, MulticastDelegate* b);
    // Removes the last occurrence of value's invocation list; null when nothing is left.
    static Managed::Ref<MulticastDelegate> Remove(MulticastDelegate* source, MulticastDelegate* value);

    Object* Invoke(void** arguments);
    Object* DynamicInvoke(Array* arguments);
    // The single delegates in invocation order.
    Managed::Ref<Array> GetInvocationList() const;
    int32_t GetInvocationCount() const;
    bool Equals(const Object* other) const override;

private:
    MulticastDelegate* GetEntry(int32_t index) const;
    static Managed::Ref<MulticastDelegate> FromEntries(const Managed::Class& delegateClass, MulticastDelegate** entries, int32_t count);

    // Null for a single delegate.
    Managed::Ref<Array> m_InvocationList;
};
}
