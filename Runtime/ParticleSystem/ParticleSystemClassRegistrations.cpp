/*
 * Forwards to ParticleSystem's static registration, the one class registered here.
 */
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"

#include "Runtime/ParticleSystem/ParticleSystem.h"

void InvokeParticleSystemClassRegistrations()
{
    ParticleSystem::StaticRegisterClassID();
}
