// A ball-and-socket joint for ragdoll limbs: the three linear motions locked, a limited twist
// about the joint axis and two limited swings, the first about the swing axis. Always a kit D6
// joint, kept (and only given its settings again) when created again while unbroken.
#pragma once

#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointValues.h"

class CharacterJoint : public Vorna::Joint
{
    DECLARE_OBJECT_CLASS(CharacterJoint, Vorna::Joint, 144)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr float kLimitDegrees = 177.0f;
    // Swing limits other than 0 (which locks) are at least this many degrees.
    static constexpr float kSmallestSwingDegrees = 3.0f;

    CharacterJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetSwingAxis(const Vector3f& axis);
    // Each stores its clamped value (a twist end ordered against the other's stored value) and
    // updates an unbroken kit joint.
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);

    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const override;

    Vector3f m_SwingAxis;
    SoftJointLimitSpring m_TwistLimitSpring;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimitSpring m_SwingLimitSpring;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    bool m_EnableProjection;
    float m_ProjectionDistance;
    // Degrees.
    float m_ProjectionAngle;

protected:
    void Create() override;

private:
    void SetTwistEnd(const SoftJointLimit& limit, bool low);
    void SetSwing(const SoftJointLimit& limit, bool first);
};
