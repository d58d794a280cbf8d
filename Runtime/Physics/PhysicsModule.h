// The 3D physics as other modules reach it without linking it: the IPhysics operations,
// installed at start-up by RegisterPhysicsModule's callbacks.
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
    // A new VornaEngine.Collision as the report's current side sees it: the other body and
    // collider, the relative velocity and normals by side, this and other collider IDs per
    // contact, the impulse unchanged. Null without the managed classes.
    System::Object* ConvertCollisionReport(const CollisionReport& report) override;
    int32_t GetColliderMaterialID(Collider& collider) override;
    void UpdateClothFromSkin(Cloth& cloth, float* positions, float* normals, uint32_t stride, bool readBack) override;
};

// Puts the module's before-initialise, create-interface and clean-up callbacks into the
// engine's module callback arrays (once).
void RegisterPhysicsModule();
