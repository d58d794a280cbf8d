// Places particles by hand, as the collision, trigger, sub-emitter, wind and billboard tests need
// them, and sets the emitter matrices the module tests run in.
#pragma once

#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

// An unrotated emitter at the origin, or one turned 90 degrees about z (x goes to y, y to -x).
inline void SetEmitterMatricesForTests(PlaybackState& state, bool turnedAboutZ)
{
    state.localToWorld.SetIdentity();
    if (turnedAboutZ)
    {
        state.localToWorld.Get(0, 0) = 0.0f;
        state.localToWorld.Get(1, 0) = 1.0f;
        state.localToWorld.Get(0, 1) = -1.0f;
        state.localToWorld.Get(1, 1) = 0.0f;
    }
    state.localToWorld.Invert(state.worldToLocal);
}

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

// Makes the arrays hold one particle at each position, at rest (no velocity of either kind).
inline void PlaceParticlesAtRestForTests(ParticleArrays& particles, const std::vector<Vector3f>& positions)
{
    particles.Reserve(positions.size());
    particles.Resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.position[axis][i] = positions[i][axis];
            particles.velocity[axis][i] = 0.0f;
            particles.animatedVelocity[axis][i] = 0.0f;
        }
}
