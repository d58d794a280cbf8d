/*
 * Builds the kit joint behind a hinge and passes the stored spring, motor and limits on to it.
 * Create picks the kind of kit joint, applies the settings, restores the former frames and ends in
 * the base class's FinalizeCreation. The m_UseDriveJoint flag tells the Apply methods which kit
 * type m_Joint points to, so it must change only together with the joint. Angles and velocities
 * are stored in degrees, and change sign and unit on their way to the kit.
 */
#include "Runtime/Physics/HingeJoint.h"

#include <cmath>

#include "Platform/PhysX/PxD6Joint.h"
#include "Platform/PhysX/PxRevoluteJoint.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint, s_HingeJointTransfer);

void InitializeHingeJointClass()
{
    RegisterObjectTransferFunctions(HingeJoint::kClassID, &s_HingeJointTransfer);
}

void CleanupHingeJointClass()
{
    RegisterObjectTransferFunctions(HingeJoint::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(HingeJoint, &InitializeHingeJointClass, nullptr, &CleanupHingeJointClass)

HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode) : Vorna::Joint(label, mode)
{
}

// The order of the calls is the order of the fields in the data, so moving one changes the layout.
// Align follows the bools, ahead of the structs.
template<class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferLeading(transfer, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferTrailing(transfer);
}

void HingeJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_Motor.targetVelocity = Vorna::ClampJointValue(m_Motor.targetVelocity, -kClampLimit);
    m_Motor.force = Vorna::ClampJointValue(m_Motor.force, 0.0f);
    m_Limits.min = Vorna::ClampJointValue(m_Limits.min, -kClampLimit);
    m_Limits.max = Vorna::ClampJointValue(m_Limits.max, -kClampLimit);
    // Swapped after both are clamped, so 30 and -10 become -10 and 30. ComputeLimitPair relies on
    // min not exceeding max, or its span would be negative.
    if (m_Limits.max < m_Limits.min)
        std::swap(m_Limits.min, m_Limits.max);
    m_Limits.bounciness = Vorna::ClampJointValue(m_Limits.bounciness, 0.0f);
    m_Limits.bounceMinVelocity = Vorna::ClampJointValue(m_Limits.bounceMinVelocity, 0.0f);
    m_Limits.contactDistance = Vorna::ClampJointValue(m_Limits.contactDistance, 0.0f);
    m_Spring.spring = Vorna::ClampJointValue(m_Spring.spring, 0.0f);
    m_Spring.damper = Vorna::ClampJointValue(m_Spring.damper, 0.0f);
    m_Spring.targetPosition = std::clamp(m_Spring.targetPosition, -180.0f, 180.0f);
}

physx::PxJointAngularLimitPair HingeJoint::ComputeLimitPair() const
{
    physx::PxJointAngularLimitPair pair;
    // The hinge's angle runs opposite to the kit's.
    pair.lower = Vorna::JointDegreesToRadians(-std::clamp(m_Limits.max, -kLimitDegrees, kLimitDegrees));
    // Negating reverses the order, which is why max gives the lower bound and min the upper.
    // Limits of -30 and 90 degrees become a lower of -1.571 and an upper of 0.524 radians.
    pair.upper = Vorna::JointDegreesToRadians(-std::clamp(m_Limits.min, -kLimitDegrees, kLimitDegrees));
    pair.restitution = m_Limits.bounciness;
    pair.bounceThreshold = m_Limits.bounceMinVelocity;
    pair.stiffness = 0.0f;
    pair.damping = 0.0f;
    pair.contactDistance = Vorna::JointLimitContactDistance(m_Limits.contactDistance, pair.upper - pair.lower, m_Limits.bounciness, true);
    return pair;
}

// A sleeping body would not react to a changed joint until something else woke it.
void HingeJoint::WakeBodies() const
{
    if (Rigidbody* own = GetOwnBody())
        own->WakeUp();
    if (Rigidbody* connected = m_ConnectedBody)
        connected->WakeUp();
}

void HingeJoint::Create()
{
    // The motor wins when both are on: the revolute joint is built and the spring is left out. Set
    // before anything below casts m_Joint by it.
    m_UseDriveJoint = m_UseSpring && !m_UseMotor;
    physx::PxTransform frames[2];
    physx::PxRigidActor* oldActors[2] = {nullptr, nullptr};
    if (m_Joint != nullptr)
    {
        // Frames and actors are read before the release, after which the old joint can't be asked
        // any more.
        frames[0] = m_Joint->getLocalPose(physx::PxJointActorIndex::kActor0);
        frames[1] = m_Joint->getLocalPose(physx::PxJointActorIndex::kActor1);
        m_Joint->getActors(oldActors[0], oldActors[1]);
        m_Joint->release();
        m_Joint = nullptr;
    }
    physx::PxPhysics* physics = GetPxPhysics();
    if (physics == nullptr)
        return;
    physx::PxRigidActor* actor0 = ActorOf(GetOwnBody());
    physx::PxRigidActor* actor1 = ActorOf(m_ConnectedBody);
    // A D6 joint's motions all start locked; its twist is freed or limited below.
    if (m_UseDriveJoint)
        m_Joint = physx::PxD6JointCreate(*physics, actor0, physx::PxTransform(), actor1, physx::PxTransform());
    else
        m_Joint = physx::PxRevoluteJointCreate(*physics, actor0, physx::PxTransform(), actor1, physx::PxTransform());
    if (m_Joint == nullptr)
        return;
    // The old frames fit only the old actors. A change, or a first creation with a real actor,
    // makes FinalizeCreation compute them anew.
    if (actor0 != oldActors[0] || actor1 != oldActors[1])
        m_FramesDirty = true;
    WakeBodies();

    if (m_UseDriveJoint)
    {
        physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
        if (!m_UseLimits)
            d6.setMotion(physx::PxD6Axis::kTwist, physx::PxD6Motion::kFree);
        else
        {
            const physx::PxJointAngularLimitPair pair = ComputeLimitPair();
            // Equal limits leave no range to turn in, so the twist is locked instead of limited.
            d6.setMotion(physx::PxD6Axis::kTwist, pair.lower == pair.upper ? physx::PxD6Motion::kLocked : physx::PxD6Motion::kLimited);
        }
    }
    else
        static_cast<physx::PxRevoluteJoint&>(*m_Joint).setRevoluteJointFlag(physx::kPxRevoluteLimitEnabled, m_UseLimits);
    if (m_UseLimits)
        ApplyLimits();
    if (m_UseDriveJoint)
        ApplySpring();
    else
    {
        physx::PxRevoluteJoint& revolute = static_cast<physx::PxRevoluteJoint&>(*m_Joint);
        if (m_UseMotor)
            revolute.setRevoluteJointFlag(physx::kPxRevoluteDriveEnabled, true);
        // Runs without the motor too: velocity and force limit are then set, but the drive is not
        // switched on here.
        ApplyMotor();
    }
    // Must precede FinalizeCreation, which overwrites these poses when the frames are dirty.
    // Without an old joint they are default transforms.
    m_Joint->setLocalPose(physx::PxJointActorIndex::kActor0, frames[0]);
    m_Joint->setLocalPose(physx::PxJointActorIndex::kActor1, frames[1]);
    WakeBodies();
    FinalizeCreation();
}

void HingeJoint::ApplyLimits()
{
    const physx::PxJointAngularLimitPair pair = ComputeLimitPair();
    if (m_UseDriveJoint)
    {
        physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
        d6.setMotion(physx::PxD6Axis::kTwist, pair.lower == pair.upper ? physx::PxD6Motion::kLocked : physx::PxD6Motion::kLimited);
        d6.setTwistLimit(pair);
    }
    else
        static_cast<physx::PxRevoluteJoint&>(*m_Joint).setLimit(pair);
    WakeBodies();
}

void HingeJoint::ApplySpring()
{
    // Valid only while m_UseDriveJoint holds, as the cast is unchecked.
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
    physx::PxD6JointDrive drive;
    drive.stiffness = m_Spring.spring;
    drive.damping = m_Spring.damper;
    drive.forceLimit = kKitInfinity;
    drive.flags = 0;
    d6.setDrive(physx::PxD6Drive::kTwist, drive);
    // A quaternion takes half the angle, and the x axis is the twist axis. A target of 90 degrees
    // gives a half of -0.785 and the quaternion (-0.707, 0, 0, 0.707).
    const float half = -Vorna::JointDegreesToRadians(m_Spring.targetPosition) * 0.5f;
    d6.setDrivePosition(physx::PxTransform(physx::PxVec3(), physx::PxQuat(std::sin(half), 0.0f, 0.0f, std::cos(half))));
    WakeBodies();
}

void HingeJoint::ApplyMotor()
{
    physx::PxRevoluteJoint& revolute = static_cast<physx::PxRevoluteJoint&>(*m_Joint);
    // Negated like the limits: 180 degrees per second becomes -3.14 radians per second.
    revolute.setDriveVelocity(-Vorna::JointDegreesToRadians(m_Motor.targetVelocity));
    revolute.setDriveForceLimit(m_Motor.force);
    revolute.setRevoluteJointFlag(physx::kPxRevoluteDriveFreespin, m_Motor.freeSpin != 0);
    WakeBodies();
}
