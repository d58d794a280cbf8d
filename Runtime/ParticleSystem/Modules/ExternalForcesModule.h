// Pushes particles with the scene's wind zones, scaled by a multiplier: the zones are sampled on
// the main thread before the update job, which reads only the samples.
#pragma once

#include <cstddef>

#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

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

    // Room for one sample per registered zone and the wind time (the time since the level
    // loaded); main thread.
    static void PrepareWind(const PlaybackSettings& settings, PlaybackState& state, float windTime);
    // Position, forward axis, mode, radius and pulsing strength of every zone; main thread.
    static void SampleWindZones(const PlaybackSettings& settings, PlaybackState& state);
    // Directional zones push every particle along their axis, spherical ones towards their
    // centre with a falloff, when their sphere touches the system's bounds.
    void Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                float dt) const;
    static void ReleaseWind(PlaybackState& state);

    float m_Multiplier;
};
