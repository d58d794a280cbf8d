// The project-wide 3D physics settings (manager-context slot 9): gravity, the default material,
// bounce and sleep thresholds, the default contact offset, solver iteration counts, whether
// queries hit triggers, adaptive force and the symmetric 32 x 32 layer collision matrix. Its
// class initialiser brings the physics kit and the one scene up (PhysicsSetup).
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysX/PxSimulationEventCallback.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector3.h"

// Answers whether two colliders (rebuilt from filter words 1 and 3) ignore each other; the
// collider classes install it. Without one no pair is ignored.
using ColliderPairIgnoreQuery = bool (*)(const void* collider0, const void* collider1);
void SetColliderPairIgnoreQuery(ColliderPairIgnoreQuery query);

class PhysicsManager : public GlobalGameManager, public physx::PxSimulationEventCallback
{
    DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager, 55)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t kMaxSolverIterations = 255;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // The kit, the scene and the player-loop hook; logs "Couldn't load physics" when the kit
    // cannot start and leaves out what needs it.
    static void InitializeClass();
    static void CleanupClass();
    // After a scene unload: an emptied kit scene is replaced by a fresh one.
    static void RecreateSceneAfterUnload(int32_t sceneHandle);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Gravity, bounce threshold, the matrix and the solver counts go back to their defaults.
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Non-positive offsets are refused with a message.
    void SetDefaultContactOffset(float offset);

    // Layers outside 0..31 log "layer numbers must be between 0 and 31"; the query then answers false.
    void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore);
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    static bool IsPairIgnored(const physx::PxFilterData& data0, const physx::PxFilterData& data1);

    // The kit's default material (the first one made) gets friction 0.6, 0.6 and restitution 0.
    void ApplyDefaultMaterial();

    Vector3f m_Gravity;
    PPtr<Object> m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    int32_t m_SolverIterationCount;
    int32_t m_SolverVelocityIterations;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    // Bit j of word i set: layers i and j collide. At least 32 words.
    std::vector<uint32_t> m_LayerCollisionMatrix;

private:
    void SetLayerDefaults();
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* TryGetPhysicsManager();
