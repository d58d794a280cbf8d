// The closed-form fast-forward: the steps of a procedural system only record what they emitted
// when, and its particles are computed from those records once, at the end.
#include <algorithm>

#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/dynamic_array.h"

// Records one step's emission, cut so that all queued counts together stay within the particle
// limit. With a limit of 100, 90 queued and a count of 30, min(100, 120) - 90 admits 10.
void ParticleSystem::QueueDeferredEmission(uint32_t rateCount, int32_t count, float emitterTime, float step)
{
    PlaybackState& state = *m_State;
    // Summed in 64 bits, since the 32-bit counts of many records could overflow together.
    int64_t queued = 0;
    for (const DeferredEmission& record : state.deferredEmissions)
        queued += record.count;
    const int64_t limit = std::max(m_Shared.initialModule->m_MaxNumParticles, 0);
    const int64_t admitted = std::min(limit, queued + std::max(count, 0)) - queued;
    // Reached with a full queue as well as with a zero or negative count, so no empty record is
    // stored.
    if (admitted <= 0)
        return;
    const EmissionState& emission = state.emissionState;
    state.deferredEmissions.push_back(
        DeferredEmission{emitterTime, 0.0f, emission.fraction, emission.inverseAmount * step, static_cast<int32_t>(admitted), rateCount});
}

// Rebuilds the particle array from the queue: start values, shape placement, start speed, motion
// under gravity up to each particle's age, then the enabled modules. Particles present before are
// dropped, except when the queue is empty, which leaves the array alone.
void ParticleSystem::UpdateProcedural()
{
    PlaybackState& state = *m_State;
    const PlaybackSettings& settings = *m_Settings;
    dynamic_array<DeferredEmission>& queue = state.deferredEmissions;
    if (queue.empty())
        return;
    InitialModule& initial = *m_Shared.initialModule;
    const Vector3f g = initial.GetGravity(settings, state);
    ParticleArrays& particles = GetParticles();
    particles.Resize(0);
    size_t total = 0;
    for (const DeferredEmission& record : queue)
        total += static_cast<size_t>(std::max(record.count, 0));
    // Rounds the capacity up to a multiple of 64, so 70 particles reserve 128.
    particles.Reserve((total + 63) / 64 * 64);

    // Record k owns the particles from firsts[k] up to but not including firsts[k + 1]; the extra
    // last entry closes the range of the last record.
    dynamic_array<size_t> firsts(kMemTempAlloc);
    firsts.resize_uninitialized(queue.size() + 1);
    for (size_t k = 0; k < queue.size(); ++k)
    {
        firsts[k] = particles.GetParticleCount();
        initial.InitializeDeferred(settings, state, particles, queue[k]);
    }
    const size_t count = particles.GetParticleCount();
    firsts[queue.size()] = count;
    if (m_ShapeModule.m_Enabled)
        m_ShapeModule.PlaceParticles(state, particles, GetEmissionMatrix(), 0, true);

    for (size_t k = 0; k < queue.size(); ++k)
    {
        // Has to precede the loop below, which integrates from the velocity left by this call.
        ApplyStartSpeedAndInheritance(firsts[k], firsts[k + 1], state.emitterVelocity, queue[k].emitterTime);
        // An agePercent of 50 with an inverse lifetime of 0.25 gives 0.5 / 0.25, an age of 2
        // seconds.
        for (size_t i = firsts[k]; i < firsts[k + 1]; ++i)
        {
            // The age the particle was started with: its record's elapsed time and its spread
            // over the emitting step.
            const float age = particles.agePercent[i] * 0.01f / particles.invStartLifetime[i];
            for (int axis = 0; axis < 3; ++axis)
            {
                // The position needs the velocity at birth, so it is moved before the velocity is
                // changed. With velocity 3, gravity -10 and age 2 the offset is 6 - 20 = -14 and
                // the velocity becomes -17.
                particles.position[axis][i] += particles.velocity[axis][i] * age + 0.5f * g[axis] * age * age;
                particles.velocity[axis][i] += g[axis] * age;
            }
        }
    }
    // Records from the first that yields nothing on have no live particle left.
    size_t kept = queue.size();
    // Only the tail is trimmed; an empty record followed by one with particles stays. Three
    // records with firsts 0, 5, 5 and a count of 5 leave just the first, and a count of 0 empties
    // the queue.
    while (kept > 0 && firsts[kept - 1] == count)
        --kept;
    queue.resize_uninitialized(kept);

    const float randomizeRotationDirection = initial.m_RandomizeRotationDirection;
    if (m_Shared.rotationModule->m_Enabled)
        m_Shared.rotationModule->UpdateProcedural(particles, randomizeRotationDirection);
    if (m_VelocityModule->m_Enabled)
        m_VelocityModule->UpdateProcedural(settings, state, particles);
    if (m_ForceModule->m_Enabled)
        m_ForceModule->ApplyProcedural(settings, state, particles);
}
