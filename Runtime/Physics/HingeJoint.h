// Lets the bodies turn about the joint axis, with an optional angular spring, motor and limits.
// Builds a kit revolute joint, or a D6 joint whose twist drive is the spring when the spring is
// on without the motor. Each creation makes a new kit joint that keeps the old one's frames.
#pragma once

#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointValues.h"

namespace physx
{
struct PxJointAngularLimitPair;
}

class HingeJoint : public Vorna::Joint
{
    DECLARE_OBJECT_CLASS(HingeJoint, Vorna::Joint, 59)
public:
    // Limits beyond this many degrees either way are cut to it.
    static constexpr float kLimitDegrees = 177.0f;

    HingeJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool UsesDriveJoint() const { return m_UseDriveJoint; }
    // The kit's limit pair for the stored limits: lower and upper negated and cut to the limit
    // degrees, in radians, with the contact distance rule.
    physx::PxJointAngularLimitPair ComputeLimitPair() const;

    bool m_UseSpring = false;
    JointSpring m_Spring;
    bool m_UseMotor = false;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    JointLimits m_Limits;

protected:
    void Create() override;

private:
    void ApplyLimits();
    void ApplySpring();
    void ApplyMotor();
    void WakeBodies() const;

    bool m_UseDriveJoint = false;
};
