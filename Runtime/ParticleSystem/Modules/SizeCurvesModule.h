// What the modules scaling the drawn size share (over age, over speed): a curve for x (all axes
// unless separate) and for y and z, each the constant curve 1 by default, and the scaling of the
// render sizes by them at a time each particle gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleArrays;

class SizeCurvesModule : public ParticleSystemModule
{
public:
    SizeCurvesModule();

    // The curves' part of the stored form, after enabled.
    template<class TransferFunction>
    void TransferCurves(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
    }

    MinMaxCurve m_Curve;
    MinMaxCurve m_Y;
    MinMaxCurve m_Z;
    bool m_SeparateAxes;

protected:
    // Multiplies x only, or x, y and z with 3D size (by their own curves only with separateAxes),
    // by the curves at timeOf(i), floored at 0; the same random factor serves every axis of a
    // particle.
    template<class TimeOf>
    void ScaleRenderSizes(const ParticleArrays& particles, float* const sizes[3], uint32_t salt, TimeOf timeOf) const;
};
