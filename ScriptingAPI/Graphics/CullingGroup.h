// VornaEngine.CullingGroup: a managed handle over one engine culling group (its address in the
// first field), which the engine tells of spheres changing visibility or distance band through
// SendEvents. Dispose releases it on the main thread; a group the finalizer reaches undisposed
// is reported and released by the engine.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
// VornaEngine.CullingGroupEvent: one change as the engine writes it: the sphere's index, its
// previous and its current state byte.
struct CullingGroupEvent
{
    int32_t m_Index;
    uint8_t m_PrevState;
    uint8_t m_ThisState;
};

class CullingGroup : public System::Object
{
    VORNA_CLASS(CullingGroup, System::Object)
public:
    // VornaEngine.CullingGroup/StateChanged: called once per event record.
    class StateChanged : public System::MulticastDelegate
    {
        VORNA_CLASS(StateChanged, System::MulticastDelegate)
    };

    void Dispose();
    // FinalizerFailure when the group was not disposed; the base finalization runs even when
    // that raises.
    void Finalize() override;
    void FinalizerFailure();
    // The engine's delivery: each record to the callback in order, the field read anew for every
    // record (so a callback that clears it makes the next record raise NullReferenceException).
    static void SendEvents(CullingGroup* group, void* records, int32_t count);

    void* GetNativePtr() const noexcept { return m_Ptr; }
    void SetNativePtr(void* group) noexcept { m_Ptr = group; }

private:
    // First: the engine reads the group at the first field.
    void* m_Ptr;

public:
    Managed::Ref<StateChanged> m_OnStateChanged;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::CullingGroupEvent)
