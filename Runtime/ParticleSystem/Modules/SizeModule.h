// Scales the drawn size of particles by curves over their age (render time only).
#pragma once

#include "Runtime/ParticleSystem/Modules/SizeCurvesModule.h"

class SizeModule : public SizeCurvesModule
{
public:
    static const char* GetTypeString() { return "SizeModule"; }
    static constexpr uint32_t kRandomSalt = static_cast<uint32_t>(-1926462415);

    SizeModule();

    // Multiplies the render sizes (x, and y and z with 3D size) by the curves at each particle's
    // normalised age, floored at 0.
    void Update(const ParticleArrays& particles, float* const sizes[3]) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferCurves(transfer);
        transfer.Transfer(m_SeparateAxes, "separateAxes");
        transfer.Align();
    }
};
