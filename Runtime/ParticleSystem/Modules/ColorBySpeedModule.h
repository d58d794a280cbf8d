// Tints the drawn colour of particles by a gradient over their speed mapped into a range.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleArrays;

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    static constexpr uint32_t kRandomSalt = 1089181156u;

    ColorBySpeedModule();

    // Multiplies the render colours by the module's colour at each particle's speed mapped
    // into the range.
    void Apply(const ParticleArrays& particles, ColorRGBA32* colors) const;

    // range.x stays at least 0.001 below range.y.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Gradient, "gradient");
        transfer.Transfer(m_Range, "range");
    }

    MinMaxGradient m_Gradient;
    Vector2f m_Range;
};
