// Limits the speed of particles, as a whole or per axis, removing the excess at the dampen rate.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ClampVelocityModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    ClampVelocityModule();
    // Slows particles above the limit towards it by the dampen factor (per axis or by magnitude).
    void Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                float dt);

    // dampen within 0..1; no negative limits.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_Magnitude, "magnitude");
        transfer.Transfer(m_SeparateAxis, "separateAxis");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(m_Dampen, "dampen");
    }

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    MinMaxCurve m_Magnitude;
    bool m_InWorldSpace;
    bool m_SeparateAxis;
    float m_Dampen;
};
