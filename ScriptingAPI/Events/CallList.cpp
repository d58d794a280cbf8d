#include "ScriptingAPI/Events/CallList.h"

#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::Events
{
void CallList::Construct()
{
    m_PersistentCalls = Managed::New<Calls>();
    m_RuntimeCalls = Managed::New<Calls>();
    m_ExecutionList = Managed::New<Calls>();
    m_NeedsUpdate = true;
}

void CallList::AddPersistentCall(CallBase* call)
{
    m_PersistentCalls->Add(Managed::Ref<CallBase>(call));
    m_NeedsUpdate = true;
}

void CallList::AddRuntimeCall(CallBase* call)
{
    m_RuntimeCalls->Add(Managed::Ref<CallBase>(call));
    m_NeedsUpdate = true;
}

void CallList::ClearPersistentCalls()
{
    m_PersistentCalls->Clear();
    m_NeedsUpdate = true;
}

void CallList::RemoveByTargetAndMethod(System::Object* target, const Managed::Method* method)
{
    Managed::Ref<Calls> matches = Managed::New<Calls>();
    for (const Managed::Ref<CallBase>& call : *m_RuntimeCalls)
        if (call && call->Find(target, method))
            matches->Add(call);
    for (int32_t i = m_RuntimeCalls->GetCount() - 1; i >= 0; --i)
        if (matches->Contains((*m_RuntimeCalls)[i]))
            m_RuntimeCalls->RemoveAt(i);
    m_NeedsUpdate = true;
}

void CallList::Invoke(System::Array* arguments)
{
    if (m_NeedsUpdate)
    {
        m_ExecutionList->Clear();
        for (const Managed::Ref<CallBase>& call : *m_PersistentCalls)
            m_ExecutionList->Add(call);
        for (const Managed::Ref<CallBase>& call : *m_RuntimeCalls)
            m_ExecutionList->Add(call);
        m_NeedsUpdate = false;
    }
    // The count is read again each step; the execution list changes only at the next rebuild.
    for (int32_t i = 0; i < m_ExecutionList->GetCount(); ++i)
    {
        const Managed::Ref<CallBase> call = (*m_ExecutionList)[i];
        call->Invoke(arguments);
    }
}
}

VORNA_CLASS_BEGIN(VornaEngine::Events::CallList, "VornaEngine.Events", "CallList", VornaEngine::GetEngineAssembly, 0)
    VORNA_NAMED_FIELD("persistentCalls", m_PersistentCalls);
    VORNA_NAMED_FIELD("runtimeCalls", m_RuntimeCalls);
    VORNA_NAMED_FIELD("executionList", m_ExecutionList);
    VORNA_NAMED_FIELD("needsUpdate", m_NeedsUpdate);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
