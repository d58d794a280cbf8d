// A game object under the 3D simulation: owns one dynamic kit actor, keeps its stored settings
// and mirrors them onto the actor, recomputes mass properties from the shapes colliders put on
// it, follows its transform and converts the script force modes.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace physx
{
class PxRigidDynamic;
}
struct MessageData;
struct RigidbodyInterpolationInfo;
struct RootMotionData;
class Collider;

class Rigidbody : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Vorna::Component, 54)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr float kMinMass = 1e-7f;
    static constexpr float kMaxMass = 1e9f;
    enum : int32_t
    {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezeRotation = 112,
    };

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void CleanupBeforeDestroy() override;
    void SetChangeNotificationMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Makes sure the actor exists, in the scene or not; a new actor carries the old one's state.
    void Create(bool inScene);
    // The colliders of its shapes release them first; with re-attachment they then build their
    // shapes on the next body up or on static actors of their own.
    void ReleaseActor(bool reattachColliders);
    void UpdateMassProperties();
    void ApplyConstraints();
    // Pose from the transform; a kinematic body in the scene gets it as its target.
    void SyncWithTransform();

    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const;
    void SetAngularDrag(float drag);
    float GetAngularDrag() const;
    void SetUseGravity(bool use);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetIsKinematic(bool kinematic);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetFreezeRotation(bool freeze);
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetCenterOfMass() const;
    Vector3f GetWorldCenterOfMass() const;
    void SetInertiaTensor(const Vector3f& tensor);
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetInterpolation(int32_t interpolation);
    int32_t GetInterpolation() const { return m_Interpolate; }
    void SetCollisionDetectionMode(int32_t mode);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetMaxAngularVelocity(float velocity);
    void SetPosition(const Vector3f& position);
    Vector3f GetPosition() const;
    void SetRotation(const Quaternionf& rotation);
    Quaternionf GetRotation() const;
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    // Modes: 0 force, 1 impulse, 2 velocity change, 5 acceleration, anything else force.
    void AddForce(const Vector3f& force, int32_t mode);
    void AddTorque(const Vector3f& torque, int32_t mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnTransformChanged(int32_t changeBits);
    void OnTransformChangedMessage(MessageData& data);
    void OnAnimatorMove(RootMotionData& motion);
    void OnAnimatorMoveMessage(MessageData& data);

    // In the manager's interpolation list while interpolated and in the scene.
    void UpdateInterpolationRegistration();
    // In the manager's depth list of its transform depth while in the scene.
    void UpdateDepthRegistration();
    RigidbodyInterpolationInfo* GetInterpolationInfo() const { return m_InterpolationInfo; }
    bool IsInDepthList() const { return m_DepthListNode.IsInList(); }

    physx::PxRigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_InScene; }
    bool IsPoseFromTransform() const { return m_PoseFromTransform; }

    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    int32_t m_Constraints;
    int32_t m_CollisionDetection;

private:
    // A kinematic target moved to the position and/or rotation given.
    void MoveKinematicTarget(const Vector3f* position, const Quaternionf* rotation);
    bool RotationValid(const Quaternionf& rotation) const;
    // In a scene, not kinematic, and the push is not zero.
    bool TakesPush(const Vector3f& amount) const;
    void ApplyFilterReportBits(uint32_t reportBits);
    // The colliders of the actor's shapes (at most one each), into the buffer.
    template<class Visitor>
    void ForEachShapeCollider(Visitor visitor) const;
    void RecreateShapeColliders();
    void DisableInterpolationUntilNextStep();
    void FreeInterpolationInfo();

    physx::PxRigidDynamic* m_Actor = nullptr;
    bool m_InScene = false;
    bool m_ImplicitTensor = true;
    bool m_ImplicitCom = true;
    bool m_DetectCollisions = true;
    bool m_AppliedDetectCollisions = true;
    int32_t m_AppliedCollisionDetection = 0;
    bool m_PoseFromTransform = false;
    RigidbodyInterpolationInfo* m_InterpolationInfo = nullptr;
    ListNode<Rigidbody> m_DepthListNode{this};
};
