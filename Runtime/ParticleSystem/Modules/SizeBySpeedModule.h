// Scales the drawn size of particles by curves over their speed mapped into a range.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/Modules/SizeCurvesModule.h"

class SizeBySpeedModule : public SizeCurvesModule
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
        TransferCurves(transfer);
        transfer.Transfer(m_Range, "range");
        transfer.Transfer(m_SeparateAxes, "separateAxes");
        transfer.Align();
    }

    Vector2f m_Range;
};
