#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

VelocityModule::VelocityModule() : ParticleSystemModule(false), m_InWorldSpace(false)
{
    m_X.SetScalar(0.0f);
    m_Y.SetScalar(0.0f);
    m_Z.SetScalar(0.0f);
}

InheritVelocityModule::InheritVelocityModule() : ParticleSystemModule(false), m_Mode(kInheritVelocityInitial)
{
    m_Curve.SetScalar(0.0f);
}

void InheritVelocityModule::CheckConsistency()
{
    ClampCurveScalar(m_Curve, -100000.0f, 100000.0f);
}

ClampVelocityModule::ClampVelocityModule()
    : ParticleSystemModule(false), m_InWorldSpace(false), m_SeparateAxis(false), m_Dampen(1.0f)
{
    for (MinMaxCurve* curve : {&m_X, &m_Y, &m_Z, &m_Magnitude})
        curve->SetScalar(1.0f);
}

void ClampVelocityModule::CheckConsistency()
{
    m_Dampen = ClampModuleValue(m_Dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&m_X, &m_Y, &m_Z, &m_Magnitude})
        curve->SetScalar(RaiseModuleValue(curve->GetScalar(), 0.0f));
}
