#include "Runtime/ParticleSystem/Modules/ForceModule.h"

ForceModule::ForceModule() : ParticleSystemModule(false), m_InWorldSpace(false), m_RandomizePerFrame(false), m_Random(0)
{
    m_X.SetScalar(0.0f);
    m_Y.SetScalar(0.0f);
    m_Z.SetScalar(0.0f);
}
