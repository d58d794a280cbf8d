/*
 * Turns serialized listener data into runnable calls. The group walks its stored calls in order,
 * skips the invalid ones, has each of the others find its method through the owning event, and
 * adds the resulting call to the event's list. The mode decides the kind of call: the event's own
 * signature, no argument, or one fixed value taken from the stored arguments. Object arguments go
 * through reflection, since their type is known only by a stored name. Entries that cannot be
 * resolved are left out without an exception.
 */
#include "ScriptingAPI/Events/StoredCalls.h"

#include <algorithm>
#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/TypeNames.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

namespace VornaEngine::Events
{
namespace
{
// The parts of an assembly-qualified name that type lookup does not need.
const char* const kStoredTypeNameMarkers[] = {", Version=", ", Culture=", ", PublicKeyToken="};
// Completes a bare type name into a fully qualified one in the engine assembly; it starts with a
// comma so that it can be appended directly.
const char* const kStoredTypeEngineAssembly = ", VornaEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

void StoredArguments::TidyTypeName()
{
    if (!m_StoredObjectTypeName || m_StoredObjectTypeName->GetLength() == 0)
        return;
    const core::string name = m_StoredObjectTypeName->ToUTF8();
    // npos is the largest size_t, so taking the minimum works for markers that are absent, and the
    // value survives only if none was found.
    size_t cut = core::string::npos;
    for (const char* marker : kStoredTypeNameMarkers)
        cut = std::min(cut, name.find(marker));
    if (cut != core::string::npos)
        m_StoredObjectTypeName = System::String::New(name.substr(0, cut));
}

// Gives the class an object argument is declared as. It does not fail: a missing or unknown name
// falls back to the engine's Object class.
const Managed::Class& StoredArguments::ResolveObjectArgumentType() const
{
    const Managed::Class& engineObject = VornaEngine::Object::StaticClass();
    if (!m_StoredObjectTypeName || m_StoredObjectTypeName->GetLength() == 0)
        return engineObject;
    const core::string name = m_StoredObjectTypeName->ToUTF8();
    const Managed::Class* found = nullptr;
    if (name.find(',') == core::string::npos)
        found = Managed::FindClassByQualifiedName((name + kStoredTypeEngineAssembly).c_str());
    if (found == nullptr)
        found = Managed::FindClassByQualifiedName(name.c_str());
    return found != nullptr ? *found : engineObject;
}

void StoredCall::Construct()
{
    m_CallArguments = Managed::New<StoredArguments>();
    // CreateRuntimeCall turns away only state 0, so a newly made stored call is active.
    m_CallState = 2;
}

bool StoredCall::IsValid() const
{
    // The target is tested through the engine object's own conversion and not as a bare pointer.
    // The name is tested for null before its length is read.
    return VornaEngine::Object::OperatorBool(m_CallTarget.Get()) && m_CallMethodName && m_CallMethodName->GetLength() > 0;
}

// Returns null for a disabled call, a missing event, a method that is not found or an unknown
// mode; the group then simply adds nothing.
Managed::Ref<CallBase> StoredCall::CreateRuntimeCall(PersistentEventBase* event) const
{
    if (m_CallState == 0 || event == nullptr)
        return nullptr;
    // The lookup uses the same mode as the switch below, so the method found already has the
    // parameter list that the chosen call will pass.
    const Managed::Method* method = event->FindMethodForStoredCall(*this);
    if (method == nullptr)
        return nullptr;
    VornaEngine::Object* target = m_CallTarget.Get();
    System::Object* plainTarget = target;
    const StoredArguments& arguments = *m_CallArguments;
    switch (m_CallMode)
    {
        // The event makes this call itself, because only it knows the argument types it will pass
        // on.
        case kStoredCallEventSignature: return event->CreateCallForMethod(plainTarget, method);
        case kStoredCallNoArgument: return Managed::Ref<CallBase>(DelegateCall::ForMethod(plainTarget, method).Get());
        case kStoredCallObjectArgument: return CreateObjectArgumentCall(target, method, arguments);
        // The value is boxed into the call when it is made, so later changes to the stored data
        // need a rebuild to take effect.
        case kStoredCallIntArgument: return Managed::Ref<CallBase>(FixedArgumentCall<int32_t>::Make(target, method, arguments.m_StoredInt).Get());
        case kStoredCallFloatArgument: return Managed::Ref<CallBase>(FixedArgumentCall<float>::Make(target, method, arguments.m_StoredFloat).Get());
        case kStoredCallStringArgument:
            // Strings use the System::Object instance, as reference types have no
            // FixedArgumentCall of their own here.
            return Managed::Ref<CallBase>(FixedArgumentCall<ObjectRef>::Make(target, method, arguments.m_StoredString.Get()).Get());
        case kStoredCallBoolArgument: return Managed::Ref<CallBase>(FixedArgumentCall<bool>::Make(target, method, arguments.m_StoredBool).Get());
        default: return nullptr;
    }
}

Managed::Ref<CallBase> StoredCall::CreateObjectArgumentCall(VornaEngine::Object* target, const Managed::Method* method,
                                                            const StoredArguments& arguments)
{
    // An unresolvable name has become the engine's Object class by now, the same type that the
    // method search asked for.
    const Managed::Class& type = arguments.ResolveObjectArgumentType();
    // The stored value is an object reference: a value type named here makes no call.
    if (type.IsValueType())
        return nullptr;
    Managed::Class& definition = EventGenericDefinition(kFixedArgumentCallGeneric, 1);
    // Reference types share the one instance over System.Object.
    const Managed::Class* callClass = Managed::FindGenericInstance(definition, {&type});
    // An instance for the exact type is preferred; otherwise the one over System::Object serves.
    // It is found only if it has been registered, and without either no call is made.
    if (callClass == nullptr)
        callClass = Managed::FindGenericInstance(definition, {&System::Object::StaticClass()});
    if (callClass == nullptr)
        return nullptr;
    // Looks for the three-parameter constructor: engine object, method record, value. The third
    // parameter may be wider than the named type, as System::Object is. If several fit, the last
    // one is used.
    const Managed::Method* constructor = nullptr;
    for (const Managed::Method* candidate : callClass->GetMethods())
        if (std::strcmp(candidate->GetName(), ".ctor") == 0 && candidate->GetParamCount() == 3 &&
            candidate->GetParamType(0) == &VornaEngine::Object::StaticClass() && candidate->GetParamType(1) == &Managed::ClassOf<void*>::Get() &&
            type.IsSubclassOf(*candidate->GetParamType(2)))
            constructor = candidate;
    if (constructor == nullptr)
        return nullptr;
    VornaEngine::Object* value = arguments.m_StoredObject.Get();
    // An object that is not of the named type is replaced by null, so the listener still runs but
    // receives a null argument.
    if (VornaEngine::Object::OperatorBool(value) && !value->GetClass().IsSubclassOf(type))
        value = nullptr;
    // The object is created without running a constructor, so the reflected one below has to run
    // before the call is usable.
    Managed::Ref<System::Object> call(callClass->CreateZeroed());
    void* methodRecord = const_cast<Managed::Method*>(method);
    // Objects are passed as the pointers themselves, while the method record is a plain pointer
    // value and is passed by the address of the variable holding it.
    void* constructorArguments[] = {target, &methodRecord, value};
    // An exception from the constructor leaves through the rebuild, which keeps the event dirty
    // and its list only partly filled until the next attempt.
    Managed::InvokeOrThrow(*constructor, call.Get(), constructorArguments);
    return Managed::Ref<CallBase>(Managed::As<CallBase>(call.Get()));
}

void StoredCallGroup::Construct()
{
    // An empty list instead of null, because InitializeCalls dereferences it without a test.
    m_StoredCalls = Managed::New<Calls>();
}

// Calls are added in stored order. The event is passed along because each entry needs it to find
// its method and, in the event-signature mode, to make its call.
void StoredCallGroup::InitializeCalls(CallList& list, PersistentEventBase& event) const
{
    for (const Managed::Ref<StoredCall>& stored : *m_StoredCalls)
    {
        // Tests for a null entry before asking it whether it is valid; one bad entry does not stop
        // the rest.
        if (!stored || !stored->IsValid())
            continue;
        if (Managed::Ref<CallBase> call = stored->CreateRuntimeCall(&event))
            list.AddPersistentCall(call.Get());
    }
}
}

using VornaEngine::SerializeField;
using VornaEngine::Serialization::FormerlySerializedAsAttribute;

// The registered field names are what serialized data is matched against. Renaming one means
// adding its old name as a further FormerlySerializedAs attribute, or saved listeners lose that
// value.
VORNA_CLASS_BEGIN(VornaEngine::Events::StoredArguments, "VornaEngine.Events", "StoredArguments", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    VORNA_NAMED_FIELD("storedObject", m_StoredObject).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("objectArgument");
    // The type name is stored beside the object because the reference alone does not say which
    // parameter type was chosen; it also selects the overload.
    VORNA_NAMED_FIELD("storedObjectTypeName", m_StoredObjectTypeName)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("objectArgumentAssemblyTypeName");
    VORNA_NAMED_FIELD("storedInt", m_StoredInt).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("intArgument");
    VORNA_NAMED_FIELD("storedFloat", m_StoredFloat).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("floatArgument");
    VORNA_NAMED_FIELD("storedString", m_StoredString).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("stringArgument");
    VORNA_NAMED_FIELD("storedBool", m_StoredBool).Attribute<SerializeField>();
    VORNA_METHOD(OnBeforeSerialize);
    VORNA_METHOD(OnAfterDeserialize);
    VORNA_METHOD(TidyTypeName);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Events::StoredCall, "VornaEngine.Events", "StoredCall", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("callTarget", m_CallTarget).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("instance");
    VORNA_NAMED_FIELD("callMethodName", m_CallMethodName).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("methodName");
    // Saved as a number, so the values of the call modes must keep their meaning across changes.
    VORNA_NAMED_FIELD("callMode", m_CallMode).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("mode");
    VORNA_NAMED_FIELD("callArguments", m_CallArguments).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("arguments");
    // Two former names are accepted, so data written under either still restores the state.
    VORNA_NAMED_FIELD("callState", m_CallState)
        .Attribute<SerializeField>()
        .Attribute<FormerlySerializedAsAttribute>("enabled")
        .Attribute<FormerlySerializedAsAttribute>("m_Enabled");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(IsValid);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Events::StoredCallGroup, "VornaEngine.Events", "StoredCallGroup", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_FIELD("storedCalls", m_StoredCalls).Attribute<SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Listeners");
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
