// The base of every component that can be switched on and off. A behaviour is a member of
// its update lists exactly while it is enabled and its game object is active in the hierarchy.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"

class Behaviour : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Behaviour, Vorna::Component, 8)
public:
    enum : uint32_t
    {
        // Meta flags of the stored enabled byte.
        kEnabledFieldMetaFlags = 0x0101,
    };

    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // Operations behaviours add, in table order.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Each concrete class decides which list(s) it joins and leaves.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Enabled, "m_Enabled", kEnabledFieldMetaFlags);
        transfer.Align();
    }

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager != 0; }
    // Joins or leaves the lists so that membership equals (enabled and active).
    void UpdateEnabledState(bool active);

private:
    uint8_t m_Enabled;
    uint8_t m_IsAddedToManager;
};
