// Pushes particles with the scene's wind zones, scaled by a multiplier.
#pragma once

#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ExternalForcesModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    ExternalForcesModule() : ParticleSystemModule(false), m_Multiplier(1.0f) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Multiplier, "multiplier");
    }

    float m_Multiplier;
};
