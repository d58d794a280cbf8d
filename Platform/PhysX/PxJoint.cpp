/*
 * Keeps one Bullet constraint in step with a joint's actors, local frames and flags. A change of
 * actors or frames goes through Rebuild, which discards the constraint, makes a new one and lets
 * UpdateWorldMembership decide which scene, if any, should hold it. Around each simulation step,
 * beforeStep clears the force record and afterStep reads it and marks the joint broken when a
 * limit is passed. Nothing here assigns m_Scene: the code counts on the scene's addJoint and
 * removeJoint to keep it current.
 */
#include "Platform/PhysX/PxJoint.h"

#include <cmath>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"

namespace physx
{
namespace
{
// The Bullet body an actor's side of a joint acts on and the joint frame in that body's space:
// a dynamic actor's own body (which sits at the centre of mass), else Bullet's fixed body with
// the frame in world space.
btRigidBody& JointBodyAndFrame(const PxRigidActor* actor, const PxTransform& localPose, btTransform& frame)
{
    if (actor != nullptr && actor->isDynamic())
    {
        const PxRigidDynamic& body = static_cast<const PxRigidDynamic&>(*actor);
        // The actor's local space starts at its own origin, Bullet's at the centre of mass.
        // Without rotations, a centre of mass at (0, 1, 0) and a joint at (0, 3, 0) give a frame
        // at (0, 2, 0).
        frame = ToBullet(body.getCMassLocalPose()).inverse() * ToBullet(localPose);
        return *btRigidBody::upcast(body.getBulletObject());
    }
    // This is the actor's pose at the time of the call, so a constraint built from it follows a
    // moved static actor only after another Rebuild. With no actor, localPose is itself the world
    // frame.
    frame = actor != nullptr ? ToBullet(actor->getGlobalPose().transform(localPose)) : ToBullet(localPose);
    return btTypedConstraint::getFixedBody();
}

bool JointLimitValid(float value)
{
    // NaN fails the comparison and is refused; zero and infinity pass.
    return value >= 0.0f;
}
}

// The operation name goes into the report so that it points at the caller. Two null actors pass
// here, and Rebuild then makes no constraint for them.
bool PxJointArgumentsValid(const char* operation, const PxRigidActor* actor0, const PxTransform& frame0, const PxRigidActor* actor1,
                           const PxTransform& frame1)
{
    if (!frame0.isValid() || !frame1.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "%s: the local frames must be valid", operation);
        return false;
    }
    if (actor0 == actor1 && actor0 != nullptr)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "%s: the two actors must differ", operation);
        return false;
    }
    return true;
}

PxJoint::PxJoint(PxPhysics& physics, PxJointType type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                 const PxTransform& frame1)
    : m_Physics(physics), m_Type(type), m_Actors{actor0, actor1}, m_LocalPoses{frame0, frame1},
      m_Feedback(PxNew<btJointFeedback>("btJointFeedback"))
{
    for (PxRigidActor* actor : m_Actors)
        if (actor != nullptr)
            actor->addJoint(*this);
    // The joint is now known to its actors and to the physics object but has no constraint yet;
    // that is Rebuild's work.
    physics.addJoint(*this);
}

PxJoint::~PxJoint()
{
    // The scene must let go of the constraint before it is deleted below, and the constraint goes
    // before the feedback record it points to.
    if (m_Scene != nullptr)
        m_Scene->removeJoint(*this);
    DetachFromActors();
    PxDelete(m_Constraint);
    PxDelete(m_Feedback);
    m_Physics.forgetJoint(*this);
}

void PxJoint::release()
{
    if (m_Scene != nullptr && m_Scene->IsSimulating("PxJoint::release"))
        return;
    PxDelete(this);
}

bool PxJoint::RefuseChange(const char* operation) const
{
    return m_Scene != nullptr && m_Scene->IsSimulating(operation);
}

void PxJoint::DetachFromActors()
{
    for (PxRigidActor*& actor : m_Actors)
        if (actor != nullptr)
        {
            actor->removeJoint(*this);
            actor = nullptr;
        }
}

void PxJoint::setActors(PxRigidActor* actor0, PxRigidActor* actor1)
{
    if (RefuseChange("PxJoint::setActors"))
        return;
    // Checked before anything is detached, so a refused call leaves the joint as it was.
    if (actor0 == actor1 && actor0 != nullptr)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxJoint::setActors: the two actors must differ");
        return;
    }
    DetachFromActors();
    m_Actors[0] = actor0;
    m_Actors[1] = actor1;
    for (PxRigidActor* actor : m_Actors)
        if (actor != nullptr)
            actor->addJoint(*this);
    // The local poses are kept and now apply to the new actors.
    Rebuild();
}

void PxJoint::getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const
{
    actor0 = m_Actors[0];
    actor1 = m_Actors[1];
}

void PxJoint::setLocalPose(PxJointActorIndex index, const PxTransform& pose)
{
    if (RefuseChange("PxJoint::setLocalPose"))
        return;
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxJoint::setLocalPose: pose is not valid");
        return;
    }
    m_LocalPoses[PxU32(index)] = pose;
    Rebuild();
}

void PxJoint::setBreakForce(float force, float torque)
{
    if (!JointLimitValid(force) || !JointLimitValid(torque))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxJoint::setBreakForce: limits must not be negative");
        return;
    }
    m_BreakForce = force;
    m_BreakTorque = torque;
}

void PxJoint::getBreakForce(float& force, float& torque) const
{
    force = m_BreakForce;
    torque = m_BreakTorque;
}

void PxJoint::setConstraintFlag(PxConstraintFlag flag, bool value)
{
    setConstraintFlags(value ? (m_Flags | flag) : (m_Flags & ~flag));
}

void PxJoint::setConstraintFlags(PxU32 flags)
{
    if (RefuseChange("PxJoint::setConstraintFlags"))
        return;
    // The broken bit is carried over whatever the caller passes, so a broken joint cannot be
    // mended through the flags: passing 0 leaves that bit set.
    flags |= m_Flags & kPxConstraintBroken;
    const PxU32 changed = flags ^ m_Flags;
    m_Flags = flags;
    // The world learns whether the two bodies collide when the constraint enters it.
    if ((changed & (kPxConstraintCollisionEnabled | kPxConstraintBroken)) != 0 && m_Scene != nullptr)
        m_Scene->removeJoint(*this);
    // Puts the joint back after the removal above. This works only if removeJoint has cleared
    // m_Scene; otherwise target and m_Scene would be equal and nothing would be added.
    UpdateWorldMembership();
}

void PxJoint::setMinResponseThreshold(float threshold)
{
    if (!JointLimitValid(threshold))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                "PxJoint::setMinResponseThreshold: the threshold must not be negative");
        return;
    }
    m_MinResponseThreshold = threshold;
}

void PxJoint::getConstraintForce(PxVec3& linear, PxVec3& angular) const
{
    linear = m_Force;
    angular = m_Torque;
}

PxScene* PxJoint::TargetScene() const
{
    PxScene* scene = nullptr;
    for (const PxRigidActor* actor : m_Actors)
    {
        if (actor == nullptr || !actor->isDynamic())
            continue;
        // Every dynamic actor must be in a scene, and in the same one, or the joint belongs to
        // none. Static and null sides are passed over, so with no dynamic actor the answer is null
        // too.
        if (actor->getScene() == nullptr || (scene != nullptr && scene != actor->getScene()))
            return nullptr;
        scene = actor->getScene();
    }
    return scene;
}

void PxJoint::UpdateWorldMembership()
{
    // A joint that is broken or has no constraint gets a null target, which takes it out of its
    // scene.
    PxScene* target = m_Constraint != nullptr && !isBroken() ? TargetScene() : nullptr;
    if (target == m_Scene)
        return;
    if (m_Scene != nullptr)
        m_Scene->removeJoint(*this);
    if (target != nullptr)
        target->addJoint(*this);
}

void PxJoint::Rebuild()
{
    if (m_Scene != nullptr)
        m_Scene->removeJoint(*this);
    PxDelete(m_Constraint);
    m_Constraint = nullptr;
    btTransform frames[2];
    btRigidBody& bodyA = JointBodyAndFrame(m_Actors[0], m_LocalPoses[0], frames[0]);
    btRigidBody& bodyB = JointBodyAndFrame(m_Actors[1], m_LocalPoses[1], frames[1]);
    // Both sides are Bullet's one fixed body, so there is nothing to constrain, and the joint
    // stays without a constraint and outside the scene.
    if (&bodyA == &bodyB)
        return;
    m_Constraint = CreateConstraint(bodyA, bodyB, frames[0], frames[1]);
    // Each new constraint needs the record attached again, or afterStep would read only the zeros
    // from beforeStep.
    m_Constraint->setJointFeedback(m_Feedback);
    ApplySettings();
    UpdateWorldMembership();
}

void PxJoint::actorChanged()
{
    // A broken joint stays out of the world, so it needs no new constraint.
    if (isBroken())
        return;
    Rebuild();
}

void PxJoint::actorReleased(PxRigidActor& actor)
{
    // The slot is cleared first, so that Rebuild ties this side to the fixed body and no longer
    // touches the actor.
    for (PxRigidActor*& slot : m_Actors)
        if (slot == &actor)
            slot = nullptr;
    if (!isBroken())
    {
        Rebuild();
        return;
    }
    // The constraint must not outlive the body it names.
    PxDelete(m_Constraint);
    m_Constraint = nullptr;
}

void PxJoint::beforeStep(float dt)
{
    m_StepTime = dt;
    // Cleared so that a step in which Bullet does not solve this joint reads as no load, not as
    // the load of an earlier step.
    m_Feedback->m_appliedForceBodyA.setZero();
    m_Feedback->m_appliedTorqueBodyA.setZero();
    m_Feedback->m_appliedForceBodyB.setZero();
    m_Feedback->m_appliedTorqueBodyB.setZero();
    PrepareStep(dt);
}

bool PxJoint::afterStep()
{
    if (m_Constraint == nullptr || isBroken())
        return false;
    // Bullet sums the torque about body A's centre of mass, linear rows included; about the joint
    // frame the linear force's lever arm drops out.
    const btRigidBody& bodyA = m_Constraint->getRigidBodyA();
    btTransform frameA;
    JointBodyAndFrame(m_Actors[0], m_LocalPoses[0], frameA);
    const btVector3 anchor = bodyA.getCenterOfMassTransform() * frameA.getOrigin();
    const btVector3 force = m_Feedback->m_appliedForceBodyA;
    // With the anchor 2 along X from the centre of mass and a force of 10 along Y, the lever arm
    // makes a torque of 20 about Z. Taking it off leaves what the joint itself transmits, so a
    // distant anchor does not break the joint by torque.
    const btVector3 torque = m_Feedback->m_appliedTorqueBodyA - (anchor - bodyA.getCenterOfMassPosition()).cross(force);
    m_Force = FromBullet(force);
    m_Torque = FromBullet(torque);
    // A limit must be exceeded, not just reached: with a break force of 100, a load of 100 holds
    // and 101 breaks. The caller learns of the break from the result.
    if (!(m_Force.magnitude() > m_BreakForce) && !(m_Torque.magnitude() > m_BreakTorque))
        return false;
    m_Flags |= kPxConstraintBroken;
    return true;
}
}
