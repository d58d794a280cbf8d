// VornaEngine.Events.CallList: an event's calls built from its stored listeners, the calls
// scripts added, and what the last invocation ran (stored calls first, then runtime calls).
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Events/CallBase.h"

namespace VornaEngine::Events
{
class CallList : public System::Object
{
    VORNA_CLASS(CallList, System::Object)
public:
    using Calls = System::Collections::Generic::List<Managed::Ref<CallBase>>;
    void Construct();
    void AddPersistentCall(CallBase* call);
    void AddRuntimeCall(CallBase* call);
    void ClearPersistentCalls();
    // Removes every runtime call that runs method on target; stored calls stay.
    void RemoveByTargetAndMethod(System::Object* target, const Managed::Method* method);
    // Rebuilds the execution list when a list changed, then runs it; nothing is caught.
    void Invoke(System::Array* arguments);
    int32_t GetPersistentCallCount() const { return m_PersistentCalls->GetCount(); }
    int32_t GetRuntimeCallCount() const { return m_RuntimeCalls->GetCount(); }

private:
    void RebuildExecutionList();
    struct InvokeScope;

    Managed::Ref<Calls> m_PersistentCalls;
    Managed::Ref<Calls> m_RuntimeCalls;
    Managed::Ref<Calls> m_ExecutionList;
    bool m_NeedsUpdate;
    // Invocations under way, and the execution lists rebuilds among them replaced: each keeps the
    // calls read from it alive until the outermost invocation ends.
    int32_t m_InvokeDepth = 0;
    std::vector<Managed::Ref<Calls>> m_ReplacedLists;
};
}
