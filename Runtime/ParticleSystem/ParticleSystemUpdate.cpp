// The per-frame simulation of the particle systems: the frame hooks, the update job with its
// sub-steps, emission and particle start, integration, death and the optional arrays.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/ActiveParticleSystems.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleMessages.h"
#include "Runtime/ParticleSystem/ParticleRendererHooks.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Both salts go with the same particle seed in ApplyStartSpeedAndInheritance, so the speed and the
// inheritance factor are drawn separately from one stored seed.
constexpr uint32_t kStartSpeedSalt = static_cast<uint32_t>(-1767223837);
constexpr uint32_t kInheritVelocitySalt = 3401255u;
// Lists up to this length use arrays on the stack; longer ones take temporary heap memory.
constexpr size_t kUpdateJobsOnStack = 124;
// Longer lists are scheduled in the order they come in, without sorting.
constexpr size_t kUpdateJobsSortLimit = 64;
// Lists of at most this many particles in all are updated on the calling thread.
constexpr size_t kUpdateInPlaceParticles = 2048;

// May return null, so each caller has a fallback: a zero delta, a zero level time, or the scaled
// delta as the step.
const TimeManager* ParticleUpdateTimeManager()
{
    return static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
}

float ParticleUpdateDeltaTime()
{
    const TimeManager* time = ParticleUpdateTimeManager();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// Next multiple of four: 0 stays 0, 5 becomes 8, 8 stays 8.
size_t ParticleUpdateRoundUp4(size_t n)
{
    return (n + 3) & ~static_cast<size_t>(3);
}

// A job carries a single pointer, so its budget and delta travel in the system itself.
// BeginUpdateAllWithDelta has to set both before it schedules the job.
void ParticleUpdateJobFunction(void* userData)
{
    ParticleSystem* system = static_cast<ParticleSystem*>(userData);
    system->UpdateJob(false, false, system->GetCollisionBudget(), system->GetJobDeltaTime());
}

// Systems with collision or triggers are waited for inside BeginUpdateAllWithDelta; the others may
// run on until CompleteUpdateJobs.
bool ParticleUpdateIsImmediate(const ParticleSystem& system)
{
    return system.GetCollisionModule().m_Enabled || system.GetTriggerModule().m_Enabled;
}

// Schedules one job per system of the list (largest particle count first for short lists);
// runs them in place when there is no job system, or when the list's systems hold or may emit so
// few particles that handing them to a worker and waiting for it would cost more than updating
// them (a worker's wake-up and the wait are some microseconds; a thousand particles take about as
// long).
void ScheduleParticleUpdateJobs(ParticleSystem** systems, size_t count, JobFence& fence, uint32_t flags)
{
    if (count == 0)
        return;
    if (count <= kUpdateJobsSortLimit)
    {
        // This reorders the array it is given, so callers pass a scratch list and not the active
        // list. Equal counts keep their order.
        std::stable_sort(systems, systems + count, [](const ParticleSystem* a, const ParticleSystem* b) {
            return a->GetParticles().GetParticleCount() > b->GetParticles().GetParticleCount();
        });
    }
    // Each system's bound: the particles it holds or may hold after this frame's emission.
    size_t particles = 0;
    // The sum stops growing once it passes the limit, so a long list is not walked to its end.
    // With limits of 1000 particles each, the third system brings it to 3000 and the loop ends. A
    // negative limit counts as 0.
    for (size_t i = 0; i < count && particles <= kUpdateInPlaceParticles; ++i)
        particles += std::max(systems[i]->GetParticles().GetParticleCount(),
                              size_t(std::max(systems[i]->GetInitialModule().m_MaxNumParticles, 0)));
    if (!IsMainJobSystemCreated() || particles <= kUpdateInPlaceParticles)
    {
        // The fence is left as it was passed in, so a later wait on it has nothing to wait for
        // from this call.
        for (size_t i = 0; i < count; ++i)
            ParticleUpdateJobFunction(systems[i]);
        return;
    }
    JobDescription onStack[kUpdateJobsOnStack];
    dynamic_array<JobDescription> onHeap(kMemTempAlloc);
    JobDescription* jobs = onStack;
    if (count > kUpdateJobsOnStack)
    {
        onHeap.resize_uninitialized(count);
        jobs = onHeap.data();
    }
    for (size_t i = 0; i < count; ++i)
        jobs[i] = JobDescription{&ParticleUpdateJobFunction, systems[i]};
    ScheduleMultipleJobs(fence, jobs, static_cast<uint32_t>(count), flags);
}
}

void ParticleSystem::BeginUpdateAll()
{
    BeginUpdateAllWithDelta(ParticleUpdateDeltaTime());
}

// Runs in a fixed order: finish the previous frame, prepare every system on the calling thread,
// share out the collision budget, then schedule. A zero delta returns before all of this and
// leaves jobs of an earlier frame in flight.
void ParticleSystem::BeginUpdateAllWithDelta(float dt)
{
    ActiveParticleSystems* active = GetActiveParticleSystems();
    if (active == nullptr || dt == 0.0f)
        return;
    // A frame never starts while the previous one's jobs run, nor while last frame's geometry
    // jobs may still read the particles.
    CompleteUpdateJobs();
    ReleaseGpuFence();
    dynamic_array<ParticleSystem*>& systems = active->systems;
    // The index does not advance after a removal, because RemoveFromUpdateList shortens this same
    // list and another system then stands at the index.
    for (size_t i = 0; i < systems.size();)
    {
        ParticleSystem* system = systems[i];
        GameObject* gameObject = system->GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive())
        {
            system->RemoveFromUpdateList();
            continue;
        }
        system->PrepareUpdate(false, dt);
        ++i;
    }
    // Set even when the updates end up running in place. CompleteUpdateJobs finishes the systems
    // only when this is set, and what PrepareUpdate acquired is released there.
    active->jobsInFlight = true;
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    // Has to come before scheduling, since it reads the particle counts that the jobs change.
    // Without quality settings the shared budget is 0.
    DistributeCollisionBudget(systems.data(), systems.size(), quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0);

    const size_t count = systems.size();
    // One array serves as two lists, each with room for every system. With 10 systems the deferred
    // list starts at element 124; with 300 the array has 600 elements and the deferred list starts
    // at 300.
    ParticleSystem* onStack[2 * kUpdateJobsOnStack];
    dynamic_array<ParticleSystem*> onHeap(kMemTempAlloc);
    ParticleSystem** lists = onStack;
    if (count > kUpdateJobsOnStack)
    {
        onHeap.resize_uninitialized(2 * count);
        lists = onHeap.data();
    }
    ParticleSystem** immediate = lists;
    ParticleSystem** deferred = lists + std::max(count, kUpdateJobsOnStack);
    size_t immediateCount = 0;
    size_t deferredCount = 0;
    for (ParticleSystem* system : systems)
    {
        // The delta is stored before either list is scheduled, because the job function reads it
        // from the system.
        system->m_JobDeltaTime = dt;
        if (ParticleUpdateIsImmediate(*system))
            immediate[immediateCount++] = system;
        else
            deferred[deferredCount++] = system;
    }
    JobFence immediateFence;
    ScheduleParticleUpdateJobs(immediate, immediateCount, immediateFence, kJobScheduleImmediate);
    ScheduleParticleUpdateJobs(deferred, deferredCount, active->deferredJobs, kJobScheduleQueued);
    // This fence is local, so its jobs must end before the function returns. The deferred jobs use
    // the fence in the active list, which outlives the call.
    JobFence::Sync(immediateFence);
}

// Waits for outstanding work first, because the particle counts and the list are only stable
// afterwards. A system leaves the list once it is both stopped and empty; a stopped one with live
// particles stays until they have died.
void ParticleSystem::EndUpdateAll()
{
    ParticlesModule::SyncAll(true);
    ActiveParticleSystems* active = GetActiveParticleSystems();
    if (active == nullptr)
        return;
    dynamic_array<ParticleSystem*>& systems = active->systems;
    for (size_t i = 0; i < systems.size();)
    {
        ParticleSystem* system = systems[i];
        if (system->GetParticles().GetParticleCount() == 0 && system->GetState().stopped)
        {
            system->GetState().playing = false;
            system->RemoveFromUpdateList();
            continue;
        }
        ++i;
    }
}

// Gives each system its number of world collision queries for the frame. Quality 0 gets one per
// particle outside the shared budget; the others get an equal share, and what small systems leave
// over goes to the rest in list order. With 100 shared by systems of 10, 50 and 80 particles, the
// share is 33, the first pass gives 10, 33 and 33, and the remaining 24 raise the last two to 50
// and 40.
void ParticleSystem::DistributeCollisionBudget(ParticleSystem* const* systems, size_t count, int64_t shared)
{
    ParticleSystem* onStack[kUpdateJobsOnStack];
    dynamic_array<ParticleSystem*> onHeap(kMemTempAlloc);
    ParticleSystem** sharing = onStack;
    if (count > kUpdateJobsOnStack)
    {
        onHeap.resize_uninitialized(count);
        sharing = onHeap.data();
    }
    size_t sharingCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *systems[i];
        const CollisionModule& collision = *system.m_CollisionModule;
        // A change of quality restarts the cycle. At quality 2 the countdown begins at 4, so four
        // frames pass without world collision and the fifth has it.
        if (collision.m_Quality != system.m_LastCollisionQuality)
        {
            system.m_CollisionFramePeriod = collision.m_Quality == 2 ? 4 : 0;
            system.m_CollisionFrameCountdown = system.m_CollisionFramePeriod;
            system.m_LastCollisionQuality = collision.m_Quality;
        }
        // Stays 0 for systems that are disabled, inactive, using planes, or between their
        // collision frames.
        system.m_CollisionBudget = 0;
        const GameObject* gameObject = system.GetGameObjectPtr();
        if (collision.m_Enabled && collision.m_Type == kParticleCollisionWorld && system.m_CollisionFrameCountdown == 0 &&
            gameObject != nullptr && gameObject->IsActive())
        {
            if (collision.m_Quality == 0)
                system.m_CollisionBudget = static_cast<int64_t>(system.GetParticles().GetParticleCount());
            else
                sharing[sharingCount++] = &system;
        }
        // Low quality collides on one frame in five.
        system.m_CollisionFrameCountdown =
            system.m_CollisionFrameCountdown != 0 ? system.m_CollisionFrameCountdown - 1 : system.m_CollisionFramePeriod;
    }
    if (sharingCount == 0)
        return;
    // Whole-number division, so a budget smaller than the number of systems gives a share of 0;
    // the second pass then hands the queries to the first systems that can use them.
    const int64_t share = std::max<int64_t>(shared / static_cast<int64_t>(sharingCount), 0);
    int64_t remainder = shared;
    for (size_t i = 0; i < sharingCount; ++i)
    {
        ParticleSystem& system = *sharing[i];
        system.m_CollisionBudget = std::min(share, static_cast<int64_t>(system.GetParticles().GetParticleCount()));
        remainder = std::max<int64_t>(remainder - system.m_CollisionBudget, 0);
    }
    for (size_t i = 0; i < sharingCount; ++i)
    {
        ParticleSystem& system = *sharing[i];
        // Never negative: the first pass capped the budget at the particle count and kept the
        // remainder at 0 or above.
        const int64_t more = std::min(static_cast<int64_t>(system.GetParticles().GetParticleCount()) - system.m_CollisionBudget, remainder);
        system.m_CollisionBudget += more;
        remainder -= more;
    }
}

// Only the latest fence is kept, and 0 stands for none.
void ParticleSystem::SetGpuFence(uint32_t fence)
{
    if (ActiveParticleSystems* active = GetActiveParticleSystems())
        active->pendingGpuFence = fence;
}

// The number is cleared after the wait, so one fence is waited for once. Without renderer hooks it
// is cleared with no wait.
void ParticleSystem::ReleaseGpuFence()
{
    ActiveParticleSystems* active = GetActiveParticleSystems();
    if (active == nullptr || active->pendingGpuFence == 0)
        return;
    if (const ParticleRendererHooks* hooks = GetParticleRendererHooks())
        hooks->waitForGpuFence(active->pendingGpuFence);
    active->pendingGpuFence = 0;
}

void ParticleSystem::CompleteUpdateJobs()
{
    ActiveParticleSystems* active = GetActiveParticleSystems();
    if (active == nullptr || !active->jobsInFlight)
        return;
    // Jobs are in flight only after a frame with a non-zero delta.
    JobFence::Sync(active->deferredJobs);
    // Cleared before any message goes out, so a script that leads back into this function returns
    // at the top and does not finish the systems a second time.
    active->jobsInFlight = false;
    // A script message of one system may destroy it or others (the list then changes): the
    // systems are finished by their IDs, and those gone are passed over.
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.reserve(active->systems.size());
    for (const ParticleSystem* system : active->systems)
        ids.push_back(system->GetInstanceID());
    for (int32_t id : ids)
        if (ParticleSystem* system = static_cast<ParticleSystem*>(Object::IDToPointer(id)))
            system->FinishUpdate();
}

// Collects on the calling thread what UpdateJob needs from outside the system: transform,
// sub-emitters, planes, mesh data and wind. Each call has to be followed by FinishUpdate, which
// releases these again.
void ParticleSystem::PrepareUpdate(bool fastForward, float dt)
{
    PlaybackState& state = *m_State;
    // Taken before UpdateTransform refreshes the matrix. UpdateJob derives the emitter's velocity
    // from the difference between the two positions.
    state.previousEmitterPosition = state.localToWorld.GetPosition();
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransform<Transform>() : nullptr)
        UpdateTransform(*transform);
    // The inverse must follow the transform update, since the shape module receives it further
    // down.
    state.localToWorld.Invert(state.worldToLocal);
    SubEmitterFrame& frame = state.subEmitterFrame;
    frame.Release();
    if (m_SubModule->m_Enabled)
    {
        const int32_t entries = GatherSubEmitters();
        const size_t births = frame.tables[kSubEmitterBirth].size();
        // One set of emission accumulators per birth sub-emitter, sized here before the simulation
        // uses them.
        if (births > 0)
            GetParticles().SetEmitAccumulatorCount(static_cast<int32_t>(births));
        if (entries > 0)
            frame.requestCapacity = static_cast<size_t>(CountSubEmitterWork(fastForward, entries, dt));
        // Room is made ahead of the update from the work expected over this delta, so that
        // requests queued during the sub-steps find it ready.
        frame.requests.reserve(frame.requestCapacity);
    }
    if (m_CollisionModule->m_Enabled && m_CollisionModule->m_Type == kParticleCollisionPlanes)
        m_CollisionModule->PrepareCollisionPlanes(state);
    if (m_ShapeModule.m_Enabled)
        m_ShapeModule.AcquireMeshData(*this, state.worldToLocal);
    if (m_ExternalForcesModule->m_Enabled)
    {
        const TimeManager* time = ParticleUpdateTimeManager();
        ExternalForcesModule::PrepareWind(*m_Settings, state, time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f);
        ExternalForcesModule::SampleWindZones(*m_Settings, state);
    }
}

// Simulates one system for one frame, on a worker or on the calling thread. With deferred set,
// AdvanceTime only moves the clocks and records emissions, and UpdateProcedural follows it.
void ParticleSystem::UpdateJob(bool fastForward, bool deferred, int64_t collisionBudget, float dt)
{
    PlaybackState& state = *m_State;
    const PlaybackSettings& settings = *m_Settings;
    state.collisionQueryBudget = collisionBudget;
    if (state.firstUpdate)
    {
        // On the first update there is no earlier position, so the current one is used and the
        // emitter's velocity comes out as zero, not as a jump from an old place.
        state.previousEmitterPosition = state.localToWorld.GetPosition();
        // The delay is drawn from the system's own seed, and only when no cull time is recorded.
        if (state.cullTime == 0.0)
            state.startDelayRemaining = settings.startDelay.Evaluate(0.0f, ParticleRandom01(settings.randomSeed, 0));
        state.firstUpdate = false;
    }
    // The lower limit keeps the division below from blowing up on tiny deltas; the last velocity
    // is then kept. Moving 0.5 units in 0.02 s gives 25 units per second.
    if (dt > 0.0001f && state.playing)
    {
        // Particles that move with the transform are placed in the emitter's own space, so its
        // movement must not be added to them again.
        if (settings.moveWithTransform)
            state.emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        else
        {
            const Vector3f now = state.localToWorld.GetPosition();
            const Vector3f& before = state.previousEmitterPosition;
            state.emitterVelocity = Vector3f((now.x - before.x) / dt, (now.y - before.y) / dt, (now.z - before.z) / dt);
        }
    }
    // Drops the previous frame's events; those gathered from here on are sent by FinishUpdate.
    GetParticles().collisionEvents.clear();
    // Has to run before emission and the modules, which test for these arrays or write to them.
    UpdateOptionalArrays();
    if (m_CollisionModule->m_Enabled)
        m_CollisionModule->PlanesToLocalSpace(settings, state);

    const float scaledDt = std::max(settings.speed, 0.0f) * dt;
    const float step = GetSubStepLength(fastForward, scaledDt);
    // Catches a speed of 0 or a tiny delta. It also protects AdvanceTime, whose loop would never
    // end with a step of 0. The skipped time is not added to the accumulator.
    if (step < 0.00001f)
        return;
    if (state.playing)
    {
        state.timeAccumulator += scaledDt;
        // Emission type 1 is worked out once for the whole frame, before the sub-steps; other
        // types emit inside AdvanceTime. When looping, the end time wraps: with a length of 5,
        // time 4.9 plus 0.3 gives 0.2, so t1 can be smaller than t0.
        if (m_EmissionModule.m_Type == 1 && !state.stopped)
        {
            const float t0 = state.emitterTime;
            float t1 = state.emitterTime + state.timeAccumulator;
            t1 = settings.looping ? std::fmod(t1, settings.lengthInSec) : std::min(t1, settings.lengthInSec);
            uint32_t rateCount = 0;
            const int32_t count = ComputeEmission(state.emissionState, rateCount, state.emitterVelocity, t0, t1, scaledDt);
            EmitParticles(rateCount, count, t1, scaledDt, 0.0f);
        }
        AdvanceTime(step, deferred);
        if (deferred)
            UpdateProcedural();
    }
    UpdateBounds();
}

// Splits a frame into equal steps of at most 0.03 s. A delta of 0.1 gives ceil(3.33) = 4 steps of
// 0.025. Fast-forward uses the fixed time step whatever the delta is.
float ParticleSystem::GetSubStepLength(bool fastForward, float scaledDt)
{
    if (fastForward)
    {
        const TimeManager* time = ParticleUpdateTimeManager();
        return time != nullptr ? time->GetFixedDeltaTime() : scaledDt;
    }
    if (scaledDt <= 0.03f)
        return scaledDt;
    return scaledDt / std::ceil(scaledDt / 0.03f);
}

// Takes the delay out of the accumulated time. With 0.5 s of delay and 0.2 s accumulated, 0.3 s of
// delay remain and no time is left to simulate; with a delay of 0.1 s, 0.1 s is left to simulate.
void ParticleSystem::ConsumeStartDelay()
{
    PlaybackState& state = *m_State;
    if (state.startDelayRemaining <= 0.0f)
        return;
    const float left = state.startDelayRemaining - state.timeAccumulator;
    state.timeAccumulator = std::max(-left, 0.0f);
    state.startDelayRemaining = std::max(left, 0.0f);
}

// Uses up the accumulated time in sub-steps. A rest shorter than one step stays in the accumulator
// for the next frame.
void ParticleSystem::AdvanceTime(float step, bool deferred)
{
    PlaybackState& state = *m_State;
    const PlaybackSettings& settings = *m_Settings;
    // Noted before the loop, because the emitter time changes with the first sub-step.
    const bool startedAtZero = state.emitterTime == 0.0f;
    if (startedAtZero)
        ConsumeStartDelay();
    while (state.timeAccumulator >= step)
    {
        float s = step;
        // Long backlogs are taken in coarser steps. With 12 s accumulated and a step of 0.02, the
        // steps are 1 s down to 10 s, then 0.2 s down to 5 s, then 0.02 s. Capping them at the
        // system's length means one subtraction below is enough to wrap the clock.
        if (state.timeAccumulator > 10.0f)
            s = std::min(std::max(step, 1.0f), settings.lengthInSec);
        else if (state.timeAccumulator > 5.0f)
            s = std::min(std::max(step, 0.2f), settings.lengthInSec);
        // Kept because the number of sub-steps still to come, passed to EmitParticles, is based on
        // it: 0.06 s accumulated with steps of 0.02 leaves 2.
        const float accumulatorBefore = state.timeAccumulator;
        const float t0 = state.emitterTime;
        state.emitterTime += s;
        if (!settings.looping)
            state.emitterTime = std::min(state.emitterTime, settings.lengthInSec);
        else if (state.emitterTime > settings.lengthInSec)
        {
            state.emitterTime -= settings.lengthInSec;
            state.loopCount += 1;
        }
        const float t1 = state.emitterTime;
        // Requests already queued grow older by this sub-step. This comes before the simulation,
        // so requests queued during the step do not receive its time as well.
        for (SubEmitterEmitRequest& request : state.subEmitterFrame.requests)
            request.extraTime += s;
        // Handled before the emission below, which tests the stopped flag.
        if (t1 >= settings.lengthInSec && !settings.looping)
            Stop();
        if (deferred)
        {
            for (DeferredEmission& record : state.deferredEmissions)
                record.elapsed += s;
        }
        else
            StepSimulation(0, nullptr, s);
        // Emission follows the simulation of the step, so new particles are not moved by a full
        // step; StartParticles advances each by its own part of it.
        if (m_EmissionModule.m_Type != 1 && !state.stopped)
        {
            float e = s;
            if (startedAtZero && state.startDelayRemaining > 0.0f)
            {
                const float left = state.startDelayRemaining - e;
                e = std::max(-left, 0.0f);
                state.startDelayRemaining = std::max(left, 0.0f);
            }
            if (e > 0.0f)
            {
                uint32_t rateCount = 0;
                const int32_t count = ComputeEmission(state.emissionState, rateCount, state.emitterVelocity, t0, t1, e);
                if (deferred)
                    QueueDeferredEmission(rateCount, count, t1, e);
                else
                    EmitParticles(rateCount, count, t1, e, std::max(accumulatorBefore / s - 1.0f, 0.0f));
            }
        }
        state.timeAccumulator -= s;
        // A deferred pass has no particles to bound.
        if (!deferred && m_ExternalForcesModule->m_Enabled && state.timeAccumulator >= step)
            UpdateBounds();
    }
}

// Velocities are settled first, then positions and ages, and only then do sub-emission, collision
// and triggers look at the result. Particles before the given index are left alone; the counter,
// when given, drops with each death in Integrate.
void ParticleSystem::StepSimulation(size_t from, int32_t* counter, float step)
{
    UpdateModulesPreIntegration(from, GetParticles().GetParticleCount(), step);
    Integrate(from, step, counter);
    UpdateModulesPostIntegration(from, step);
}

void ParticleSystem::UpdateModulesPostIntegration(size_t from, float step)
{
    ParticleArrays& particles = GetParticles();
    // The count is read anew here, because Integrate may have removed particles.
    if (m_SubModule->m_Enabled)
        SubModule::Update(*m_Settings, *m_State, particles, from, particles.GetParticleCount(), step);
    if (m_CollisionModule->m_Enabled)
        m_CollisionModule->Update(*m_Settings, *m_State, particles, from, step);
    if (m_TriggerModule->m_Enabled)
        m_TriggerModule->Update(*m_Settings, *m_State, particles, from, step);
}

// The order matters: gravity and the velocity and force modules come first, the clamp then limits
// their result, and rotation by speed sees the limited velocity. StartParticles also calls this
// for single particles with a partial step.
void ParticleSystem::UpdateModulesPreIntegration(size_t from, size_t to, float step)
{
    // The rotation modules write angular velocity after this point, so ApplyGravity is told
    // whether to clear the last step's values first.
    const bool clearAngularVelocity = m_Shared.rotationModule->m_Enabled || m_Shared.rotationBySpeedModule->m_Enabled;
    ParticleArrays& particles = GetParticles();
    m_Shared.initialModule->ApplyGravity(*m_Settings, *m_State, particles, from, to, step, clearAngularVelocity);
    const float randomizeRotationDirection = m_Shared.initialModule->m_RandomizeRotationDirection;
    if (m_Shared.rotationModule->m_Enabled)
        m_Shared.rotationModule->Update(particles, from, to, randomizeRotationDirection);
    if (m_VelocityModule->m_Enabled)
        m_VelocityModule->Update(*m_Settings, *m_State, particles, from, to, step);
    if (m_InheritVelocityModule->m_Enabled)
        m_InheritVelocityModule->Update(*m_Settings, *m_State, particles, from, to);
    if (m_ForceModule->m_Enabled)
        m_ForceModule->Update(*m_Settings, *m_State, particles, from, to, step);
    if (m_ExternalForcesModule->m_Enabled)
        m_ExternalForcesModule->Update(*m_Settings, *m_State, particles, from, to, step);
    if (m_ClampVelocityModule->m_Enabled)
        m_ClampVelocityModule->Update(*m_Settings, *m_State, particles, from, to, step);
    if (m_Shared.rotationBySpeedModule->m_Enabled)
        m_Shared.rotationBySpeedModule->Update(particles, from, to, randomizeRotationDirection);
}

void ParticleSystem::Integrate(size_t from, float step, int32_t* counter)
{
    ParticleArrays& particles = GetParticles();
    size_t count = particles.GetParticleCount();
    float* age = particles.agePercent.data();
    const float* invLifetime = particles.invStartLifetime.data();
    // Age is a percentage of the lifetime. A lifetime of 2 s has an inverse of 0.5, so a step of
    // 0.02 adds 0.02 * 100 * 0.5 = 1 percent.
    const float ageStep = step * 100.0f;
    for (size_t i = from; i < count; ++i)
        age[i] += ageStep * invLifetime[i];
    for (int axis = 0; axis < 3; ++axis)
    {
        float* position = particles.position[axis].data();
        const float* velocity = particles.velocity[axis].data();
        const float* animated = particles.animatedVelocity[axis].data();
        // The animated velocity moves the particle but is not added into its stored velocity.
        for (size_t i = from; i < count; ++i)
            position[i] += (velocity[i] + animated[i]) * step;
    }
    // A dead particle takes the last one's place; the same index is looked at again.
    for (size_t i = from; i < count;)
    {
        // A particle at exactly 100 percent still lives. KillParticle must lower the count it is
        // given, or this loop would not end.
        if (particles.agePercent[i] > 100.0f)
        {
            KillParticle(*m_Settings, *m_State, particles, i, count);
            if (counter != nullptr && *counter > 0)
                --*counter;
            continue;
        }
        ++i;
    }
    particles.Resize(count);
    if (!particles.HasAngularVelocity())
        return;
    // Without 3D rotation only the z axis is turned.
    for (int axis = particles.Has3DRotation() ? 0 : 2; axis < 3; ++axis)
        for (size_t i = from; i < count; ++i)
            particles.rotation[axis][i] += particles.angularVelocity[axis][i] * step;
}

int32_t ParticleSystem::ComputeEmission(EmissionState& state, uint32_t& rateCount, const Vector3f& emitterVelocity, float t0,
                                        float t1, float dt)
{
    rateCount = 0;
    if (!m_EmissionModule.m_Enabled)
        return 0;
    return m_EmissionModule.ComputeEmission(state, rateCount, emitterVelocity, t0, t1, dt, m_Settings->lengthInSec);
}

// The block is reserved, started and then closed up, in that order. The count may shrink twice on
// the way: at the particle limit, and through particles that die while being started.
void ParticleSystem::EmitParticles(uint32_t rateCount, int32_t count, float emitterTime, float step, float pendingSteps)
{
    if (count <= 0)
        return;
    size_t previousCount = 0;
    const size_t first = ReserveForEmission(count, previousCount);
    if (count == 0)
        return;
    StartParticles(m_State->emissionState, m_State->emitterVelocity, GetEmissionMatrix(), first, step, emitterTime, pendingSteps,
                   rateCount, count);
    CompactAfterEmission(GetParticles(), first, previousCount, static_cast<size_t>(count));
}

// Makes room for a new block that starts and ends on a multiple of four. With 6 particles, a limit
// of 10 and 7 wanted, the count becomes 4, the block starts at 8 and the arrays grow to 12. Slots
// 6 and 7 stay unused until CompactAfterEmission.
size_t ParticleSystem::ReserveForEmission(int32_t& count, size_t& previousCount)
{
    ParticleArrays& particles = GetParticles();
    const size_t c = particles.GetParticleCount();
    const size_t limit = static_cast<size_t>(std::max(m_Shared.initialModule->m_MaxNumParticles, 0));
    // A system already above its limit emits nothing.
    const size_t room = limit > c ? limit - c : 0;
    count = static_cast<int32_t>(std::min(static_cast<size_t>(std::max(count, 0)), room));
    previousCount = c;
    const size_t first = ParticleUpdateRoundUp4(c);
    if (count == 0)
        return first;
    const size_t grown = ParticleUpdateRoundUp4(first + static_cast<size_t>(count));
    particles.Reserve(grown);
    particles.Resize(grown);
    return first;
}

// Initializes the block, places it on the shape and gives it speed, then advances each particle by
// the part of the step it has already lived. The counter leaves with the number still alive.
void ParticleSystem::StartParticles(const EmissionState& emission, const Vector3f& emitterVelocity, const Matrix4x4f& emissionMatrix,
                                    size_t first, float step, float emitterTime, float pendingSteps, uint32_t rateCount,
                                    int32_t& counter)
{
    ParticleArrays& particles = GetParticles();
    m_Shared.initialModule->InitializeParticles(*m_Settings, particles, emissionMatrix, first, emitterTime);
    if (m_ShapeModule.m_Enabled)
        m_ShapeModule.PlaceParticles(*m_State, particles, emissionMatrix, first, true);
    ApplyStartSpeedAndInheritance(first, particles.GetParticleCount(), emitterVelocity, emitterTime);

    const size_t count = particles.GetParticleCount();
    for (size_t idx = first; idx < count; ++idx)
    {
        const size_t i = idx - first;
        // Spreads the particles emitted by rate over the step; those after them have lived no
        // time. With a fraction of 0.5 and an inverse amount of 0.25, the first four get 0.125,
        // 0.375, 0.625 and 0.875.
        const float f = i < rateCount ? std::clamp((static_cast<float>(i) + emission.fraction) * emission.inverseAmount, 0.0f, 1.0f) : 0.0f;
        const float lived = f * step;
        // Has to run before the move below, which uses the velocities it sets.
        UpdateModulesPreIntegration(idx, idx + 1, lived);
        // The emission matrix holds the emitter's position at the end of the frame, so older
        // particles are set back along its path. With f at 0.5, 2 pending steps of 0.02 and an
        // emitter speed of 10, the shift is 0.05 * 10 = 0.5 units.
        const float back = (f + pendingSteps) * step;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float emitterAxis = axis == 0 ? emitterVelocity.x : (axis == 1 ? emitterVelocity.y : emitterVelocity.z);
            particles.position[axis][idx] +=
                lived * (particles.velocity[axis][idx] + particles.animatedVelocity[axis][idx]) - back * emitterAxis;
        }
        particles.agePercent[idx] += lived * 100.0f * particles.invStartLifetime[idx];
        if (particles.HasAngularVelocity())
        {
            for (int axis = particles.Has3DRotation() ? 0 : 2; axis < 3; ++axis)
                particles.rotation[axis][idx] += lived * particles.angularVelocity[axis][idx];
        }
        if (m_SubModule->m_Enabled)
            SubModule::Update(*m_Settings, *m_State, particles, idx, idx + 1, lived);
    }
    // Particles that die while being started: the block's last live one takes their place,
    // so filler slots beyond the block never move into it.
    size_t end = first + static_cast<size_t>(std::max(counter, 0));
    for (size_t idx = first; idx < end;)
    {
        if (particles.agePercent[idx] > 100.0f)
        {
            // The requests are queued before the copy below overwrites the dying particle.
            QueueDeathRequests(*m_Settings, *m_State, particles, idx);
            --end;
            if (idx != end)
                particles.CopyParticle(idx, end);
            --counter;
            continue;
        }
        ++idx;
    }
}

// Identity keeps particles in the emitter's space when they move with the transform; otherwise
// they are placed in the world.
Matrix4x4f ParticleSystem::GetEmissionMatrix() const
{
    Matrix4x4f emission;
    emission.SetIdentity();
    if (!m_Settings->moveWithTransform)
        emission = m_State->localToWorld;
    return emission;
}

void ParticleSystem::ApplyStartSpeedAndInheritance(size_t first, size_t end, const Vector3f& emitterVelocity, float emitterTime)
{
    ParticleArrays& particles = GetParticles();
    // Curves are read at the emitter's time as a part of the system's length: 2 s of 5 gives 0.4.
    const float x = emitterTime / m_Settings->lengthInSec;
    const MinMaxCurve& startSpeed = m_Shared.initialModule->m_StartSpeed;
    const InheritVelocityModule& inherit = *m_InheritVelocityModule;
    const bool inheritAtBirth = !m_Settings->moveWithTransform && inherit.m_Enabled && inherit.m_Mode == 0;
    const int16_t inheritMode = inherit.m_Curve.GetMode();
    const bool inheritConstant = inheritMode == kMinMaxCurveConstant || inheritMode == kMinMaxCurveRandomBetweenConstants;
    for (size_t j = first; j < end; ++j)
    {
        const uint32_t seed = particles.randomSeed[j];
        const float speed = startSpeed.Evaluate(x, ParticleRandom01(seed, kStartSpeedSalt));
        // Until here the velocity is the start direction. It is scaled before the emitter's
        // velocity is added, or the inherited part would be multiplied by the start speed too.
        for (int axis = 0; axis < 3; ++axis)
            particles.velocity[axis][j] *= speed;
        if (!inheritAtBirth)
            continue;
        // A constant factor is applied once, at birth. For curves the emitter's velocity is stored
        // with the particle instead, in the array that UpdateOptionalArrays enables for them.
        if (inheritConstant)
        {
            const float factor = inherit.m_Curve.Evaluate(x, ParticleRandom01(seed, kInheritVelocitySalt));
            particles.velocity[0][j] += factor * emitterVelocity.x;
            particles.velocity[1][j] += factor * emitterVelocity.y;
            particles.velocity[2][j] += factor * emitterVelocity.z;
        }
        else if (particles.HasBirthEmitterVelocity())
        {
            particles.birthEmitterVelocity[0][j] = emitterVelocity.x;
            particles.birthEmitterVelocity[1][j] = emitterVelocity.y;
            particles.birthEmitterVelocity[2][j] = emitterVelocity.z;
        }
    }
}

// Closes the gap in front of the block by moving particles from its end, at most three. With 6 old
// particles, a block at 8 and 4 new ones, slots 10 and 11 move to 6 and 7, and the size becomes
// 10. The final resize also drops the filler slots.
void ParticleSystem::CompactAfterEmission(ParticleArrays& particles, size_t first, size_t previousCount, size_t n)
{
    if (first != previousCount)
    {
        const size_t gap = std::min(first - previousCount, n);
        for (size_t k = 0; k < gap; ++k)
            particles.CopyParticle(previousCount + k, first + n - gap + k);
    }
    particles.Resize(previousCount + n);
}

// Matches the optional arrays to the module settings each frame. The 3D rotation and size arrays
// are switched off again when no module wants them; those for angular velocity and birth velocity
// are only ever switched on here.
void ParticleSystem::UpdateOptionalArrays()
{
    ParticleArrays& particles = GetParticles();
    const InitialModule& initial = *m_Shared.initialModule;
    const RotationModule& rotation = *m_Shared.rotationModule;
    const RotationBySpeedModule& rotationBySpeed = *m_Shared.rotationBySpeedModule;
    const SizeModule& size = *m_Shared.sizeModule;
    const SizeBySpeedModule& sizeBySpeed = *m_Shared.sizeBySpeedModule;
    const bool wants3DRotation = (initial.m_Enabled && initial.m_Rotation3D) || (rotation.m_Enabled && rotation.m_SeparateAxes) ||
                                 (rotationBySpeed.m_Enabled && rotationBySpeed.m_SeparateAxes);
    const bool wants3DSize =
        (initial.m_Enabled && initial.m_Size3D) || (size.m_Enabled && size.m_SeparateAxes) || (sizeBySpeed.m_Enabled && sizeBySpeed.m_SeparateAxes);
    if (!wants3DRotation)
        particles.Disable3DRotation();
    else if (!particles.Has3DRotation())
        particles.Enable3DRotation();
    if (!wants3DSize)
        particles.Disable3DSize();
    else if (!particles.Has3DSize())
        particles.Enable3DSize();
    if ((rotation.m_Enabled || rotationBySpeed.m_Enabled) && !particles.HasAngularVelocity())
        particles.EnableAngularVelocity();
    const InheritVelocityModule& inherit = *m_InheritVelocityModule;
    const int16_t inheritMode = inherit.m_Curve.GetMode();
    if (inherit.m_Enabled && inherit.m_Mode == 0 && (inheritMode == kMinMaxCurveCurve || inheritMode == kMinMaxCurveRandomBetweenCurves) &&
        !particles.HasBirthEmitterVelocity())
        particles.EnableBirthEmitterVelocity();
}

void ParticleSystem::FinishUpdate()
{
    PlaybackState& state = *m_State;
    ParticleArrays& particles = GetParticles();
    // A script that destroys this system from a message leaves nothing here to finish (its clean-up
    // releases what the frame held).
    if (m_CollisionModule->m_Enabled && m_CollisionModule->m_CollisionMessages && !SendCollisionMessages(particles.collisionEvents, *this))
        return;
    if (m_TriggerModule->m_Enabled && !SendTriggerMessages(*this))
        return;
    // The lists are cleared only after the trigger messages have gone out.
    ClearTriggerEventLists(particles);
    FinishSubEmission();
    CollisionModule::FreeCollisionPlanes(state);
    ExternalForcesModule::ReleaseWind(state);
    m_ShapeModule.ReleaseMeshData();
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    GameObject* owner = GetGameObjectPtr();
    if (hooks != nullptr && owner != nullptr)
    {
        if (Vorna::Component* renderer = owner->QueryComponentByClassID(kRendererClassID))
        {
            // The world bounds rest on what UpdateJob computed, so the renderer gets them only
            // after the job is complete.
            const auto [center, extents] = GetWorldBounds();
            hooks->setBounds(*renderer, center, extents);
        }
    }
    if (!state.notifyScaleChange)
        return;
    // Cleared before the notification, so a change raised while it is being sent is kept for the
    // next frame.
    state.notifyScaleChange = false;
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Transform* transform = gameObject->GetTransform<Transform>())
            transform->SendTransformChanged(8);
}

// Runs the three stages for one system directly on the calling thread, without the job system. The
// collision budget passed is 0.
void ParticleSystem::SimulateNow(bool fastForward, bool deferred, float dt)
{
    PrepareUpdate(fastForward, dt);
    UpdateJob(fastForward, deferred, 0, dt);
    FinishUpdate();
}
