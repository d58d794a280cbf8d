// Adds a velocity from per-axis curves over the particle's age, for the current step only.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class VelocityModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "VelocityModule"; }
    VelocityModule();
    // Adds the curves' velocity of the particles' age to their animated velocity.
    void Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                float dt);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    bool m_InWorldSpace;
};
