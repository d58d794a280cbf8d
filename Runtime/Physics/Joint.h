// The common part of the joint components: ties the Rigidbody of its own game object (actor 0)
// to a connected Rigidbody (actor 1) or to the world. Keeps the shared settings, owns the kit
// joint, computes both joint frames from anchor and axes (the kit joint's x axis is the joint
// axis, its y axis the normal) and runs the life cycle: created while active, released when
// inactive or destroyed. Every joint's game object has a Rigidbody (a required component).
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Vector3.h"

namespace physx
{
class PxJoint;
class PxRigidActor;
}
class Rigidbody;
class Transform;

namespace Vorna
{
class Joint : public Component
{
    DECLARE_OBJECT_CLASS(Joint, Component, 57)
public:
    // The float just below the largest: the bound of clamped settings.
    static constexpr float kClampLimit = 3.4028233e38f;
    // Infinite break limits reach the kit as the largest float.
    static constexpr float kKitInfinity = 3.4028235e38f;
    enum : uint32_t
    {
        kFrameRotations = 1,
        kFramePositions = 2,
    };

    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void CleanupBeforeDestroy() override;
    void Deactivate(DeactivateOperation operation) override;

    // The leading fields (the axis only where the class stores one) and the trailing ones; a
    // subclass transfers its own fields between them.
    template<class TransferFunction>
    void TransferLeading(TransferFunction& transfer, bool withAxis);
    template<class TransferFunction>
    void TransferTrailing(TransferFunction& transfer);

    // The own body is refused with an error and the connection kept; either way an active
    // joint is created again.
    void SetConnectedBody(PPtr<Rigidbody> body);
    Rigidbody* GetConnectedBody() const { return m_ConnectedBody; }
    virtual void SetAxis(const Vector3f& axis);
    const Vector3f& GetAxis() const { return m_Axis; }
    virtual void SetAnchor(const Vector3f& anchor);
    const Vector3f& GetAnchor() const { return m_Anchor; }
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    virtual void SetEnableCollision(bool enable);
    bool GetEnableCollision() const { return m_EnableCollision; }
    void SetEnablePreprocessing(bool enable);
    bool GetEnablePreprocessing() const { return m_EnablePreprocessing; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    // Applied at the next creation.
    void SetBreakForce(float force) { m_BreakForce = force; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }
    // The kit joint's force and torque of the last step; zero without one.
    void GetConstraintForce(Vector3f& linear, Vector3f& angular) const;
    void ReleaseJoint();

    float GetBreakForceReported() const { return m_BreakForceReported; }
    void SetBreakForceReported(float force) { m_BreakForceReported = force; }
    physx::PxJoint* GetKitJoint() const { return m_Joint; }
    bool HasUnbrokenJoint() const;

    // World anchor and the two world axes of the own side.
    virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    // The world point the joint holds on the other side; with auto-configuration the connected
    // anchor is first derived from the world anchor.
    Vector3f UpdateConnectedAnchor(const Vector3f& worldAnchor);

protected:
    // Builds or updates the kit joint from the stored settings, ending with FinalizeCreation.
    virtual void Create() = 0;
    // With an active game object and an unbroken kit joint: UpdateJointFrames.
    virtual void ApplyFrameChange(uint32_t flags);
    // Writes the flagged parts of both kit frames; the pose now becomes the rest pose.
    void UpdateJointFrames(uint32_t flags);
    // Break limits, flags, the bodies' actors and dirty frames: the tail every Create shares.
    void FinalizeCreation();
    // The world frame from local axis and normal (ortho-normalised first).
    void WorldFrameFromAxes(Vector3f axis, Vector3f normal, Vector3f& anchor, Vector3f& worldAxis, Vector3f& worldNormal) const;
    Rigidbody* GetOwnBody() const;
    // The connected body when set and on an active game object: actor 1's body.
    Rigidbody* GetConnectedBodyInUse() const;
    // The actor of the body; null without one.
    static physx::PxRigidActor* ActorOf(const Rigidbody* body);
    // A broken kit joint goes (without waking the bodies); the caller creates a new one.
    void ReleaseBrokenJoint();

public:
    PPtr<Rigidbody> m_ConnectedBody;
    Vector3f m_Anchor;
    Vector3f m_Axis;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_ConnectedAnchor;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    bool m_EnablePreprocessing;

protected:
    physx::PxJoint* m_Joint = nullptr;
    bool m_FramesDirty = true;
    float m_BreakForceReported = 0.0f;
};

template<class TransferFunction>
void Joint::TransferLeading(TransferFunction& transfer, bool withAxis)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kFieldMetaDontAnimate);
    transfer.Transfer(m_Anchor, "m_Anchor", kFieldMetaDontAnimate);
    if (withAxis)
        transfer.Transfer(m_Axis, "m_Axis", kFieldMetaDontAnimate);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kFieldMetaDontAnimate);
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kFieldMetaDontAnimate);
}

template<class TransferFunction>
void Joint::TransferTrailing(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    transfer.Transfer(m_EnablePreprocessing, "m_EnablePreprocessing");
}

// Clamps to [low, Joint::kClampLimit] (low may be negative for symmetric ranges).
float ClampJointValue(float value, float low);
// Degrees to the kit's radians.
inline float JointDegreesToRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}
// The contact distance of an angular limit: the stored distance (degrees) when above 0, else
// min(span x 0.49, 0.1); at least 0.2; 1e-5 for a bouncing limit.
float JointLimitContactDistance(float contactDistanceDegrees, float span, float restitution, bool capBySpan);
}
