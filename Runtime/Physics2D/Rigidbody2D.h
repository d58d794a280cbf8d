// A game object under the 2D simulation: owns one Box2D body (dynamic or kinematic), mirrors its
// stored settings onto it, keeps the mass rule over whatever the library computes, holds the
// freeze joints from the ground body, follows moves of its transform (one-step moves by velocity
// when an animation drives it) and carries the pose record of the 2D manager.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class b2Body;
class b2Joint;
class Collider2D;
class GameObject;
class Rigidbody2D;
struct MessageData;
struct RootMotionData;

// The body's poses for the write-back and interpolation; linked into the manager's
// interpolation list.
struct Rigidbody2DPose : ListElement
{
    Rigidbody2D* owner = nullptr;
    Vector3f previousPosition;
    Quaternionf previousRotation = Quaternionf(0, 0, 0, 1);
    Vector3f writtenPosition;
    Quaternionf writtenRotation = Quaternionf(0, 0, 0, 1);
    Vector3f lastPosition;
    Quaternionf lastRotation = Quaternionf(0, 0, 0, 1);
    Vector2f savedLinearVelocity;
    float savedAngularVelocity = 0.0f;
    bool writingTransform = false;
    bool hasPreviousPose = false;
    bool linearMovePending = false;
    bool angularMovePending = false;
};

class Rigidbody2D : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody2D, Vorna::Component, 50)
public:
    static constexpr int32_t kSerializedVersion = 2;
    enum : int32_t
    {
        kFreezePositionX = 1,
        kFreezePositionY = 2,
        kFreezeRotation = 4,
    };

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Create();
    // Logs a warning and changes nothing while auto mass is on.
    void SetMass(float mass);
    void SetGravityScale(float scale);
    void SetIsKinematic(bool kinematic);
    void SetSleepMode(uint8_t mode);
    void SetSleeping(bool sleep);
    void SetConstraints(int32_t constraints);
    bool IsSleeping() const;
    bool IsBodyActive() const;
    Vector2f GetVelocity() const;
    // Degrees per second.
    float GetAngularVelocity() const;
    void AddForce(const Vector2f& force, bool impulse);
    // Moves by velocity over one fixed step; the next world step ends the move.
    void MovePosition(const Vector2f& target);
    void MoveRotation(float angle);
    void RestoreLinearVelocity();
    void RestoreAngularVelocity();

    // The mass rule, after every reset of the body's mass data by the library.
    void ResetMassData();
    // Distinct colliders with fixtures on the body, sorted by address.
    int32_t GetAttachedColliders(dynamic_array<Collider2D*>& out) const;
    void RecreateColliders();
    void RefilterColliders();
    void UpdateConstraints(bool destroyOnly);
    void ResetBodyPose();
    void StartInterpolationStep();
    void ClearPreviousPose() { m_Pose.hasPreviousPose = false; }

    void TransformChanged(int32_t flags);
    void OnTransformChangedMessage(MessageData& data);
    void OnLayersChanged();
    // An animator's root motion: a kinematic body is placed, a dynamic one gets the move as its
    // velocity, keeping the gravity weight's share of its vertical speed in the transform's frame.
    void ApplyRootMotion(RootMotionData& record);
    void OnAnimatorMoveMessage(MessageData& data);

    b2Body* GetBody() const { return m_Body; }
    ListNode<Rigidbody2D>& GetDepthListNode() { return m_DepthListNode; }
    Rigidbody2DPose& GetPose() { return m_Pose; }
    b2Joint* GetFreezeJointX() const { return m_FreezeJointX; }
    b2Joint* GetFreezeJointY() const { return m_FreezeJointY; }

    bool m_UseAutoMass;
    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;
    int32_t m_Constraints;

private:
    void DestroyFreezeJoints();
    void ResetPoseToWritten();

    b2Body* m_Body = nullptr;
    b2Joint* m_FreezeJointX = nullptr;
    b2Joint* m_FreezeJointY = nullptr;
    ListNode<Rigidbody2D> m_DepthListNode;
    Rigidbody2DPose m_Pose;
};

// The Rigidbody2D on the game object, else on the nearest ancestor, that is not the excluded
// one and sits on an active game object; null without one.
Rigidbody2D* FindAttachedRigidbody2D(GameObject* gameObject, const Rigidbody2D* excluded);
// 2 atan2(z', |w|) of a world rotation, z' negated when w < 0.
float Rotation2DAngle(const Quaternionf& rotation);
