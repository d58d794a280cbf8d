/*
 * Creates, combines, removes, compares and invokes delegates. A single delegate has no invocation
 * list and acts as its own only entry; a combined one holds a flat array of single delegates.
 * GetInvocationCount and GetEntry hide that difference, so the other methods loop over entries
 * without asking which form they have. Combine and Remove gather entries and let FromEntries build
 * the result, leaving their inputs unchanged.
 */
#include "Platform/ManagedRuntime/Delegate.h"

#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/SystemArray.h"

using namespace Managed;

VORNA_CLASS_BEGIN(System::Delegate, "System", "Delegate", Managed::CoreLibrary, kClassPublic | kClassAbstract | kClassSerializable)
    VORNA_NAMED_FIELD("_target", m_Target);
    VORNA_NAMED_METHOD("get_Target", GetTarget);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::MulticastDelegate, "System", "MulticastDelegate", Managed::CoreLibrary, kClassPublic | kClassSerializable)
    VORNA_NAMED_FIELD("_invocationList", m_InvocationList);
    VORNA_NAMED_METHOD("Combine", Combine);
    VORNA_NAMED_METHOD("Remove", Remove);
    VORNA_NAMED_METHOD("DynamicInvoke", DynamicInvoke);
    VORNA_NAMED_METHOD("GetInvocationList", GetInvocationList);
VORNA_CLASS_END

namespace System
{
// Compares target identity and method only, ignoring the delegate class and the invocation list.
// MulticastDelegate checks those itself and calls this for each pair of entries.
bool Delegate::Equals(const Object* other) const
{
    if (other == nullptr || !other->GetClass().IsSubclassOf(Delegate::StaticClass()))
        return false;
    const Delegate* delegate = static_cast<const Delegate*>(other);
    return delegate->m_Target == m_Target.Get() && delegate->m_Method == m_Method;
}

// A combined delegate carries the target and method of its last entry, so its hash comes from that
// entry alone. Equal lists end in equal entries and thus hash alike, as Equals requires.
int32_t Delegate::GetHashCode() const
{
    const uintptr_t mixed = reinterpret_cast<uintptr_t>(m_Method) ^ (reinterpret_cast<uintptr_t>(m_Target.Get()) >> 4);
    return static_cast<int32_t>(mixed ^ (mixed >> 32));
}

Managed::Ref<MulticastDelegate> MulticastDelegate::Create(const Managed::Class& delegateClass, Object* target,
                                                          const Managed::Method& method)
{
    if (method.IsInstance() && target == nullptr)
        Raise<ArgumentException>("Delegate to an instance method cannot have null 'this'.");
    // A class outside the MulticastDelegate hierarchy is replaced by MulticastDelegate itself,
    // because the object created below is cast to that type.
    const Managed::Class& klass =
        delegateClass.IsSubclassOf(MulticastDelegate::StaticClass()) ? delegateClass : MulticastDelegate::StaticClass();
    // The zeroed object starts with a null invocation list, which is what marks it as a single
    // delegate.
    Managed::Ref<MulticastDelegate> delegate(static_cast<MulticastDelegate*>(klass.CreateZeroed()));
    delegate->m_Target = target;
    delegate->m_Method = &method;
    return delegate;
}

Managed::Ref<MulticastDelegate> MulticastDelegate::Create(Object* target, const char* methodName)
{
    if (target == nullptr)
        ThrowArgumentNull("target");
    // The lookup is by name alone, so parameters play no part in choosing between overloads.
    const Managed::Method* method = target->GetClass().FindMethod(methodName);
    if (method == nullptr)
        Raise<ArgumentException>("Error binding to target method.");
    return Create(MulticastDelegate::StaticClass(), target, *method);
}

int32_t MulticastDelegate::GetInvocationCount() const
{
    return m_InvocationList ? m_InvocationList->GetLength() : 1;
}

MulticastDelegate* MulticastDelegate::GetEntry(int32_t index) const
{
    // The entry of a single delegate is the delegate itself, whatever the index; the cast is
    // needed because entries are handed out as non-const.
    if (!m_InvocationList)
        return const_cast<MulticastDelegate*>(this);
    return static_cast<MulticastDelegate*>(*m_InvocationList->GetReferenceSlot(index));
}

// The entries must be single delegates, which keeps every list one level deep. No entries give
// null, and one entry is returned as it is, so a list is only built for two or more.
Managed::Ref<MulticastDelegate> MulticastDelegate::FromEntries(const Managed::Class& delegateClass, MulticastDelegate** entries,
                                                               int32_t count)
{
    if (count == 0)
        return nullptr;
    if (count == 1)
        return entries[0];
    Managed::Ref<MulticastDelegate> combined(static_cast<MulticastDelegate*>(delegateClass.CreateZeroed()));
    // The last entry's target and method stand for the whole: GetTarget, GetHashCode and the
    // parameter count in DynamicInvoke read them from the combined object.
    combined->m_Target = entries[count - 1]->m_Target;
    combined->m_Method = entries[count - 1]->m_Method;
    combined->m_InvocationList = Array::New(MulticastDelegate::StaticClass(), count);
    for (int32_t i = 0; i < count; ++i)
        combined->m_InvocationList->SetRef(i, entries[i]);
    return combined;
}

Managed::Ref<MulticastDelegate> MulticastDelegate::Combine(MulticastDelegate* a, MulticastDelegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    // The classes must be identical, not merely related, since the result is created with the
    // class of a.
    if (&a->GetClass() != &b->GetClass())
        Raise<ArgumentException>("Delegates must be of the same type.");
    // These raw pointers hold no references; a and b keep their entries alive until FromEntries
    // has stored them.
    std::vector<MulticastDelegate*> entries;
    for (int32_t i = 0; i < a->GetInvocationCount(); ++i)
        entries.push_back(a->GetEntry(i));
    for (int32_t i = 0; i < b->GetInvocationCount(); ++i)
        entries.push_back(b->GetEntry(i));
    return FromEntries(a->GetClass(), entries.data(), static_cast<int32_t>(entries.size()));
}

Managed::Ref<MulticastDelegate> MulticastDelegate::Remove(MulticastDelegate* source, MulticastDelegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    const int32_t count = source->GetInvocationCount();
    const int32_t removeCount = value->GetInvocationCount();
    // Searches from the end so that the last match goes: removing [f, g] from [f, g, f, g] matches
    // at start 2 and leaves the first two. A value longer than the source makes start negative,
    // and the source comes back unchanged.
    for (int32_t start = count - removeCount; start >= 0; --start)
    {
        bool matches = true;
        // The qualified call bypasses the virtual override, so only target and method decide a
        // match.
        for (int32_t i = 0; i < removeCount && matches; ++i)
            matches = source->GetEntry(start + i)->Delegate::Equals(value->GetEntry(i));
        if (!matches)
            continue;
        std::vector<MulticastDelegate*> entries;
        for (int32_t i = 0; i < count; ++i)
            if (i < start || i >= start + removeCount)
                entries.push_back(source->GetEntry(i));
        return FromEntries(source->GetClass(), entries.data(), static_cast<int32_t>(entries.size()));
    }
    return source;
}

Object* MulticastDelegate::Invoke(void** arguments)
{
    // A single delegate of a reference class's method (or of a static one) reads nothing of
    // itself once its call has begun, and the call holds the target: a callee may let go of the
    // last reference to it without a count of its own here (two atomic operations a call). A
    // value type's method runs on the boxed target this delegate holds, so it keeps itself.
    const Managed::Class* owner = m_Method->GetClass();
    if (!m_InvocationList && (m_Method->IsStatic() || owner == nullptr || !owner->IsValueType()))
        return InvokeOrThrow(*m_Method, m_Target.Get(), arguments);
    // The list is immutable, so holding this delegate keeps every entry alive.
    Managed::Ref<MulticastDelegate> keepAlive(this);
    Object* result = nullptr;
    for (int32_t i = 0; i < GetInvocationCount(); ++i)
    {
        // Each entry gets the same argument array, and an exception from one leaves the loop
        // before the later entries run.
        MulticastDelegate* entry = GetEntry(i);
        result = InvokeOrThrow(*entry->m_Method, entry->m_Target.Get(), arguments);
    }
    return result;
}

Object* MulticastDelegate::DynamicInvoke(Array* arguments)
{
    void* addresses[32];
    // These references live until Invoke has returned, so objects that binding places here outlast
    // the call that uses their addresses.
    Managed::Ref<Object> keep[32];
    const int32_t count = m_Method->GetParamCount();
    // A null array counts as empty. Once this check passes with a count above zero, arguments
    // cannot be null, which the dereference below relies on.
    if (count > 32 || (arguments != nullptr ? arguments->GetLength() : 0) != count)
        Raise<ArgumentException>("Parameter count mismatch.");
    if (count > 0)
        Managed::BindObjectArguments(*m_Method, *arguments, addresses, keep);
    return Invoke(addresses);
}

Managed::Ref<Array> MulticastDelegate::GetInvocationList() const
{
    const int32_t count = GetInvocationCount();
    // The array is newly made for every call, so a caller that changes it does not touch the
    // delegate's own list.
    Managed::Ref<Array> list = Array::New(MulticastDelegate::StaticClass(), count);
    for (int32_t i = 0; i < count; ++i)
        list->SetRef(i, GetEntry(i));
    return list;
}

// Order and class both count: [f, g] differs from [g, f], and two delegates of different classes
// are unequal even with the same entries.
bool MulticastDelegate::Equals(const Object* other) const
{
    if (other == nullptr || &other->GetClass() != &GetClass())
        return false;
    const MulticastDelegate* delegate = static_cast<const MulticastDelegate*>(other);
    if (delegate->GetInvocationCount() != GetInvocationCount())
        return false;
    for (int32_t i = 0; i < GetInvocationCount(); ++i)
        if (!GetEntry(i)->Delegate::Equals(delegate->GetEntry(i)))
            return false;
    return true;
}
}
