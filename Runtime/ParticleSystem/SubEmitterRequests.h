// The bridge from a parent system's job to its sub-emitter systems: the per-frame table entry
// describing one sub-emitter, the request a job queues when a particle should make one emit,
// and the removal of a dead particle with its death requests. The job never touches the
// sub-systems' particles; the main thread applies the requests after it.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleSystem;
class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

struct SubEmitterEntry
{
    // The sub-system's emission settings with a copy of its generator.
    EmissionModule emission;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
    // What the parent's job draws from: the copy of the first of the parent's entries for this
    // sub-system, handed back to it after the job, so that parents sharing a sub-system in
    // concurrent jobs never write its generator.
    XorShift128* random = nullptr;

    // Main thread, before the parent's job: copies the sub-system's emission settings and marks it
    // as driven by a parent (stopped, a sub-emitter, no closed-form mode).
    void Fill(ParticleSystem& subSystem);
};

struct SubEmitterEmitRequest
{
    float inverseAmount;
    float fraction;
    // World space.
    Vector3f position;
    Vector3f velocity;
    int32_t kind;
    int32_t subEmitterIndex;
    int32_t count;
    int32_t rateCount;
    float stepLength;
    float time;
    // Parent time after the request that the new particles still have to be stepped by.
    float extraTime;
};

// One frame's tables (birth, collision, death) and the request buffer of fixed capacity.
struct SubEmitterFrame
{
    dynamic_array<SubEmitterEntry> tables[3];
    dynamic_array<SubEmitterEmitRequest> requests;
    size_t requestCapacity = 0;

    void Release();
};

// The particle's position and total velocity in world space.
void GetParticleWorldState(const PlaybackSettings& settings, const PlaybackState& state, const ParticleArrays& particles, size_t i,
                           Vector3f& position, Vector3f& velocity);
// Birth counts run the entry's emission over [max(time - stepLength, 0), time]; collision and
// death counts come from the first burst. A zero count or a full buffer drops the request.
void QueueSubEmitterRequest(EmissionState& emissionState, const SubEmitterEntry& entry, const PlaybackSettings& settings,
                            PlaybackState& state, const ParticleArrays& particles, SubEmitterKind kind, int32_t subEmitterIndex,
                            size_t i, float time, float stepLength, float duration);
// One request per death entry for particle i.
void QueueDeathRequests(const PlaybackSettings& settings, PlaybackState& state, const ParticleArrays& particles, size_t i);
// Death requests, then the last particle takes slot i; the caller looks at i again.
void KillParticle(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t i, size_t& count);
