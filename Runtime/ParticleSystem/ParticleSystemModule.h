// The base of every particle module: the stored "enabled" flag. A disabled module is skipped by
// every phase of the update. Modules are plain classes owned by their system; their operations
// are non-virtual.
#pragma once

#include "Runtime/Core/PPtr.h"

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabled) : m_Enabled(enabled) {}
    virtual ~ParticleSystemModule() = default;
    ParticleSystemModule(const ParticleSystemModule&) = default;
    ParticleSystemModule& operator=(const ParticleSystemModule&) = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // The head of every module's stored form; references: none.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.Align();
    }

    bool m_Enabled;
};

// A reference held untyped and stored under the type name of Target (which needs only kClassName),
// for classes this module does not link against.
template<class Target, class TransferFunction>
void TransferParticleModuleReference(TransferFunction& transfer, PPtr<Object>& reference, const char* name)
{
    PPtr<Target> typed(reference.GetInstanceID());
    transfer.Transfer(typed, name);
    if (transfer.IsReadingPPtr())
        reference.SetInstanceID(typed.GetInstanceID());
}
