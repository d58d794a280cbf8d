#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

InitialModule::InitialModule()
    : ParticleSystemModule(true),
      m_RandomizeRotationDirection(0.0f),
      m_GravityModifier(0.0f),
      m_LegacyInheritVelocity(0.0f),
      m_MaxNumParticles(1000),
      m_Size3D(false),
      m_Rotation3D(false),
      m_Random(0)
{
    m_StartLifetime.SetScalar(5.0f);
    m_StartSpeed.SetScalar(5.0f);
    m_StartSize.SetScalar(1.0f);
    m_StartSizeY.SetScalar(1.0f);
    m_StartSizeZ.SetScalar(1.0f);
    m_StartRotationX.SetScalar(0.0f);
    m_StartRotationY.SetScalar(0.0f);
    m_StartRotation.SetScalar(0.0f);
}

void InitialModule::CheckConsistency()
{
    ClampCurveScalar(m_StartLifetime, 0.05f, 100000.0f);
    ClampCurveScalar(m_StartSpeed, -100000.0f, 100000.0f);
    ClampCurveScalar(m_StartSize, 0.0f, 100000.0f);
    ClampCurveScalar(m_StartSizeY, 0.0f, 100000.0f);
    ClampCurveScalar(m_StartSizeZ, 0.0f, 100000.0f);
    m_GravityModifier = ClampModuleValue(m_GravityModifier, -100000.0f, 100000.0f);
    m_MaxNumParticles = m_MaxNumParticles < 0 ? 0 : m_MaxNumParticles;
    m_RandomizeRotationDirection = ClampModuleValue(m_RandomizeRotationDirection, 0.0f, 1.0f);
}
