#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

EmissionModule::EmissionModule() : ParticleSystemModule(true), m_Type(0), m_BurstCount(0), m_Random(0)
{
    m_Rate.SetScalar(10.0f);
    for (int32_t i = 0; i < kMaxBursts; ++i)
    {
        m_BurstTime[i] = 0.0f;
        m_BurstMinCount[i] = 30;
        m_BurstMaxCount[i] = 30;
    }
}

void EmissionModule::CheckConsistency()
{
    m_Rate.SetScalar(RaiseModuleValue(m_Rate.GetScalar(), 0.0f));
    // Only four slots exist; negative counts would shrink the live arrays.
    m_BurstCount = std::clamp<int32_t>(m_BurstCount, 0, kMaxBursts);
    for (int32_t i = 0; i < kMaxBursts; ++i)
    {
        m_BurstMinCount[i] = std::max(m_BurstMinCount[i], 0);
        m_BurstMaxCount[i] = std::max(m_BurstMaxCount[i], 0);
    }
    for (int32_t i = 0; i < m_BurstCount; ++i)
    {
        m_BurstTime[i] = m_BurstTime[i] > 0.0f ? m_BurstTime[i] : 0.0f;
        if (static_cast<float>(m_BurstMinCount[i]) > static_cast<float>(m_BurstMaxCount[i]))
            m_BurstMaxCount[i] = m_BurstMinCount[i];
    }
}
