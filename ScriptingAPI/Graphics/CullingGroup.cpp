/*
 * Connects a managed culling group to the engine: it forwards disposal, reports a group finalized
 * while still holding its engine pointer, and delivers state changes to the script's delegate. The
 * engine hands SendEvents a block of records, which are passed to the delegate one at a time in
 * order.
 */
#include "ScriptingAPI/Graphics/CullingGroup.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void CullingGroup::Dispose()
{
    static Managed::InternalCall<void(CullingGroup*)> s_Call("VornaEngine.CullingGroup::Dispose()");
    s_Call(this);
}

void CullingGroup::Finalize()
{
    Managed::FinalizeAfter(*this, [&] {
        // A null m_Ptr means there is nothing to report. Dispose does not touch the field on this
        // side, so this test relies on the value the engine call leaves in it.
        if (m_Ptr != nullptr)
            FinalizerFailure();
    });
}

void CullingGroup::FinalizerFailure()
{
    static Managed::InternalCall<void(CullingGroup*)> s_Call("VornaEngine.CullingGroup::FinalizerFailure()");
    s_Call(this);
}

void CullingGroup::SendEvents(CullingGroup* group, void* records, int32_t count)
{
    if (group == nullptr)
        Managed::Raise<System::NullReferenceException>("");
    // Without a listener or with an empty batch the records are never read.
    if (!group->m_OnStateChanged || count <= 0)
        return;
    // The step between records is the size the runtime registered for the type, so record 2 starts
    // at 2 * recordSize; the registered fields must keep matching the engine's layout.
    const size_t recordSize = Managed::ClassOf<CullingGroupEvent>::Get().GetValueSize();
    for (int32_t i = 0; i < count; ++i)
    {
        // Copied to a local first, so the delegate is given the address of the copy and not of the
        // engine's block.
        CullingGroupEvent record = *reinterpret_cast<const CullingGroupEvent*>(static_cast<const uint8_t*>(records) + size_t(i) * recordSize);
        // Tested again for each record because a listener may clear the delegate: if the first of
        // three records does so, the second raises instead of calling through null.
        if (!group->m_OnStateChanged)
            Managed::Raise<System::NullReferenceException>("");
        void* arguments[] = {&record};
        group->m_OnStateChanged->Invoke(arguments);
    }
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::CullingGroupEvent, "VornaEngine", "CullingGroupEvent", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(m_Index);
    VORNA_FIELD(m_PrevState);
    VORNA_FIELD(m_ThisState);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::CullingGroup::StateChanged, "VornaEngine", "StateChanged", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::CullingGroup);
    // Takes one event by value, which matches the single-entry argument array built in SendEvents;
    // the two must change together.
    c.AbstractMethod<void(VornaEngine::CullingGroupEvent)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::CullingGroup, "VornaEngine", "CullingGroup", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Ptr", m_Ptr);
    VORNA_NAMED_FIELD("m_OnStateChanged", m_OnStateChanged);
    VORNA_METHOD(Dispose);
    VORNA_FINALIZER();
    VORNA_METHOD(FinalizerFailure);
    VORNA_METHOD(SendEvents);
VORNA_CLASS_END
