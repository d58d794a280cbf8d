// Adds angular velocity from curves over the particle's speed mapped into a range.
#pragma once

#include <cstddef>

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    RotationBySpeedModule();
    // Adds the curves' angular velocity at the particles' speed within the range.
    void Update(ParticleArrays& particles, size_t from, size_t to, float randomizeRotationDirection) const;

    // range.y stays at least 0.001 above range.x.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_SeparateAxes, "separateAxes");
        transfer.Align();
        transfer.Transfer(m_Range, "range");
    }

    MinMaxCurve m_X;
    MinMaxCurve m_Y;
    MinMaxCurve m_Curve;
    bool m_SeparateAxes;
    Vector2f m_Range;
};
