// Scales the drawn size of particles by curves over their speed mapped into a range.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleArrays;

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    static constexpr uint32_t kRandomSalt = static_cast<uint32_t>(-209354897);

    SizeBySpeedModule();

    // The same over each particle's speed mapped into the range.
    void Update(const ParticleArrays& particles, float* const sizes[3]) const;

    // range.x stays at least 0.001 below range.y.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_Range, "range");
        transfer.Transfer(m_SeparateAxes, "separateAxes");
        transfer.Align();
    }

    MinMaxCurve m_Curve;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    Vector2f m_Range;
    bool m_SeparateAxes;
};
