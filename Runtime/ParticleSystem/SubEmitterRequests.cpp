/*
 * Turns births and deaths of a system's particles into emission requests for its sub-emitters.
 * Each table entry carries a copy of the sub-system's emission settings, and the requests collect
 * in the parent's SubEmitterFrame up to a set capacity. Removing a particle queues its death
 * requests first.
 */
#include "Runtime/ParticleSystem/SubEmitterRequests.h"

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

void SubEmitterEntry::Fill(ParticleSystem& subSystem)
{
    subSystem.UpdateOptionalArrays();
    system = &subSystem;
    emission = subSystem.GetEmissionModule();
    // Points into this entry's own copy of the module, so Fill must run once the entry is in its
    // final place; a copied entry would still draw from the original's generator.
    random = &emission.m_Random;
    PlaybackState& subState = subSystem.GetState();
    subState.stopped = true;
    subState.isSubEmitter = true;
    subState.settingsDirty = true;
}

void SubEmitterFrame::Release()
{
    for (dynamic_array<SubEmitterEntry>& table : tables)
        table.clear();
    requests.clear();
    // With zero capacity, further requests are refused until a new one is set.
    requestCapacity = 0;
}

void GetParticleWorldState(const PlaybackSettings& settings, const PlaybackState& state, const ParticleArrays& particles, size_t i,
                           Vector3f& position, Vector3f& velocity)
{
    position = Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
    velocity = Vector3f(particles.velocity[0][i] + particles.animatedVelocity[0][i], particles.velocity[1][i] + particles.animatedVelocity[1][i],
                        particles.velocity[2][i] + particles.animatedVelocity[2][i]);
    // With moveWithTransform the arrays are in local space. Velocity is transformed as a vector,
    // so the translation does not affect it.
    if (!settings.moveWithTransform)
        return;
    position = state.localToWorld.MultiplyPoint3(position);
    velocity = state.localToWorld.MultiplyVector3(velocity);
}

void QueueSubEmitterRequest(EmissionState& emissionState, const SubEmitterEntry& entry, const PlaybackSettings& settings,
                            PlaybackState& state, const ParticleArrays& particles, SubEmitterKind kind, int32_t subEmitterIndex,
                            size_t i, float time, float stepLength, float duration)
{
    if (entry.system == nullptr)
        return;
    Vector3f position;
    Vector3f velocity;
    GetParticleWorldState(settings, state, particles, i, position, velocity);
    XorShift128& random = *entry.random;
    int32_t count = 0;
    uint32_t rateCount = 0;
    if (kind == kSubEmitterBirth)
    {
        // The interval's start is clamped: time 0.01 with a step of 0.02 starts at 0, not at
        // −0.01.
        count = entry.emission.ComputeEmission(emissionState, rateCount, velocity, std::max(time - stepLength, 0.0f), time, stepLength,
                                               duration, random);
    }
    else
    {
        // Other kinds have no rate over time and use the first burst alone.
        if (entry.emission.m_BurstCount == 0)
            return;
        count = entry.emission.DrawBurstCount(0, random);
    }
    SubEmitterFrame& frame = state.subEmitterFrame;
    if (count <= 0 || frame.requests.size() >= frame.requestCapacity)
        return;
    frame.requests.push_back(SubEmitterEmitRequest{emissionState.inverseAmount, emissionState.fraction, position, velocity, kind,
                                                   subEmitterIndex, count, static_cast<int32_t>(rateCount), stepLength, time, 0.0f});
}

void QueueDeathRequests(const PlaybackSettings& settings, PlaybackState& state, const ParticleArrays& particles, size_t i)
{
    const dynamic_array<SubEmitterEntry>& deaths = state.subEmitterFrame.tables[kSubEmitterDeath];
    for (size_t j = 0; j < deaths.size(); ++j)
    {
        // A new state for each entry, so no emission fraction carries over between deaths.
        EmissionState fresh;
        QueueSubEmitterRequest(fresh, deaths[j], settings, state, particles, kSubEmitterDeath, static_cast<int32_t>(j), i, 0.0001f,
                               0.0001f, 1.0f);
    }
}

// Removes by moving the last particle into the gap: with count 5 and i 1, count becomes 4 and
// particle 4 lands in slot 1. A caller walking the array must therefore visit slot i again, and
// count must be above zero on entry. The death requests come first because they read the slot that
// the copy overwrites.
void KillParticle(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t i, size_t& count)
{
    QueueDeathRequests(settings, state, particles, i);
    --count;
    if (i != count)
        particles.CopyParticle(i, count);
}
