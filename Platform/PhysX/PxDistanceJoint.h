// Keeps the distance between the two joint frames' origins within a band: a joint row that acts
// only while the distance lies beyond the enabled minimum or maximum by more than the tolerance.
// With the spring on, the row is a spring-damper towards the band instead of a hard limit.
#pragma once

#include "Platform/PhysX/PxJoint.h"

namespace physx
{
enum PxDistanceJointFlag : PxU32
{
    kPxDistanceMaxEnabled = 0x2,
    kPxDistanceMinEnabled = 0x4,
    kPxDistanceSpringEnabled = 0x8,
};

class PxDistanceJoint : public PxJoint
{
public:
    // Maximum distance enabled, nothing else.
    PxDistanceJoint(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1, const PxTransform& frame1);

    // Negative or non-finite values are refused with a report, as in every setter below.
    void setMinDistance(float distance);
    float getMinDistance() const { return m_MinDistance; }
    void setMaxDistance(float distance);
    float getMaxDistance() const { return m_MaxDistance; }
    void setTolerance(float tolerance);
    float getTolerance() const { return m_Tolerance; }
    void setStiffness(float stiffness);
    float getStiffness() const { return m_Stiffness; }
    void setDamping(float damping);
    float getDamping() const { return m_Damping; }
    void setDistanceJointFlag(PxDistanceJointFlag flag, bool value);
    void setDistanceJointFlags(PxU32 flags);
    PxU32 getDistanceJointFlags() const { return m_DistanceFlags; }

    // The current distance of the two frames' origins; 0 without a constraint.
    float getDistance() const;

protected:
    btTypedConstraint* CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA, const btTransform& frameB) override;
    void ApplySettings() override {}

private:
    bool StoreValue(float value, float& field, const char* operation);

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Tolerance = 0.025f;
    float m_Stiffness = 0.0f;
    float m_Damping = 0.0f;
    PxU32 m_DistanceFlags = kPxDistanceMaxEnabled;

    friend class PxDistanceConstraint;
};

// Null, after a report, when both actors are the same.
PxDistanceJoint* PxDistanceJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                                       const PxTransform& frame1);
}
