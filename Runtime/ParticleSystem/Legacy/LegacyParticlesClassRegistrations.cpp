/*
 * Registers the abstract emitter base first, then the ellipsoid emitter, then the animator,
 * through each class's static registration.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticlesClassRegistrations.h"

#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"

void InvokeLegacyParticlesClassRegistrations()
{
    ParticleEmitter::StaticRegisterClassID();
    EllipsoidParticleEmitter::StaticRegisterClassID();
    ParticleAnimator::StaticRegisterClassID();
}
