#include <algorithm>

#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"

namespace
{
// The size factors default to the constant curve 1, evaluated as a curve.
void SetSizeCurveDefaults(MinMaxCurve& curve)
{
    curve.SetMode(kMinMaxCurveCurve);
}
}

SizeModule::SizeModule() : ParticleSystemModule(false), m_SeparateAxes(false)
{
    SetSizeCurveDefaults(m_Curve);
    SetSizeCurveDefaults(m_Y);
    SetSizeCurveDefaults(m_Z);
}

SizeBySpeedModule::SizeBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f), m_SeparateAxes(false)
{
    SetSizeCurveDefaults(m_Curve);
    SetSizeCurveDefaults(m_Y);
    SetSizeCurveDefaults(m_Z);
}

void SizeBySpeedModule::CheckConsistency()
{
    m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f);
}
