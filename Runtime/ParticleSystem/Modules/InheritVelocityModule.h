// Adds a share of the emitter's velocity, at each particle's birth or current, to particles of a
// world-space system.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

enum InheritVelocityMode : int32_t
{
    kInheritVelocityInitial = 0,
    kInheritVelocityCurrent = 1,
};

class InheritVelocityModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "InheritVelocityModule"; }
    InheritVelocityModule();
    // World-space systems only: the emitter's current or birth velocity times the curve at the
    // particles' age into their animated velocity (constant birth shares were added at birth).
    void Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from, size_t to) const;

    // The share stays within ±100000.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Curve, "m_Curve");
    }

    int32_t m_Mode;
    MinMaxCurve m_Curve;
};
