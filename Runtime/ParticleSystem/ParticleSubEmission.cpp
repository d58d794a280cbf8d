// The main-thread half of sub-emission: the per-frame tables and request capacity before a
// parent's job, and the particles the queued requests make in the sub-systems after it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

namespace
{
// Upper limit of the capacity CountSubEmitterWork returns; reaching it also ends that method's
// loop early.
constexpr int64_t kMaxSubEmitterRequests = 1024;
const SubEmitterKind kSubEmitterKinds[3] = {kSubEmitterBirth, kSubEmitterCollision, kSubEmitterDeath};

// The first entry of the frame, in kind and slot order, that drives the given system.
SubEmitterEntry* FindFirstEntry(SubEmitterFrame& frame, const ParticleSystem* system)
{
    for (SubEmitterKind kind : kSubEmitterKinds)
    {
        for (SubEmitterEntry& entry : frame.tables[kind])
        {
            if (entry.system == system)
                return &entry;
        }
    }
    return nullptr;
}

// Scripts called after the job may have destroyed a sub-system: only the entries whose system is
// still the live one of their slot are visited.
template<class Visit>
void VisitLiveEntries(const SubModule& module, const SubEmitterFrame& frame, Visit&& visit)
{
    for (SubEmitterKind kind : kSubEmitterKinds)
    {
        ParticleSystem* systems[2];
        // The module is asked again for its present sub-systems. A pointer stored in the table may
        // refer to a destroyed system, so it is compared with the slot's present one and never
        // followed.
        const int32_t count = module.GetSubEmitters(kind, systems);
        const dynamic_array<SubEmitterEntry>& table = frame.tables[kind];
        for (size_t i = 0; i < table.size() && static_cast<int32_t>(i) < count; ++i)
        {
            if (table[i].system == systems[i])
                visit(table[i], *systems[i]);
        }
    }
}
}

// Rebuilds the tables of all three kinds from the module's present sub-emitters. The result counts
// entries, so a system used in two slots counts twice.
int32_t ParticleSystem::GatherSubEmitters()
{
    SubEmitterFrame& frame = m_State->subEmitterFrame;
    int32_t total = 0;
    for (SubEmitterKind kind : kSubEmitterKinds)
    {
        ParticleSystem* systems[2];
        const int32_t count = m_SubModule->GetSubEmitters(kind, systems);
        dynamic_array<SubEmitterEntry>& table = frame.tables[kind];
        table.clear();
        table.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            ParticleSystem& sub = *systems[i];
            SubEmitterEntry& entry = table[i];
            if (kind == kSubEmitterBirth)
            {
                const PlaybackSettings& subSettings = *sub.m_Settings;
                entry.startDelay = subSettings.startDelay.Evaluate(0.0f, ParticleRandom01(subSettings.randomSeed, 0));
                // A looping sub-system has no end, which the largest float expresses.
                entry.duration = subSettings.looping ? std::numeric_limits<float>::max() : subSettings.lengthInSec;
                entry.startLifetime = sub.m_Shared.initialModule->m_StartLifetime.GetScalar();
            }
            entry.Fill(sub);
        }
        total += count;
    }
    // A sub-system in several slots draws its counts in one sequence, as from its own generator.
    for (SubEmitterKind kind : kSubEmitterKinds)
    {
        for (SubEmitterEntry& entry : frame.tables[kind])
        {
            // The first entry finds itself and keeps its generator; later ones are pointed at it.
            // A system in birth slot 0 and death slot 1 thus draws both counts from the birth
            // entry's generator. These pointers can lead into other entries, so the tables must
            // not be resized while they are in use.
            if (SubEmitterEntry* first = FindFirstEntry(frame, entry.system); first != &entry)
                entry.random = first->random;
        }
    }
    return total;
}

// The order matters: generators are written back, meshes acquired, requests turned into particles,
// meshes released, and the frame is let go last because the earlier steps read its tables.
void ParticleSystem::FinishSubEmission()
{
    SubEmitterFrame& frame = m_State->subEmitterFrame;
    VisitLiveEntries(*m_SubModule, frame, [](const SubEmitterEntry& entry, ParticleSystem& sub) {
        // Only the entry that owns the sequence writes it back; one redirected to another entry's
        // generator is skipped, so the advanced state is stored once.
        if (entry.random == &entry.emission.m_Random)
            sub.m_EmissionModule.m_Random = *entry.random;
    });
    if (!frame.requests.empty())
    {
        // Retained here rather than before the job: a sub-system whose own update finished first
        // has already let its mesh go.
        VisitLiveEntries(*m_SubModule, frame, [](const SubEmitterEntry&, ParticleSystem& sub) {
            if (sub.m_ShapeModule.m_Enabled)
                sub.m_ShapeModule.AcquireMeshData(sub, sub.m_State->worldToLocal);
        });
        ProcessSubEmitterRequests();
        VisitLiveEntries(*m_SubModule, frame, [](const SubEmitterEntry&, ParticleSystem& sub) { sub.m_ShapeModule.ReleaseMeshData(); });
    }
    frame.Release();
}

// Estimates the requests of a frame by replaying its steps as if no particle died and each one
// made a request in every step. With one entry, 10 particles and two steps emitting 5 each, total
// goes 15, 20 and sum 15, 35, so the result is 20 + 35 + 5 = 60.
int32_t ParticleSystem::CountSubEmitterWork(bool fastForward, int32_t entryCount, float dt)
{
    const PlaybackSettings& settings = *m_Settings;
    const float e = GetSubStepLength(fastForward, dt) * settings.speed;
    // The negated comparison also catches NaN. A step of zero would keep the loop condition below
    // true for good.
    if (!(e >= 0.0001f))
        return 0;
    int64_t total = static_cast<int64_t>(GetParticles().GetParticleCount());
    int64_t sum = 0;
    float t = m_State->emitterTime;
    EmissionState scratch;
    for (int64_t k = 1; static_cast<float>(k) * e <= dt; ++k)
    {
        float next = t + e;
        next = settings.looping ? std::fmod(next, settings.lengthInSec) : std::min(next, settings.lengthInSec);
        uint32_t rateCount = 0;
        // A looping time may wrap, so the step length is passed and not the difference: with
        // length 5, t = 4.9 and e = 0.2, next is 0.1 and next - t would be -4.8. Without looping
        // the time is clamped at 5, and the difference, 0.1, is the part left.
        total += ComputeEmission(scratch, rateCount, m_State->emitterVelocity, t, next, settings.looping ? e : next - t);
        sum += total;
        t = next;
        // Further steps could only raise a result that is clamped to the limit anyway.
        if (entryCount * sum >= kMaxSubEmitterRequests)
            break;
    }
    return static_cast<int32_t>(std::min<int64_t>(entryCount * (total + sum + 5), kMaxSubEmitterRequests));
}

void ParticleSystem::ProcessSubEmitterRequests()
{
    SubEmitterFrame& frame = m_State->subEmitterFrame;
    ParticleSystem* systems[3][2];
    int32_t counts[3];
    for (SubEmitterKind kind : kSubEmitterKinds)
        counts[kind] = m_SubModule->GetSubEmitters(kind, systems[kind]);
    for (const SubEmitterEmitRequest& request : frame.requests)
    {
        // The kind is checked before it indexes the tables, and the slot against the present
        // count, so a request for a slot no longer filled is dropped.
        if (request.kind < kSubEmitterBirth || request.kind > kSubEmitterDeath)
            continue;
        if (request.subEmitterIndex >= 0 && request.subEmitterIndex < counts[request.kind])
            systems[request.kind][request.subEmitterIndex]->EmitFromSubEmitterRequest(request);
    }
    frame.requests.clear();
}

// Places the new particles from index first onwards, steps only them through the time they missed,
// and then compacts the arrays with the number that is left.
void ParticleSystem::EmitFromSubEmitterRequest(const SubEmitterEmitRequest& request)
{
    if (request.count == 0)
        return;
    PlaybackState& state = *m_State;
    const PlaybackSettings& settings = *m_Settings;
    // The sub-system emits as if its emitter looked along the parent particle's velocity.
    const float length = Magnitude(request.velocity);
    // A parent almost at rest gets a zero direction, which avoids dividing by a tiny length; when
    // no rotation can be built, the identity takes its place.
    const Vector3f direction = length > 0.00001f ? request.velocity / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float a = std::fabs(direction.z);
    Matrix3x3f rotation;
    // The up vector tilts with the direction: along z it is (0, 1, 0), along y it is (0, 0, 1), so
    // in neither case is it parallel to the direction.
    if (!LookRotationToMatrix(direction, Vector3f(0.0f, a, 1.0f - a), &rotation))
        rotation.SetIdentity();
    Matrix4x4f frame(rotation);
    frame.Get(0, 3) = request.position.x;
    frame.Get(1, 3) = request.position.y;
    frame.Get(2, 3) = request.position.z;
    Vector3f velocity = request.velocity;
    if (settings.moveWithTransform)
    {
        // Position, axes and velocity must all move into the emitter's local space together. The
        // frame is copied first because the product is written over it.
        Matrix4x4f world = frame;
        MultiplyMatrices3x4(state.worldToLocal, world, frame);
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    // With looping and a length of 5, a request at time 12 emits as at time 2.
    const float t = settings.looping ? std::fmod(request.time, settings.lengthInSec) : request.time;
    int32_t n = request.count;
    size_t previousCount = 0;
    // The count may come back lower than requested; at 0 there is nothing to start.
    const size_t first = ReserveForEmission(n, previousCount);
    if (n == 0)
        return;
    EmissionState emission;
    emission.inverseAmount = request.inverseAmount;
    emission.fraction = request.fraction;
    StartParticles(emission, velocity, frame, first, request.stepLength, t, 0.0f, static_cast<uint32_t>(std::max(request.rateCount, 0)),
                   n);
    // The sub-system had no particles before this, so it may not be playing yet. It is set going
    // to simulate the new ones but marked stopped, with the present as its stop time.
    if (first == 0)
    {
        EnsurePlayingForSubEmission();
        state.stopped = true;
        state.stopTime = ParticleSystemFrameTime();
    }
    // The new particles catch up on the part of the parent's frame after the request.
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    const float fixedStep = time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
    if (fixedStep > 0.0001f)
    {
        // Only whole fixed steps are made: 0.05 extra with a step of 0.02 gives two, and the
        // remaining 0.01 is not simulated. The check above keeps a zero step from looping forever.
        for (float extra = request.extraTime; extra >= fixedStep; extra -= fixedStep)
            StepSimulation(first, &n, fixedStep);
    }
    // Steps may have lowered n through deaths; clamping at 0 keeps a negative value from becoming
    // a huge unsigned count.
    CompactAfterEmission(GetParticles(), first, previousCount, static_cast<size_t>(std::max(n, 0)));
}

void ParticleSystem::EnsurePlayingForSubEmission()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // A system already playing keeps its stopped flag here; only one started by this call is
    // marked stopped. An inactive or missing game object leaves everything unchanged.
    if (!m_State->playing)
    {
        m_State->playing = true;
        m_State->stopped = true;
    }
    AddToUpdateList();
}
