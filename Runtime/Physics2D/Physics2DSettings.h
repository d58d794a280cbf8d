// The project-wide 2D physics settings (manager-context slot 16): gravity, the default 2D
// material, the solver's iteration counts, the Box2D tunables, how queries treat triggers, whether
// a change stops a contact's remaining callbacks, and the 32 x 32 layer collision matrix. Its
// class initialiser brings the one 2D world up (Physics2DWorld).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector2.h"

// The tunables as the world consumes them (angles in radians), written by ApplyTunables. The
// library runs its built-in values for all but the skin radius (set on each new polygon) and the
// restitution threshold (set on each new fixture).
struct Physics2DTunables
{
    float polygonRadius = 0.01f;
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 10000.0f;
    float maxRotation = 360.0f * 0.017453292f;
    float maxRotationSquared = (360.0f * 0.017453292f) * (360.0f * 0.017453292f);
    float baumgarte = 0.2f;
    float toiBaumgarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f;
};
const Physics2DTunables& GetPhysics2DTunables();

class Physics2DSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager, 19)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr int32_t kLayerCount = 32;

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);
    ~Physics2DSettings() override;

    // The field rename, the scene-unloaded callback and the world; clean-up destroys the world.
    static void InitializeClass();
    static void CleanupClass();

    // The world's gravity, waking dynamic bodies that feel it; then the tunables.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Layers outside 0..31 log "Failed GetIgnoreLayerCollision : layer numbers must be between 0
    // and 31" and answer false.
    bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const;
    void ApplyTunables() const;

    Vector2f m_Gravity;
    PPtr<Object> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_MinPenetrationForPenalty;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    bool m_ChangeStopsCallbacks;
    // Entry i, bit j set: layers i and j collide.
    std::vector<uint32_t> m_LayerCollisionMatrix;

private:
    void SetDefaults();
};

// The settings of slot 16; null while none is installed.
Physics2DSettings* GetPhysics2DSettings();
