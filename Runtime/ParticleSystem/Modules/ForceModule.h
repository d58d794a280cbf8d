// Accelerates particles by per-axis curves over their age, in simulation or world space.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"

class ForceModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ForceModule"; }
    ForceModule();
    // Adds the force curves times dt to the velocity; per-step factors with randomizePerFrame.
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
        transfer.Transfer(m_RandomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    bool m_InWorldSpace;
    bool m_RandomizePerFrame;
    // Draws the per-step factors; never reseeded.
    XorShift128 m_Random;
};
