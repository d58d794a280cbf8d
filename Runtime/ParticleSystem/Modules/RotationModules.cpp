#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

namespace
{
// 45 degrees per second about z; nothing about x and y.
void SetRotationCurveDefaults(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    x.SetScalar(0.0f);
    y.SetScalar(0.0f);
    z.SetScalar(0.7853982f);
}
}

RotationModule::RotationModule() : ParticleSystemModule(false), m_SeparateAxes(false)
{
    SetRotationCurveDefaults(m_X, m_Y, m_Curve);
}

RotationBySpeedModule::RotationBySpeedModule() : ParticleSystemModule(false), m_SeparateAxes(false), m_Range(0.0f, 1.0f)
{
    SetRotationCurveDefaults(m_X, m_Y, m_Curve);
}

void RotationBySpeedModule::CheckConsistency()
{
    if (m_Range.x + 0.001f >= m_Range.y)
        m_Range.y = m_Range.x + 0.001f;
}
