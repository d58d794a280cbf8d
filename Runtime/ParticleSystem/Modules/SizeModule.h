// Scales the drawn size of particles by curves over their age (render time only).
#pragma once

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class SizeModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "SizeModule"; }
    SizeModule();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_SeparateAxes, "separateAxes");
        transfer.Align();
    }

    MinMaxCurve m_Curve;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    bool m_SeparateAxes;
};
