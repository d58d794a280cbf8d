// The 2D physics module's interface: one world step per fixed-step pass, the simulated poses
// written back to transforms parents first (keeping each transform's tilt), the pairs of colliders
// that must not collide, and the contact reports sent after each step.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/ColliderPairMap2D.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider2D;
class Rigidbody2D;
struct Rigidbody2DPose;

class Physics2DManager : public IPhysics2D
{
public:
    static constexpr int32_t kDepthListCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    // One step with the time manager's fixed delta time (a step of 0.02 s without one).
    void FixedUpdate() override;
    void FixedUpdate(float fixedDeltaTime);
    // Draws the bodies that ask for it between steps, from the time manager's clocks.
    void Interpolate() override;
    // elapsed: time since the last fixed step; t = elapsed / fixedDeltaTime, clamped to [0, 1].
    void Interpolate(float elapsed, float fixedDeltaTime);

    System::Object* CreateCollision2DObject(const ContactRecord2D& record) override;
    bool GetRayIntersection(const Ray& ray, RaycastHit2D& outHit, uint32_t layerMask, float distance) override;
    GameObject* GetHitGameObject(const RaycastHit2D& hit) override;
    // Results sit at the ray's end z, pushed off the surface by the contact offset.
    int32_t BatchCircleCast(const Particle2DCastRay* rays, int32_t rayCount, ParticleSweepHit* results, uint32_t layerMask,
                            int32_t limit) override;
    int32_t GetCollidersFromInstanceIDs(const int32_t* instanceIDs, int32_t count, std::vector<Collider2D*>& outColliders) override;
    // A particle is inside when a fixture holds its previous position or its move crosses one.
    void MarkParticlesInColliders(Particle2DTriggerRecord* particles, int32_t particleCount, Collider2D* const* colliders,
                                  int32_t colliderCount) override;

    // Files the body at the front of the list of its transform depth (at most 63).
    void RegisterRigidbody(Rigidbody2D& body);
    void UnregisterRigidbody(Rigidbody2D& body);
    ListElement& GetDepthList(int32_t depth) { return m_DepthLists[depth]; }
    ListElement& GetInterpolationList() { return m_InterpolationList; }

    // False for null or equal colliders; (a, b) and (b, a) are one pair.
    bool IsIgnoredPair(Collider2D* a, Collider2D* b) const;
    void AddIgnoredPair(Collider2D* a, Collider2D* b);
    void RemoveIgnoredPairs(const Collider2D* collider);

    // Off while the manager writes transforms: the collider classes' transform handler is muted.
    void SetColliderTransformMessages(bool enabled);
    bool AreTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    void MarkColliderContacts(const Collider2D* collider, int32_t state);
    void ForgetColliderContacts(const Collider2D* collider);
    void ForgetBodyContacts(const Rigidbody2D* body);

private:
    void WriteBackPoses();

    mutable ColliderPairMap2D<uint8_t> m_IgnoredPairs;
    ListElement m_DepthLists[kDepthListCount];
    ListElement m_InterpolationList;
    dynamic_array<int32_t> m_ColliderClasses;
    bool m_TransformMessagesEnabled = true;
    bool m_ListsDirty = true;
};

// The installed manager, null while the 2D module is not registered.
Physics2DManager* GetPhysics2DManagerInstance();
