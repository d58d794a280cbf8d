// Adds angular velocity from curves over the particle's age.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class RotationModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "RotationModule"; }
    RotationModule();
    // Adds the curves' angular velocity at the particles' age, with the sign of their start
    // rotation.
    void Update(ParticleArrays& particles, size_t from, size_t to, float randomizeRotationDirection) const;
    // Closed form: adds to every particle's rotation what the curves turned it by over its age.
    void UpdateProcedural(ParticleArrays& particles, float randomizeRotationDirection) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_SeparateAxes, "separateAxes");
        transfer.Align();
    }

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Curve;
    bool m_SeparateAxes;
};
