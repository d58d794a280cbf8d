// VornaEngine.Events.PersistentEventBase: the serialized event with stored listeners (data,
// rebuilt into calls at the first invocation after a load) and runtime listeners (added by
// code, kept across loads); PersistentEvent is its parameterless form.
#pragma once

#include <initializer_list>

#include "ScriptingAPI/Events/CallList.h"
#include "ScriptingAPI/Events/StoredCalls.h"

namespace VornaEngine::Events
{
class PersistentEventBase : public System::Object
{
    VORNA_CLASS(PersistentEventBase, System::Object)
public:
    void Construct();
    void AddCall(CallBase* call) { m_CallList->AddRuntimeCall(call); }
    void RemoveListenerByMethod(System::Object* target, const Managed::Method* method)
    {
        m_CallList->RemoveByTargetAndMethod(target, method);
    }
    void Invoke(System::Array* arguments);
    void RebuildStoredCallsIfDirty();
    void MarkStoredCallsDirty();
    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

    const Managed::Method* FindMethodForStoredCall(const StoredCall& call);
    const Managed::Method* FindMethodForMode(System::String* name, System::Object* target, int32_t mode, const Managed::Class* argumentType);
    // Walks from the target's class up to the root: a public instance method of that name
    // whose parameters take these types, primitive where the requested type is primitive.
    static const Managed::Method* FindMethodOnType(System::Object* target, System::String* name,
                                                   std::initializer_list<const Managed::Class*> parameterTypes);
    virtual const Managed::Method* FindListenerMethod(System::String* name, System::Object* target) = 0;
    virtual Managed::Ref<CallBase> CreateCallForMethod(System::Object* target, const Managed::Method* method) = 0;
    // The root text of the object, then the event's run-time type.
    Managed::Ref<System::String> ToText() const;

    CallList& GetCallList() { return *m_CallList; }
    StoredCallGroup* GetStoredCallGroup() { return m_StoredCallGroup.Get(); }
    System::String* GetEventTypeName() const { return m_EventTypeName.Get(); }

private:
    void StoreEventTypeName();

    Managed::Ref<CallList> m_CallList;
    Managed::Ref<StoredCallGroup> m_StoredCallGroup;
    Managed::Ref<System::String> m_EventTypeName;
    bool m_CallsDirty;
};

class PersistentEvent : public PersistentEventBase
{
    VORNA_CLASS(PersistentEvent, PersistentEventBase)
public:
    void Construct();
    void AddListener(EventCallback* callback) { AddCall(WrapCallback(callback).Get()); }
    void RemoveListener(EventCallback* callback);
    static Managed::Ref<CallBase> WrapCallback(EventCallback* callback);
    const Managed::Method* FindListenerMethod(System::String* name, System::Object* target) override;
    Managed::Ref<CallBase> CreateCallForMethod(System::Object* target, const Managed::Method* method) override;
    void Invoke() { PersistentEventBase::Invoke(m_ArgumentArray.Get()); }

private:
    Managed::Ref<System::Array> m_ArgumentArray;
};
}
