// Adds a velocity from per-axis curves over the particle's age, for the current step only.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/ParticleSystem/Modules/AxisCurvesModule.h"

class VelocityModule : public AxisCurvesModule
{
public:
    static const char* GetTypeString() { return "VelocityModule"; }
    VelocityModule();
    // Adds the curves' velocity of the particles' age to their animated velocity.
    void Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                float dt);
    // Closed form for every particle: the displacement the curves caused over its age, and
    // their velocity at that age.
    void UpdateProcedural(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Align();
    }
};
