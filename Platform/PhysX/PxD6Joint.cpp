/*
 * Keeps the joint's motions, limits and drive in its own members and copies them into a Bullet
 * six-degree constraint. The setters first ask RefuseChange, then check their input where it can
 * be invalid, store it and call ApplySettings, which rewrites the whole constraint from the
 * members. Without a constraint the values are only stored. CreateConstraint sets no limits
 * itself, so a new constraint matches the joint only once ApplySettings has run on it.
 */
#include "Platform/PhysX/PxD6Joint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "Platform/PhysX/PxBulletConversions.h"

namespace physx
{
namespace
{
// The Euler angle about y must stay inside a quarter turn.
constexpr float kD6LargestYAngle = 1.5607964f;

// Covers only the fields the limit types share; each setter checks its own distances or angles as
// well.
bool D6LimitParametersValid(const PxJointLimitParameters& limit)
{
    return std::isfinite(limit.restitution) && std::isfinite(limit.bounceThreshold) && std::isfinite(limit.stiffness) &&
           std::isfinite(limit.damping) && std::isfinite(limit.contactDistance);
}

// Bullet's axis limits: equal ends lock, a low end above the high one frees.
void D6ApplyAxis(btGeneric6DofSpring2Constraint& constraint, int axis, PxD6Motion motion, float low, float high, float restitution)
{
    switch (motion)
    {
    case PxD6Motion::kLocked:
        constraint.setLimit(axis, 0.0f, 0.0f);
        break;
    case PxD6Motion::kFree:
        constraint.setLimit(axis, 1.0f, -1.0f);
        break;
    case PxD6Motion::kLimited:
        // Low must not exceed high here, or the axis would become free. The setters guard this by
        // refusing negative extents and crossed pairs.
        constraint.setLimit(axis, low, high);
        break;
    }
    // Set for every motion; a restitution of 1.5 acts as 1.
    constraint.setBounce(axis, std::clamp(restitution, 0.0f, 1.0f));
}

// The twist of a rotation: its angle about x.
float D6TwistAngle(const PxQuat& q)
{
    // A quarter turn about x has x = w = 0.7071, so atan2 gives 0.7854 and doubling it 1.5708.
    return 2.0f * std::atan2(q.x, q.w);
}
}

PxD6Joint::PxD6Joint(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1, const PxTransform& frame1)
    : PxJoint(physics, PxJointType::kD6, actor0, frame0, actor1, frame1)
{
}

btTypedConstraint* PxD6Joint::CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA, const btTransform& frameB)
{
    // The rotation order fixes what the angular axes mean: 3 is x (twist), 4 is y and 5 is z, as
    // in PxD6Axis.
    return PxNew<btGeneric6DofSpring2Constraint>("btGeneric6DofSpring2Constraint", bodyA, bodyB, frameA, frameB, RO_XYZ);
}

void PxD6Joint::ApplySettings()
{
    if (m_Constraint == nullptr)
        return;
    btGeneric6DofSpring2Constraint& constraint = *static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    // One value serves all three linear axes, each on its own, so the limited region is a box:
    // with a value of 2 and x and y limited, a corner lies 2.83 from the centre.
    for (int axis = 0; axis < 3; ++axis)
        D6ApplyAxis(constraint, axis, m_Motions[axis], -m_LinearLimit.value, m_LinearLimit.value, m_LinearLimit.restitution);
    D6ApplyAxis(constraint, 3, m_Motions[3], m_TwistLimit.lower, m_TwistLimit.upper, m_TwistLimit.restitution);
    // A yAngle of 1.7 is applied as 1.5607964, but the stored limit, which getSwingLimit returns,
    // stays 1.7.
    const float yAngle = std::min(m_SwingLimit.yAngle, kD6LargestYAngle);
    D6ApplyAxis(constraint, 4, m_Motions[4], -yAngle, yAngle, m_SwingLimit.restitution);
    D6ApplyAxis(constraint, 5, m_Motions[5], -m_SwingLimit.zAngle, m_SwingLimit.zAngle, m_SwingLimit.restitution);

    // The drive's index is 4, while the twist axis is 3 in the constraint; the two numberings must
    // not be mixed.
    const PxD6JointDrive& twist = m_Drives[PxU32(PxD6Drive::kTwist)];
    // Damping alone is enough to switch the spring on; with both at zero the twist is undriven.
    const bool driven = twist.stiffness > 0.0f || twist.damping > 0.0f;
    constraint.enableSpring(3, driven);
    constraint.setStiffness(3, twist.stiffness);
    constraint.setDamping(3, twist.damping);
    // Only the twist of the drive pose is used; its position and swing have no effect.
    constraint.setEquilibriumPoint(3, D6TwistAngle(m_DrivePosition.q));
}

void PxD6Joint::setMotion(PxD6Axis axis, PxD6Motion motion)
{
    if (RefuseChange("PxD6Joint::setMotion"))
        return;
    m_Motions[PxU32(axis)] = motion;
    ApplySettings();
}

void PxD6Joint::setLinearLimit(const PxJointLinearLimit& limit)
{
    if (RefuseChange("PxD6Joint::setLinearLimit"))
        return;
    if (!D6LimitParametersValid(limit) || !(limit.value >= 0.0f))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxD6Joint::setLinearLimit: invalid limit");
        return;
    }
    m_LinearLimit = limit;
    ApplySettings();
}

void PxD6Joint::setTwistLimit(const PxJointAngularLimitPair& limit)
{
    if (RefuseChange("PxD6Joint::setTwistLimit"))
        return;
    // Equal ends are accepted and hold a limited twist at that one angle.
    if (!D6LimitParametersValid(limit) || !std::isfinite(limit.lower) || !std::isfinite(limit.upper) || limit.lower > limit.upper)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxD6Joint::setTwistLimit: invalid limit pair");
        return;
    }
    m_TwistLimit = limit;
    ApplySettings();
}

void PxD6Joint::setSwingLimit(const PxJointLimitCone& limit)
{
    if (RefuseChange("PxD6Joint::setSwingLimit"))
        return;
    if (!D6LimitParametersValid(limit) || !(limit.yAngle >= 0.0f) || !(limit.zAngle >= 0.0f) || !std::isfinite(limit.yAngle) ||
        !std::isfinite(limit.zAngle))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxD6Joint::setSwingLimit: invalid cone");
        return;
    }
    m_SwingLimit = limit;
    ApplySettings();
}

void PxD6Joint::setDrive(PxD6Drive index, const PxD6JointDrive& drive)
{
    if (RefuseChange("PxD6Joint::setDrive"))
        return;
    if (index != PxD6Drive::kTwist)
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__, "PxD6Joint::setDrive: only the twist drive is supported");
        return;
    }
    // The negated comparisons also refuse NaN, which fails every comparison. An infinite force
    // limit passes, since only stiffness and damping must be finite.
    if (!(drive.stiffness >= 0.0f) || !(drive.damping >= 0.0f) || !(drive.forceLimit >= 0.0f) || !std::isfinite(drive.stiffness) ||
        !std::isfinite(drive.damping))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxD6Joint::setDrive: invalid drive");
        return;
    }
    m_Drives[PxU32(index)] = drive;
    ApplySettings();
}

void PxD6Joint::setDrivePosition(const PxTransform& pose)
{
    if (RefuseChange("PxD6Joint::setDrivePosition"))
        return;
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxD6Joint::setDrivePosition: pose is not valid");
        return;
    }
    m_DrivePosition = pose;
    ApplySettings();
}

float PxD6Joint::getTwist() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    btGeneric6DofSpring2Constraint& constraint = *static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint);
    // Recomputes the angles from the bodies' present transforms, so the result does not wait for
    // the next simulation step.
    constraint.calculateTransforms();
    // getAngle counts angular axes only: 0 here is the axis that setLimit calls 3.
    return constraint.getAngle(0);
}

PxD6Joint* PxD6JointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1, const PxTransform& frame1)
{
    return PxCreateJoint<PxD6Joint>("PxD6JointCreate", physics, actor0, frame0, actor1, frame1);
}
}
