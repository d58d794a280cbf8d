/*
 * Drives a PhysX D6 joint as a ragdoll-style joint: linear axes locked, twist held between a low
 * and a high end, swing held inside a cone. Each limit or spring setter clamps its value, stores
 * it, and, if an unbroken joint exists, reads the kit's current limit, changes its own part and
 * writes it back. Create reuses those setters to push the stored fields, so a new joint and a
 * later edit take the same path. The fields are in degrees, the kit's limits in radians.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>

#include "Platform/PhysX/PxD6Joint.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint, s_CharacterJointTransfer);

// A swing of 0 leaves the cone's angle at a quarter turn; the motion is then locked.
constexpr float kCharacterOpenSwing = 1.5707964f;

void InitializeCharacterJointClass()
{
    RegisterObjectTransferFunctions(CharacterJoint::kClassID, &s_CharacterJointTransfer);
}

void CleanupCharacterJointClass()
{
    RegisterObjectTransferFunctions(CharacterJoint::kClassID, nullptr);
}

// Works on a copy, so the caller's limit is unchanged and the clamped result has to be stored.
SoftJointLimit CharacterClampTwist(SoftJointLimit limit)
{
    limit.limit = std::clamp(limit.limit, -CharacterJoint::kLimitDegrees, CharacterJoint::kLimitDegrees);
    limit.bounciness = std::clamp(limit.bounciness, 0.0f, 1.0f);
    limit.contactDistance = Vorna::ClampJointValue(limit.contactDistance, 0.0f);
    return limit;
}

SoftJointLimit CharacterClampSwing(SoftJointLimit limit)
{
    // Exactly 0 is kept, since it means a locked swing. Other values below kSmallestSwingDegrees,
    // negative ones included, are raised to it.
    if (limit.limit != 0.0f)
        limit.limit = limit.limit < CharacterJoint::kSmallestSwingDegrees ? CharacterJoint::kSmallestSwingDegrees
                                                                            : std::min(limit.limit, CharacterJoint::kLimitDegrees);
    limit.bounciness = std::clamp(limit.bounciness, 0.0f, 1.0f);
    limit.contactDistance = Vorna::ClampJointValue(limit.contactDistance, 0.0f);
    return limit;
}

SoftJointLimitSpring CharacterClampSpring(SoftJointLimitSpring spring)
{
    spring.spring = Vorna::ClampJointValue(spring.spring, 0.0f);
    spring.damper = Vorna::ClampJointValue(spring.damper, 0.0f);
    return spring;
}

// The twist pair goes to the kit limited, then locked when its ends meet.
void CharacterApplyTwistPair(physx::PxD6Joint& d6, const physx::PxJointAngularLimitPair& pair)
{
    // Going through limited first also reopens a twist that an earlier call locked, once its ends
    // have moved apart. Ends of 30 and 30 finish locked, ends of 29 and 30 stay limited.
    d6.setMotion(physx::PxD6Axis::kTwist, physx::PxD6Motion::kLimited);
    d6.setTwistLimit(pair);
    if (pair.upper == pair.lower)
        d6.setMotion(physx::PxD6Axis::kTwist, physx::PxD6Motion::kLocked);
}
}

IMPLEMENT_OBJECT_CLASS(CharacterJoint, &InitializeCharacterJointClass, nullptr, &CleanupCharacterJointClass)

CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Joint(label, mode), m_SwingAxis(0.0f, 1.0f, 0.0f), m_EnableProjection(false), m_ProjectionDistance(0.0f), m_ProjectionAngle(0.0f)
{
}

template<class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    // The order of the calls is the order of the stored fields, with the base joint's split into a
    // leading and a trailing part around this class's own.
    TransferLeading(transfer, true);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis", kFieldMetaDontAnimate);
    if (transfer.IsOldVersion(1))
    {
        // Each limit carried its own spring: a group's spring is the larger of its two.
        SoftJointLimitWithSpring low, high, swing1, swing2;
        transfer.Transfer(low, "m_LowTwistLimit");
        transfer.Transfer(high, "m_HighTwistLimit");
        transfer.Transfer(swing1, "m_Swing1Limit");
        transfer.Transfer(swing2, "m_Swing2Limit");
        // Springs of 10 on the low limit and 4 on the high one give 10 for the group. Spring and
        // damper are picked separately, so they may come from different limits.
        m_TwistLimitSpring = {std::max(low.spring, high.spring), std::max(low.damper, high.damper)};
        m_SwingLimitSpring = {std::max(swing1.spring, swing2.spring), std::max(swing1.damper, swing2.damper)};
        // The old layout has no contact distance to read here, so it starts at 0.
        m_LowTwistLimit = {low.limit, low.bounciness, 0.0f};
        m_HighTwistLimit = {high.limit, high.bounciness, 0.0f};
        m_Swing1Limit = {swing1.limit, swing1.bounciness, 0.0f};
        m_Swing2Limit = {swing2.limit, swing2.bounciness, 0.0f};
    }
    else
    {
        transfer.Transfer(m_TwistLimitSpring, "m_TwistLimitSpring");
        transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
        transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
        transfer.Transfer(m_SwingLimitSpring, "m_SwingLimitSpring");
        transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
        transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    }
    transfer.Transfer(m_EnableProjection, "m_EnableProjection");
    // The bool takes less room than the floats after it, so the stream is brought back to
    // alignment.
    transfer.Align();
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    TransferTrailing(transfer);
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_TwistLimitSpring = SoftJointLimitSpring();
    m_LowTwistLimit = {-20.0f, 0.0f, 0.0f};
    m_HighTwistLimit = {70.0f, 0.0f, 0.0f};
    m_SwingLimitSpring = SoftJointLimitSpring();
    m_Swing1Limit = {40.0f, 0.0f, 0.0f};
    m_Swing2Limit = {40.0f, 0.0f, 0.0f};
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 180.0f;
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // As the setters order them: the low end first, against the stored high end.
    m_LowTwistLimit = CharacterClampTwist(m_LowTwistLimit);
    // The high end is not clamped yet, so a clamped copy is compared. With low 50 and high 30 the
    // low end drops to 30 and the high end stays, which leaves the twist locked at 30.
    m_LowTwistLimit.limit = std::min(m_LowTwistLimit.limit, CharacterClampTwist(m_HighTwistLimit).limit);
    m_HighTwistLimit = CharacterClampTwist(m_HighTwistLimit);
    m_HighTwistLimit.limit = std::max(m_HighTwistLimit.limit, m_LowTwistLimit.limit);
    m_Swing1Limit = CharacterClampSwing(m_Swing1Limit);
    m_Swing2Limit = CharacterClampSwing(m_Swing2Limit);
    m_TwistLimitSpring = CharacterClampSpring(m_TwistLimitSpring);
    m_SwingLimitSpring = CharacterClampSpring(m_SwingLimitSpring);
    m_ProjectionDistance = Vorna::ClampJointValue(m_ProjectionDistance, 0.0f);
    m_ProjectionAngle = std::clamp(m_ProjectionAngle, 0.0f, 180.0f);
}

void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    // An axis shorter than about 0.003 has no usable direction, so X stands in for it; the field
    // itself is unchanged.
    const Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    WorldFrameFromAxes(localAxis, m_SwingAxis, anchor, axis, normal);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    // The swing axis turns the frames but does not move the anchors, so only the rotations are
    // refreshed.
    if (IsActive() && HasUnbrokenJoint())
        UpdateJointFrames(kFrameRotations);
}

void CharacterJoint::SetTwistEnd(const SoftJointLimit& value, bool low)
{
    // Create passes the member itself as value, so a clamped copy is taken before anything is
    // stored and value is not read again.
    SoftJointLimit limit = CharacterClampTwist(value);
    const float other = CharacterClampTwist(low ? m_HighTwistLimit : m_LowTwistLimit).limit;
    // The end being set gives way to the stored one: a low of 50 against a high of 30 is stored as
    // 30.
    limit.limit = low ? std::min(limit.limit, other) : std::max(limit.limit, other);
    (low ? m_LowTwistLimit : m_HighTwistLimit) = limit;
    if (!HasUnbrokenJoint())
        return;
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
    physx::PxJointAngularLimitPair pair = d6.getTwistLimit();
    const float radians = Vorna::JointDegreesToRadians(limit.limit);
    const float otherRadians = Vorna::JointDegreesToRadians(other);
    // The other end as the kit holds it may still be stale; the pair never reaches it inverted.
    if (low)
    {
        pair.lower = radians;
        // A kit upper end of 0.5 with a stored high of 70 degrees becomes about 1.22. A wider
        // stale end stays until its own setter runs, so after Create has set low and then high,
        // both ends are exact.
        pair.upper = std::max(pair.upper, std::max(otherRadians, radians));
    }
    else
    {
        pair.upper = radians;
        pair.lower = std::min(pair.lower, std::min(otherRadians, radians));
    }
    // The pair has one restitution for both ends, so the end set last decides it; after Create
    // that is the high one.
    pair.restitution = limit.bounciness;
    // Computed last, as it depends on the final range and restitution.
    pair.contactDistance = Vorna::JointLimitContactDistance(limit.contactDistance, pair.upper - pair.lower, pair.restitution, false);
    CharacterApplyTwistPair(d6, pair);
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    SetTwistEnd(limit, true);
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    SetTwistEnd(limit, false);
}

void CharacterJoint::SetSwing(const SoftJointLimit& value, bool first)
{
    // The clamped copy comes first here too, because value may be the very member assigned next.
    const SoftJointLimit limit = CharacterClampSwing(value);
    (first ? m_Swing1Limit : m_Swing2Limit) = limit;
    if (!HasUnbrokenJoint())
        return;
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
    physx::PxJointLimitCone cone = d6.getSwingLimit();
    // 40 degrees become about 0.698. For a locked swing the quarter turn also keeps this angle
    // from pulling the minimum used for the contact distance down to 0.
    const float angle = limit.limit == 0.0f ? kCharacterOpenSwing : Vorna::JointDegreesToRadians(limit.limit);
    (first ? cone.yAngle : cone.zAngle) = angle;
    cone.restitution = limit.bounciness;
    // One cone serves both swings, so restitution and contact distance are shared and come from
    // the swing set last, with the narrower angle as the range.
    cone.contactDistance = Vorna::JointLimitContactDistance(limit.contactDistance, std::min(cone.yAngle, cone.zAngle), cone.restitution, false);
    const physx::PxD6Axis axis = first ? physx::PxD6Axis::kSwing1 : physx::PxD6Axis::kSwing2;
    // Limited before the cone is written, then locked for 0, so a swing locked earlier opens again
    // when it gets a real limit.
    d6.setMotion(axis, physx::PxD6Motion::kLimited);
    d6.setSwingLimit(cone);
    if (limit.limit == 0.0f)
        d6.setMotion(axis, physx::PxD6Motion::kLocked);
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    SetSwing(limit, true);
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    SetSwing(limit, false);
}

void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring)
{
    m_TwistLimitSpring = CharacterClampSpring(spring);
    if (!HasUnbrokenJoint())
        return;
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
    physx::PxJointAngularLimitPair pair = d6.getTwistLimit();
    pair.stiffness = m_TwistLimitSpring.spring;
    pair.damping = m_TwistLimitSpring.damper;
    // The range comes from the kit's pair, so Create calls this after both ends are set. The
    // contact distance is taken from the low limit.
    pair.contactDistance = Vorna::JointLimitContactDistance(m_LowTwistLimit.contactDistance, pair.upper - pair.lower, pair.restitution, false);
    d6.setTwistLimit(pair);
}

void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring)
{
    m_SwingLimitSpring = CharacterClampSpring(spring);
    if (!HasUnbrokenJoint())
        return;
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
    // Starting from the kit's cone keeps the angles, restitution and contact distance that
    // SetSwing wrote.
    physx::PxJointLimitCone cone = d6.getSwingLimit();
    cone.stiffness = m_SwingLimitSpring.spring;
    cone.damping = m_SwingLimitSpring.damper;
    d6.setSwingLimit(cone);
}

void CharacterJoint::Create()
{
    // A broken joint is dropped and built anew, while an intact one is kept and only configured
    // again below.
    ReleaseBrokenJoint();
    if (m_Joint == nullptr)
    {
        physx::PxPhysics* physics = GetPxPhysics();
        if (physics == nullptr)
            return;
        m_Joint = physx::PxD6JointCreate(*physics, ActorOf(GetOwnBody()), physx::PxTransform(), ActorOf(m_ConnectedBody), physx::PxTransform());
        if (m_Joint == nullptr)
            return;
        // Read once when the joint is made; a reused joint keeps the flag it was given.
        m_Joint->setConstraintFlag(physx::kPxConstraintVisualization, IsVisualDebuggerConnected());
    }
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*m_Joint);
    for (physx::PxD6Axis axis : {physx::PxD6Axis::kX, physx::PxD6Axis::kY, physx::PxD6Axis::kZ})
        d6.setMotion(axis, physx::PxD6Motion::kLocked);
    // All three start limited; the setters below lock the ones whose range is empty or whose swing
    // is 0.
    for (physx::PxD6Axis axis : {physx::PxD6Axis::kTwist, physx::PxD6Axis::kSwing1, physx::PxD6Axis::kSwing2})
        d6.setMotion(axis, physx::PxD6Motion::kLimited);
    // PhysX applies the two tolerances only while the projection flag set below is on. The angle
    // is stored in degrees, so 180 goes in as pi.
    d6.setProjectionLinearTolerance(m_ProjectionDistance);
    d6.setProjectionAngularTolerance(Vorna::JointDegreesToRadians(m_ProjectionAngle));
    d6.setConstraintFlag(physx::kPxConstraintProjection, m_EnableProjection);
    // These calls also write the clamped values back into the fields. Limits go before springs,
    // since the twist spring reads the finished range.
    SetLowTwistLimit(m_LowTwistLimit);
    SetHighTwistLimit(m_HighTwistLimit);
    SetSwing1Limit(m_Swing1Limit);
    SetSwing2Limit(m_Swing2Limit);
    SetTwistLimitSpring(m_TwistLimitSpring);
    SetSwingLimitSpring(m_SwingLimitSpring);
    FinalizeCreation();
}
