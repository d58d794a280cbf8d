// The particle-system component (ClassID 198): one emitter's stored playback settings, its
// run-time playback state, its live particles and one instance of each of the eighteen modules;
// playback (Play, Stop, Clear, IsAlive), the reaction to loading, deactivation and reset, and how
// the transform is read.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Core/Component.h"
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
    // Fills the state's bounds from the live particles (zero without any) with the size margin.
    void UpdateBounds();
    ParticleSystem* GetRootSystem();
    void SetPlayOnAwakeRecursive(bool value);
    // Handler of "OnTransformChanged".
    void HandleTransformChanged(int32_t changeFlags);

    // Reseeds the initial, emission, shape and collision generators, and those of every
    // sub-emitter system with that system's own seed.
    void ResetModuleSeeds();
    // Every enabled module allows the closed-form mode.
    bool CanBeProcedural() const;
    // ceil(largest rate × largest lifetime) plus the largest burst sum within one lifetime.
    size_t CalculateMaxParticleEstimate() const;
    void AddToUpdateList();
    void RemoveFromUpdateList();
    int32_t GetUpdateListIndex() const { return m_UpdateListIndex; }
    void SetUpdateListIndex(int32_t index) { m_UpdateListIndex = index; }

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
};
