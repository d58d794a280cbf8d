// Tints the drawn colour of particles by a gradient over their age (render time only).
#pragma once

#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleArrays;

class ColorModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "ColorModule"; }
    static constexpr uint32_t kRandomSalt = 1494990940u;

    ColorModule();

    // Multiplies the render colours by the module's colour at each particle's normalised age.
    void Apply(const ParticleArrays& particles, ColorRGBA32* colors) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Gradient, "gradient");
    }

    MinMaxGradient m_Gradient;
};
