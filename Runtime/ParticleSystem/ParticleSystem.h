// The particle-system component (ClassID 198): one emitter's stored playback settings, its
// run-time playback state, its live particles and one instance of each of the eighteen modules;
// playback (Play, Stop, Clear, IsAlive), the reaction to loading, deactivation and reset, and how
// the transform is read.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Core/Component.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSharedModules.h"

class Transform;
struct PlaybackSettings;
struct PlaybackState;
class InitialModule;
class SizeModule;
class RotationModule;
class ColorModule;
class UVModule;
class VelocityModule;
class InheritVelocityModule;
class ForceModule;
class ExternalForcesModule;
class ClampVelocityModule;
class SizeBySpeedModule;
class RotationBySpeedModule;
class ColorBySpeedModule;
class CollisionModule;
class TriggerModule;
class SubModule;

enum : uint32_t
{
    // Clear: recompute the bounds.
    kParticleClearUpdateBounds = 1,
    // Set by the script bindings and by Stop and Deactivate; Clear does not test it.
    kParticleClearFromScript = 2,
};

// The time manager's current time (0 without one).
double ParticleSystemFrameTime();

struct SubEmitterEmitRequest;

class ParticleSystem : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(ParticleSystem, Vorna::Component, 198)
public:
    static constexpr int32_t kSerializedVersion = 4;
    static constexpr int32_t kRendererClassID = 199;
    // Awake mode after which only the component's own behaviour runs.
    static constexpr int32_t kAwakeFromLoadComponentOnly = 16;
    // Particle capacity reserved when a system joins the update list, at most.
    static constexpr size_t kMaxReservedParticles = 50000;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void SmartReset() override { ResetToDefaults(); }
    void Deactivate(DeactivateOperation operation) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Play(bool allowPrewarm);
    void Stop();
    // Flags: kParticleClearUpdateBounds.
    void Clear(uint32_t flags);
    bool IsAlive() const;
    // Adds the renderer when missing, then default settings with a fresh seed and default modules.
    void ResetToDefaults();

    // Fills the state's local-to-world matrix and its shape and emitter scales by the scaling mode.
    void UpdateTransform(const Transform& transform);
    // (centre, extents) of the particle bounds, in world space.
    std::pair<Vector3f, Vector3f> GetWorldBounds() const;
    // Fills the state's bounds with the size margin: for a procedural system the box its
    // particles can reach within a lifetime, otherwise that of the live particles (zero without any).
    void UpdateBounds();
    // The box, from the emitter, that shape, start speed, gravity, velocity and force let a
    // particle reach within the longest lifetime.
    void PredictLifetimeBounds(Vector3f& lo, Vector3f& hi) const;
    ParticleSystem* GetRootSystem();
    void SetPlayOnAwakeRecursive(bool value);
    // Handler of "OnTransformChanged".
    void HandleTransformChanged(int32_t changeFlags);

    // Reseeds the initial, emission, shape and collision generators, and those of every
    // sub-emitter system with that system's own seed.
    void ResetModuleSeeds();
    // Every enabled module allows the closed-form mode.
    bool CanBeProcedural() const;
    // Looping systems with prewarm start as if they had played a whole lifetime.
    void Prewarm();
    // Simulates time seconds at once; with restart from a fresh start, prewarmed by the
    // lifetime. The system ends neither playing nor listed: its caller restarts the clock.
    void FastForward(bool restart, bool fixedSteps, float time);
    // The time a fast-forward by `time` simulates, with the emitter clock and fraction it starts
    // from; false (with an error on precision loss) when nothing can be simulated.
    bool ComputePrewarmTime(float& prewarmTime, float time);
    // The longest chain of sub-emitter lifetimes after `time`, each system counted once per chain.
    float GetMaxSubEmitterDuration(float time) const;
    // Procedural and, unless its renderer draws stretched billboards, free of changed settings.
    bool IsProceduralAndCullable() const;
    // While the world plays: updates stop from this frame until the system is unculled.
    void Cull();
    // Culls a cullable system whose renderer is in the renderer scene.
    void CullIfInvisible();
    // Catches up on the time missed while culled, or ends a system that would be over by now.
    void Uncull();
    // ceil(largest rate × largest lifetime) plus the largest burst sum within one lifetime.
    size_t CalculateMaxParticleEstimate() const;
    void AddToUpdateList();
    void RemoveFromUpdateList();
    int32_t GetUpdateListIndex() const { return m_UpdateListIndex; }
    void SetUpdateListIndex(int32_t index) { m_UpdateListIndex = index; }

    // The frame update: prepares every registered system and runs one update job per system,
    // those with collision or trigger modules completed at once, the others by the next SyncAll.
    static void BeginUpdateAll();
    // The same with the frame delta given (the hook passes the time manager's).
    static void BeginUpdateAllWithDelta(float dt);
    // Completes the jobs and retires stopped systems without particles.
    static void EndUpdateAll();
    // Waits for the deferred jobs of the frame and finishes every system once.
    static void CompleteUpdateJobs();
    // The CPU fence the frame's geometry jobs left (0 none); released by waiting on it, which the
    // next frame update and SyncAll with the GPU wait do.
    static void SetGpuFence(uint32_t fence);
    static void ReleaseGpuFence();
    // The frame delta the last frame update gave this system's job.
    float GetJobDeltaTime() const { return m_JobDeltaTime; }
    // Before the jobs: each world-colliding system's share of the quality level's raycast
    // budget (shared) for this frame (its whole count at High; only every fifth frame at Low).
    static void DistributeCollisionBudget(ParticleSystem* const* systems, size_t count, int64_t shared);
    int64_t GetCollisionBudget() const { return m_CollisionBudget; }

    // Main thread, before the job: the emitter's previous position and its transform, the
    // sub-emitter tables and request buffer, wind.
    void PrepareUpdate(bool fastForward, float dt);
    // Worker or main thread: advances this system by dt seconds of frame time; deferred (a
    // procedural fast-forward) queues what is emitted and computes the particles at the end.
    void UpdateJob(bool fastForward, bool deferred, int64_t collisionBudget, float dt);
    // Main thread, after the job.
    void FinishUpdate();
    // PrepareUpdate, UpdateJob and FinishUpdate in a row.
    void SimulateNow(bool fastForward, bool deferred, float dt);
    // The sub-step: the fixed delta with fast-forward, else equal steps of at most 0.03 s.
    static float GetSubStepLength(bool fastForward, float scaledDt);
    // Removes the time the start delay still swallows from the accumulated time.
    void ConsumeStartDelay();
    // Steps the emitter clock through the accumulated time, simulating and emitting per pass;
    // deferred, each pass only ages the queued emissions and queues its own.
    void AdvanceTime(float step, bool deferred);
    // Queues what a deferred pass emitted, cut so that the queue holds at most the particle limit.
    void QueueDeferredEmission(uint32_t rateCount, int32_t count, float emitterTime, float step);
    // The particles of the deferred queue computed in closed form: started, placed by the shape,
    // moved by start speed and gravity over their ages, then turned, moved and accelerated by the
    // rotation, velocity and force modules; trailing records without a live particle dropped.
    void UpdateProcedural();
    // Modules before integration, integration and death, for the particles from `from` on;
    // a positive counter is decremented for every death.
    void StepSimulation(size_t from, int32_t* counter, float step);
    void UpdateModulesPreIntegration(size_t from, size_t to, float step);
    void Integrate(size_t from, float step, int32_t* counter);
    // Birth sub-emitters for the particles from `from` on.
    void UpdateModulesPostIntegration(size_t from, float step);

    // Main thread, before the job: this frame's birth, collision and death tables; the entry count.
    int32_t GatherSubEmitters();
    // An upper estimate of the frame's requests from the unscaled frame delta, at most 1024.
    int32_t CountSubEmitterWork(bool fastForward, int32_t entryCount, float dt);
    // Main thread, after the job: each live sub-system takes back the generator its entries drew
    // from and emits its requests (its shape's mesh retained meanwhile); the tables are freed.
    void FinishSubEmission();
    // Main thread, after the job: hands every queued request to its sub-system, then empties the queue.
    void ProcessSubEmitterRequests();
    // Emits the request's particles into this system at the parent particle, turned to its velocity.
    void EmitFromSubEmitterRequest(const SubEmitterEmitRequest& request);
    // A sub-system plays without emitting on its own and joins the update list.
    void EnsurePlayingForSubEmission();
    // Emission count of a step with the system's emission module; 0 while it is disabled.
    int32_t ComputeEmission(EmissionState& state, uint32_t& rateCount, const Vector3f& emitterVelocity, float t0, float t1,
                            float dt);
    void EmitParticles(uint32_t rateCount, int32_t count, float emitterTime, float step, float pendingSteps);
    // Grows the arrays for count new particles (cut at the particle limit) starting at a
    // multiple of 4; returns that first index.
    size_t ReserveForEmission(int32_t& count, size_t& previousCount);
    // Start values, shape, start speed, and each particle's share of the step; counter ends as
    // the number of new particles still alive.
    void StartParticles(const EmissionState& emission, const Vector3f& emitterVelocity, const Matrix4x4f& emissionMatrix,
                        size_t first, float step, float emitterTime, float pendingSteps, uint32_t rateCount, int32_t& counter);
    // For the particles [first, end).
    void ApplyStartSpeedAndInheritance(size_t first, size_t end, const Vector3f& emitterVelocity, float emitterTime);
    // Identity when the system moves with its transform, else the emitter's local-to-world matrix.
    Matrix4x4f GetEmissionMatrix() const;
    // Closes the gap between the old particles and the started block; the count becomes
    // previousCount + n.
    static void CompactAfterEmission(ParticleArrays& particles, size_t first, size_t previousCount, size_t n);
    // Switches on the optional particle arrays the enabled modules ask for.
    void UpdateOptionalArrays();

    // (tiles x, tiles y) of the texture-sheet module; (1, 1) while it is disabled.
    std::pair<int32_t, int32_t> GetNumTextureSheetTiles() const;
    void SetStartColor(float r, float g, float b, float a);

    ParticleArrays& GetParticles() const { return *m_Shared.particles; }
    // The shared part, for a reader that takes a reference (ParticleSharedModules::AddReference).
    const ParticleSharedModules& GetSharedModules() const { return m_Shared; }
    PlaybackSettings& GetSettings() const { return *m_Settings; }
    PlaybackState& GetState() const { return *m_State; }

    InitialModule& GetInitialModule() const { return *m_Shared.initialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() const { return *m_Shared.sizeModule; }
    RotationModule& GetRotationModule() const { return *m_Shared.rotationModule; }
    ColorModule& GetColorModule() const { return *m_Shared.colorModule; }
    UVModule& GetUVModule() const { return *m_Shared.uvModule; }
    VelocityModule& GetVelocityModule() const { return *m_VelocityModule; }
    InheritVelocityModule& GetInheritVelocityModule() const { return *m_InheritVelocityModule; }
    ForceModule& GetForceModule() const { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() const { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() const { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() const { return *m_Shared.sizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() const { return *m_Shared.rotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() const { return *m_Shared.colorBySpeedModule; }
    CollisionModule& GetCollisionModule() const { return *m_CollisionModule; }
    TriggerModule& GetTriggerModule() const { return *m_TriggerModule; }
    SubModule& GetSubModule() const { return *m_SubModule; }

private:
    // Runs the consistency steps after a read and sets the state's flags.
    void AfterRead(int32_t scalingModeBefore, bool upgradeInheritVelocity);
    // Adds the renderer with its requirements; a refusal is logged.
    void EnsureRenderer();
    // The local-to-world matrix and scales the scaling mode gives for the transform.
    void ComputeEmitterMatrix(const Transform& transform, Matrix4x4f& localToWorld, Vector3f& shapeScale, Vector3f& emitterScale) const;

    ParticleSharedModules m_Shared;
    PlaybackSettings* m_Settings;
    PlaybackState* m_State;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    VelocityModule* m_VelocityModule;
    InheritVelocityModule* m_InheritVelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    CollisionModule* m_CollisionModule;
    TriggerModule* m_TriggerModule;
    SubModule* m_SubModule;
    int32_t m_UpdateListIndex;
    float m_JobDeltaTime;
    int32_t m_LastCollisionQuality = -1;
    int32_t m_CollisionFramePeriod = 0;
    int32_t m_CollisionFrameCountdown = 0;
    int64_t m_CollisionBudget = 0;
};
