/*
 * Calls a method on a behaviour by name, or a raw callable, and keeps lists of such entries that
 * fire in order. The names are the configuration; Resolve turns them into either a ready callable
 * or a reflected method with Argument slots, and isCached records that this ran. Queries and
 * Invoke resolve on demand, while the setters go through ResetCache, so a changed target or name
 * takes effect on the next use. The list operations that add or remove look for an equal entry
 * first, and equality ignores arguments.
 */
#include "UIToolkit/Internal/EventDelegate.h"

#include <cstring>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/Debug.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

using Managed::Ref;
using System::String;

namespace EventDelegateDetail
{
// Removes the first entry equal to match (a callback or another entry); false when none is.
bool RemoveFirstEqual(EventDelegate::List* list, const System::Object* match)
{
    if (list == nullptr)
        return false;
    // A null match is not rejected: Equals answers it with true for an entry that is not valid, so
    // the first such entry is removed.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (EventDelegate* entry = (*list)[i].Get(); entry != nullptr && entry->Equals(match))
        {
            list->RemoveAt(i);
            return true;
        }
    return false;
}

bool SameName(const String* a, const String* b)
{
    return a == b || (a != nullptr && b != nullptr && a->Equals(b));
}

bool IsEmpty(const String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

const Managed::Class& VoidClass()
{
    return Managed::ClassOf<void>::Get();
}

Ref<System::Type> VoidType()
{
    return VoidClass().GetTypeObject();
}

// The one instance method of that name declared on the class itself; null when it has none
// or several (an overloaded name counts as not found at that level).
const Managed::Method* OwnInstanceMethod(const Managed::Class& klass, const char* name)
{
    const Managed::Method* found = nullptr;
    for (const Managed::Method* candidate : klass.GetMethods())
    {
        if (candidate->IsStatic() || std::strcmp(candidate->GetName(), name) != 0)
            continue;
        // Two methods share the name, for example one without and one with a parameter. Resolve
        // then goes on to the base class, where a single method of that name is taken.
        if (found != nullptr)
            return nullptr;
        found = candidate;
    }
    return found;
}

// The public parameterless instance getter "get_<name>" of the class or its nearest base.
const Managed::Method* PublicGetter(const Managed::Class& klass, const core::string& name)
{
    const core::string getter = "get_" + name;
    // Starting at the class itself lets its getter win over one of the same name in a base. The
    // low three flag bits are compared as a whole, so other flags do not matter and a partial
    // match does not count.
    for (const Managed::Class* level = &klass; level != nullptr; level = level->GetParent())
        for (const Managed::Method* candidate : level->GetMethods())
            if (!candidate->IsStatic() && candidate->GetParamCount() == 0 && (candidate->GetFlags() & 0x7) == Managed::kMethodPublic &&
                getter == candidate->GetName())
                return candidate;
    return nullptr;
}

// "A, B" of the class names; the empty-list text without any.
core::string JoinTypeNames(const Managed::Class* const* classes, int32_t count)
{
    if (count == 0)
        return XeloToolkitTexts::kDelegateNoTypes;
    core::string text;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += XeloToolkitTexts::kDelegateTypeSeparator;
        text += classes[i] != nullptr ? classes[i]->GetName() : XeloToolkitTexts::kNoObjectName;
    }
    return text;
}
}

// --- Argument ---

void EventDelegate::Argument::Construct()
{
    expectedType = EventDelegateDetail::VoidType();
}

void EventDelegate::Argument::ConstructWithMember(VornaEngine::Object* fromSource, String* name)
{
    Construct();
    source = fromSource;
    memberName = name;
}

void EventDelegate::Argument::ConstructWithValue(System::Object* value)
{
    Construct();
    storedValue = value;
}

// Takes a stored value first, then the member that memberName picks on source, then source itself.
// The member is looked up once, but the getter or field is read on each call, so the value is the
// current one. A name that matches nothing supplies the source itself and logs nothing.
Ref<System::Object> EventDelegate::Argument::GetValue()
{
    if (storedValue)
        return storedValue;
    if (!isResolved)
    {
        // Set before the search so that a failed lookup is not repeated on each call.
        isResolved = true;
        propertyInfo = nullptr;
        fieldInfo = nullptr;
        if (source && !EventDelegateDetail::IsEmpty(memberName.Get()))
        {
            const core::string name = String::ToUTF8(memberName.Get());
            propertyInfo = EventDelegateDetail::PublicGetter(source->GetClass(), name);
            // A getter wins over a field of the same name; a static or non-public field is treated
            // as not found.
            if (propertyInfo == nullptr)
            {
                const Managed::Field* field = source->GetClass().GetFieldByName(name.c_str());
                fieldInfo = field != nullptr && field->IsPublic() && !field->IsStatic() ? field : nullptr;
            }
        }
    }
    // A source taken away after the lookup supplies nothing.
    if (!source)
        return nullptr;
    if (propertyInfo != nullptr)
        return Managed::InvokeOrThrow(*propertyInfo, source.Get(), nullptr);
    if (fieldInfo != nullptr)
    {
        // The offset counts from the start of the object. A value type is boxed from that address;
        // for a reference type the address holds a pointer to the object, so it is read once more.
        void* address = reinterpret_cast<unsigned char*>(source.Get()) + fieldInfo->GetOffset();
        const Managed::Class& type = *fieldInfo->GetType();
        if (type.IsValueType())
            return Managed::BoxValue(type, address);
        return *static_cast<System::Object**>(address);
    }
    return Ref<System::Object>(source.Get());
}

Ref<System::Type> EventDelegate::Argument::GetArgumentType()
{
    if (storedValue)
        return storedValue->GetClass().GetTypeObject();
    if (!source)
        return EventDelegateDetail::VoidType();
    return source->GetClass().GetTypeObject();
}

// --- Configuration ---

void EventDelegate::ResetCache(bool includeNames)
{
    if (includeNames)
    {
        target = nullptr;
        methodName = nullptr;
        argumentBuffer = nullptr;
    }
    cachedCallback = nullptr;
    isRawDelegate = false;
    isCached = false;
    parameters = nullptr;
    method = nullptr;
}

void EventDelegate::SetTarget(VornaEngine::GameBehaviour* value)
{
    target = value;
    ResetCache(false);
}

void EventDelegate::SetMethodName(String* value)
{
    methodName = value;
    ResetCache(false);
}

void EventDelegate::SetTargetAndMethod(VornaEngine::GameBehaviour* behaviour, String* name)
{
    Clear();
    target = behaviour;
    methodName = name;
}

void EventDelegate::Clear()
{
    ResetCache(true);
}

// A callable on a live behaviour is reduced to target and method name, from which Resolve builds a
// callable again. One without a target, or whose target is no live behaviour, is kept as it is and
// marked raw. An invalid one leaves the entry empty.
void EventDelegate::SetDelegate(Handler* call)
{
    Clear();
    if (!IsValidDelegate(call))
        return;
    target = Managed::As<VornaEngine::GameBehaviour>(call->GetTarget());
    if (!VornaEngine::Object::OperatorBool(target.Get()))
    {
        isRawDelegate = true;
        cachedCallback = call;
        return;
    }
    methodName = GetDelegateMethodName(call);
}

// Resolving first is what creates the slots. The result is null for a method without parameters;
// otherwise it is the entry's own array, so values set in its arguments reach the next Invoke.
Ref<System::Array> EventDelegate::GetParameters()
{
    if (!isCached)
        Resolve();
    return parameters;
}

// Settles the cases that the validity and enabled queries share: a raw callable counts as true, a
// missing or dead target as false. When the function itself returns false, answer is untouched and
// the target is alive, so callers may read target after it.
bool EventDelegate::AnsweredByTarget(bool& answer)
{
    if (!isCached)
        Resolve();
    if (isRawDelegate && cachedCallback)
        answer = true;
    else if (!VornaEngine::Object::OperatorBool(target.Get()))
        answer = false;
    else
        return false;
    return true;
}

bool EventDelegate::GetIsValid()
{
    bool answer = false;
    if (AnsweredByTarget(answer))
        return answer;
    return !EventDelegateDetail::IsEmpty(methodName.Get());
}

bool EventDelegate::GetIsEnabled()
{
    bool answer = false;
    if (AnsweredByTarget(answer))
        return answer;
    return target->GetEnabled();
}

// --- Lookup and firing ---

void EventDelegate::Resolve()
{
    // Set before the early returns, so an entry that cannot be resolved logs its error once and
    // not on each Invoke; ResetCache allows a new attempt.
    isCached = true;
    if (isRawDelegate)
        return;
    if (cachedCallback && cachedCallback->GetTarget() == target.Get() && EventDelegateDetail::SameName(GetDelegateMethodName(cachedCallback.Get()).Get(), methodName.Get()))
        return;
    if (!VornaEngine::Object::OperatorBool(target.Get()) || EventDelegateDetail::IsEmpty(methodName.Get()))
        return;
    const core::string name = String::ToUTF8(methodName.Get());
    method = nullptr;
    for (const Managed::Class* level = &target->GetClass(); level != nullptr && method == nullptr; level = level->GetParent())
        method = EventDelegateDetail::OwnInstanceMethod(*level, name.c_str());
    const core::string typeName = target->GetClass().GetName();
    if (method == nullptr)
    {
        const core::string text = XeloToolkitTexts::kDelegateMethodNotFound + name + XeloToolkitTexts::kDelegateMethodNotFoundOn + typeName;
        VornaEngine::Debug::LogErrorMessageWithContext(String::New(text).Get(), target.Get());
        return;
    }
    // Such a method stays in the method field after the error, without a callable, so Invoke still
    // calls it and discards the result.
    if (method->GetReturnType() != &EventDelegateDetail::VoidClass())
    {
        const core::string text = typeName + XeloToolkitTexts::kDelegateMemberSeparator + name + XeloToolkitTexts::kDelegateNotVoid;
        VornaEngine::Debug::LogErrorMessageWithContext(String::New(text).Get(), target.Get());
        return;
    }
    const int32_t count = method->GetParamCount();
    if (count == 0)
    {
        cachedCallback = Managed::Cast<Handler>(System::MulticastDelegate::Create(Handler::StaticClass(), target.Get(), *method).Get());
        argumentBuffer = nullptr;
        parameters = nullptr;
        return;
    }
    cachedCallback = nullptr;
    // An array of fitting length is kept with its values, such as one loaded or copied by
    // AddEntryWithMode. For a method of two parameters a stored array of three is replaced by two
    // fresh arguments.
    if (!parameters || parameters->GetLength() != count)
    {
        parameters = System::Array::New(Argument::StaticClass(), count);
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<Argument> argument = Managed::New<Argument>();
            argument->Construct();
            parameters->SetRef(i, argument.Get());
        }
    }
    // Done for kept arguments too, because expectedType is not serialized and a loaded argument
    // lacks it.
    for (int32_t i = 0; i < count; ++i)
        static_cast<Argument*>(parameters->GetRef(i))->expectedType = method->GetParamType(i)->GetTypeObject();
}

// Tries the callable, then the method without arguments, then the method with them. False means
// there was nothing to call; true does not promise that the method ran, since CallWithArguments
// also returns normally after logging arguments that do not fit. Exceptions of the callee pass
// through to the caller.
bool EventDelegate::Invoke()
{
    if (!isCached)
        Resolve();
    // A named entry whose target died calls nothing, also through a callable made while it lived.
    if (!isRawDelegate && !VornaEngine::Object::OperatorBool(target.Get()))
        return false;
    if (cachedCallback)
    {
        // A callee may replace this entry's callable and so free it mid-call: the delegate's call
        // reads nothing of it once begun.
        cachedCallback->Invoke(nullptr);
        return true;
    }
    if (method == nullptr)
        return false;
    if (!parameters || parameters->GetLength() == 0)
    {
        // Only a method with a result gets here with parameters but no arguments.
        if (method->GetParamCount() > 0)
            Managed::Raise<System::ArgumentException>("Parameter count mismatch.");
        Ref<System::Object> result(Managed::InvokeOrThrow(*method, target.Get(), nullptr));
        return true;
    }
    CallWithArguments();
    return true;
}

void EventDelegate::CallWithArguments()
{
    const int32_t count = parameters->GetLength();
    if (!argumentBuffer || argumentBuffer->GetLength() != count)
        argumentBuffer = System::Array::New(System::Object::StaticClass(), count);
    for (int32_t i = 0; i < count; ++i)
        argumentBuffer->SetRef(i, static_cast<Argument*>(parameters->GetRef(i))->GetValue().Get());
    // The buffer is written back and emptied whatever the call does.
    struct WriteBack
    {
        EventDelegate& self;
        int32_t count;
        ~WriteBack()
        {
            // A by-reference slot is read before it is emptied, and its result becomes the
            // argument's stored value, which GetValue then prefers to the source. Arguments beyond
            // the method's parameters are only emptied. Emptying keeps the buffer from holding on
            // to objects between calls.
            for (int32_t i = 0; i < count; ++i)
            {
                if (i < self.method->GetParamCount() && self.method->IsParamByRef(i))
                    static_cast<Argument*>(self.parameters->GetRef(i))->storedValue = self.argumentBuffer->GetRef(i);
                self.argumentBuffer->SetRef(i, nullptr);
            }
        }
    } writeBack{*this, count};
    // Both arrays have one place per parameter, so the count is checked against 32 before binding
    // writes to them. keep lives until the function ends, so what it references outlasts the call.
    void* addresses[32];
    Ref<System::Object> keep[32];
    try
    {
        if (method->GetParamCount() > 32 || count < method->GetParamCount())
            Managed::Raise<System::ArgumentException>("Parameter count mismatch.");
        Managed::BindObjectArguments(*method, *argumentBuffer, addresses, keep);
    }
    catch (const Managed::Thrown<System::ArgumentException>& e)
    {
        LogUnfitArguments(e.Get()->GetMessage().Get());
        return;
    }
    // Outside the try block, so an ArgumentException thrown by the called method itself is not
    // mistaken for arguments that do not fit.
    Ref<System::Object> result(Managed::InvokeOrThrow(*method, target.Get(), addresses));
}

void EventDelegate::LogUnfitArguments(String* message)
{
    core::string text = XeloToolkitTexts::kDelegateUnfitStart;
    if (VornaEngine::Object::OperatorBool(target.Get()))
        text += core::string(target->GetClass().GetName()) + XeloToolkitTexts::kDelegateMemberSeparator;
    text += method->GetName();
    text += XeloToolkitTexts::kDelegateUnfitReason;
    text += String::ToUTF8(message);
    const Managed::Class* expected[32] = {};
    // Both type lists stop at the 32 places of their arrays; a method with 40 parameters is
    // reported with its first 32 types.
    const int32_t parameterCount = method->GetParamCount() < 32 ? method->GetParamCount() : 32;
    for (int32_t i = 0; i < parameterCount; ++i)
        expected[i] = method->GetParamType(i);
    text += XeloToolkitTexts::kDelegateUnfitExpected + EventDelegateDetail::JoinTypeNames(expected, parameterCount);
    const Managed::Class* received[32] = {};
    const int32_t argumentCount = parameters->GetLength() < 32 ? parameters->GetLength() : 32;
    for (int32_t i = 0; i < argumentCount; ++i)
        received[i] = Managed::ClassFromType(static_cast<Argument*>(parameters->GetRef(i))->GetArgumentType().Get());
    text += XeloToolkitTexts::kDelegateUnfitReceived + EventDelegateDetail::JoinTypeNames(received, argumentCount) + XeloToolkitTexts::kDelegateUnfitEnd;
    VornaEngine::Debug::LogErrorMessage(String::New(text).Get());
}

// --- Equality and text ---

bool EventDelegate::EqualsDelegate(System::MulticastDelegate* call)
{
    if (cachedCallback && cachedCallback->Equals(call))
        return true;
    VornaEngine::GameBehaviour* behaviour = Managed::As<VornaEngine::GameBehaviour>(call->GetTarget());
    return VornaEngine::Object::OperatorEquals(target.Get(), behaviour) && EventDelegateDetail::SameName(methodName.Get(), GetDelegateMethodName(call).Get());
}

bool EventDelegate::Equals(const System::Object* other) const
{
    EventDelegate& self = const_cast<EventDelegate&>(*this);
    // Null equals an entry that is not valid. GetIsValid may resolve the entry and fill its cache,
    // which is why the constness is cast away above.
    if (other == nullptr)
        return !self.GetIsValid();
    System::Object* object = const_cast<System::Object*>(other);
    if (System::MulticastDelegate* call = Managed::As<System::MulticastDelegate>(object))
        return self.EqualsDelegate(call);
    // Arguments and oneShot take no part: two entries that differ only in these are equal.
    if (const EventDelegate* entry = Managed::As<EventDelegate>(object))
        return VornaEngine::Object::OperatorEquals(target.Get(), entry->target.Get()) && EventDelegateDetail::SameName(methodName.Get(), entry->methodName.Get());
    return false;
}

int32_t EventDelegate::HashSeed()
{
    if (!s_HashSeedSet)
    {
        hashSeed = String::New(XeloToolkitTexts::kDelegateHashSeedText)->GetHashCode();
        s_HashSeedSet = true;
    }
    return hashSeed;
}

// Every entry gets the same code, so equal entries have equal codes, and a changed target or name
// does not misplace an entry within a hash container.
int32_t EventDelegate::GetHashCode() const
{
    return HashSeed();
}

Ref<String> EventDelegate::ToString()
{
    if (VornaEngine::Object::OperatorBool(target.Get()))
    {
        core::string typeName = target->GetClass().GetFullName();
        const size_t dot = typeName.rfind('.');
        // Cuts the namespace, so Game.Menu.Button becomes Button; a name without a dot stays
        // whole.
        if (dot != core::string::npos && dot > 0)
            typeName = typeName.substr(dot + 1);
        if (EventDelegateDetail::IsEmpty(methodName.Get()))
            return String::New(typeName + XeloToolkitTexts::kDelegateDirectSuffix);
        return String::New(typeName + XeloToolkitTexts::kDelegateTextSeparator + String::ToUTF8(methodName.Get()));
    }
    return isRawDelegate ? String::New(XeloToolkitTexts::kDelegateDirectText) : nullptr;
}

// --- Static list operations ---

Ref<String> EventDelegate::GetDelegateMethodName(System::MulticastDelegate* call)
{
    return String::New(call->GetMethod()->GetName());
}

bool EventDelegate::IsValidDelegate(System::MulticastDelegate* call)
{
    return call != nullptr && call->GetMethod() != nullptr;
}

// Fires the entries in list order and copes with callees that change the list meanwhile. After a
// call, i advances only when the entry just called is still at its place and is to stay there.
void EventDelegate::InvokeAll(List* list)
{
    if (list == nullptr)
        return;
    // Holds the list for the whole loop, since a callee may drop the last other reference to it.
    // Each running entry is held likewise, because its oneShot is read after the call.
    Ref<List> keepList(list);
    for (int32_t i = 0; i < list->GetCount();)
    {
        Ref<EventDelegate> entry = (*list)[i];
        if (!entry)
        {
            ++i;
            continue;
        }
        try
        {
            entry->Invoke();
        }
        catch (const Managed::ManagedException& e)
        {
            // One failing entry does not stop the others, and a one-shot entry is removed even
            // then. The inner exception, when there is one, supplies the message in place of the
            // outer one.
            Ref<System::Exception> error(e.GetObject());
            if (Ref<System::Exception> inner = error->GetInnerException())
                error = inner;
            VornaEngine::Debug::LogErrorMessage(error->GetMessage().Get());
        }
        if (i >= list->GetCount())
            break;
        // With entries A, B, C, when B at 1 removes itself or A, C moves to 1; i stays and C is
        // called next.
        if ((*list)[i].Get() != entry.Get())
            continue;
        if (entry->oneShot)
            list->RemoveAt(i);
        else
            ++i;
    }
}

bool EventDelegate::IsAnyValid(List* list)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (EventDelegate* entry = (*list)[i].Get(); entry != nullptr && entry->GetIsValid())
            return true;
    return false;
}

Ref<EventDelegate> EventDelegate::SetOnList(List* list, Handler* call)
{
    if (list == nullptr)
        return nullptr;
    Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithDelegate(call);
    list->Clear();
    list->Add(entry);
    return entry;
}

void EventDelegate::SetEntryOnList(List* list, EventDelegate* entry)
{
    if (list == nullptr)
        return;
    list->Clear();
    // The entry itself goes into the list, whereas AddEntryWithMode stores a copy of a named one.
    list->Add(Ref<EventDelegate>(entry));
}

Ref<EventDelegate> EventDelegate::AddWithMode(List* list, Handler* call, bool once)
{
    if (list == nullptr)
    {
        VornaEngine::Debug::LogWarningMessage(String::New(XeloToolkitTexts::kDelegateNullList).Get());
        return nullptr;
    }
    // An equal entry is returned as it is: its oneShot keeps the old value whatever once says.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (EventDelegate* entry = (*list)[i].Get(); entry != nullptr && entry->Equals(call))
            return Ref<EventDelegate>(entry);
    Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithDelegate(call);
    entry->oneShot = once;
    list->Add(entry);
    return entry;
}

void EventDelegate::AddEntry(List* list, EventDelegate* entry)
{
    if (entry == nullptr)
        Managed::ThrowNullReference();
    AddEntryWithMode(list, entry, entry->oneShot);
}

void EventDelegate::AddEntryWithMode(List* list, EventDelegate* entry, bool once)
{
    // An entry without a usable target and name cannot be copied by them, so its callable is
    // handed on instead. entry must not be null here; AddEntry tests that before it reads oneShot.
    if (entry->isRawDelegate || !VornaEngine::Object::OperatorBool(entry->target.Get()) || EventDelegateDetail::IsEmpty(entry->methodName.Get()))
    {
        AddWithMode(list, entry->cachedCallback.Get(), once);
        return;
    }
    if (list == nullptr)
    {
        VornaEngine::Debug::LogWarningMessage(String::New(XeloToolkitTexts::kDelegateNullList).Get());
        return;
    }
    // An equal entry ends the call, and the arguments of the new one are not carried over to it.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (EventDelegate* existing = (*list)[i].Get(); existing != nullptr && existing->Equals(entry))
            return;
    Ref<EventDelegate> copy = Managed::New<EventDelegate>();
    copy->ConstructWithTarget(entry->target.Get(), entry->methodName.Get());
    copy->oneShot = once;
    if (entry->parameters && entry->parameters->GetLength() > 0)
    {
        const int32_t count = entry->parameters->GetLength();
        // The array is new but its Argument objects are shared with entry, so a later change to
        // one shows in both. Resolve keeps the array as long as its length fits the method.
        copy->parameters = System::Array::New(Argument::StaticClass(), count);
        for (int32_t i = 0; i < count; ++i)
            copy->parameters->SetRef(i, entry->parameters->GetRef(i));
    }
    list->Add(copy);
}

bool EventDelegate::Remove(List* list, Handler* call)
{
    return EventDelegateDetail::RemoveFirstEqual(list, call);
}

bool EventDelegate::RemoveEntry(List* list, EventDelegate* entry)
{
    return EventDelegateDetail::RemoveFirstEqual(list, entry);
}

VORNA_CLASS_BEGIN(EventDelegate::Handler, "", "Handler", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(EventDelegate);
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventDelegate::Argument, "", "Argument", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NESTED_IN(EventDelegate);
    VORNA_FIELD(source).Public();
    VORNA_FIELD(memberName).Public();
    // Not saved, so a loaded argument takes its value from source and memberName.
    VORNA_FIELD(storedValue).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(expectedType).Public().Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isResolved).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD(".ctor", ConstructWithMember);
    VORNA_NAMED_METHOD(".ctor", ConstructWithValue);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_type", GetArgumentType);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EventDelegate, "", "EventDelegate", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(target).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(methodName).Attribute<VornaEngine::SerializeField>();
    // Saved so that configured arguments survive loading.
    VORNA_FIELD(parameters).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(oneShot).Public();
    VORNA_FIELD(cachedCallback).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isRawDelegate).Flags(Managed::kFieldNotSerialized);
    // Not saved either, so a loaded entry resolves its names on the first query or Invoke.
    VORNA_FIELD(isCached).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(argumentBuffer).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD(".ctor", ConstructWithDelegate);
    VORNA_NAMED_METHOD(".ctor", ConstructWithTarget);
    VORNA_NAMED_METHOD("get_target", GetTarget);
    VORNA_NAMED_METHOD("set_target", SetTarget);
    VORNA_NAMED_METHOD("get_methodName", GetMethodName);
    VORNA_NAMED_METHOD("set_methodName", SetMethodName);
    VORNA_NAMED_METHOD("get_parameters", GetParameters);
    VORNA_NAMED_METHOD("get_isValid", GetIsValid);
    VORNA_NAMED_METHOD("get_isEnabled", GetIsEnabled);
    // Four methods share the managed name Set, and four share Add; their parameter lists tell them
    // apart.
    VORNA_NAMED_METHOD("Set", SetDelegate);
    VORNA_NAMED_METHOD("Set", SetTargetAndMethod);
    VORNA_METHOD(Clear);
    VORNA_METHOD(Resolve).Private();
    VORNA_METHOD(Invoke);
    VORNA_NAMED_METHOD("ToString", ToString);
    c.Static("hashSeed", &hashSeed);
    VORNA_NAMED_METHOD("GetMethodName", GetDelegateMethodName);
    VORNA_NAMED_METHOD("IsValid", IsValidDelegate);
    VORNA_METHOD(InvokeAll);
    VORNA_METHOD(IsAnyValid);
    VORNA_NAMED_METHOD("Set", SetOnList);
    VORNA_NAMED_METHOD("Set", SetEntryOnList);
    VORNA_NAMED_METHOD("Add", Add);
    VORNA_NAMED_METHOD("Add", AddWithMode);
    VORNA_NAMED_METHOD("Add", AddEntry);
    VORNA_NAMED_METHOD("Add", AddEntryWithMode);
    VORNA_NAMED_METHOD("Remove", Remove);
    VORNA_NAMED_METHOD("Remove", RemoveEntry);
VORNA_CLASS_END
