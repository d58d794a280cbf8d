#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"

#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"

void InvokeParticleSystemClassRegistrations()
{
    ParticleSystem::StaticRegisterClassID();
    RegisterParticleSystemModule();
}
