/*
 * Keeps an event's runtime call list in step with its stored listeners and resolves those
 * listeners to methods by name. A dirty flag joins the two: construction and loading set it, and
 * the next invocation rebuilds the stored calls before running the list. During the rebuild each
 * stored call asks the event back for its method, chosen by call mode and found by walking up the
 * target's class chain. The parameterless event supplies its own signature and call type through
 * the virtual functions.
 */
#include "ScriptingAPI/Events/PersistentEventBase.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/TypeNames.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

namespace VornaEngine::Events
{
namespace
{
// The binder: the identical type, or a reference the parameter's type accepts.
bool PersistentEventParameterAccepts(const Managed::Class& declared, const Managed::Class& requested)
{
    // Value types must be identical, so a float parameter does not take an int32_t. A reference
    // parameter also takes a subclass: one declared as a base class accepts a request for a class
    // derived from it.
    return &declared == &requested || (!declared.IsValueType() && !requested.IsValueType() && requested.IsSubclassOf(declared));
}

bool PersistentEventIsPrimitive(const Managed::Class& klass)
{
    return (klass.GetFlags() & Managed::kClassPrimitive) != 0;
}

// A public instance method of klass itself of that name whose parameters take the types.
const Managed::Method* PersistentEventMethodOf(const Managed::Class& klass, const char* name,
                                               std::initializer_list<const Managed::Class*> types)
{
    // Remembers the first method that merely accepts the types. It is returned only if no exact
    // match turns up, so with a base-class overload listed before the exact one, the exact one
    // still wins.
    const Managed::Method* accepting = nullptr;
    for (const Managed::Method* method : klass.GetMethods())
    {
        // Static methods, non-public ones and those with another parameter count are passed over
        // before any types are compared.
        if (std::strcmp(method->GetName(), name) != 0 || method->IsStatic() ||
            (method->GetFlags() & Managed::kFieldAccessMask) != Managed::kMethodPublic || method->GetParamCount() != int32_t(types.size()))
            continue;
        bool exact = true;
        bool accepts = true;
        int32_t index = 0;
        for (const Managed::Class* type : types)
        {
            const Managed::Class* declared = method->GetParamType(index);
            // The null test precedes the dereference. By-reference parameters are refused even
            // when the type matches.
            accepts = accepts && declared != nullptr && !method->IsParamByRef(index) && PersistentEventParameterAccepts(*declared, *type);
            exact = exact && declared == type;
            ++index;
        }
        // Exact alone is not enough, since it ignores by-reference parameters. With an empty type
        // list both flags stay true, so the first parameterless method of that name is taken.
        if (exact && accepts)
            return method;
        if (accepts && accepting == nullptr)
            accepting = method;
    }
    return accepting;
}
}

void PersistentEventBase::Construct()
{
    // A new event starts dirty, so stored listeners are turned into calls at the first invocation
    // and not here.
    m_CallsDirty = true;
    m_CallList = Managed::New<CallList>();
    m_StoredCallGroup = Managed::New<StoredCallGroup>();
    StoreEventTypeName();
}

void PersistentEventBase::StoreEventTypeName()
{
    // Uses the run-time class, so a derived event stores its own name and not that of this base.
    m_EventTypeName = System::String::New(Managed::GetAssemblyQualifiedName(GetClass()));
}

void PersistentEventBase::Invoke(System::Array* arguments)
{
    // The rebuild has to precede the run, or listeners loaded since the last invocation would be
    // left out.
    RebuildStoredCallsIfDirty();
    m_CallList->Invoke(arguments);
}

void PersistentEventBase::RebuildStoredCallsIfDirty()
{
    if (!m_CallsDirty)
        return;
    // A rebuild that threw part-way left its calls in the list: start from none.
    m_CallList->ClearPersistentCalls();
    if (m_StoredCallGroup)
        m_StoredCallGroup->InitializeCalls(*m_CallList, *this);
    // Cleared last on purpose: if making a call throws, the event stays dirty and the next
    // invocation starts the rebuild again.
    m_CallsDirty = false;
}

void PersistentEventBase::MarkStoredCallsDirty()
{
    // The old stored calls go at once, not at the rebuild, so none made from earlier data remains
    // in the list. Runtime listeners are untouched.
    m_CallList->ClearPersistentCalls();
    m_CallsDirty = true;
}

void PersistentEventBase::OnAfterDeserialize()
{
    // Loading may have replaced the stored listeners, so calls made from the earlier ones are
    // dropped. The type name is written again from the actual class, whatever the data held.
    MarkStoredCallsDirty();
    StoreEventTypeName();
}

const Managed::Method* PersistentEventBase::FindMethodForStoredCall(const StoredCall& call)
{
    if (call.GetCallArguments() == nullptr)
        Managed::ThrowNullReference();
    // The argument type is resolved for every mode, though only the object mode uses it.
    const Managed::Class& argumentType = call.GetCallArguments()->ResolveObjectArgumentType();
    return FindMethodForMode(call.GetCallMethodName(), call.GetCallTarget(), call.GetCallMode(), &argumentType);
}

const Managed::Method* PersistentEventBase::FindMethodForMode(System::String* name, System::Object* target, int32_t mode,
                                                              const Managed::Class* argumentType)
{
    switch (mode)
    {
        // Only this mode depends on the event's own signature, hence the virtual call; the other
        // known modes fix the parameter list themselves.
        case kStoredCallEventSignature: return FindListenerMethod(name, target);
        case kStoredCallNoArgument: return FindMethodOnType(target, name, {});
        case kStoredCallObjectArgument:
            return FindMethodOnType(target, name, {argumentType != nullptr ? argumentType : &VornaEngine::Object::StaticClass()});
        case kStoredCallIntArgument: return FindMethodOnType(target, name, {&Managed::ClassOf<int32_t>::Get()});
        case kStoredCallFloatArgument: return FindMethodOnType(target, name, {&Managed::ClassOf<float>::Get()});
        case kStoredCallStringArgument: return FindMethodOnType(target, name, {&System::String::StaticClass()});
        case kStoredCallBoolArgument: return FindMethodOnType(target, name, {&Managed::ClassOf<bool>::Get()});
        // An unknown mode, for example from damaged data, finds no method and so yields no call.
        default: return nullptr;
    }
}

const Managed::Method* PersistentEventBase::FindMethodOnType(System::Object* target, System::String* name,
                                                             std::initializer_list<const Managed::Class*> parameterTypes)
{
    if (target == nullptr || name == nullptr)
        return nullptr;
    const core::string methodName = name->ToUTF8();
    // The nearest class wins, so a method on the derived class is found before one on its parent.
    // The walk stops before System.Object, whose own methods can therefore not be bound.
    for (const Managed::Class* klass = &target->GetClass(); klass != nullptr && klass != &System::Object::StaticClass();
         klass = klass->GetParent())
    {
        const Managed::Method* method = PersistentEventMethodOf(*klass, methodName.c_str(), parameterTypes);
        if (method == nullptr)
            continue;
        // One candidate per class is tested. If a primitive parameter stands against a
        // non-primitive request or the reverse, the walk goes on to the parent.
        bool agrees = true;
        int32_t index = 0;
        for (const Managed::Class* type : parameterTypes)
            agrees = agrees && PersistentEventIsPrimitive(*type) == PersistentEventIsPrimitive(*method->GetParamType(index++));
        if (agrees)
            return method;
    }
    return nullptr;
}

Managed::Ref<System::String> PersistentEventBase::ToText() const
{
    // The full name appears twice: an event class Game.HitEvent gives "Game.HitEvent
    // Game.HitEvent".
    const core::string fullName = GetClass().GetFullName();
    return System::String::New(fullName + " " + fullName);
}

void PersistentEvent::Construct()
{
    // Length 0, since this event passes no arguments; the one array serves each invocation.
    m_ArgumentArray = System::Array::New(System::Object::StaticClass(), 0);
    PersistentEventBase::Construct();
}

void PersistentEvent::RemoveListener(EventCallback* callback)
{
    if (callback != nullptr)
        RemoveListenerByMethod(callback->GetTarget(), callback->GetMethod());
}

// Each use makes a new call object, so adding the same callback twice adds two calls.
Managed::Ref<CallBase> PersistentEvent::WrapCallback(EventCallback* callback)
{
    return Managed::Ref<CallBase>(DelegateCall::ForCallback(callback).Get());
}

const Managed::Method* PersistentEvent::FindListenerMethod(System::String* name, System::Object* target)
{
    // The empty list matches only methods without parameters.
    return FindMethodOnType(target, name, {});
}

Managed::Ref<CallBase> PersistentEvent::CreateCallForMethod(System::Object* target, const Managed::Method* method)
{
    return Managed::Ref<CallBase>(DelegateCall::ForMethod(target, method).Get());
}
}

VORNA_CLASS_BEGIN(VornaEngine::Events::PersistentEventBase, "VornaEngine.Events", "PersistentEventBase", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    // The call list carries no SerializeField, because its stored part can be rebuilt from the
    // group registered next.
    VORNA_NAMED_FIELD("callList", m_CallList);
    // The former name lets data saved under m_PersistentListeners still load into this field;
    // dropping it would lose those listeners.
    VORNA_NAMED_FIELD("storedCallGroup", m_StoredCallGroup)
        .Attribute<VornaEngine::SerializeField>()
        .Attribute<VornaEngine::Serialization::FormerlySerializedAsAttribute>("m_PersistentListeners");
    VORNA_NAMED_FIELD("eventTypeName", m_EventTypeName).Attribute<VornaEngine::SerializeField>();
    VORNA_NAMED_FIELD("callsDirty", m_CallsDirty);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnBeforeSerialize).Virtual();
    VORNA_METHOD(OnAfterDeserialize).Virtual();
    // Registered under the name ToString, so reflection finds ToText by that name only.
    VORNA_NAMED_METHOD("ToString", ToText);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Events::PersistentEvent, "VornaEngine.Events", "PersistentEvent", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("argumentArray", m_ArgumentArray);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Invoke);
VORNA_CLASS_END
