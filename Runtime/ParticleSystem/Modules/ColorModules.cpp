#include <algorithm>

#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"

ColorModule::ColorModule() : ParticleSystemModule(false)
{
    m_Gradient.m_MinMaxState = kMinMaxGradientGradient;
}

ColorBySpeedModule::ColorBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f)
{
    m_Gradient.m_MinMaxState = kMinMaxGradientGradient;
}

void ColorBySpeedModule::CheckConsistency()
{
    m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f);
}
