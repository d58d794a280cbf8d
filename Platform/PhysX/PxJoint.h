// A joint between two actors, each at a local frame; a missing actor is the world, whose frame is
// then a world pose. The joint's Bullet constraint is in its scene's world while every dynamic
// actor it ties is in that scene. Bullet breaks constraints by one impulse threshold only, so the
// scene reads each joint's force and torque after the step and breaks the joint when either
// exceeds its limit (the broken flag, then PxSimulationEventCallback::onConstraintBreak); a
// broken joint no longer acts and ignores changes until released.
#pragma once

#include "Platform/PhysX/PxFoundation.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btJointFeedback;

namespace physx
{
class PxPhysics;
class PxRigidActor;
class PxScene;

enum PxConstraintFlag : PxU32
{
    kPxConstraintBroken = 0x1,
    kPxConstraintProjectToActor0 = 0x2,
    kPxConstraintProjectToActor1 = 0x4,
    kPxConstraintProjection = 0x6,
    kPxConstraintCollisionEnabled = 0x8,
    kPxConstraintReporting = 0x10,
    kPxConstraintVisualization = 0x20,
    kPxConstraintDisablePreprocessing = 0x200,
};

enum class PxJointActorIndex : PxU32
{
    kActor0 = 0,
    kActor1 = 1,
};

enum class PxJointType : PxU32
{
    kRevolute = 1,
    kD6 = 2,
    kDistance = 3,
};

class PxJoint
{
public:
    virtual ~PxJoint();
    PxJoint(const PxJoint&) = delete;
    PxJoint& operator=(const PxJoint&) = delete;

    // Refused, like every change, while its scene runs a step.
    void release();
    PxJointType getType() const { return m_Type; }

    // Actor 0 and actor 1 must differ unless both are the world.
    void setActors(PxRigidActor* actor0, PxRigidActor* actor1);
    void getActors(PxRigidActor*& actor0, PxRigidActor*& actor1) const;
    // The joint frame in the actor's frame (world space for the world); non-finite poses are refused.
    void setLocalPose(PxJointActorIndex index, const PxTransform& pose);
    PxTransform getLocalPose(PxJointActorIndex index) const { return m_LocalPoses[PxU32(index)]; }

    // Negative or NaN limits are refused.
    void setBreakForce(float force, float torque);
    void getBreakForce(float& force, float& torque) const;
    // The broken flag can be set, not cleared.
    void setConstraintFlag(PxConstraintFlag flag, bool value);
    void setConstraintFlags(PxU32 flags);
    PxU32 getConstraintFlags() const { return m_Flags; }
    bool isBroken() const { return (m_Flags & kPxConstraintBroken) != 0; }
    void setMinResponseThreshold(float threshold);
    float getMinResponseThreshold() const { return m_MinResponseThreshold; }
    // The force and torque the joint applied to actor 0 in the last step, in world space; the
    // torque is taken about actor 0's joint frame. Kept after the joint breaks.
    void getConstraintForce(PxVec3& linear, PxVec3& angular) const;

    void* userData = nullptr;

    // --- The layer's own use ---
    // An actor's pose, centre of mass or scene changed: the constraint follows.
    void actorChanged();
    void actorReleased(PxRigidActor& actor);
    void sceneReleased() { m_Scene = nullptr; }
    btTypedConstraint* getBulletConstraint() const { return m_Constraint; }
    PxScene* getScene() const { return m_Scene; }
    void setScene(PxScene* scene) { m_Scene = scene; }
    // Around each step, from the scene on the calling thread; afterStep answers whether the
    // joint broke in it.
    void beforeStep(float dt);
    bool afterStep();
    // A new constraint for the current actors and frames; none while both are the world.
    void Rebuild();

protected:
    PxJoint(PxPhysics& physics, PxJointType type, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
            const PxTransform& frame1);
    // Makes the constraint between the bodies with the frames in their Bullet bodies' spaces,
    // then applies the stored settings to it.
    virtual btTypedConstraint* CreateConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameA,
                                                const btTransform& frameB) = 0;
    virtual void ApplySettings() = 0;
    virtual void PrepareStep(float dt) { (void)dt; }
    // True, after a report naming the operation, while the scene steps or when broken: the
    // change is then not made.
    bool RefuseChange(const char* operation) const;
    // The last step's length, for values given per second.
    float GetStepTime() const { return m_StepTime; }

    PxPhysics& m_Physics;
    btTypedConstraint* m_Constraint = nullptr;

private:
    // The scene whose world the constraint belongs in, or none.
    PxScene* TargetScene() const;
    void UpdateWorldMembership();
    void DetachFromActors();

    PxJointType m_Type;
    PxRigidActor* m_Actors[2];
    PxTransform m_LocalPoses[2];
    PxScene* m_Scene = nullptr;
    PxU32 m_Flags = 0;
    float m_BreakForce = 3.4028235e38f;
    float m_BreakTorque = 3.4028235e38f;
    float m_MinResponseThreshold = 0.0f;
    float m_StepTime = 1.0f / 60.0f;
    btJointFeedback* m_Feedback;
    PxVec3 m_Force;
    PxVec3 m_Torque;
};

// The create functions' checks: valid frames and two different actors (or the world twice).
bool PxJointArgumentsValid(const char* operation, const PxRigidActor* actor0, const PxTransform& frame0, const PxRigidActor* actor1,
                           const PxTransform& frame1);

template<class Joint>
Joint* PxCreateJoint(const char* operation, PxPhysics& physics, PxRigidActor* actor0, const PxTransform& frame0, PxRigidActor* actor1,
                     const PxTransform& frame1)
{
    if (!PxJointArgumentsValid(operation, actor0, frame0, actor1, frame1))
        return nullptr;
    Joint* joint = PxNew<Joint>(operation, physics, actor0, frame0, actor1, frame1);
    joint->Rebuild();
    return joint;
}
}
