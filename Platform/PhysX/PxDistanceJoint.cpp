/*
 * Implements the distance limit as a custom Bullet constraint with at most one row. When Bullet
 * prepares a step it asks getInfo1 for the row count and getInfo2 for the row's contents, and both
 * call Measure to find the distance, direction and error from the bodies' current transforms. The
 * constraint holds a reference to its joint and reads the settings from it each time, so the
 * setters only store values and have nothing to push. The joint must therefore outlive its
 * constraint.
 */
#include "Platform/PhysX/PxDistanceJoint.h"

#include <cmath>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysX/PxBulletConversions.h"

namespace physx
{
// The one row of a distance joint. A hard row pushes the distance back by Bullet's error
// reduction. A spring row is the implicit spring-damper: of the soft constraint's target rate
// b = -k / (h k + c) times the error and its softness g = 1 / (h (h k + c)) (h the step), the row
// asks for the rate a hard row reaches with the soft row's impulse, v + (b - v) / (1 + g m), v the
// current rate and m the row's effective mass; Bullet's iterations would not converge on a large
// mixing term.
class PxDistanceConstraint : public btTypedConstraint
{
public:
    // Only the frames' origins are kept, as their orientation has no bearing on a distance.
    PxDistanceConstraint(const PxDistanceJoint& joint, btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                         const btTransform& frameB)
        : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, bodyA, bodyB), m_Joint(joint), m_PivotA(frameA.getOrigin()),
          m_PivotB(frameB.getOrigin())
    {
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        // With no row inside the band, the bodies move freely there.
        info->m_numConstraintRows = Measure() ? 1 : 0;
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        if (!Measure())
            return;
        // Pivots are stored in body space; the basis turns them into world-space arms from each
        // centre of mass.
        const btVector3 rA = m_rbA.getCenterOfMassTransform().getBasis() * m_PivotA;
        const btVector3 rB = m_rbB.getCenterOfMassTransform().getBasis() * m_PivotB;
        // The distance changes at n.(vA + wA x rA) - n.(vB + wB x rB), and n.(w x r) equals w.(r x
        // n). That gives these angular parts, and the minus signs for body B.
        const btVector3 angularA = rA.cross(m_Normal);
        const btVector3 angularB = rB.cross(m_Normal);
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = m_Normal[i];
            info->m_J1angularAxis[i] = angularA[i];
            info->m_J2linearAxis[i] = -m_Normal[i];
            info->m_J2angularAxis[i] = -angularB[i];
        }
        // Stretched beyond the maximum the row may only pull; squeezed below the minimum only push.
        if (m_Error > 0.0f)
        {
            info->m_lowerLimit[0] = -SIMD_INFINITY;
            info->m_upperLimit[0] = 0.0f;
        }
        else
        {
            info->m_lowerLimit[0] = 0.0f;
            info->m_upperLimit[0] = SIMD_INFINITY;
        }
        const float h = 1.0f / info->fps;
        const float k = m_Joint.m_Stiffness;
        const float c = m_Joint.m_Damping;
        if ((m_Joint.m_DistanceFlags & kPxDistanceSpringEnabled) == 0)
        {
            // At 60 steps a second, an erp of 0.2 and an overshoot of 0.1, the row asks for a rate
            // of -1.2, closing a fifth of the error in one step.
            info->m_constraintError[0] = -info->fps * info->erp * m_Error;
            return;
        }
        // The inverse of the row's effective mass: how much the rate changes per unit of impulse,
        // counting both bodies' translation and rotation.
        const float inverseMass = m_rbA.getInvMass() + m_rbB.getInvMass() + angularA.dot(m_rbA.getInvInertiaTensorWorld() * angularA) +
                                  angularB.dot(m_rbB.getInvInertiaTensorWorld() * angularB);
        const float soft = h * k + c;
        // Both values are divisors below. The second is zero when neither body can be moved along
        // the row.
        if (soft <= 0.0f || inverseMass <= 0.0f)
        {
            // A spring of no strength holds nothing.
            info->m_lowerLimit[0] = 0.0f;
            // With both limits at zero the solver can apply no impulse.
            info->m_upperLimit[0] = 0.0f;
            return;
        }
        const float rate = m_Normal.dot(m_rbA.getVelocityInLocalPoint(rA)) - m_Normal.dot(m_rbB.getVelocityInLocalPoint(rB));
        const float target = -(k / soft) * m_Error;
        const float softness = (1.0f / (h * soft)) / inverseMass;
        // With h = 0.02, k = 100, c = 8 and an error of 0.1, soft is 10 and target is -1. An
        // inverse mass of 0.5 makes softness 5 / 0.5 = 10, so from rest the row asks for -1 / 11,
        // about -0.09.
        info->m_constraintError[0] = rate + (target - rate) / (1.0f + softness);
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

    // The distance now; false when the row does not act.
    bool Measure()
    {
        const btVector3 pointA = m_rbA.getCenterOfMassTransform() * m_PivotA;
        const btVector3 pointB = m_rbB.getCenterOfMassTransform() * m_PivotB;
        const btVector3 offset = pointA - pointB;
        m_Distance = offset.length();
        // Coinciding pivots have no direction, so x stands in and the division by zero is avoided.
        m_Normal = m_Distance > SIMD_EPSILON ? offset / m_Distance : btVector3(1.0f, 0.0f, 0.0f);
        const PxU32 flags = m_Joint.m_DistanceFlags;
        const float tolerance = m_Joint.m_Tolerance;
        m_Error = 0.0f;
        // The tolerance decides only when the row acts; the error is measured from the limit
        // itself. With a maximum of 2 and a tolerance of 0.025, a distance of 2.02 is left alone
        // and 2.03 gives an error of 0.03. The maximum is tested first, so it wins if the two
        // limits cross.
        if ((flags & kPxDistanceMaxEnabled) != 0 && m_Distance > m_Joint.m_MaxDistance + tolerance)
            m_Error = m_Distance - m_Joint.m_MaxDistance;
        else if ((flags & kPxDistanceMinEnabled) != 0 && m_Distance < m_Joint.m_MinDistance - tolerance)
            m_Error = m_Distance - m_Joint.m_MinDistance;
        // Tolerance is never negative, so an error of zero can only mean that no limit is
        // exceeded.
        return m_Error != 0.0f;
    }

    float Distance() const { return m_Distance; }

private:
    const PxDistanceJoint& m_Joint;
    btVector3 m_PivotA;
    btVector3 m_PivotB;
    btVector3 m_Normal;
    float m_Distance = 0.0f;
    float m_Error = 0.0f;
};

PxDistanceJoint::PxDistanceJoint(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                                 const PxTransform& frame1)
    : PxJoint(physics, PxJointType::kDistance, actor0, frame0, actor1, frame1)
{
}

btTypedConstraint* PxDistanceJoint::CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                                                     const btTransform& frameB)
{
    return PxNew<PxDistanceConstraint>("PxDistanceConstraint", *this, bodyA, bodyB, frameA, frameB);
}

// The shared path of the five value setters. On refusal the field keeps its old value, and
// operation names the setter in the report.
bool PxDistanceJoint::StoreValue(float value, float& field, const char* operation)
{
    if (RefuseChange(operation))
        return false;
    // Written as a negation so that NaN is refused too; isfinite then stops infinity.
    if (!(value >= 0.0f) || !std::isfinite(value))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "%s: the value must be finite and not negative", operation);
        return false;
    }
    field = value;
    return true;
}

void PxDistanceJoint::setMinDistance(float distance)
{
    StoreValue(distance, m_MinDistance, "PxDistanceJoint::setMinDistance");
}

void PxDistanceJoint::setMaxDistance(float distance)
{
    StoreValue(distance, m_MaxDistance, "PxDistanceJoint::setMaxDistance");
}

void PxDistanceJoint::setTolerance(float tolerance)
{
    StoreValue(tolerance, m_Tolerance, "PxDistanceJoint::setTolerance");
}

void PxDistanceJoint::setStiffness(float stiffness)
{
    StoreValue(stiffness, m_Stiffness, "PxDistanceJoint::setStiffness");
}

void PxDistanceJoint::setDamping(float damping)
{
    StoreValue(damping, m_Damping, "PxDistanceJoint::setDamping");
}

void PxDistanceJoint::setDistanceJointFlag(PxDistanceJointFlag flag, bool value)
{
    // Starting from 0x2, switching on the spring gives 0xA; then switching off the maximum leaves
    // 0x8.
    setDistanceJointFlags(value ? (m_DistanceFlags | flag) : (m_DistanceFlags & ~flag));
}

void PxDistanceJoint::setDistanceJointFlags(PxU32 flags)
{
    if (!RefuseChange("PxDistanceJoint::setDistanceJointFlags"))
        m_DistanceFlags = flags;
}

float PxDistanceJoint::getDistance() const
{
    if (m_Constraint == nullptr)
        return 0.0f;
    PxDistanceConstraint& constraint = *static_cast<PxDistanceConstraint*>(m_Constraint);
    // Called to refresh the stored distance. Its result is ignored, because the distance is wanted
    // inside the band too.
    constraint.Measure();
    return constraint.Distance();
}

PxDistanceJoint* PxDistanceJointCreate(PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                                       const PxTransform& frame1)
{
    return PxCreateJoint<PxDistanceJoint>("PxDistanceJointCreate", physics, actor0, frame0, actor1, frame1);
}
}
