// Scales the drawn size of particles by curves over their speed mapped into a range.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    SizeBySpeedModule();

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
