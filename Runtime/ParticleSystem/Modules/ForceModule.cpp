#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"

namespace
{
constexpr uint32_t kForceModuleSalt = 306581307u;
}

ForceModule::ForceModule() : m_RandomizePerFrame(false), m_Random(0)
{
}

void ForceModule::Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from,
                         size_t to, float dt)
{
    const Matrix4x4f* space = ParticleModuleSpaceMatrix(m_InWorldSpace, settings, state);
    // Per-step factors are drawn whatever the curves' modes: the generator's sequence counts them.
    const bool usesRandom = UsesRandom();
    for (size_t i = from; i < to; ++i)
    {
        float r[3] = {0.0f, 0.0f, 0.0f};
        if (m_RandomizePerFrame)
        {
            for (int axis = 0; axis < 3; ++axis)
                r[axis] = m_Random.NextFraction();
        }
        else if (usesRandom)
            ParticleAxisRandoms(particles.randomSeed[i], kForceModuleSalt, r);
        const float t = particles.agePercent[i] * 0.01f;
        const Vector3f force = Evaluate(t, r, space);
        particles.velocity[0][i] += force.x * dt;
        particles.velocity[1][i] += force.y * dt;
        particles.velocity[2][i] += force.z * dt;
    }
}
