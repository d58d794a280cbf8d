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

void CallList::RebuildExecutionList()
{
    if (m_InvokeDepth > 0)
    {
        // A running invocation's current call lives in this list: it is set aside whole.
        m_ReplacedLists.push_back(m_ExecutionList);
        m_ExecutionList = Managed::New<Calls>();
    }
    else
        m_ExecutionList->Clear();
    for (const Managed::Ref<CallBase>& call : *m_PersistentCalls)
        m_ExecutionList->Add(call);
    for (const Managed::Ref<CallBase>& call : *m_RuntimeCalls)
        m_ExecutionList->Add(call);
    m_NeedsUpdate = false;
}

struct CallList::InvokeScope
{
    explicit InvokeScope(CallList& list) : m_List(list) { ++m_List.m_InvokeDepth; }
    ~InvokeScope()
    {
        if (--m_List.m_InvokeDepth == 0 && !m_List.m_ReplacedLists.empty())
        {
            // Freed after the member is empty, should a freed call reach this list again.
            std::vector<Managed::Ref<Calls>> replaced;
            replaced.swap(m_List.m_ReplacedLists);
        }
    }
    InvokeScope(const InvokeScope&) = delete;
    InvokeScope& operator=(const InvokeScope&) = delete;

    CallList& m_List;
};

void CallList::Invoke(System::Array* arguments)
{
    if (m_NeedsUpdate)
        RebuildExecutionList();
    // The count is read again each step; the execution list changes only at the next rebuild.
    // A call is not counted for its run: the list it was read from outlives it (see
    // RebuildExecutionList), so every call needs no reference-count traffic of its own.
    const InvokeScope scope(*this);
    for (int32_t i = 0; i < m_ExecutionList->GetCount(); ++i)
        (*m_ExecutionList)[i]->Invoke(arguments);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Events::CallList, "VornaEngine.Events", "CallList", VornaEngine::GetEngineAssembly, 0)
    VORNA_NAMED_FIELD("persistentCalls", m_PersistentCalls);
    VORNA_NAMED_FIELD("runtimeCalls", m_RuntimeCalls);
    VORNA_NAMED_FIELD("executionList", m_ExecutionList);
    VORNA_NAMED_FIELD("needsUpdate", m_NeedsUpdate);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END
