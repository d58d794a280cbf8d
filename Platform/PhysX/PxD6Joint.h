// A joint with each of its six degrees of freedom locked, limited or free: the three linear
// axes of the frames, the twist about x and the two swings about y and z. Over Bullet's
// six-degree spring constraint, whose angles are x-y-z Euler angles of actor 1's frame against
// actor 0's: the swing cone becomes a limit about each swing axis (about y at most just below a
// quarter turn, where those angles break down), and the twist drive is the twist axis's spring.
// Only the twist drive acts; soft limits, bounce thresholds, contact distances and projection
// are kept, not simulated.
#pragma once

#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxJointLimits.h"

namespace physx
{
enum class PxD6Axis : PxU32
{
    kX = 0,
    kY = 1,
    kZ = 2,
    kTwist = 3,
    kSwing1 = 4,
    kSwing2 = 5,
};

enum class PxD6Motion : PxU32
{
    kLocked = 0,
    kLimited = 1,
    kFree = 2,
};

enum class PxD6Drive : PxU32
{
    kX = 0,
    kY = 1,
    kZ = 2,
    kSwing = 3,
    kTwist = 4,
    kSlerp = 5,
};

class PxD6Joint : public PxJoint
{
public:
    PxD6Joint(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1, const PxTransform& frame1);

    // Every motion starts locked.
    void setMotion(PxD6Axis axis, PxD6Motion motion);
    PxD6Motion getMotion(PxD6Axis axis) const { return m_Motions[PxU32(axis)]; }
    // Limits that are not finite, or a pair with lower above upper, are refused.
    void setLinearLimit(const PxJointLinearLimit& limit);
    PxJointLinearLimit getLinearLimit() const { return m_LinearLimit; }
    void setTwistLimit(const PxJointAngularLimitPair& limit);
    PxJointAngularLimitPair getTwistLimit() const { return m_TwistLimit; }
    void setSwingLimit(const PxJointLimitCone& limit);
    PxJointLimitCone getSwingLimit() const { return m_SwingLimit; }

    // Only the twist drive is simulated; the others are refused with a report. Negative
    // stiffness, damping or force limit is refused.
    void setDrive(PxD6Drive index, const PxD6JointDrive& drive);
    PxD6JointDrive getDrive(PxD6Drive index) const { return m_Drives[PxU32(index)]; }
    // The pose of actor 1's frame in actor 0's frame that the drives pull towards.
    void setDrivePosition(const PxTransform& pose);
    PxTransform getDrivePosition() const { return m_DrivePosition; }

    void setProjectionLinearTolerance(float tolerance) { m_ProjectionLinearTolerance = tolerance; }
    float getProjectionLinearTolerance() const { return m_ProjectionLinearTolerance; }
    void setProjectionAngularTolerance(float tolerance) { m_ProjectionAngularTolerance = tolerance; }
    float getProjectionAngularTolerance() const { return m_ProjectionAngularTolerance; }

    // The twist angle of actor 1's frame against actor 0's, radians; 0 without a constraint.
    float getTwist() const;

protected:
    btTypedConstraint* CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA, const btTransform& frameB) override;
    void ApplySettings() override;

private:
    static constexpr PxU32 kDriveCount = 6;

    PxD6Motion m_Motions[6] = {PxD6Motion::kLocked, PxD6Motion::kLocked, PxD6Motion::kLocked,
                               PxD6Motion::kLocked, PxD6Motion::kLocked, PxD6Motion::kLocked};
    PxJointLinearLimit m_LinearLimit;
    PxJointAngularLimitPair m_TwistLimit;
    PxJointLimitCone m_SwingLimit;
    PxD6JointDrive m_Drives[kDriveCount];
    PxTransform m_DrivePosition;
    float m_ProjectionLinearTolerance = 1e10f;
    float m_ProjectionAngularTolerance = 3.1415927f;
};

// Null, after a report, when both actors are the same.
PxD6Joint* PxD6JointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1, const PxTransform& frame1);
}
