/*
 * Turns force curves into velocity changes in two ways. Update steps a range of particles by force
 * times dt, while ApplyProcedural adds the whole effect since birth at once from integrals of the
 * same curves. Both fetch the same space matrix and, unless factors are drawn per step, derive the
 * random factors from the particle's seed.
 */
#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/ParticleSystem/MinMaxCurveIntegral.h"
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"

namespace
{
// Shared by Update and ApplyProcedural, so a particle gets the same factors on either path.
constexpr uint32_t kForceModuleSalt = 306581307u;
}

ForceModule::ForceModule() : m_RandomizePerFrame(false), m_Random(0)
{
}

void ForceModule::Update(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles, size_t from,
                         size_t to, float dt)
{
    const Matrix4x4f* space = ParticleModuleSpaceMatrix(m_InWorldSpace, settings, state);
    if (IsConstant() && !m_RandomizePerFrame)
    {
        // One force for all: its step is added as the loop below would add it to each particle.
        const float none[3] = {0.0f, 0.0f, 0.0f};
        // Constant curves ignore age and random factors, so zeros do for both.
        const Vector3f force = Evaluate(0.0f, none, space);
        AddToEachParticle(particles.velocity, from, to, Vector3f(force.x * dt, force.y * dt, force.z * dt));
        return;
    }
    // Per-step factors are drawn whatever the curves' modes: the generator's sequence counts them.
    const bool usesRandom = UsesRandom();
    for (size_t i = from; i < to; ++i)
    {
        float r[3] = {0.0f, 0.0f, 0.0f};
        // Three draws per particle in index order: the range and its order decide which particle
        // gets which factors.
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

void ForceModule::ApplyProcedural(const PlaybackSettings& settings, const PlaybackState& state, ParticleArrays& particles) const
{
    // Null means the curves are already in simulation space.
    const Matrix4x4f* space = ParticleModuleSpaceMatrix(m_InWorldSpace, settings, state);
    const bool usesRandom = UsesRandom();
    // Built once for the call, outside the loop. The first set integrates once and yields
    // velocity, the second integrates twice and yields displacement.
    const MinMaxCurveIntegral once[3] = {{m_X, false}, {m_Y, false}, {m_Z, false}};
    const MinMaxCurveIntegral twice[3] = {{m_X, true}, {m_Y, true}, {m_Z, true}};
    const size_t count = particles.GetParticleCount();
    for (size_t i = 0; i < count; ++i)
    {
        float r[3] = {0.0f, 0.0f, 0.0f};
        if (usesRandom)
            ParticleAxisRandoms(particles.randomSeed[i], kForceModuleSalt, r);
        // Only the inverse lifetime is stored, so the lifetime in seconds is recovered here.
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        const float t = particles.agePercent[i] * 0.01f;
        // Integrals over normalised age, turned into ones over seconds.
        Vector3f dv(once[0].Evaluate(t, r[0]), once[1].Evaluate(t, r[1]), once[2].Evaluate(t, r[2]));
        Vector3f dp(twice[0].Evaluate(t, r[0]), twice[1].Evaluate(t, r[1]), twice[2].Evaluate(t, r[2]));
        // One factor of lifetime per integration. A constant force of 2, a lifetime of 5 s and an
        // age of 50% give integrals of 1 and 0.25: the velocity is 1 * 5 = 5, which is 2 * 2.5 s,
        // and the displacement 0.25 * 25 = 6.25, which is half of 2 * 2.5 squared.
        dv = Vector3f(dv.x * lifetime, dv.y * lifetime, dv.z * lifetime);
        const float lifetime2 = lifetime * lifetime;
        dp = Vector3f(dp.x * lifetime2, dp.y * lifetime2, dp.z * lifetime2);
        if (space != nullptr)
        {
            // One matrix serves the particle's whole age, so it can be applied to the integrals
            // instead of to the force.
            dv = space->MultiplyVector3(dv);
            dp = space->MultiplyVector3(dp);
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            // Adds the force's share only; travel from the velocity the particle already had is
            // not included.
            particles.position[axis][i] += dp[axis];
            particles.velocity[axis][i] += dv[axis];
        }
    }
}
