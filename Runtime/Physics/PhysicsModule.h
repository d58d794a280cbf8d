// The 3D physics as other modules reach it without linking it: the IPhysics operations and the
// ray-cast service, installed at start-up by RegisterPhysicsModule's callbacks (the ray-cast
// service by the physics manager's class initialiser).
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/ModuleInterfaces.h"

struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

class PhysicsModule : public IPhysics
{
public:
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    void SetCapsuleHeight(CapsuleCollider& capsule, float height) override;
    // No managed collision class exists yet: null, so scripts' handlers without a parameter get
    // the message and those with one are not called.
    System::Object* ConvertCollisionReport(const CollisionReport& report) override;
    int32_t GetColliderMaterialID(Collider& collider) override;
};

class PhysXRaycast : public IRaycast
{
public:
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                 RaycastHit& outHit) override;
    void RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                    std::vector<RaycastHit>& outHits) override;
    GameObject* GetHitGameObject(const RaycastHit& hit) override;
};

// Puts the module's before-initialise, create-interface and clean-up callbacks into the
// engine's module callback arrays (once).
void RegisterPhysicsModule();
// The ray-cast service: installed while the physics classes are initialised.
void InstallPhysicsRaycast();
void RemovePhysicsRaycast();
