/*
 * Holds what the joint components share: the life of the kit joint, its two local frames and its
 * common settings. Create, supplied by a derived class, makes the kit joint and finishes with
 * FinalizeCreation, which applies the settings, brings the bodies up to date and recomputes the
 * frames when m_FramesDirty is set. The setters store their value first and touch the kit joint
 * only if it exists and is unbroken. ReleaseJoint ends the kit joint's life and marks the frames
 * dirty for the next creation.
 */
#include "Runtime/Physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace Vorna
{
namespace
{
constexpr float kJointInfinity = INFINITY;
constexpr float kJointAxisEpsilon = 1e-5f;

float JointKitLimit(float value)
{
    // Positive infinity is swapped for the kit's own value; finite limits pass unchanged.
    return value == kJointInfinity ? Joint::kKitInfinity : value;
}

// The rotation whose matrix columns are x, y and x cross y.
physx::PxQuat JointFrameRotation(const Vector3f& x, const Vector3f& y)
{
    // x and y must be perpendicular unit vectors, or the matrix is no rotation. UpdateJointFrames
    // gets them from CalculateWorldFrame, which orthonormalizes them.
    Matrix3x3f matrix;
    matrix.SetAxes(x, y, Cross(x, y));
    return ToPx(NormalizeSafe(MatrixToQuaternion(matrix)));
}

Transform* JointTransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
}

// A side's kit frame in the transform's space (rotation only, no scale), starting from the
// frame the kit holds so that unflagged parts stay.
physx::PxTransform JointLocalFrame(physx::PxTransform pose, const Transform& transform, const Vector3f& worldAnchor,
                                   const Vector3f& worldAxis, const Vector3f& worldNormal, uint32_t flags)
{
    // The offset keeps its world length. With the transform at (10, 0, 0), unrotated and scaled by
    // 2, a world anchor at (12, 0, 0) gives (2, 0, 0), not (1, 0, 0).
    if ((flags & Joint::kFramePositions) != 0)
        pose.p = ToPx(transform.InverseTransformDirection(worldAnchor - transform.GetPosition()));
    if ((flags & Joint::kFrameRotations) != 0)
        pose.q = JointFrameRotation(transform.InverseTransformDirection(worldAxis), transform.InverseTransformDirection(worldNormal));
    return pose;
}
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint, nullptr, nullptr, nullptr)

float ClampJointValue(float value, float low)
{
    return std::clamp(value, low, Joint::kClampLimit);
}

float JointLimitContactDistance(float contactDistanceDegrees, float span, float restitution, bool capBySpan)
{
    // A bouncing limit gets this tiny distance whatever contact distance was asked for.
    if (restitution > 0.0f)
        return 1e-5f;
    float distance = 0.0f;
    if (contactDistanceDegrees > 0.0f)
    {
        distance = JointDegreesToRadians(contactDistanceDegrees);
        if (capBySpan)
            distance = std::min(distance, span);
    }
    else
        distance = std::min(span * 0.49f, 0.1f);
    return std::max(distance, 0.2f);
}

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Anchor(0.0f, 0.0f, 0.0f), m_Axis(1.0f, 0.0f, 0.0f), m_AutoConfigureConnectedAnchor(true),
      m_ConnectedAnchor(0.0f, 0.0f, 0.0f), m_BreakForce(kJointInfinity), m_BreakTorque(kJointInfinity), m_EnableCollision(false),
      m_EnablePreprocessing(true)
{
}

Joint::~Joint()
{
    // Harmless after an earlier release, since m_Joint is null by then.
    ReleaseJoint();
}

void Joint::Reset()
{
    Super::Reset();
    // On top of the renderer's world bounds when the game object has one.
    m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    if (Renderer* renderer = GetGameObjectPtr() != nullptr ? GetGameObject().QueryComponent<Renderer>() : nullptr)
    {
        AABB bounds;
        renderer->GetWorldAABB(bounds);
        m_Anchor.y = bounds.m_Center.y + bounds.m_Extent.y;
    }
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    Rigidbody* connected = m_ConnectedBody;
    // Covers a connection set without SetConnectedBody, such as one from loaded data; a body can't
    // be joined to itself.
    if (connected != nullptr && connected == GetOwnBody())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Loading again while active builds the joint anew, so changed fields reach the kit.
    if (IsActive())
        Create();
    else
        ReleaseJoint();
}

void Joint::CleanupBeforeDestroy()
{
    // Done before the base class's cleanup, because the release looks up the own body through the
    // game object to wake it.
    ReleaseJoint();
    Super::CleanupBeforeDestroy();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    ReleaseJoint();
    Super::Deactivate(operation);
}

Rigidbody* Joint::GetOwnBody() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentByClassID(Rigidbody::kClassID)) : nullptr;
}

Rigidbody* Joint::GetConnectedBodyInUse() const
{
    Rigidbody* body = m_ConnectedBody;
    // An inactive connected body counts as none, so the joint then holds to the world.
    return body != nullptr && body->IsActive() ? body : nullptr;
}

physx::PxRigidActor* Joint::ActorOf(const Rigidbody* body)
{
    return body != nullptr ? body->GetActor() : nullptr;
}

bool Joint::HasUnbrokenJoint() const
{
    // A broken joint still exists until it is released, so a null test alone is not enough before
    // changing it.
    return m_Joint != nullptr && !m_Joint->isBroken();
}

void Joint::ReleaseJoint()
{
    if (m_Joint != nullptr)
    {
        m_Joint->release();
        m_Joint = nullptr;
        // The frames went with the kit joint, so the next creation has to compute them. The bodies
        // are woken after the release so that they react to the lost constraint.
        m_FramesDirty = true;
        if (Rigidbody* connected = m_ConnectedBody)
            connected->WakeUp();
        if (Rigidbody* own = GetOwnBody())
            own->WakeUp();
    }
    // Reset even when there was no joint to release.
    m_BreakForceReported = 0.0f;
}

void Joint::ReleaseBrokenJoint()
{
    // Leaves an intact joint alone. Unlike ReleaseJoint, it neither wakes the bodies nor resets
    // m_BreakForceReported.
    if (m_Joint == nullptr || !m_Joint->isBroken())
        return;
    m_Joint->release();
    m_Joint = nullptr;
    m_FramesDirty = true;
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (body != m_ConnectedBody)
    {
        Rigidbody* target = body;
        if (target != nullptr && target == GetOwnBody())
            ErrorString("It is illegal for a joint to connect a rigid body to itself.");
        else
            m_ConnectedBody = body;
    }
    // Runs also when the body is unchanged or was refused, so an active joint is rebuilt by each
    // call.
    if (IsActive())
        Create();
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplyFrameChange(kFrameRotations);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyFrameChange(kFramePositions);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyFrameChange(kFramePositions);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    ApplyFrameChange(kFrameRotations | kFramePositions);
}

void Joint::SetEnableCollision(bool enable)
{
    m_EnableCollision = enable;
    // Without an unbroken joint the value just waits in its field, and FinalizeCreation applies
    // it.
    if (HasUnbrokenJoint())
        m_Joint->setConstraintFlag(physx::kPxConstraintCollisionEnabled, enable);
}

void Joint::SetEnablePreprocessing(bool enable)
{
    m_EnablePreprocessing = enable;
    if (!HasUnbrokenJoint())
        return;
    // The kit's flag disables preprocessing, hence the inverted value.
    m_Joint->setConstraintFlag(physx::kPxConstraintDisablePreprocessing, !enable);
    m_Joint->setMinResponseThreshold(enable ? 0.0f : 1e-8f);
}

void Joint::GetConstraintForce(Vector3f& linear, Vector3f& angular) const
{
    physx::PxVec3 force, torque;
    if (m_Joint != nullptr)
        m_Joint->getConstraintForce(force, torque);
    linear = FromPx(force);
    angular = FromPx(torque);
}

void Joint::ApplyFrameChange(uint32_t flags)
{
    // Otherwise the new value stays in its field and the kit is not touched.
    if (IsActive() && HasUnbrokenJoint())
        UpdateJointFrames(flags);
}

void Joint::WorldFrameFromAxes(Vector3f axis, Vector3f normal, Vector3f& anchor, Vector3f& worldAxis, Vector3f& worldNormal) const
{
    OrthoNormalize(&axis, &normal);
    Transform* transform = JointTransformOf(*this);
    if (transform == nullptr)
    {
        // Without a transform there is no space to convert from, so the local values are returned
        // as they are.
        anchor = m_Anchor;
        worldAxis = axis;
        worldNormal = normal;
        return;
    }
    anchor = transform->TransformPoint(m_Anchor);
    worldAxis = transform->TransformDirection(axis);
    worldNormal = transform->TransformDirection(normal);
}

void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    // The test is on the squared length, so an axis shorter than about 0.0032 falls back to x.
    const Vector3f localAxis = SqrMagnitude(m_Axis) < kJointAxisEpsilon ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    // The normal is perpendicular to the axis and the anchor: axis (1, 0, 0) with anchor (0, 1, 0)
    // gives (0, 0, 1). An anchor at zero or along the axis gives a zero normal, which goes to
    // OrthoNormalize as it is.
    WorldFrameFromAxes(localAxis, Cross(localAxis, m_Anchor), anchor, axis, normal);
}

Vector3f Joint::UpdateConnectedAnchor(const Vector3f& worldAnchor)
{
    Rigidbody* connected = GetConnectedBodyInUse();
    Transform* transform = connected != nullptr ? JointTransformOf(*connected) : nullptr;
    // Auto-configuring overwrites the stored anchor so that both sides meet at one point. With the
    // connected body at (0, 5, 0), unrotated and unscaled, a world anchor at (0, 7, 0) is stored
    // as (0, 2, 0). Without a body in use, the stored anchor is a world position.
    if (m_AutoConfigureConnectedAnchor)
        m_ConnectedAnchor = transform != nullptr ? transform->InverseTransformPoint(worldAnchor) : worldAnchor;
    return transform != nullptr ? transform->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::UpdateJointFrames(uint32_t flags)
{
    Transform* own = JointTransformOf(*this);
    if (!HasUnbrokenJoint() || own == nullptr)
        return;
    Vector3f anchor, axis, normal;
    CalculateWorldFrame(anchor, axis, normal);
    // May rewrite m_ConnectedAnchor even when the flags ask for rotations alone; the kit's
    // positions then stay as they were.
    const Vector3f connectedAnchor = UpdateConnectedAnchor(anchor);
    m_Joint->setLocalPose(physx::PxJointActorIndex::kActor0,
                          JointLocalFrame(m_Joint->getLocalPose(physx::PxJointActorIndex::kActor0), *own, anchor, axis, normal, flags));
    // Starts from the pose the kit holds, so a part without its flag is written back unchanged.
    physx::PxTransform pose1 = m_Joint->getLocalPose(physx::PxJointActorIndex::kActor1);
    Rigidbody* connected = GetConnectedBodyInUse();
    Transform* other = connected != nullptr ? JointTransformOf(*connected) : nullptr;
    if (other != nullptr)
        pose1 = JointLocalFrame(pose1, *other, connectedAnchor, axis, normal, flags);
    else
    {
        // The world side: a world pose.
        if ((flags & kFramePositions) != 0)
            pose1.p = ToPx(connectedAnchor);
        if ((flags & kFrameRotations) != 0)
            pose1.q = JointFrameRotation(axis, normal);
    }
    m_Joint->setLocalPose(physx::PxJointActorIndex::kActor1, pose1);
}

void Joint::FinalizeCreation()
{
    if (!HasUnbrokenJoint())
        return;
    m_Joint->setBreakForce(JointKitLimit(m_BreakForce), JointKitLimit(m_BreakTorque));
    // Lets code that is handed the kit joint find its way back to this component.
    m_Joint->userData = this;
    // Goes through the setter to push the stored value, with its response threshold, to the new
    // kit joint.
    SetEnablePreprocessing(m_EnablePreprocessing);
    m_Joint->setConstraintFlag(physx::kPxConstraintCollisionEnabled, m_EnableCollision);
    m_Joint->setConstraintFlag(physx::kPxConstraintVisualization, IsVisualDebuggerConnected());

    Rigidbody* own = GetOwnBody();
    if (own != nullptr)
    {
        // Comes before the actors are compared below, since this call may change which actor the
        // body has.
        own->Create(true);
        own->SyncWithTransform();
    }
    Rigidbody* connected = GetConnectedBodyInUse();
    if (connected != nullptr)
    {
        connected->Create(true);
        connected->SyncWithTransform();
    }
    physx::PxRigidActor* actor0 = nullptr;
    physx::PxRigidActor* actor1 = nullptr;
    m_Joint->getActors(actor0, actor1);
    // A null actor stands for the world. The kit is told only when a side differs from what the
    // joint was built with.
    if (actor0 != ActorOf(own) || actor1 != ActorOf(connected))
        m_Joint->setActors(ActorOf(own), ActorOf(connected));
    // Comes last, once the actors are settled and the bodies match their transforms. With clean
    // frames, the poses set by the derived class's Create are kept.
    if (m_FramesDirty)
    {
        UpdateJointFrames(kFrameRotations | kFramePositions);
        m_FramesDirty = false;
    }
}
}
