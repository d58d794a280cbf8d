/*
 * Keeps the spring settings in fields and copies them to a kit distance joint. A setter clamps and
 * stores its value, then passes it on if an unbroken joint exists; otherwise the value waits in
 * the field until Create hands over all the settings. CheckConsistency applies the same clamping
 * to the stored fields.
 */
#include "Runtime/Physics/SpringJoint.h"

#include <algorithm>

#include "Platform/PhysX/PxDistanceJoint.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint, s_SpringJointTransfer);

constexpr physx::PxU32 kSpringJointFlags = physx::kPxDistanceMaxEnabled | physx::kPxDistanceMinEnabled | physx::kPxDistanceSpringEnabled;

void InitializeSpringJointClass()
{
    RegisterObjectTransferFunctions(SpringJoint::kClassID, &s_SpringJointTransfer);
}

void CleanupSpringJointClass()
{
    RegisterObjectTransferFunctions(SpringJoint::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(SpringJoint, &InitializeSpringJointClass, nullptr, &CleanupSpringJointClass)

SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Joint(label, mode), m_Spring(10.0f), m_Damper(0.2f), m_MinDistance(0.0f), m_MaxDistance(0.0f), m_Tolerance(0.025f)
{
}

template<class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    TransferLeading(transfer, false);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Spring, "m_Spring", kFieldMetaDontAnimate);
    transfer.Transfer(m_Damper, "m_Damper", kFieldMetaDontAnimate);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kFieldMetaDontAnimate);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kFieldMetaDontAnimate);
    transfer.Transfer(m_Tolerance, "m_Tolerance", kFieldMetaDontAnimate);
    TransferTrailing(transfer);
}

void SpringJoint::Reset()
{
    Super::Reset();
    // Same defaults as the constructor's; keep the two in step.
    m_Spring = 10.0f;
    m_Damper = 0.2f;
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.0f;
    m_Tolerance = 0.025f;
}

void SpringJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // The lower bound is 0 except for the tolerance, whose bound of 1e-20 keeps it above zero. The
    // minimum distance has no setter, so it is clamped only here.
    m_Spring = Vorna::ClampJointValue(m_Spring, 0.0f);
    m_Damper = Vorna::ClampJointValue(m_Damper, 0.0f);
    m_MinDistance = Vorna::ClampJointValue(m_MinDistance, 0.0f);
    m_MaxDistance = Vorna::ClampJointValue(m_MaxDistance, 0.0f);
    m_Tolerance = Vorna::ClampJointValue(m_Tolerance, kSmallestTolerance);
}

void SpringJoint::ApplyDistanceBand()
{
    // The cast relies on Create, which fills m_Joint with a distance joint; callers make sure that
    // it is not null.
    physx::PxDistanceJoint& joint = static_cast<physx::PxDistanceJoint&>(*m_Joint);
    // Compared with the stored minimum, not the kit's: a kit minimum left by an earlier band
    // must not turn the band around.
    joint.setMinDistance(std::min(m_MinDistance, m_MaxDistance));
    // A stored minimum of 3 and maximum of 1 give the kit a band from 1 to 3, while the fields
    // keep their own values.
    joint.setMaxDistance(std::max(m_MinDistance, m_MaxDistance));
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = Vorna::ClampJointValue(spring, 0.0f);
    if (HasUnbrokenJoint())
        static_cast<physx::PxDistanceJoint&>(*m_Joint).setStiffness(m_Spring);
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = Vorna::ClampJointValue(damper, 0.0f);
    if (HasUnbrokenJoint())
        static_cast<physx::PxDistanceJoint&>(*m_Joint).setDamping(m_Damper);
}

void SpringJoint::SetMaxDistance(float distance)
{
    // Both ends are sent below, as a new maximum can fall under the minimum: with a minimum of 2,
    // lowering the maximum from 5 to 1 changes the kit's band from 2 to 5 into 1 to 2.
    m_MaxDistance = Vorna::ClampJointValue(distance, 0.0f);
    if (HasUnbrokenJoint())
        ApplyDistanceBand();
}

void SpringJoint::Create()
{
    // Must come before the null test, or a broken joint would be given settings instead of being
    // replaced.
    ReleaseBrokenJoint();
    if (m_Joint == nullptr)
    {
        physx::PxPhysics* physics = GetPxPhysics();
        // Without the physics object no joint is made; the fields keep the settings for a later
        // call.
        if (physics == nullptr)
            return;
        m_Joint = physx::PxDistanceJointCreate(*physics, ActorOf(GetOwnBody()), physx::PxTransform(), ActorOf(m_ConnectedBody),
                                               physx::PxTransform());
        if (m_Joint == nullptr)
            return;
    }
    physx::PxDistanceJoint& joint = static_cast<physx::PxDistanceJoint&>(*m_Joint);
    joint.setStiffness(m_Spring);
    joint.setDamping(m_Damper);
    joint.setTolerance(m_Tolerance);
    ApplyDistanceBand();
    // Adds to the flags already set, so other options on the joint survive.
    joint.setDistanceJointFlags(joint.getDistanceJointFlags() | kSpringJointFlags);
    FinalizeCreation();
}
