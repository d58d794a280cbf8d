#include "Runtime/Core/Behaviour.h"

#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/GameObject.h"

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Behaviour, &CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers)

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode), m_Enabled(1), m_IsAddedToManager(0)
{
}

// Leaving the lists is the destroy path's job (Deactivate runs before anything is freed).
Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool should = active && m_Enabled != 0;
    // The flag changes before the virtual call, so a callee sees the new state.
    if (should && m_IsAddedToManager == 0)
    {
        m_IsAddedToManager = 1;
        AddToManager();
    }
    else if (!should && m_IsAddedToManager != 0)
    {
        m_IsAddedToManager = 0;
        RemoveFromManager();
    }
}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (m_IsAddedToManager == 0)
        return;
    m_IsAddedToManager = 0;
    RemoveFromManager();
}
