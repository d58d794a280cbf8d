// Accelerates particles by per-axis curves over their age, in simulation or world space.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/ParticleSystem/Modules/AxisCurvesModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"

class ForceModule : public AxisCurvesModule
{
public:
    static const char* GetTypeString() { return "ForceModule"; }
    ForceModule();
    // Adds the force curves times dt to the velocity; per-step factors with randomizePerFrame.
    void Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                float dt);
    // Closed form for every particle (per-particle factors only): the velocity and the
    // displacement the force caused over its age.
    void ApplyProcedural(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Transfer(m_RandomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    bool m_RandomizePerFrame;
    // Draws the per-step factors; never reseeded.
    XorShift128 m_Random;
};
