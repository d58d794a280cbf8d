#include "Runtime/ParticleSystem/Modules/TriggerModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

TriggerModule::TriggerModule()
    : ParticleSystemModule(false),
      m_Inside(kParticleOverlapKill),
      m_Outside(kParticleOverlapIgnore),
      m_Enter(kParticleOverlapIgnore),
      m_Exit(kParticleOverlapIgnore),
      m_RadiusScale(1.0f)
{
}

void TriggerModule::CheckConsistency()
{
    m_RadiusScale = RaiseModuleValue(m_RadiusScale, 0.01f);
}
