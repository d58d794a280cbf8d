// A hinge about the x axis of the two joint frames: the angle is the turn of actor 1's frame
// against actor 0's, the drive velocity the rate of that angle, limited by the drive's force.
// Over Bullet's hinge constraint (whose axis is z: the frames are turned onto it).
#pragma once

#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxJointLimits.h"

namespace physx
{
enum PxRevoluteJointFlag : PxU32
{
    kPxRevoluteLimitEnabled = 0x1,
    kPxRevoluteDriveEnabled = 0x2,
    // The drive only speeds the joint up towards its velocity, never brakes it.
    kPxRevoluteDriveFreespin = 0x4,
};

class PxRevoluteJoint : public PxJoint
{
public:
    PxRevoluteJoint(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1, const PxTransform& frame1);

    // A pair with lower above upper, or not finite, is refused. Restitution is the limit's
    // bounce; soft limits, the bounce threshold and the contact distance are kept, not simulated.
    void setLimit(const PxJointAngularLimitPair& limit);
    PxJointAngularLimitPair getLimit() const { return m_Limit; }
    void setDriveVelocity(float velocity);
    float getDriveVelocity() const { return m_DriveVelocity; }
    // Negative limits are refused.
    void setDriveForceLimit(float limit);
    float getDriveForceLimit() const { return m_DriveForceLimit; }
    void setRevoluteJointFlag(PxRevoluteJointFlag flag, bool value);
    void setRevoluteJointFlags(PxU32 flags);
    PxU32 getRevoluteJointFlags() const { return m_RevoluteFlags; }

    // In radians within (-pi, pi]; 0 without a constraint.
    float getAngle() const;
    // The rate of the angle, radians per second.
    float getVelocity() const;

protected:
    btTypedConstraint* CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA, const btTransform& frameB) override;
    void ApplySettings() override;
    void PrepareStep(float dt) override;

private:
    void ApplyDrive(bool engage);

    PxJointAngularLimitPair m_Limit;
    float m_DriveVelocity = 0.0f;
    float m_DriveForceLimit = 3.4028235e38f;
    PxU32 m_RevoluteFlags = 0;
};

// Null, after a report, when both actors are the same.
PxRevoluteJoint* PxRevoluteJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                                       const PxTransform& frame1);
}
