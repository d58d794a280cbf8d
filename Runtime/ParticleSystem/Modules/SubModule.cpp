/*
 * Resolves sub-emitter slots to particle systems and queues emission for the birth sub-emitters of
 * living particles. The two getters share one collector over a slot range, while Update works from
 * the birth table in the playback state instead of the slots.
 */
#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

int32_t SubModule::CollectSubEmitters(int32_t first, int32_t count, ParticleSystem** out) const
{
    int32_t found = 0;
    // Cleared first because hits are packed to the front: if only the second slot of a kind
    // resolves, out is {system, null} and the count is 1.
    for (int32_t i = 0; i < count; ++i)
        out[i] = nullptr;
    for (int32_t i = first; i < first + count; ++i)
    {
        Object* object = m_SubEmitters[i].Get();
        if (object != nullptr && object->GetClassID() == ParticleSystem::kClassID)
            out[found++] = static_cast<ParticleSystem*>(object);
    }
    return found;
}

int32_t SubModule::GetSubEmitters(ParticleSystem* out[kSlots]) const
{
    return CollectSubEmitters(0, kSlots, out);
}

int32_t SubModule::GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[2]) const
{
    return CollectSubEmitters(int32_t(kind) * 2, 2, out);
}

void SubModule::Update(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                       float dt)
{
    const dynamic_array<SubEmitterEntry>& births = state.subEmitterFrame.tables[kSubEmitterBirth];
    if (from == to || births.empty())
        return;
    for (size_t b = 0; b < births.size() && b < ParticleArrays::kMaxEmitAccumulators; ++b)
    {
        const SubEmitterEntry& entry = births[b];
        float* accumulator = particles.emitAccumulator[b].data();
        for (size_t i = from; i < to; ++i)
        {
            // Age in seconds past the delay: 50 percent of a 4 second life (inverse 0.25) is 2,
            // and a delay of 0.5 leaves 1.5.
            const float t = particles.agePercent[i] * 0.01f / particles.invStartLifetime[i] - entry.startDelay;
            // The negated form also skips a NaN time.
            if (!(t >= 0.0f && t < entry.duration))
                continue;
            EmissionState emission;
            // The particle's fraction goes in here and is stored back after the request, so a
            // partial emission carries over to the next step.
            emission.fraction = accumulator[i];
            QueueSubEmitterRequest(emission, entry, settings, state, particles, kSubEmitterBirth, static_cast<int32_t>(b), i, t, dt,
                                   entry.duration);
            accumulator[i] = emission.fraction;
        }
    }
}
