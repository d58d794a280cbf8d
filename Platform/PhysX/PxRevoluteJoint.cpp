/*
 * Presents Bullet's hinge constraint, which turns about z and counts its angle the other way, as a
 * joint about x. The frames are turned when the constraint is made; limits, drive velocity and
 * angle change sign wherever they cross to or from Bullet. Setters store their value before
 * pushing it to Bullet, so a value set without a constraint stays in the members until
 * ApplySettings runs with one. PrepareStep then decides whether the motor engages.
 */
#include "Platform/PhysX/PxRevoluteJoint.h"

#include <algorithm>

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include "Platform/PhysX/PxBulletConversions.h"

namespace physx
{
namespace
{
// Turns a frame's z axis (Bullet's hinge axis) onto its x axis: a quarter turn about y.
const btTransform& RevoluteAxisTurn()
{
    // A positive quarter turn about y carries (0, 0, 1) to (1, 0, 0).
    static const btTransform turn(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), SIMD_HALF_PI));
    return turn;
}

bool RevoluteLimitValid(const PxJointAngularLimitPair& limit)
{
    // Equal bounds pass; NaN or infinity does not. Restitution may lie outside 0 to 1, as
    // ApplySettings clamps it.
    return std::isfinite(limit.lower) && std::isfinite(limit.upper) && limit.lower <= limit.upper && std::isfinite(limit.restitution);
}
}

PxRevoluteJoint::PxRevoluteJoint(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                                 const PxTransform& frame1)
    : PxJoint(physics, PxJointType::kRevolute, actor0, frame0, actor1, frame1)
{
}

btTypedConstraint* PxRevoluteJoint::CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                                                     const btTransform& frameB)
{
    // Multiplying on the right turns the axes inside each frame and leaves its origin in place.
    // The final false selects the angle sign that the negations here rely on.
    return PxNew<btHingeConstraint>("btHingeConstraint", bodyA, bodyB, frameA * RevoluteAxisTurn(), frameB * RevoluteAxisTurn(), false);
}

void PxRevoluteJoint::ApplySettings()
{
    if (m_Constraint == nullptr)
        return;
    // Negating a range swaps its ends: limits of -0.5 to 1.0 become -1.0 to 0.5 for Bullet.
    btHingeConstraint& hinge = *static_cast<btHingeConstraint*>(m_Constraint);
    // Bullet's hinge angle runs the other way; it bounces off its limits by the relaxation
    // factor, and a low above the high limit frees it.
    if ((m_RevoluteFlags & kPxRevoluteLimitEnabled) != 0)
        hinge.setLimit(-m_Limit.upper, -m_Limit.lower, 1.0f, 0.3f, std::clamp(m_Limit.restitution, 0.0f, 1.0f));
    else
        hinge.setLimit(1.0f, -1.0f);
    ApplyDrive(true);
}

void PxRevoluteJoint::ApplyDrive(bool engage)
{
    if (m_Constraint == nullptr)
        return;
    // Bullet's motor drives the rate of its own angle, the opposite of this joint's.
    const bool on = engage && (m_RevoluteFlags & kPxRevoluteDriveEnabled) != 0;
    // Bullet's motor takes an impulse, hence force times step time: a limit of 120 at a step of
    // 1/60 gives 2.
    static_cast<btHingeConstraint*>(m_Constraint)->enableAngularMotor(on, -m_DriveVelocity, m_DriveForceLimit * GetStepTime());
}

void PxRevoluteJoint::PrepareStep(float)
{
    // Free spin: no drive impulse while the joint already turns at least as fast as the drive.
    bool engage = true;
    if ((m_RevoluteFlags & kPxRevoluteDriveFreespin) != 0)
    {
        const float velocity = getVelocity();
        // With a drive of 2, a joint turning at 3 is left alone and one at 1 is driven. A drive
        // velocity of 0 stays engaged and so brakes.
        engage = !((m_DriveVelocity > 0.0f && velocity >= m_DriveVelocity) || (m_DriveVelocity < 0.0f && velocity <= m_DriveVelocity));
    }
    ApplyDrive(engage);
}

void PxRevoluteJoint::setLimit(const PxJointAngularLimitPair& limit)
{
    if (RefuseChange("PxRevoluteJoint::setLimit"))
        return;
    if (!RevoluteLimitValid(limit))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRevoluteJoint::setLimit: invalid limit pair");
        return;
    }
    m_Limit = limit;
    ApplySettings();
}

void PxRevoluteJoint::setDriveVelocity(float velocity)
{
    if (RefuseChange("PxRevoluteJoint::setDriveVelocity"))
        return;
    if (!std::isfinite(velocity))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRevoluteJoint::setDriveVelocity: velocity is not finite");
        return;
    }
    m_DriveVelocity = velocity;
    ApplyDrive(true);
}

void PxRevoluteJoint::setDriveForceLimit(float limit)
{
    if (RefuseChange("PxRevoluteJoint::setDriveForceLimit"))
        return;
    // The negated comparison refuses NaN as well.
    if (!(limit >= 0.0f))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxRevoluteJoint::setDriveForceLimit: limit must not be negative");
        return;
    }
    m_DriveForceLimit = limit;
    ApplyDrive(true);
}

void PxRevoluteJoint::setRevoluteJointFlag(PxRevoluteJointFlag flag, bool value)
{
    setRevoluteJointFlags(value ? (m_RevoluteFlags | flag) : (m_RevoluteFlags & ~flag));
}

void PxRevoluteJoint::setRevoluteJointFlags(PxU32 flags)
{
    if (RefuseChange("PxRevoluteJoint::setRevoluteJointFlags"))
        return;
    m_RevoluteFlags = flags;
    // The flags govern both limit and motor, so both are set again.
    ApplySettings();
}

float PxRevoluteJoint::getAngle() const
{
    return m_Constraint != nullptr ? -static_cast<btHingeConstraint*>(m_Constraint)->getHingeAngle() : 0.0f;
}

float PxRevoluteJoint::getVelocity() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    const btHingeConstraint& hinge = *static_cast<const btHingeConstraint*>(m_Constraint);
    // Column 2 of the turned frame is the joint's x axis, here brought into world space.
    const btVector3 axis = hinge.getRigidBodyA().getCenterOfMassTransform().getBasis() * hinge.getAFrame().getBasis().getColumn(2);
    // Measured directly about the joint's axis, so no sign change: body B at 3 and body A at 1
    // give 2.
    return axis.dot(hinge.getRigidBodyB().getAngularVelocity() - hinge.getRigidBodyA().getAngularVelocity());
}

PxRevoluteJoint* PxRevoluteJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                                       const PxTransform& frame1)
{
    return PxCreateJoint<PxRevoluteJoint>("PxRevoluteJointCreate", physics, actor0, frame0, actor1, frame1);
}
}
