// The stored listeners of an event, as scenes keep them: the stored argument values, one
// stored call (target, method name, mode, arguments, state) and the group of them.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Events/CallBase.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class Object;
}

namespace VornaEngine::Events
{
class CallList;
class PersistentEventBase;

enum StoredCallMode : int32_t
{
    kStoredCallEventSignature = 0,
    kStoredCallNoArgument = 1,
    kStoredCallObjectArgument = 2,
    kStoredCallIntArgument = 3,
    kStoredCallFloatArgument = 4,
    kStoredCallStringArgument = 5,
    kStoredCallBoolArgument = 6,
};

class StoredArguments : public System::Object
{
    VORNA_CLASS(StoredArguments, System::Object)
public:
    VornaEngine::Object* GetStoredObject() const { return m_StoredObject.Get(); }
    System::String* GetStoredObjectTypeName() const { return m_StoredObjectTypeName.Get(); }
    int32_t GetStoredInt() const { return m_StoredInt; }
    float GetStoredFloat() const { return m_StoredFloat; }
    System::String* GetStoredString() const { return m_StoredString.Get(); }
    bool GetStoredBool() const { return m_StoredBool; }
    void OnBeforeSerialize() { TidyTypeName(); }
    void OnAfterDeserialize() { TidyTypeName(); }
    // Cuts an assembly-qualified name before its version, culture or key part.
    void TidyTypeName();
    // The type the object-argument mode looks its method up with: the stored type name
    // resolved (qualified with the engine assembly first), else VornaEngine.Object.
    const Managed::Class& ResolveObjectArgumentType() const;

    Managed::Ref<VornaEngine::Object> m_StoredObject;
    Managed::Ref<System::String> m_StoredObjectTypeName;
    int32_t m_StoredInt;
    float m_StoredFloat;
    Managed::Ref<System::String> m_StoredString;
    bool m_StoredBool;
};

class StoredCall : public System::Object
{
    VORNA_CLASS(StoredCall, System::Object)
public:
    void Construct();
    VornaEngine::Object* GetCallTarget() const { return m_CallTarget.Get(); }
    System::String* GetCallMethodName() const { return m_CallMethodName.Get(); }
    int32_t GetCallMode() const { return m_CallMode; }
    StoredArguments* GetCallArguments() const { return m_CallArguments.Get(); }
    // The target is alive and a method name is given.
    bool IsValid() const;
    // Null for a switched-off call, a missing method or an unknown mode.
    Managed::Ref<CallBase> CreateRuntimeCall(PersistentEventBase* event) const;
    static Managed::Ref<CallBase> CreateObjectArgumentCall(VornaEngine::Object* target, const Managed::Method* method,
                                                           const StoredArguments& arguments);

    Managed::Ref<VornaEngine::Object> m_CallTarget;
    Managed::Ref<System::String> m_CallMethodName;
    int32_t m_CallMode;
    Managed::Ref<StoredArguments> m_CallArguments;
    int32_t m_CallState;
};

class StoredCallGroup : public System::Object
{
    VORNA_CLASS(StoredCallGroup, System::Object)
public:
    using Calls = System::Collections::Generic::List<Managed::Ref<StoredCall>>;
    void Construct();
    // Appends a call for each stored call that makes one, in data order.
    void InitializeCalls(CallList& list, PersistentEventBase& event) const;

    Managed::Ref<Calls> m_StoredCalls;
};
}
