// Places one particle by hand, as the collision, trigger and sub-emitter tests need them.
#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"

// Appends a particle of size 0.2 at rest in age, without animated velocity; its index.
inline size_t AddParticleForTests(ParticleArrays& particles, const Vector3f& position, const Vector3f& velocity, float invLifetime = 1.0f)
{
    const size_t i = particles.GetParticleCount();
    particles.Reserve(i + 1);
    particles.Resize(i + 1);
    for (int axis = 0; axis < 3; ++axis)
    {
        particles.position[axis][i] = (&position.x)[axis];
        particles.velocity[axis][i] = (&velocity.x)[axis];
        particles.animatedVelocity[axis][i] = 0.0f;
    }
    particles.size[0][i] = 0.2f;
    particles.agePercent[i] = 0.0f;
    particles.invStartLifetime[i] = invLifetime;
    return i;
}
