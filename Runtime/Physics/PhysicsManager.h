// The project-wide 3D physics settings (manager-context slot 9): gravity, the default material,
// bounce and sleep thresholds, the default contact offset, solver iteration counts, whether
// queries hit triggers, adaptive force and the symmetric 32 x 32 layer collision matrix. Its
// class initialiser brings the physics kit and the one scene up (PhysicsSetup).
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysX/PxSimulationEventCallback.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/CollisionReports.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/TriggerPairTables.h"
#include "Runtime/Utilities/dynamic_array.h"

// Answers whether two colliders (rebuilt from filter words 1 and 3) ignore each other; the
// collider classes install it. Without one no pair is ignored.
using ColliderPairIgnoreQuery = bool (*)(const void* collider0, const void* collider1);
void SetColliderPairIgnoreQuery(ColliderPairIgnoreQuery query);

namespace physx
{
class PxScene;
}
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
struct DeferredPhysicsMessage;
struct RigidbodyInterpolationInfo;

class PhysicsManager : public GlobalGameManager, public physx::PxSimulationEventCallback
{
    DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager, 55)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t kMaxSolverIterations = 255;
    // Bodies are written back by transform depth, parents first; deeper ones share the last list.
    static constexpr int32_t kDepthListCount = 64;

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

    // Off while simulated poses are written to transforms: the collider classes' handler of
    // transform changes is switched off, and awake dynamic bodies ignore theirs.
    static void SetColliderTransformMessages(bool enabled);
    static bool GetColliderTransformMessages();

    // The frame's physics, from the player-loop hooks. One fixed step: pending messages, then
    // (when the scene has dynamic bodies) simulate, write poses back parents first, reports.
    void FixedUpdate();
    void FixedUpdate(float fixedDeltaTime);
    // Rendered poses between (or beyond) the last two fixed steps, once per frame: elapsed is the
    // time since the last fixed step.
    void Interpolate();
    void Interpolate(double elapsed, double fixedDeltaTime);
    // Before the first fixed step of a frame: interpolated transforms back to the simulated poses.
    void SyncPosesBeforeFixedStep();
    // Once a frame, late: the cloth step, then the cloth renderers' upload.
    void UpdateCloth();
    // With a cloth scene: the cloth renderers skinned into their cloths, then the scene simulated
    // and read back, or released once it holds no cloth.
    void StepCloth();
    // While the world plays and dt > 0 one step of dt; every cloth reads back either way.
    void SimulateClothScene(float deltaTime);
    // The cloth renderers' vertices uploaded; the batch emptied.
    void FinishClothSkinning();
    // The cloth scene, made with the manager's gravity on first use.
    physx::PxScene* CreateClothScene();
    // The reports of the last fetch, with immediate destruction refused; then trigger pairs
    // flagged removed are erased.
    void DispatchReports();
    CollisionReports& GetCollisionReports() { return m_CollisionReports; }

    // Scene ray casts with the trigger mode resolved against m_QueriesHitTriggers; false or empty
    // without a scene.
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerMode, float distance);
    bool Raycast(const Vector3f& origin, const Vector3f& direction, RaycastHit& outHit, int32_t layerMask, int32_t triggerMode,
                 float distance);
    // The manager's result list, overwritten by the next call.
    const dynamic_array<RaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, int32_t triggerMode,
                                                float distance);
    void CollectCollidersInBox(const Vector3f& centre, const Vector3f& halfExtents, int32_t capacity, int32_t layerMask, int32_t triggerMode,
                               bool includeDynamic, dynamic_array<physx::PxShape*>& outShapes);

    // The kit's default material (the first one made) gets the values of the PhysicMaterial
    // m_DefaultMaterial names, else friction 0.6, 0.6, restitution 0 and average combining.
    void ApplyDefaultMaterial();

    // Unlinks the node and appends it to the list of its depth (at most 63, which logs).
    void SetRigidbodyDepth(ListNode<Rigidbody>& node, int32_t depth);
    ListElement& GetDepthList(int32_t depth) { return m_DepthLists[depth]; }
    // Newest at the front.
    void AddInterpolationInfo(RigidbodyInterpolationInfo& info);
    ListElement& GetInterpolationList() { return m_InterpolationList; }
    // A record already queued stays where it is.
    void QueueDeferredMessage(DeferredPhysicsMessage& record);
    // Each queued record once per text, mode and object, with its object's hierarchy path; then
    // the list is empty.
    void PrintPendingMessages();

    // The trigger pairs bodies and colliders leave or want stay messages for; null does nothing.
    void ForgetTriggerPairsOfCollider(const Collider* collider) { m_TriggerPairs.ForgetPairsOfCollider(collider); }
    void ForgetTriggerPairsOfBody(const Rigidbody* body) { m_TriggerPairs.ForgetPairsOfBody(body); }
    void TriggerStayWantedForCollider(const Collider* collider) { m_TriggerPairs.StayWantedForCollider(collider); }
    void TriggerStayWantedForBody(const Rigidbody* body) { m_TriggerPairs.StayWantedForBody(body); }
    TriggerPairTables& GetTriggerPairs() { return m_TriggerPairs; }

    // The kit's reports, recorded inside its fetch.
    void onTrigger(physx::PxTriggerPair* pairs, physx::PxU32 count) override;
    void onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, physx::PxU32 count) override;
    // Broken joints by instance ID, for the dispatch after the step.
    void onConstraintBreak(physx::PxConstraintInfo* constraints, physx::PxU32 count) override;
    // Each broken joint's force is read first; then a joint on an active game object gets
    // "OnJointBreak" with it, and every joint still alive is destroyed (immediate destruction
    // allowed around that call alone).
    void DispatchJointBreakMessages();
    const dynamic_array<int32_t>& GetBrokenJoints() const { return m_BrokenJoints; }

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
    void UnlinkAllLists();
    void WriteBackPoses();
    // Transform writes of bodies that no collider or body handler hears.
    void SetMutedTransformMessages(bool muted);

    ListElement m_DepthLists[kDepthListCount];
    ListElement m_InterpolationList;
    ListElement m_PendingMessages;
    TriggerPairTables m_TriggerPairs;
    CollisionReports m_CollisionReports;
    PhysicsQueries m_Queries;
    dynamic_array<RaycastHit> m_NoHits{kMemPhysics};
    dynamic_array<int32_t> m_BrokenJoints{kMemPhysics};
    // The renderers the frame's cloth pass skinned.
    dynamic_array<SkinnedMeshRenderer*> m_ClothSkinningBatch{kMemPhysics};
    bool m_HasRigidbodyClass = false;
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* TryGetPhysicsManager();
